// SPDX-License-Identifier: GPL-3.0-or-later
#include "Katalogwerkzeug.h"

#include "Katalogquelle.h"
#include "Spielfeldbericht.h"
#include "Spielfeldwerkzeug.h"
#include "common/Ansi.h"
#include "common/DateiSchreiber.h"
#include "common/StromLeser.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "netz/Katalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace Katalogwerkzeug {

using Spielfeldwerkzeug::Aufruffehler;
using Spielfeldwerkzeug::Erfolg;
using Spielfeldwerkzeug::Fehlschlag;

// Carries out two commands on the files of a download server: Bauen makes them from a JSON source
// and writes them below a target folder, Zeigen prints one catalogue or list file as JSON. Both
// write results to `aus` and messages to `fehler`, and return Erfolg, Fehlschlag or, for wrong
// arguments, Aufruffehler. Bauen has TKatalogquelle build everything in memory first, so a bad
// source leaves the target folder untouched.
int Bauen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler) {
    QStringList reihe = argumente;
    QString basis;
    // The option may stand anywhere: it is taken out with its value, and source and target remain
    // in order. After both paths, a "--basis" without a value stays in the list, makes three
    // arguments and leads to the usage text.
    const qsizetype stelle = reihe.indexOf(QStringLiteral("--basis"));
    if (stelle >= 0 && stelle + 1 < reihe.size()) {
        basis = reihe[stelle + 1];
        reihe.remove(stelle, 2);
    }
    if (reihe.size() != 2) {
        fehler << "Aufruf: katalog bauen QUELLE.json ZIELORDNER [--basis URL]\n";
        return Aufruffehler;
    }
    TKatalogquelle::TDateien dateien;
    QString meldung;
    QStringList kodiert;
    if (!TKatalogquelle::Bauen(reihe[0], basis, dateien, meldung, &kodiert)) {
        fehler << meldung << "\n";
        return Fehlschlag;
    }
    // Only warnings: the files are written all the same.
    for (const QString& adresse : kodiert)
        fehler << "Warnung: '" << adresse
               << "' hat Leerzeichen oder Zeichen außerhalb von ASCII; das Spiel sendet sie "
                  "prozentkodiert (UTF-8), der Server muss die Datei unter diesem Namen anbieten\n";
    const QDir ziel(reihe[1]);
    // The keys are relative paths with folders, so the parent folder is created before each file.
    // The first failure ends the loop; files written before it stay.
    for (const auto& [pfad, inhalt] : dateien) {
        const QString datei = ziel.filePath(pfad);
        TDateiSchreiber schreiber;
        schreiber.Bytes(inhalt);
        if (!QDir().mkpath(QFileInfo(datei).absolutePath()) || !schreiber.Speichern(datei)) {
            fehler << datei << ": nicht geschrieben\n";
            return Fehlschlag;
        }
    }
    // The catalogue is read back to count its playfields. `at` finds the key because a successful
    // build has always set it.
    const TKataloglesung katalog = TKatalog::Lesen(dateien.at(TKatalogquelle::Katalogpfad));
    // The number of files includes the catalogue itself.
    aus << ziel.filePath(TKatalogquelle::Katalogpfad) << ": " << katalog.Eintraege.size() << " Spielfelder, "
        << dateien.size() << " Dateien\n";
    return Erfolg;
}

namespace {

// The lists hold Windows-1252 bytes, while JSON values need Unicode; without the conversion an
// umlaut would be misread.
QString Text(const std::string& ansi) {
    return AnsiZuText(ansi);
}

// Meant for states other than Gelesen: anything but Abgebrochen gets the second text.
const char* Grundtext(TListenstand stand) {
    return stand == TListenstand::Abgebrochen ? "die Liste endet mitten in einem Eintrag"
                                              : "Kennung oder Version stimmen nicht";
}

} // namespace

// The kind of file is recognised by the identifier at its start, not by its name. The matching
// reader then supplies the entries and a state.
int Zeigen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler) {
    if (argumente.size() != 1) {
        fehler << "Aufruf: katalog zeigen DATEI\n";
        return Aufruffehler;
    }
    QFile datei(argumente[0]);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler << argumente[0] << ": Datei nicht lesbar\n";
        return Fehlschlag;
    }
    const QByteArray bytes = datei.readAll();
    std::string kennung;
    // Bytes from which no identifier can be read are no error yet; the comparisons below decide,
    // and their last branch reports the file.
    try {
        kennung = TStromLeser(bytes).StreamStringLesen();
    } catch (const TLesefehler&) {
    }

    QJsonObject bericht{{"datei", argumente[0]}};
    QJsonArray eintraege;
    TListenstand stand = TListenstand::Unbrauchbar;
    if (kennung == TKatalog::Kennung) {
        bericht.insert("art", "katalog");
        const TKataloglesung lesung = TKatalog::Lesen(bytes);
        // The catalogue reader reports two flags, which are mapped to the state the other lists
        // use. Validity goes first: an invalid catalogue counts as Unbrauchbar even if it is also
        // marked as broken off.
        stand = !lesung.Gueltig ? TListenstand::Unbrauchbar
                                : (lesung.Abgebrochen ? TListenstand::Abgebrochen : TListenstand::Gelesen);
        for (const TKatalogeintrag& e : lesung.Eintraege)
            eintraege.append(QJsonObject{{"nummer", e.Nummer}, {"name", Text(e.Name)}, {"adresse", Text(e.Adresse)}});
    } else if (kennung == TBilderliste::Kennung) {
        bericht.insert("art", "bilderliste");
        const TBilderliste liste = TBilderliste::Lesen(bytes);
        stand = liste.Stand;
        for (const TBildverweis& e : liste.Eintraege)
            eintraege.append(QJsonObject{{"verweis", Text(e.Verweis)},
                                         {"bild", Text(e.Adresse)},
                                         {"x", e.X},
                                         {"y", e.Y},
                                         {"breite", e.Breite},
                                         {"hoehe", e.Hoehe}});
    } else if (kennung == TErsatzbilderliste::Kennung) {
        bericht.insert("art", "ersatzbilder");
        const TErsatzbilderliste liste = TErsatzbilderliste::Lesen(bytes);
        stand = liste.Stand;
        // The code is printed as a number, a form the catalogue source also accepts for
        // "kennfarbe".
        for (const TErsatzbild& e : liste.Eintraege)
            eintraege.append(QJsonObject{{"kennfarbe", e.Elementcode},
                                         {"bild", Text(e.Adresse)},
                                         {"transparent", e.Transparent},
                                         {"transparenteFarbe", e.TransparenteFarbe}});
    } else {
        fehler << argumente[0] << ": weder Katalog noch Bilderliste noch Ersatzbilderliste\n";
        return Fehlschlag;
    }
    // A list that breaks off yields only the message: the entries read up to there are not
    // printed.
    if (stand != TListenstand::Gelesen) {
        fehler << argumente[0] << ": " << Grundtext(stand) << "\n";
        return Fehlschlag;
    }
    bericht.insert("eintraege", eintraege);
    aus << TSpielfeldbericht::JsonText(bericht);
    return Erfolg;
}

} // namespace Katalogwerkzeug
