// SPDX-License-Identifier: GPL-3.0-or-later
#include "Veroeffentlichung.h"

#include "Werkstattdatei.h"
#include "Werkstattmodell.h"
#include "common/Ansi.h"
#include "common/Spielordner.h"
#include "werkzeuge/Katalogwerkzeug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Hands a playfield on in one of two ways, both of which check the name first because it becomes a
// file name. InsSpiel saves it into the user's playfield folder. Veroeffentlichen writes the
// playfield's source, enters it in the JSON catalogue and then has the catalogue tool build the
// target folder. The order matters there: each step relies on the file the one before has written,
// and a failed build puts the old catalogue bytes back.
bool Schreiben(const QString& pfad, const QByteArray& inhalt) {
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
    // in place.
    QSaveFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size() && datei.commit();
}

} // namespace

bool TVeroeffentlichung::NameGueltig(const QString& name) {
    // The round trip through the ANSI code page rejects characters it cannot hold, since they
    // would come back changed.
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.size() > 64 || AnsiZuText(TextZuAnsi(name)) != name)
        return false;
    // Without dots and slashes the name cannot lead out of the folder: "Burg 1" passes, "a.b" and
    // "../a" do not.
    for (QChar z : name)
        if (!z.isLetterOrNumber() && z != ' ' && z != '-' && z != '_')
            return false;
    return true;
}

bool TVeroeffentlichung::InsSpiel(const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& name,
                                  QString& ziel, QString& fehler) {
    if (!NameGueltig(name)) {
        fehler = QStringLiteral("Der Name darf nur Buchstaben, Ziffern, Leerzeichen, - und _ enthalten.");
        return false;
    }
    if (ordner.Leer() || !SpielordnerAnlegen(ordner)) {
        fehler = QStringLiteral("Der Spielfeldordner des Spiels lässt sich nicht anlegen.");
        return false;
    }
    // The target path is handed back even when the saving after it fails.
    ziel = ordner.BenutzerDatei(QStringLiteral("Spielfelder/") + name + QStringLiteral(".spf"));
    return TWerkstattdatei::SpielfeldSpeichern(modell, ziel, fehler);
}

bool TVeroeffentlichung::Veroeffentlichen(const TWerkstattmodell& modell, const QString& katalogquelle,
                                          const QString& name, int32_t nummer, const QString& zielordner,
                                          const QString& basis, QString& bericht, QString& fehler) {
    if (!NameGueltig(name)) {
        fehler = QStringLiteral("Der Name darf nur Buchstaben, Ziffern, Leerzeichen, - und _ enthalten.");
        return false;
    }
    QFile datei(katalogquelle);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Die Katalogquelle lässt sich nicht lesen: ") + katalogquelle;
        return false;
    }
    // Kept as raw bytes, so that a failed build can restore the formatting as well as the
    // contents.
    const QByteArray alt = datei.readAll();
    datei.close();
    QJsonParseError lesefehler;
    QJsonDocument dokument = QJsonDocument::fromJson(alt, &lesefehler);
    if (!dokument.isObject()) {
        fehler = QStringLiteral("Die Katalogquelle ist kein JSON-Objekt: ") + lesefehler.errorString();
        return false;
    }

    // The playfield's source beside the others.
    const QDir ordner = QFileInfo(katalogquelle).absoluteDir();
    const QString relativ = QStringLiteral("spielfelder/") + name + QStringLiteral(".json");
    // Written before the catalogue, so that the new entry does not name a source that could not be
    // saved.
    if (!ordner.mkpath(QStringLiteral("spielfelder")) ||
        !TWerkstattdatei::QuelleSpeichern(modell, ordner.filePath(relativ), fehler)) {
        if (fehler.isEmpty())
            fehler = QStringLiteral("Der Ordner spielfelder lässt sich nicht anlegen.");
        return false;
    }

    QJsonObject katalog = dokument.object();
    // A missing list reads as an empty array, so the first playfield creates it.
    QJsonArray spielfelder = katalog.value(QStringLiteral("spielfelder")).toArray();
    bool gefunden = false;
    for (qsizetype i = 0; i < spielfelder.size(); ++i) {
        QJsonObject eintrag = spielfelder[i].toObject();
        // One match is enough, and the first entry that matches is taken. With an entry "Burg"
        // numbered 3, publishing "Burg" as 5 renumbers it, and publishing "Turm" as 3 renames it.
        if (eintrag.value(QStringLiteral("name")).toString() != name &&
            eintrag.value(QStringLiteral("nummer")).toInteger() != nummer)
            continue;
        eintrag[QStringLiteral("nummer")] = nummer;
        eintrag[QStringLiteral("name")] = name;
        eintrag[QStringLiteral("quelle")] = relativ;
        // `eintrag` is a copy, so it has to be put back; keys not set here survive.
        spielfelder[i] = eintrag;
        gefunden = true;
        break;
    }
    if (!gefunden)
        spielfelder.append(QJsonObject{{QStringLiteral("nummer"), nummer},
                                       {QStringLiteral("name"), name},
                                       {QStringLiteral("quelle"), relativ}});
    katalog[QStringLiteral("spielfelder")] = spielfelder;
    if (!Schreiben(katalogquelle, QJsonDocument(katalog).toJson(QJsonDocument::Indented))) {
        fehler = QStringLiteral("Die Katalogquelle lässt sich nicht schreiben: ") + katalogquelle;
        return false;
    }

    // The served folder, built by the catalogue tool.
    QStringList argumente{katalogquelle, zielordner};
    if (!basis.isEmpty())
        argumente << QStringLiteral("--basis") << basis;
    QString aus;
    QString meldung;
    QTextStream ausstrom(&aus);
    QTextStream fehlerstrom(&meldung);
    if (Katalogwerkzeug::Bauen(argumente, ausstrom, fehlerstrom) != 0) {
        // The stream buffers its text, so `meldung` is complete only after the flush.
        fehlerstrom.flush();
        Schreiben(katalogquelle, alt);
        fehler = QStringLiteral("Der Katalog lässt sich nicht bauen; die Katalogquelle bleibt, wie sie war: ") +
                 meldung.trimmed();
        return false;
    }
    ausstrom.flush();
    bericht = aus.trimmed();
    return true;
}
