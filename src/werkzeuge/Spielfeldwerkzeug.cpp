// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldwerkzeug.h"

#include "Spielfeldbericht.h"
#include "level/Spielfelddatei.h"
#include "Spielfeldquelle.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

#include <QFileInfo>

namespace Spielfeldwerkzeug {

// Turns a JSON source into a playfield file, and prints a playfield file back as JSON. Both
// subcommands check their argument count before they touch a file, pass the playfield through a
// TSpielfelddaten, and keep messages on `fehler` apart from results on `aus`.
int Bauen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler) {
    if (argumente.size() != 2) {
        fehler << "Aufruf: spielfeld bauen QUELLE.json ZIEL.spf\n";
        return Aufruffehler;
    }
    TSpielfelddaten daten;
    QString meldung;
    if (!TSpielfeldquelle::Lesen(argumente[0], daten, meldung)) {
        fehler << meldung << "\n";
        return Fehlschlag;
    }
    TDateiSchreiber schreiber;
    // The target path is first used by Speichern below, so a bad source has already returned and
    // leaves an existing target as it was.
    schreiber.Bytes(SpielfeldKodieren(daten));
    if (!schreiber.Speichern(argumente[1])) {
        fehler << argumente[1] << ": nicht geschrieben\n";
        return Fehlschlag;
    }
    aus << QFileInfo(argumente[1]).fileName() << ": " << schreiber.Inhalt().size() << " Bytes\n";
    return Erfolg;
}

int Zeigen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler) {
    if (argumente.size() != 1) {
        fehler << "Aufruf: spielfeld zeigen DATEI.spf\n";
        return Aufruffehler;
    }
    const std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(argumente[0]);
    if (!datei) {
        fehler << argumente[0] << ": Datei nicht lesbar\n";
        return Fehlschlag;
    }
    TDateiLeser leser = *datei;
    TSpielfelddaten daten;
    const TLesestand stand = SpielfeldDekodieren(leser.Bytes(leser.Rest()), SpielfeldKennungstext, daten);
    // The report is printed before the state is judged: a refused file still gives its JSON on
    // `aus`, then the message on `fehler` and exit code 1.
    aus << TSpielfeldbericht::JsonText(TSpielfeldbericht::Bericht(argumente[0], stand, daten));
    if (stand != TLesestand::Gelesen) {
        fehler << argumente[0] << ": " << TSpielfeldbericht::Standtext(stand) << "\n";
        return Fehlschlag;
    }
    return Erfolg;
}

} // namespace Spielfeldwerkzeug
