// SPDX-License-Identifier: GPL-3.0-or-later
#include "Katalogquelle.h"

#include "Quellfelder.h"
#include "Spielfeldquelle.h"
#include "common/Ansi.h"
#include "netz/Webadresse.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "level/Grafik.h"
#include "netz/Netzherunterlader.h"
#include "level/Spielfelddatei.h"
#include "netz/Katalog.h"
#include "netz/Downloaddienst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <set>

namespace {

using namespace Quellfelder;

// Turns the JSON description of a download server into a map from served path to file contents,
// all in memory. Bauen loads the JSON and hands it to a TKatalogleser, whose Lesen settles the
// base address, builds the playfields one by one, then the catalogue from their entries, and last
// adds the extra files. The pictures, lists and playfields go into the shared map as they are
// made, and their addresses go into the data that refers to them. A bad field ends the build with
// a TQuellfehler, which Bauen turns into a message and an empty map.
class TKatalogleser {
public:
    // The map is held by reference and filled in place, so it must outlive the reader.
    TKatalogleser(const QString& pfad, TKatalogquelle::TDateien& dateien)
        : Ordner(QFileInfo(pfad).absoluteDir()), Dateien(dateien) {}

    void Lesen(const QJsonObject& q, const QString& basis);

    // The written addresses that hold characters a browser percent-encodes.
    std::set<QString> Kodiert;

private:
    // Folder of the source file, made absolute; the relative names in the source are resolved
    // against it.
    QDir Ordner;
    TKatalogquelle::TDateien& Dateien;
    // Ends in a slash once Lesen has checked it, so paths are appended without a separator.
    // Adresse must not be called before that.
    QString Basis;

    // An address as the files carry it (Windows-1252), noted when it needs encoding.
    std::string Schreiben(const QString& adresse);
    // The address of a served file.
    std::string Adresse(const QString& pfad) { return Schreiben(Basis + pfad); }
    QByteArray DateiLesen(const QString& name, const QString& feld) const;
    // A picture file the game decodes, served under `ziel` plus its extension; gives its address.
    std::string BildAnbieten(const QJsonValue& v, const QString& feld, const QString& ziel);
    TKatalogeintrag SpielfeldLesen(const QJsonObject& s, const QString& feld);
};

// Notes the address as Unicode text, before the conversion, so that the caller can show it as it
// was written. The set keeps an address used several times only once.
std::string TKatalogleser::Schreiben(const QString& adresse) {
    if (WebadresseKodiert(adresse))
        Kodiert.insert(adresse);
    return TextZuAnsi(adresse);
}

// The empty name is tested before opening because it would otherwise stand for the source folder
// itself. `feld` serves only to name the place in the error message.
QByteArray TKatalogleser::DateiLesen(const QString& name, const QString& feld) const {
    QFile datei(Ordner.filePath(name));
    if (name.isEmpty() || !datei.open(QIODevice::ReadOnly))
        Fehler(feld, "Datei '" + name + "' nicht lesbar");
    return datei.readAll();
}

// Decoding is only a check that the game can read the picture: the decoded `bild` is dropped and
// the bytes of the file are served unchanged. The extension comes from the source name, so
// "schild.png" with the target "daten/zolk/bilder/3001-1" is served as
// "daten/zolk/bilder/3001-1.png".
std::string TKatalogleser::BildAnbieten(const QJsonValue& v, const QString& feld, const QString& ziel) {
    if (!v.isString())
        Fehler(feld, "ein Dateiname erwartet");
    const QString name = v.toString();
    const QByteArray endung = TGrafik::Endung(TextZuAnsi(QFileInfo(name).fileName()));
    const QByteArray bytes = DateiLesen(name, feld);
    TBild bild;
    TBildgrenzen grenzen;
    if (!TGrafik::BildDekodieren(bytes, endung, bild, grenzen))
        Fehler(feld, "'" + name + "' ist kein Bild, das das Spiel liest (bmp, jpg, png)");
    const QString pfad = ziel + "." + QString::fromLatin1(endung);
    Dateien[pfad] = bytes;
    return Adresse(pfad);
}

// Builds one playfield and returns its catalogue entry. The order matters: the picture lists come
// first, because their addresses are set in `daten`, and only then is the playfield encoded,
// measured and read back. The served names derive from the number, which is why Lesen insists that
// it occurs once.
TKatalogeintrag TKatalogleser::SpielfeldLesen(const QJsonObject& s, const QString& feld) {
    NurFelder(s, feld, {"nummer", "name", "quelle", "datei", "bilder", "ersatzbilder"});
    TKatalogeintrag eintrag;
    eintrag.Nummer = Int32(Pflicht(s, feld, "nummer"), Unterfeld(feld, "nummer"));
    if (eintrag.Nummer == 0)
        Fehler(Unterfeld(feld, "nummer"), "0 nennt kein Spielfeld");
    eintrag.Name = Text(Pflicht(s, feld, "name"), Unterfeld(feld, "name"));
    if (!TKatalog::NameBrauchbar(eintrag.Name))
        Fehler(Unterfeld(feld, "name"), "kein schlichter Dateiname: das Spiel übergeht ihn");
    if (eintrag.Name.find('.') != std::string::npos)
        Fehler(Unterfeld(feld, "name"), "ein Name mit Punkt gilt dem Spiel als lokale Datei");

    const QString nummer = QString::number(eintrag.Nummer);
    const QString spielfeldpfad = "daten/zolk/spielfelder/" + nummer + ".spf";
    // Only the address is fixed here; the bytes go under this path at the very end, after the
    // checks.
    eintrag.Adresse = Adresse(spielfeldpfad);

    // Equal answers mean both fields or neither: two times true and two times false are refused
    // alike, so exactly one source remains.
    if (s.contains("quelle") == s.contains("datei"))
        Fehler(feld, "entweder \"quelle\" (JSON) oder \"datei\" (.spf) angeben");
    TSpielfelddaten daten;
    if (s.contains("quelle")) {
        const QJsonValue quelle = s.value("quelle");
        if (!quelle.isString())
            Fehler(Unterfeld(feld, "quelle"), "ein Dateiname erwartet");
        QString meldung;
        if (!TSpielfeldquelle::Lesen(Ordner.filePath(quelle.toString()), daten, meldung))
            Fehler(Unterfeld(feld, "quelle"), meldung);
    } else {
        // A value that is not a string becomes an empty name here, which DateiLesen refuses.
        const QString datei = s.value("datei").toString();
        // A finished .spf is decoded as well instead of being passed through, so that the list
        // addresses can be set in it before it is encoded again.
        if (SpielfeldDekodieren(DateiLesen(datei, Unterfeld(feld, "datei")), SpielfeldKennungstext, daten) !=
            TLesestand::Gelesen)
            Fehler(Unterfeld(feld, "datei"), "'" + datei + "' ist kein lesbares Spielfeld");
    }

    // Both list addresses depend on this: version 2 with kind 3 may have them, version 1 with kind
    // 3 or version 2 with kind 1 may not. Without "bilder" or "ersatzbilder" the address that came
    // with the source stays as it is.
    const bool adressen = daten.Version >= 2 && (daten.Spielfeldart == 2 || daten.Spielfeldart == 3);
    if (s.contains("bilder")) {
        const QString listenfeld = Unterfeld(feld, "bilder");
        if (!adressen)
            Fehler(listenfeld, "Bilderlisten gibt es nur bei Spielfeldern der Version 2, Art 2 und 3");
        const QJsonArray bilder = Feldliste(s.value("bilder"), listenfeld);
        if (bilder.isEmpty())
            Fehler(listenfeld, "eine Bilderliste ohne Bilder macht das Spielfeld unspielbar");
        if (static_cast<uint32_t>(bilder.size()) > TBilderliste::MaxEintraege)
            Fehler(listenfeld, QString("höchstens %1 Bilder").arg(TBilderliste::MaxEintraege));
        TBilderliste liste;
        for (qsizetype i = 0; i < bilder.size(); ++i) {
            const QString f = Eintrag(listenfeld, i);
            const QJsonObject b = Objekt(bilder[i], f);
            NurFelder(b, f, {"verweis", "bild", "x", "y", "breite", "hoehe"});
            TBildverweis verweis;
            // The link is optional; without it `Verweis` keeps its initial value.
            if (b.contains("verweis")) {
                const std::string ziel = Text(b.value("verweis"), Unterfeld(f, "verweis"));
                // A text with "://" counts as a complete address, anything else as a path on this
                // server: "seiten/winter.html" is appended to the base. The check below sees the
                // finished address, so a foreign scheme fails there.
                verweis.Verweis = AnsiZuText(ziel).contains("://") ? Schreiben(AnsiZuText(ziel)) : Adresse(AnsiZuText(ziel));
                if (!AdresseErlaubt(AnsiZuText(verweis.Verweis)))
                    Fehler(Unterfeld(f, "verweis"), "das Spiel öffnet nur http- und https-Adressen");
            }
            // Counted from 1 in the order of the list, so the first picture of playfield 3001 gets
            // the name "3001-1". The same picture used twice is served twice.
            verweis.Adresse = BildAnbieten(Pflicht(b, f, "bild"), Unterfeld(f, "bild"),
                                           "daten/zolk/bilder/" + nummer + "-" + QString::number(i + 1));
            verweis.X = Int32(Pflicht(b, f, "x"), Unterfeld(f, "x"));
            verweis.Y = Int32(Pflicht(b, f, "y"), Unterfeld(f, "y"));
            // The bounds 1 and 65536 are applied before the cast, so the narrowing to 32 bits
            // loses nothing.
            verweis.Breite = static_cast<int32_t>(Ganzzahl(Pflicht(b, f, "breite"), Unterfeld(f, "breite"), 1, 65536));
            verweis.Hoehe = static_cast<int32_t>(Ganzzahl(Pflicht(b, f, "hoehe"), Unterfeld(f, "hoehe"), 1, 65536));
            liste.Eintraege.push_back(std::move(verweis));
        }
        const QString listenpfad = "daten/zolk/bilder/" + nummer + ".dat";
        Dateien[listenpfad] = liste.Schreiben();
        // Must happen before SpielfeldKodieren, or the playfield would not name its list.
        daten.BilderlistenAdresse = Adresse(listenpfad);
    }
    if (s.contains("ersatzbilder")) {
        const QString listenfeld = Unterfeld(feld, "ersatzbilder");
        if (!adressen)
            Fehler(listenfeld, "Ersatzbilder gibt es nur bei Spielfeldern der Version 2, Art 2 und 3");
        const QJsonArray ersatz = Feldliste(s.value("ersatzbilder"), listenfeld);
        // Unlike "bilder", an empty list is accepted here and gives a list file without entries.
        if (static_cast<uint32_t>(ersatz.size()) > TErsatzbilderliste::MaxEintraege)
            Fehler(listenfeld, QString("höchstens %1 Ersatzbilder").arg(TErsatzbilderliste::MaxEintraege));
        TErsatzbilderliste liste;
        for (qsizetype i = 0; i < ersatz.size(); ++i) {
            const QString f = Eintrag(listenfeld, i);
            const QJsonObject e = Objekt(ersatz[i], f);
            NurFelder(e, f, {"kennfarbe", "bild", "transparent", "transparenteFarbe"});
            TErsatzbild bild;
            const QJsonValue kennfarbe = Pflicht(e, f, "kennfarbe");
            // A string is read as a colour, any other value as the element code itself, so both
            // ways of writing it end in the same number.
            bild.Elementcode = kennfarbe.isString()
                                   ? static_cast<int32_t>(Farbe(kennfarbe, Unterfeld(f, "kennfarbe")))
                                   : Int32(kennfarbe, Unterfeld(f, "kennfarbe"));
            // A replacement must match a kind the playfield has, so `daten` has to be read in full
            // before this point.
            bool bekannt = false;
            for (const TSpielfelddaten::TElementeintrag& element : daten.Elemente)
                bekannt = bekannt || element.Kennfarbe == bild.Elementcode;
            if (!bekannt)
                Fehler(Unterfeld(f, "kennfarbe"), "das Spielfeld hat keine Elementart dieser Kennfarbe");
            bild.Adresse = BildAnbieten(Pflicht(e, f, "bild"), Unterfeld(f, "bild"),
                                        "daten/zolk/ersatz/" + nummer + "-" + QString::number(i + 1));
            // The value is looked at only when the field exists; a missing one means false, and a
            // missing transparent colour means 0.
            bild.Transparent = e.contains("transparent") && Wahrheit(e.value("transparent"), Unterfeld(f, "transparent"));
            bild.TransparenteFarbe =
                e.contains("transparenteFarbe")
                    ? static_cast<int32_t>(Farbe(e.value("transparenteFarbe"), Unterfeld(f, "transparenteFarbe")))
                    : 0;
            liste.Eintraege.push_back(std::move(bild));
        }
        const QString listenpfad = "daten/zolk/ersatz/" + nummer + ".dat";
        Dateien[listenpfad] = liste.Schreiben();
        daten.ErsatzbilderAdresse = Adresse(listenpfad);
    }
    const QByteArray datei = SpielfeldKodieren(daten);
    if (datei.size() > Downloadgrenze::Spielfeld)
        Fehler(feld, QString("das Spielfeld wird %1 Bytes groß, das Spiel lädt höchstens %2")
                         .arg(datei.size())
                         .arg(Downloadgrenze::Spielfeld));
    // Reads the finished bytes back with the same decoder that reads .spf sources, so a playfield
    // it refuses is never served. `probe` itself is not used further.
    TSpielfelddaten probe;
    if (SpielfeldDekodieren(datei, SpielfeldKennungstext, probe) != TLesestand::Gelesen)
        Fehler(feld, "das gebaute Spielfeld ist nicht lesbar");
    Dateien[spielfeldpfad] = datei;
    return eintrag;
}

void TKatalogleser::Lesen(const QJsonObject& q, const QString& basis) {
    NurFelder(q, "", {"basis", "spielfelder", "beigaben"});
    Basis = basis;
    // A base given by the caller wins; the one in the source is then not even read.
    if (Basis.isEmpty()) {
        if (!q.contains("basis"))
            Fehler("basis", "fehlt (oder auf der Befehlszeile mit --basis angeben)");
        Basis = AnsiZuText(Text(q.value("basis"), "basis"));
    }
    if (!Basis.endsWith('/'))
        Basis += '/';
    // Paths are appended to the base as text. After a query or fragment they would become part of
    // it instead of the path, so such a base is refused, as is one with user data.
    const QUrl url = WebadresseLesen(Basis);
    if (url.isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        Fehler("basis", "'" + Basis + "' ist keine http- oder https-Adresse eines Ordners");
    // A character that Windows-1252 lacks does not survive the way there and back, so the
    // comparison finds it.
    if (AnsiZuText(TextZuAnsi(Basis)) != Basis)
        Fehler("basis", "'" + Basis + "' hat Zeichen, die die Dateien des Spiels nicht fassen (Windows-1252)");

    const QJsonArray spielfelder = Feldliste(Pflicht(q, "", "spielfelder"), "spielfelder");
    if (static_cast<uint32_t>(spielfelder.size()) > TKatalog::MaxEintraege)
        Fehler("spielfelder", QString("höchstens %1 Spielfelder").arg(TKatalog::MaxEintraege));
    std::vector<TKatalogeintrag> eintraege;
    // Filled along the way to find doubles: insert reports false in `second` when the value is
    // already there. By then a double number has replaced files of the earlier playfield in the
    // map, but the error discards the whole map anyway.
    std::set<std::string> namen;
    std::set<int32_t> nummern;
    for (qsizetype i = 0; i < spielfelder.size(); ++i) {
        const QString feld = Eintrag("spielfelder", i);
        TKatalogeintrag eintrag = SpielfeldLesen(Objekt(spielfelder[i], feld), feld);
        if (!namen.insert(eintrag.Name).second)
            Fehler(Unterfeld(feld, "name"), "steht schon im Katalog");
        if (!nummern.insert(eintrag.Nummer).second)
            Fehler(Unterfeld(feld, "nummer"), "steht schon im Katalog");
        eintraege.push_back(std::move(eintrag));
    }
    // Written only now, since it needs the entries of all playfields.
    const QByteArray katalog = TKatalog::Schreiben(eintraege);
    if (katalog.size() > Downloadgrenze::Liste)
        Fehler("spielfelder", QString("der Katalog wird %1 Bytes groß, das Spiel lädt höchstens %2")
                                  .arg(katalog.size())
                                  .arg(Downloadgrenze::Liste));
    Dateien[TKatalogquelle::Katalogpfad] = katalog;

    if (q.contains("beigaben")) {
        const QJsonArray beigaben = Feldliste(q.value("beigaben"), "beigaben");
        for (qsizetype i = 0; i < beigaben.size(); ++i) {
            const QString feld = Eintrag("beigaben", i);
            if (!beigaben[i].isString())
                Fehler(feld, "ein Dateiname erwartet");
            // Cleaning comes before the test, so that ".." can only remain at the front:
            // "seiten/../../a.html" becomes "../a.html" and is refused, "seiten/./a.html" becomes
            // "seiten/a.html" and is also served under that path.
            const QString name = QDir::cleanPath(beigaben[i].toString());
            if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(".."))
                Fehler(feld, "ein Pfad innerhalb des Quellordners erwartet");
            Dateien[name] = DateiLesen(name, feld);
        }
    }
}

} // namespace

bool TKatalogquelle::Bauen(const QString& pfad, const QString& basis, TDateien& dateien, QString& fehler,
                           QStringList* kodiert) {
    QJsonObject quelle;
    if (!JsonLesen(pfad, quelle, fehler))
        return false;
    // Cleared only once the JSON has been read; if that fails, the caller's map stays untouched.
    dateien.clear();
    try {
        TKatalogleser leser(pfad, dateien);
        leser.Lesen(quelle, basis);
        // Set only on success; the list is sorted, as it comes from a set.
        if (kodiert)
            *kodiert = QStringList(leser.Kodiert.begin(), leser.Kodiert.end());
    } catch (const TQuellfehler& f) {
        fehler = Fehlertext(QFileInfo(pfad).fileName(), f);
        // Drops what was placed before the error, so the caller never gets half a server.
        dateien.clear();
        return false;
    }
    return true;
}
