// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "netz/Netzherunterlader.h"
#include "level/Spielfelddatei.h"
#include "netz/Katalog.h"
#include "werkzeuge/Katalogquelle.h"
#include "werkzeuge/Spielfeldquelle.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A playfield source of kind 3 with one element kind (code 200).
constexpr const char* Spielfeldquelle = R"({
  "version": 2, "kennung": 3001, "zeitvorgabe": 60, "zeitbonus": 5, "art": 3, "schrittdauer": 150,
  "raster": {"zeilen": ["#######", "#....a#", "#######"], "legende": {"#": 100, ".": 0, "a": 200}},
  "bild": {"kodierung": 0, "breite": 140, "hoehe": 60, "farbe": "#336699"},
  "elemente": [{"kennfarbe": 200, "bild": {"kodierung": 0, "breite": 20, "hoehe": 20, "farbe": 255},
                "punkte": 10, "art": 1}],
  "kopf": {"bild": {"kodierung": 0, "breite": 20, "hoehe": 20, "farbe": 65280}},
  "koerper": {"bild": {"kodierung": 0, "breite": 20, "hoehe": 20, "farbe": 43520}},
  "start": [[1, 1], [2, 1], [3, 1], [4, 1]]
})";

// Each test starts from a fresh source folder filled by SetUp, writes its own katalog.json into it
// and has a catalogue built from that. Some tests call TKatalogquelle::Bauen in this process and
// look at the paths and bytes it hands back; others run the tool as a program through Katalog and
// look at its exit code, its output and the files it leaves on disk. All of them share the same
// inputs, so a change to one file in SetUp reaches the error cases as well.
class Katalogquelle : public ::testing::Test {
protected:
    // Holds katalog.json and all it refers to, since the paths in a source count from the source's
    // own folder. It is deleted with the fixture, so no test sees another's files.
    QTemporaryDir Ordner;

    // Lays out one input of each sort: a playfield source, two real pictures, a file that only
    // begins like a picture, a page to give along and a finished playfield. A failed ASSERT in
    // here keeps the test body from running.
    void SetUp() override {
        DateiAnlegen(Ordner.filePath("Nordsee.json"), Spielfeldquelle);
        DateiAnlegen(Ordner.filePath("schild.png"), Bildbytes(8, 8, qRgb(200, 0, 0)));
        DateiAnlegen(Ordner.filePath("stern.png"), Bildbytes(8, 8, qRgb(255, 255, 0)));
        // Six bytes of signature and no picture behind them: the case that expects 'ist kein Bild'
        // needs a file that exists and can be read but not decoded.
        DateiAnlegen(Ordner.filePath("bild.gif"), "GIF89a");
        QDir().mkpath(Ordner.filePath("seiten"));
        DateiAnlegen(Ordner.filePath("seiten/nordsee.html"), "<p>Nordsee</p>");
        // A playfield file to copy: the source above, built.
        TSpielfelddaten daten;
        QString fehler;
        ASSERT_TRUE(TSpielfeldquelle::Lesen(Ordner.filePath("Nordsee.json"), daten, fehler)) << fehler.toStdString();
        // Serves the entries that name a "datei" and not a "quelle". Its source says kennung 3001,
        // yet the first test lists it as 3002 and expects the bytes unchanged, so the number in
        // the catalogue does not reach into a copied file.
        DateiAnlegen(Ordner.filePath("Alt.spf"), SpielfeldKodieren(daten));
    }

    // Replaces the katalog.json of an earlier call, which lets one test go through many sources in
    // the same folder.
    void Quelle(const QByteArray& text) { DateiAnlegen(Ordner.filePath("katalog.json"), text); }
    // Builds from a source that must be refused and returns the message for the caller to check.
    // The source is shown with a failed expectation, so a case in a long table can be told from
    // its neighbours.
    QString Fehler(const QByteArray& text) {
        Quelle(text);
        TKatalogquelle::TDateien dateien;
        QString fehler;
        // No base is passed from outside, so the source's own "basis" has to serve; that is how a
        // source without one comes to be refused.
        EXPECT_FALSE(TKatalogquelle::Bauen(Ordner.filePath("katalog.json"), {}, dateien, fehler)) << text.toStdString();
        // A refusal hands over nothing at all, even when the fault sits in the second playfield
        // and the first one was in order.
        EXPECT_TRUE(dateien.empty());
        return fehler;
    }
};

// Takes one playfield built from source with both lists, one copied as it is and one page given
// along, then reads every result back with the game's own readers. Byte comparisons after reading
// and writing again show that the builder leaves nothing in the files that the readers would drop.
TEST_F(Katalogquelle, builds_the_catalogue_playfields_and_lists_in_the_games_layout) {
    Quelle(R"({"basis": "http://127.0.0.1:8080",
      "spielfelder": [
        {"nummer": 3001, "name": "Nordsee", "quelle": "Nordsee.json",
         "bilder": [{"verweis": "seiten/nordsee.html", "bild": "schild.png", "x": 5, "y": 6, "breite": 70, "hoehe": 30},
                    {"verweis": "https://zolk.example/", "bild": "schild.png", "x": 80, "y": 0, "breite": 10, "hoehe": 10}],
         "ersatzbilder": [{"kennfarbe": 200, "bild": "stern.png", "transparent": true, "transparenteFarbe": "#FF00FF"}]},
        {"nummer": 3002, "name": "Altes Feld", "datei": "Alt.spf"}],
      "beigaben": ["seiten/nordsee.html"]})");
    TKatalogquelle::TDateien dateien;
    QString fehler;
    // The command line's base wins over the source's.
    ASSERT_TRUE(TKatalogquelle::Bauen(Ordner.filePath("katalog.json"), "http://spiele.example/zolk", dateien, fehler))
        << fehler.toStdString();
    // The base above was passed without a slash at its end; the addresses are expected with
    // exactly one between base and path.
    const QString b = "http://spiele.example/zolk/";

    // The keys are paths below the target folder and are also what follows the base in an address,
    // so one string ties the file, its place on the server and the links to it together.
    const QByteArray katalogbytes = dateien.at("daten/zolk/spielfelder/Spielfelder.dat");
    const TKatalog katalog(katalogbytes);
    ASSERT_TRUE(katalog.Vollstaendig());
    ASSERT_EQ(katalog.Lesung().Eintraege.size(), 2u);
    // The file is called after the number, 3001.spf; the name Nordsee is only the key under which
    // the catalogue finds it.
    EXPECT_EQ(katalog.Adresse("Nordsee"), (b + "daten/zolk/spielfelder/3001.spf").toStdString());
    EXPECT_EQ(katalog.Lesung().Eintraege[1].Name, "Altes Feld");
    EXPECT_EQ(TKatalog::Schreiben(katalog.Lesung().Eintraege), katalogbytes); // byte-exact

    TSpielfelddaten feld;
    const QByteArray feldbytes = dateien.at("daten/zolk/spielfelder/3001.spf");
    ASSERT_EQ(SpielfeldDekodieren(feldbytes, SpielfeldKennungstext, feld), TLesestand::Gelesen);
    EXPECT_EQ(SpielfeldKodieren(feld), feldbytes);
    EXPECT_EQ(feld.SpielfeldKennung, 3001);
    // The playfield's source knows nothing of these two addresses. They are put in because the
    // catalogue entry has "bilder" and "ersatzbilder".
    EXPECT_EQ(feld.BilderlistenAdresse, (b + "daten/zolk/bilder/3001.dat").toStdString());
    EXPECT_EQ(feld.ErsatzbilderAdresse, (b + "daten/zolk/ersatz/3001.dat").toStdString());

    const TBilderliste bilder = TBilderliste::Lesen(dateien.at("daten/zolk/bilder/3001.dat"));
    ASSERT_EQ(bilder.Stand, TListenstand::Gelesen);
    ASSERT_EQ(bilder.Eintraege.size(), 2u);
    // A link without a scheme is taken as a path on the same server and gets the base in front;
    // the next one is a full address and stays as written.
    EXPECT_EQ(bilder.Eintraege[0].Verweis, (b + "seiten/nordsee.html").toStdString());
    EXPECT_EQ(bilder.Eintraege[1].Verweis, "https://zolk.example/");
    // Pictures are renamed to the playfield's number and a position counted from 1, so entry 0
    // points to 3001-1.png and the name schild.png is gone.
    EXPECT_EQ(bilder.Eintraege[0].Adresse, (b + "daten/zolk/bilder/3001-1.png").toStdString());
    EXPECT_EQ(bilder.Eintraege[0].X, 5);
    EXPECT_EQ(bilder.Eintraege[0].Hoehe, 30);
    EXPECT_EQ(dateien.at("daten/zolk/bilder/3001-1.png"), DateiInhalt(Ordner.filePath("schild.png")));

    const TErsatzbilderliste ersatz = TErsatzbilderliste::Lesen(dateien.at("daten/zolk/ersatz/3001.dat"));
    ASSERT_EQ(ersatz.Eintraege.size(), 1u);
    // The source's kennfarbe becomes the element code. It must be one that the playfield has, here
    // the 200 of its only element kind.
    EXPECT_EQ(ersatz.Eintraege[0].Elementcode, 200);
    EXPECT_TRUE(ersatz.Eintraege[0].Transparent);
    EXPECT_EQ(ersatz.Eintraege[0].TransparenteFarbe, 0xFF00FF);
    EXPECT_EQ(ersatz.Eintraege[0].Adresse, (b + "daten/zolk/ersatz/3001-1.png").toStdString());

    EXPECT_EQ(dateien.at("daten/zolk/spielfelder/3002.spf"), DateiInhalt(Ordner.filePath("Alt.spf")));
    // Files given along keep their path, unlike the pictures; otherwise the link to
    // seiten/nordsee.html checked above would lead nowhere.
    EXPECT_EQ(dateien.at("seiten/nordsee.html"), "<p>Nordsee</p>");
}

TEST_F(Katalogquelle, bad_sources_are_refused_naming_the_file_and_the_field) {
    // Quelle is the whole text of a katalog.json, Meldung a piece that the message must contain,
    // not the full message.
    struct TFall {
        const char* Quelle;
        const char* Meldung;
    };
    // Each source is wrong in one place, and Meldung names that place by its path in the JSON,
    // counted from 0. Two playfields called "a" are reported as spielfelder[1].name, because the
    // first was still unique when it was read. Keep the rest of a new case valid, or another
    // complaint may come first and hide the one that is meant.
    const TFall faelle[] = {
        {R"({"spielfelder": []})", R"(katalog.json: "basis": fehlt)"},
        {R"({"basis": "ftp://h/", "spielfelder": []})", R"(katalog.json: "basis": )"},
        {R"({"basis": "http://h/", "spielfelder": [], "extra": 1})", R"("extra": unbekanntes Feld)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a/b", "datei": "Alt.spf"}]})",
         R"("spielfelder[0].name": kein schlichter Dateiname)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "", "datei": "Alt.spf"}]})",
         R"("spielfelder[0].name": kein schlichter Dateiname)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "mit.punkt", "datei": "Alt.spf"}]})",
         R"("spielfelder[0].name": ein Name mit Punkt)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 0, "name": "a", "datei": "Alt.spf"}]})",
         R"("spielfelder[0].nummer": 0 nennt kein Spielfeld)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "datei": "Alt.spf"},
                                                   {"nummer": 2, "name": "a", "datei": "Alt.spf"}]})",
         R"("spielfelder[1].name": steht schon im Katalog)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "datei": "Alt.spf"},
                                                   {"nummer": 1, "name": "b", "datei": "Alt.spf"}]})",
         R"("spielfelder[1].nummer": steht schon im Katalog)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a"}]})",
         R"("spielfelder[0]": entweder)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "datei": "katalog.json"}]})",
         R"("spielfelder[0].datei": 'katalog.json' ist kein lesbares Spielfeld)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "quelle": "Nordsee.json",
             "bilder": [{"bild": "bild.gif", "x": 0, "y": 0, "breite": 1, "hoehe": 1}]}]})",
         R"("spielfelder[0].bilder[0].bild": 'bild.gif' ist kein Bild)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "quelle": "Nordsee.json",
             "bilder": [{"verweis": "file:///etc/passwd", "bild": "schild.png", "x": 0, "y": 0, "breite": 1, "hoehe": 1}]}]})",
         R"("spielfelder[0].bilder[0].verweis": das Spiel öffnet nur http- und https-Adressen)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "quelle": "Nordsee.json", "bilder": []}]})",
         R"("spielfelder[0].bilder": eine Bilderliste ohne Bilder)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "quelle": "Nordsee.json",
             "ersatzbilder": [{"kennfarbe": 999, "bild": "stern.png"}]}]})",
         R"("spielfelder[0].ersatzbilder[0].kennfarbe": das Spielfeld hat keine Elementart dieser Kennfarbe)"},
        {R"({"basis": "http://h/", "spielfelder": [], "beigaben": ["../geheim.txt"]})",
         R"("beigaben[0]": ein Pfad innerhalb des Quellordners erwartet)"},
        {R"({"basis": "http://h/", "spielfelder": [], "beigaben": ["fehlt.html"]})",
         R"("beigaben[0]": Datei 'fehlt.html' nicht lesbar)"},
        {R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "quelle": "fehlt.json"}]})",
         R"("spielfelder[0].quelle": fehlt.json: Datei nicht lesbar)"},
        {"{ kaputt", "katalog.json: Zeile 1"},
    };
    for (const TFall& fall : faelle) {
        const QString meldung = Fehler(fall.Quelle);
        // The expected pieces hold umlauts, as in "öffnet", so they are read as UTF-8 before the
        // comparison.
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(fall.Meldung))) << meldung.toStdString();
        // The prefix stays even if the fault lies in a file further down: a missing playfield
        // source gives katalog.json, then the field, then fehlt.json.
        EXPECT_TRUE(meldung.startsWith("katalog.json: ")) << meldung.toStdString();
    }
    // A kind-1 playfield carries no lists.
    DateiAnlegen(Ordner.filePath("Eins.json"), QByteArray(Spielfeldquelle).replace("\"art\": 3", "\"art\": 1"));
    EXPECT_TRUE(Fehler(R"({"basis": "http://h/", "spielfelder": [{"nummer": 1, "name": "a", "quelle": "Eins.json",
             "bilder": [{"bild": "schild.png", "x": 0, "y": 0, "breite": 1, "hoehe": 1}]}]})")
                    .contains("Art 2 und 3"));
    // A catalogue larger than the game takes.
    Quelle(R"({"spielfelder": [{"nummer": 1, "name": "a", "datei": "Alt.spf"}]})");
    TKatalogquelle::TDateien dateien;
    QString meldung;
    // The base alone has more characters than Downloadgrenze::Liste, and every address starts with
    // it, so a single entry is enough to pass the limit without a source of thousands of
    // playfields.
    const QString lang = "http://h/" + QString(Downloadgrenze::Liste, QLatin1Char('a')) + "/";
    EXPECT_FALSE(TKatalogquelle::Bauen(Ordner.filePath("katalog.json"), lang, dateien, meldung));
    // Only the start of the message is printed, so that a failure cannot flood the log should the
    // long address be in it.
    EXPECT_TRUE(meldung.contains(R"("spielfelder": der Katalog wird)")) << meldung.left(200).toStdString();
}

// What one run of the tool left behind. Code stays -1 unless the program ended by itself, so a
// crash is never taken for one of its own exit codes.
struct TLauf {
    int Code = -1;
    QByteArray Aus;
    QString Fehler;
};

// Runs the program whose path the build passes in as KATALOG_WERKZEUG and waits up to 60 seconds
// for it. Output and error text are kept apart: the first must parse as JSON, the second carries
// refusals and warnings. A program that cannot be started fails the expectation on the wait too.
TLauf Katalog(const QStringList& argumente) {
    QProcess prozess;
    prozess.start(QStringLiteral(KATALOG_WERKZEUG), argumente);
    EXPECT_TRUE(prozess.waitForFinished(60000));
    return {prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            prozess.readAllStandardOutput(), QString::fromUtf8(prozess.readAllStandardError())};
}

// Goes the whole way through the program: build into a folder, show each of the three lists from
// there, then show files that are not whole lists. The exit codes it pins are 0 for success, 1 for
// input that is refused and 2 for a call with an argument missing.
TEST_F(Katalogquelle, the_tool_builds_a_folder_and_shows_each_list_or_refuses_it) {
    Quelle(R"({"basis": "http://127.0.0.1:8080/", "spielfelder": [
        {"nummer": 3001, "name": "Nordsee", "quelle": "Nordsee.json",
         "bilder": [{"verweis": "seiten/nordsee.html", "bild": "schild.png", "x": 0, "y": 0, "breite": 7, "hoehe": 3}],
         "ersatzbilder": [{"kennfarbe": 200, "bild": "stern.png"}]}]})");
    QTemporaryDir ziel;
    const TLauf bauen = Katalog({"bauen", Ordner.filePath("katalog.json"), ziel.path()});
    ASSERT_EQ(bauen.Code, 0) << bauen.Fehler.toStdString();

    const std::pair<const char*, const char*> listen[] = {
        {"daten/zolk/spielfelder/Spielfelder.dat", "katalog"},
        {"daten/zolk/bilder/3001.dat", "bilderliste"},
        {"daten/zolk/ersatz/3001.dat", "ersatzbilder"},
    };
    for (const auto& [pfad, art] : listen) {
        // The call gives a path and no kind, so the tool has to find out for itself which list it
        // has before it; the report's "art" tells what it took it for.
        const TLauf zeigen = Katalog({"zeigen", ziel.filePath(pfad)});
        ASSERT_EQ(zeigen.Code, 0) << pfad << zeigen.Fehler.toStdString();
        const QJsonObject bericht = QJsonDocument::fromJson(zeigen.Aus).object();
        EXPECT_EQ(bericht["art"], QString::fromLatin1(art));
        EXPECT_EQ(bericht["eintraege"].toArray().size(), 1);
    }
    const QJsonObject katalog =
        QJsonDocument::fromJson(Katalog({"zeigen", ziel.filePath(listen[0].first)}).Aus).object();
    // Here the base came with a slash at its end, and the address still has just one at the join.
    EXPECT_EQ(katalog["eintraege"][0]["adresse"], "http://127.0.0.1:8080/daten/zolk/spielfelder/3001.spf");

    // A picture list ends with the height of its last entry, so one byte less leaves a list whose
    // head is sound and whose only entry is cut. The new name also shows that the kind is not
    // taken from the path.
    DateiAnlegen(ziel.filePath("kurz.dat"), DateiInhalt(ziel.filePath(listen[1].first)).chopped(1));
    const TLauf kurz = Katalog({"zeigen", ziel.filePath("kurz.dat")});
    EXPECT_EQ(kurz.Code, 1);
    EXPECT_TRUE(kurz.Fehler.contains("endet mitten in einem Eintrag")) << kurz.Fehler.toStdString();
    const TLauf fremd = Katalog({"zeigen", Ordner.filePath("schild.png")});
    EXPECT_EQ(fremd.Code, 1);
    // The target folder is left out. That is a wrong call and not a bad source, hence 2 and not 1.
    EXPECT_EQ(Katalog({"bauen", Ordner.filePath("katalog.json")}).Code, 2);
}

// An address with a space or an umlaut is written as it stands (the game sends it encoded) and
// the tool says so; one without them draws no word.
TEST_F(Katalogquelle, the_tool_warns_about_addresses_with_spaces_or_umlauts_it_writes) {
    // The link is the one address with a space and an umlaut; the base and every path built from
    // it are plain, so exactly one warning is due.
    Quelle(R"({"basis": "http://127.0.0.1:8080/", "spielfelder": [
        {"nummer": 3001, "name": "Nordsee", "quelle": "Nordsee.json",
         "bilder": [{"verweis": "https://zolk.example/über uns.html", "bild": "schild.png", "x": 0, "y": 0,
                     "breite": 7, "hoehe": 3}]}]})");
    QTemporaryDir ziel;
    const TLauf schlicht = Katalog({"bauen", Ordner.filePath("katalog.json"), ziel.path()});
    ASSERT_EQ(schlicht.Code, 0) << schlicht.Fehler.toStdString();
    EXPECT_EQ(schlicht.Fehler.count("Warnung:"), 1) << schlicht.Fehler.toStdString(); // the link alone
    EXPECT_TRUE(schlicht.Fehler.contains("'https://zolk.example/über uns.html'")) << schlicht.Fehler.toStdString();

    // The same target is used again: files from the run before are no obstacle. The base from the
    // command line now carries the space and the umlaut into every address made from it, so the
    // playfield, its picture list and the picture are each warned about.
    const TLauf umlaut =
        Katalog({"bauen", Ordner.filePath("katalog.json"), ziel.path(), "--basis", "https://spiele.example/Zolk Sätze/"});
    ASSERT_EQ(umlaut.Code, 0) << umlaut.Fehler.toStdString();
    for (const char* pfad : {"daten/zolk/spielfelder/3001.spf", "daten/zolk/bilder/3001.dat", "daten/zolk/bilder/3001-1.png"})
        EXPECT_TRUE(umlaut.Fehler.contains("Warnung: 'https://spiele.example/Zolk Sätze/" + QString::fromLatin1(pfad) + "'"))
            << pfad << umlaut.Fehler.toStdString();
    // A warning changes nothing in the file: read back, the address has the space and the ä as
    // typed, not percent-encoded.
    const QJsonObject katalog =
        QJsonDocument::fromJson(Katalog({"zeigen", ziel.filePath("daten/zolk/spielfelder/Spielfelder.dat")}).Aus).object();
    EXPECT_EQ(katalog["eintraege"][0]["adresse"], "https://spiele.example/Zolk Sätze/daten/zolk/spielfelder/3001.spf");

    // Letters the files cannot hold would arrive as '?' and cut the address short: refused.
    const TLauf fremd =
        Katalog({"bauen", Ordner.filePath("katalog.json"), ziel.path(), "--basis", "https://spiele.example/Łódź/"});
    EXPECT_EQ(fremd.Code, 1);
    EXPECT_TRUE(fremd.Fehler.contains("Windows-1252")) << fremd.Fehler.toStdString();
}

} // namespace
