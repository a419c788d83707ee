// SPDX-License-Identifier: GPL-3.0-or-later
#include "Veroeffentlichung.h"

#include "Katalogordner.h"
#include "Katalogtext.h"
#include "Werkstattdatei.h"
#include "Werkstattmodell.h"
#include "Werkstattpruefung.h"
#include "common/Ansi.h"
#include "common/DateiLeser.h"
#include "common/Namensfolge.h"
#include "common/Spielordner.h"
#include "netz/Netzherunterlader.h"
#include "level/Spielfelddatei.h"
#include "werkzeuge/Katalogwerkzeug.h"
#include "werkzeuge/Quellschreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <set>
#include <optional>

namespace {

// Hands a finished playfield on in two ways: InsSpiel saves it in the player's folder of the game,
// Veroeffentlichen enters it in a catalogue source and builds the served folder from that. Both
// check the name first and answer a clash that may be replaced with Rueckfrage; the same call with
// `ersetzen` set then goes through. Veroeffentlichen settles the entry and all paths in memory,
// writes the playfield's files, then the catalogue, and takes them back when a later step fails.
// FreieNummer and Nummervorschlag find numbers to offer.
std::optional<QByteArray> Inhalt(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    return datei.readAll();
}

// The file in the folder whose name the game takes for `name` (equal but for case), empty when none.
QString GleichBenannte(const QString& ordner, const QString& name) {
    const QDir dir(ordner);
    // The exact name wins over one that differs in case, as both can stand side by side on a
    // case-sensitive file system.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    for (const QString& eintrag : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (Namensfolge::Gleich(eintrag, name))
            return dir.filePath(eintrag);
    return {};
}

// What the game downloads and reads: nothing larger than its cap, nothing its reader refuses.
QString Sperrgrund(const TWerkstattmodell& modell) {
    // The first blocking problem is enough and gives the text; problems that do not block are
    // passed over here.
    for (const TProblem& p : TWerkstattpruefung::Pruefen(modell))
        if (p.Sperrt)
            return QStringLiteral("Nicht veröffentlicht, das Spiel würde das Spielfeld ablehnen: ") + p.Text;
    // The cap applies to the encoded file, so the playfield is encoded just to measure it. A size
    // equal to the cap is still accepted.
    const qsizetype groesse = SpielfeldKodieren(modell.Daten()).size();
    if (groesse > Downloadgrenze::Spielfeld)
        return QString("Nicht veröffentlicht: das Spielfeld wird %1 Bytes groß (%2 MiB), das Spiel lädt höchstens "
                       "%3 Bytes (%4 MiB) von einem Server.")
            .arg(groesse)
            .arg(static_cast<double>(groesse) / (1 << 20), 0, 'f', 1)
            .arg(Downloadgrenze::Spielfeld)
            .arg(Downloadgrenze::Spielfeld >> 20);
    return {};
}

} // namespace

// Returns the reason in German, or an empty text for a valid name. Wrong length, an empty name or
// outer spaces give the rule alone; wrong characters are also listed.
QString TVeroeffentlichung::Namensfehler(const QString& name) {
    const QString erlaubt = QStringLiteral(
        "Der Name darf nur Buchstaben, Ziffern, Leerzeichen, - und _ enthalten, höchstens 64 Zeichen, ohne "
        "Leerzeichen am Anfang oder Ende; Buchstaben sind die, die Windows-1252 kennt (A–Z, a–z, ÄÖÜäöüß, "
        "ÀÁÂÃÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕØÙÚÛÝÞàáâãåæçèéêëìíîïðñòóôõøùúûýþÿ, Š š Ž ž Œ œ Ÿ).");
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.size() > 64)
        return erlaubt;
    QStringList falsch;
    for (const QChar z : name) {
        const QString zeichen(z);
        // A character counts as known when it survives the way to Windows-1252 and back. The Greek
        // Ω is a letter to Qt but has no place in that code page, so it is refused.
        const bool ansi = AnsiZuText(TextZuAnsi(zeichen)) == zeichen;
        // Each wrong character is named once: for a/b/c the list holds a single slash.
        if ((!ansi || (!z.isLetterOrNumber() && z != ' ' && z != '-' && z != '_')) &&
            !falsch.contains(QStringLiteral("„") + zeichen + QStringLiteral("“")))
            falsch.append(QStringLiteral("„") + zeichen + QStringLiteral("“"));
    }
    if (falsch.isEmpty())
        return {};
    return erlaubt + QStringLiteral(" Nicht erlaubt: ") + falsch.join(QStringLiteral(", ")) + QStringLiteral(".");
}

bool TVeroeffentlichung::NameGueltig(const QString& name) {
    return Namensfehler(name).isEmpty();
}

// All refusals and the question come before SpielordnerAnlegen, so they leave the disk as it was.
// Shipped playfields are never replaced, except that with one folder for both kinds `eigene` tells
// which files are the maker's own.
TWeitergabe TVeroeffentlichung::InsSpiel(const TWerkstattmodell& modell, const TSpielordner& ordner,
                                         const QString& name, bool ersetzen, const QStringList& eigene, QString& ziel,
                                         QString& fehler) {
    if (const QString grund = Namensfehler(name); !grund.isEmpty()) {
        fehler = grund;
        return TWeitergabe::Fehler;
    }
    if (ordner.Leer()) {
        fehler = QStringLiteral("Der Spielfeldordner des Spiels ist nicht bekannt.");
        return TWeitergabe::Fehler;
    }
    const QString datei = name + QStringLiteral(".spf");
    const QString benutzerordner = ordner.BenutzerDatei(QStringLiteral("Spielfelder"));
    // Set before the checks for clashes, so the caller also has the target path when the answer is
    // Rueckfrage.
    ziel = QDir(benutzerordner).filePath(datei);
    // When data and user folder are the same, a file's place no longer tells a shipped playfield
    // from an own one, and the list in `eigene` decides instead.
    const bool einOrdner = QFileInfo(ordner.Daten).absoluteFilePath() == QFileInfo(ordner.Benutzer).absoluteFilePath();
    // The game takes names that differ only in case for one playfield.
    const QString mitgeliefert =
        ordner.Daten.isEmpty() ? QString() : GleichBenannte(QDir(ordner.Daten).filePath(QStringLiteral("Spielfelder")), datei);
    if (!mitgeliefert.isEmpty()) {
        const QString gefunden = QFileInfo(mitgeliefert).completeBaseName();
        if (!einOrdner) {
            fehler = QString("„%1“ ist ein mitgeliefertes Spielfeld des Spiels; ein eigenes unter diesem Namen würde es "
                             "in der Spielfeldauswahl verdecken. Bitte einen anderen Namen wählen.")
                         .arg(gefunden);
            return TWeitergabe::Fehler;
        }
        // Compared as text, so `eigene` has to hold absolute paths in the form QFileInfo gives. A
        // file found there goes on to the question below, like any own playfield.
        if (!eigene.contains(QFileInfo(mitgeliefert).absoluteFilePath())) {
            fehler = QString("„%1“ ist ein Spielfeld des Spiels, das die Werkstatt nicht geschrieben hat; ein eigenes "
                             "unter diesem Namen würde es ersetzen. Bitte einen anderen Namen wählen.")
                         .arg(gefunden);
            return TWeitergabe::Fehler;
        }
    }
    const QString vorhanden = GleichBenannte(benutzerordner, datei);
    if (!vorhanden.isEmpty() && !ersetzen) {
        fehler = QString("Im Spiel gibt es schon ein eigenes Spielfeld „%1“ (%2).")
                     .arg(QFileInfo(vorhanden).completeBaseName(), vorhanden);
        return TWeitergabe::Rueckfrage;
    }
    if (!SpielordnerAnlegen(ordner)) {
        fehler = QStringLiteral("Der Spielfeldordner des Spiels lässt sich nicht anlegen.");
        return TWeitergabe::Fehler;
    }
    // Saved before an old file with other capitals is removed, so a failed save does not cost the
    // player that one.
    if (!TWerkstattdatei::SpielfeldSpeichern(modell, ziel, fehler))
        return TWeitergabe::Fehler;
    // The one it replaces under another case of the name goes: the game would show only one.
    if (!vorhanden.isEmpty() && QFileInfo(vorhanden).fileName() != datei)
        QFile::remove(vorhanden);
    return TWeitergabe::Erledigt;
}

// Never replaces: an existing playfield gives false with the reason in `fehler`, just as an error
// does. The empty list means that no file in a shared folder counts as the maker's own.
bool TVeroeffentlichung::InsSpiel(const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& name,
                                  QString& ziel, QString& fehler) {
    return InsSpiel(modell, ordner, name, false, {}, ziel, fehler) == TWeitergabe::Erledigt;
}

// Returns the lowest number from `ab` on, and at least 1, that no playfield in the game's read
// folders uses. With 3, 4 and 6 taken and `ab` 3 the result is 5.
int32_t TVeroeffentlichung::FreieNummer(const TSpielordner& ordner, int32_t ab) {
    std::set<int32_t> vergeben;
    for (const QString& pfad : ordner.Lesordner(QStringLiteral("Spielfelder"))) {
        const QDir dir(pfad);
        for (const QString& name : dir.entryList({QStringLiteral("*.spf")}, QDir::Files)) {
            std::optional<TDateiLeser> leser = TDateiLeser::Oeffnen(dir.filePath(name));
            if (!leser)
                continue;
            // Only the head up to the number is read.
            TSpielfelddaten kopf;
            // The callback notes the number and returns false to end the reading there.
            SpielfeldkopfLesen(*leser, SpielfeldKennungstext, kopf, [&](int32_t nummer) {
                vergeben.insert(nummer);
                return false;
            });
        }
    }
    int32_t nummer = std::max(ab, 1);
    // Stops at the largest int32_t even if that is taken, since one more step would overflow.
    while (vergeben.count(nummer) && nummer < std::numeric_limits<int32_t>::max())
        ++nummer;
    return nummer;
}

// A name already in the catalogue gets its entry's number, so publishing again meets the same
// entry. Otherwise the playfield keeps its own number if that is free, or gets the highest plus
// one. With entries 1 and 5, an own 3 stays 3, while an own 5 becomes 6.
int32_t TVeroeffentlichung::Nummervorschlag(const QString& katalogquelle, const QString& name, int32_t eigene) {
    TKatalogtext katalog;
    QString fehler;
    const std::optional<QByteArray> text = Inhalt(katalogquelle);
    // Without a readable catalogue there is nothing to compare with, and the own number is
    // returned, even 0.
    if (!text || !katalog.Lesen(*text, fehler))
        return eigene;
    // Counted in 64 bits and from 0: a catalogue without entries gives 1 to a playfield numbered
    // 0, and the check against the largest int32_t comes before the narrowing.
    int64_t hoechste = 0;
    bool eigeneFrei = eigene != 0;
    for (const TKatalogtext::TEintrag& e : katalog.Eintraege()) {
        const int64_t nummer = e.Werte.value(QStringLiteral("nummer")).toInteger();
        if (e.Werte.value(QStringLiteral("name")).toString() == name)
            return static_cast<int32_t>(nummer);
        hoechste = std::max(hoechste, nummer);
        eigeneFrei = eigeneFrei && nummer != eigene;
    }
    if (eigeneFrei || hoechste >= std::numeric_limits<int32_t>::max())
        return eigene;
    return static_cast<int32_t>(hoechste + 1);
}

// Returns before the first Schreiben have nothing to take back; from then on each failure has to
// call Zuruecknehmen before it returns. A new step that can fail belongs before the writes where
// possible.
TWeitergabe TVeroeffentlichung::Veroeffentlichen(const TWerkstattmodell& modell, const QString& katalogquelle,
                                                 const QString& name, int32_t nummer, const QString& zielordner,
                                                 const QString& basis, bool ersetzen, QString& bericht,
                                                 QString& fehler) {
    if (const QString grund = Namensfehler(name); !grund.isEmpty()) {
        fehler = grund;
        return TWeitergabe::Fehler;
    }
    // Nummervorschlag can return 0 when it finds no readable catalogue, so the number is checked
    // here too.
    if (nummer == 0) {
        fehler = QStringLiteral("Die Nummer 0 nennt kein Spielfeld.");
        return TWeitergabe::Fehler;
    }
    if (const QString grund = Sperrgrund(modell); !grund.isEmpty()) {
        fehler = grund;
        return TWeitergabe::Fehler;
    }

    // The catalogue source as its maker wrote it, or a new one. Everything is written beneath its
    // folder only, and taken back when the publish fails.
    const QFileInfo quellinfo(katalogquelle);
    TKatalogordner ordner(quellinfo.absolutePath());
    if (!ordner.Offen()) {
        fehler = QStringLiteral("Der Ordner der Katalogquelle lässt sich nicht öffnen: ") + quellinfo.absolutePath();
        return TWeitergabe::Fehler;
    }
    const QString katalogname = quellinfo.fileName();
    // The catalogue is written back under this name, so it has to pass the same check as the
    // playfield's files.
    if (const QString grund = ordner.Pruefen(katalogname); !grund.isEmpty()) {
        fehler = QString("Die Katalogquelle „%1“ %2; nichts wurde geschrieben.").arg(katalogquelle, grund);
        return TWeitergabe::Fehler;
    }
    const std::optional<QByteArray> alt = ordner.Lesen(katalogname);
    // No content can mean a missing file or an unreadable one. Only a missing one may be started
    // anew; an unreadable one would be overwritten with an empty catalogue.
    if (!alt && QFileInfo::exists(katalogquelle)) {
        fehler = QStringLiteral("Die Katalogquelle lässt sich nicht lesen: ") + katalogquelle;
        return TWeitergabe::Fehler;
    }
    // A new catalogue text is made from the server's address, whereas an existing one is read as
    // it stands and needs no `basis` here.
    if (!alt && basis.isEmpty()) {
        fehler = QStringLiteral("Die Katalogquelle gibt es noch nicht; für eine neue fehlt die Adresse des Servers.");
        return TWeitergabe::Fehler;
    }
    TKatalogtext katalog;
    if (!katalog.Lesen(alt ? *alt : TKatalogtext::Neu(basis), fehler))
        return TWeitergabe::Fehler;

    // This playfield's entry, or the entries it would clash with.
    std::optional<size_t> gleich;
    std::optional<size_t> gleicherName;
    std::optional<size_t> gleicheNummer;
    // Say the catalogue has Wald with 7 and See with 9. Wald with 7 is the same playfield and is
    // updated without a question. Wald with 8 or Tal with 9 meets one entry and needs `ersetzen`.
    // Wald with 9 meets two entries and is refused.
    for (size_t i = 0; i < katalog.Eintraege().size(); ++i) {
        const QJsonObject& e = katalog.Eintraege()[i].Werte;
        const bool n = e.value(QStringLiteral("name")).toString() == name;
        const bool z = e.value(QStringLiteral("nummer")).toInteger() == nummer;
        if (n && z)
            gleich = i;
        else if (n)
            gleicherName = i;
        else if (z)
            gleicheNummer = i;
    }
    std::optional<size_t> eintrag = gleich;
    if (!gleich && (gleicherName || gleicheNummer)) {
        QStringList klaenge;
        const auto beschreiben = [&](size_t i) {
            const QJsonObject& e = katalog.Eintraege()[i].Werte;
            return QString("„%1“ mit der Nummer %2")
                .arg(e.value(QStringLiteral("name")).toString())
                .arg(e.value(QStringLiteral("nummer")).toInteger());
        };
        // Replacing one of the two would leave the other with the same name or number, so
        // `ersetzen` does not help here.
        if (gleicherName && gleicheNummer) {
            fehler = QString("Der Katalog hat schon %1 und %2: Name und Nummer gehören verschiedenen Spielfeldern. "
                             "Bitte einen anderen Namen oder eine andere Nummer wählen.")
                         .arg(beschreiben(*gleicherName), beschreiben(*gleicheNummer));
            return TWeitergabe::Fehler;
        }
        eintrag = gleicherName ? gleicherName : gleicheNummer;
        if (!ersetzen) {
            fehler = QString("Der Katalog hat schon %1. Ersetzen macht daraus „%2“ mit der Nummer %3; Spieler, die das "
                             "alte Spielfeld geladen haben, verlieren es.")
                         .arg(beschreiben(*eintrag), name)
                         .arg(nummer);
            return TWeitergabe::Rueckfrage;
        }
        // One of the two values is equal already; setting both covers either kind of clash. This
        // changes the text in memory only, and the file follows after the playfield's files.
        katalog.Setzen(*eintrag, QStringLiteral("nummer"), nummer);
        katalog.Setzen(*eintrag, QStringLiteral("name"), name);
    }

    // The playfield's file: the entry's own, as a playfield file or a source.
    QString datei;
    bool alsSpielfeld = false;
    if (eintrag) {
        const QJsonObject& e = katalog.Eintraege()[*eintrag].Werte;
        // An entry with "datei" names a finished playfield file, any other a source in "quelle".
        // The kind is kept, so publishing again writes the form the entry already refers to.
        alsSpielfeld = e.contains(QStringLiteral("datei"));
        datei = e.value(alsSpielfeld ? QStringLiteral("datei") : QStringLiteral("quelle")).toString();
    }
    // Reached for a new entry and for one that names no file. Both get a source named after the
    // playfield: Wald becomes spielfelder/Wald.json.
    if (datei.isEmpty()) {
        alsSpielfeld = false;
        datei = QStringLiteral("spielfelder/") + name + QStringLiteral(".json");
        if (eintrag)
            katalog.Setzen(*eintrag, QStringLiteral("quelle"), datei);
        else
            katalog.Anhaengen({{QStringLiteral("nummer"), nummer},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("quelle"), datei}});
    }

    // Every file it consists of (a source's pictures in "NAME-bilder" beside it), each checked to
    // lie beneath the catalogue's folder before the first is written.
    const auto verweigert = [&](const QString& pfad, const QString& grund) {
        return QString("Nicht veröffentlicht: der Eintrag „%1“ (Nummer %2) der Katalogquelle nennt mit „%3“ den Pfad "
                       "„%4“, der %5. Veröffentlicht wird nur in den Ordner der Katalogquelle (%6); nichts wurde "
                       "geschrieben.")
            .arg(name)
            .arg(nummer)
            .arg(alsSpielfeld ? QStringLiteral("datei") : QStringLiteral("quelle"), pfad, grund,
                 quellinfo.absolutePath());
    };
    // The path may come from the catalogue's text and could lead out of the folder, so it is
    // checked before anything is generated from it.
    if (const QString grund = ordner.Pruefen(datei); !grund.isEmpty()) {
        fehler = verweigert(datei, grund);
        return TWeitergabe::Fehler;
    }
    TQuellschreiber::TDateien dateien;
    if (alsSpielfeld) {
        QByteArray bytes;
        if (!TWerkstattdatei::SpielfeldBytes(modell, datei, bytes, fehler))
            return TWeitergabe::Fehler;
        dateien.emplace_back(datei, bytes);
    } else {
        if (!TQuellschreiber::Erzeugen(modell.Daten(), QDir(quellinfo.absolutePath()).filePath(datei), dateien, fehler,
                                       modell.Quellangaben()))
            return TWeitergabe::Fehler;
        // The generated names are relative to the source's own folder, while TKatalogordner takes
        // them relative to the catalogue's. For spielfelder/Wald.json the prefix turns Wald.json
        // into spielfelder/Wald.json; a source beside the catalogue has the path "." and needs
        // none.
        const QString unterordner = QFileInfo(datei).path();
        if (unterordner != QLatin1String("."))
            for (auto& [pfad, bytes] : dateien)
                pfad = unterordner + QLatin1Char('/') + pfad;
    }
    // A source can bring picture files with paths of their own, so checking `datei` alone is not
    // enough. This loop is kept apart from the writing one so that a refusal at the last path
    // finds nothing written.
    for (const auto& [pfad, bytes] : dateien)
        if (const QString grund = ordner.Pruefen(pfad); !grund.isEmpty()) {
            fehler = verweigert(pfad, grund);
            return TWeitergabe::Fehler;
        }
    // The playfield's files come before the catalogue, so the catalogue on disk does not name a
    // file that is still to be written.
    for (const auto& [pfad, bytes] : dateien)
        if (!ordner.Schreiben(pfad, bytes)) {
            // Takes back the files written in earlier rounds of this loop as well.
            ordner.Zuruecknehmen();
            fehler = QStringLiteral("Die Datei lässt sich nicht schreiben: ") +
                     QDir(quellinfo.absolutePath()).filePath(pfad);
            return TWeitergabe::Fehler;
        }
    // An unchanged text is not written again: publishing the same name and number with a known
    // file leaves the catalogue source untouched. A new catalogue is written in any case.
    if ((!alt || katalog.Text() != *alt) && !ordner.Schreiben(katalogname, katalog.Text())) {
        ordner.Zuruecknehmen();
        fehler = QStringLiteral("Die Katalogquelle lässt sich nicht schreiben: ") + katalogquelle;
        return TWeitergabe::Fehler;
    }

    // The served folder, built by the catalogue tool.
    QStringList argumente{katalogquelle, zielordner};
    if (!basis.isEmpty())
        argumente << QStringLiteral("--basis") << basis;
    QString aus;
    QString meldung;
    QTextStream ausstrom(&aus);
    QTextStream fehlerstrom(&meldung);
    // Any result but 0 is a failure. The playfield's files and the catalogue source are then taken
    // back together, so that the source does not keep an entry that could not be built.
    if (Katalogwerkzeug::Bauen(argumente, ausstrom, fehlerstrom) != 0) {
        fehlerstrom.flush();
        ordner.Zuruecknehmen();
        fehler = QStringLiteral("Der Katalog lässt sich nicht bauen; die Katalogquelle bleibt, wie sie war: ") +
                 meldung.trimmed();
        return TWeitergabe::Fehler;
    }
    ausstrom.flush();
    // The tool's own output becomes the report and is set only on success; after a failure its
    // messages are in `fehler` instead.
    bericht = aus.trimmed();
    return TWeitergabe::Erledigt;
}

// Publishes without ever replacing a clashing entry: Rueckfrage, too, comes back as false, with
// the question's text in `fehler`. An entry with the same name and number is still updated.
bool TVeroeffentlichung::Veroeffentlichen(const TWerkstattmodell& modell, const QString& katalogquelle,
                                          const QString& name, int32_t nummer, const QString& zielordner,
                                          const QString& basis, QString& bericht, QString& fehler) {
    return Veroeffentlichen(modell, katalogquelle, name, nummer, zielordner, basis, false, bericht, fehler) ==
           TWeitergabe::Erledigt;
}
