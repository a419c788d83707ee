// SPDX-License-Identifier: GPL-3.0-or-later
#include "werkzeuge/Spielfeldquelle.h"
#include "Testhilfen.h"
#include "level/Spielfelddatei.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A small valid source: a 10 x 3 grid, pictures filled from rectangles.
QJsonObject Grundquelle() {
    // Used for both head and body below. 65280 is 0x00FF00, plain green; a colour can be given as
    // a number or as #RRGGBB.
    const QJsonObject kopf{
        {"bild", QJsonObject{{"kodierung", 0}, {"breite", 20}, {"hoehe", 20}, {"farbe", 65280}}},
        {"transparent", true},
        {"transparenteFarbe", "#FF00FF"}};
    // With 10 columns and a picture 200 pixels wide the cell size is 20, the edge of the head,
    // body and element pictures. Fields such as the version, the kind and the successor are left
    // out, so a test that does not add them relies on their defaults.
    return QJsonObject{
        {"kennung", 1001},
        {"zeitvorgabe", 120},
        {"zeitbonus", 10},
        {"schrittdauer", 150},
        {"raster", QJsonObject{{"zeilen", QJsonArray{"##########", "#..a....#b", "##########"}},
                               {"legende", QJsonObject{{"#", 100}, {".", 0}, {"a", 200}, {"b", 3}}}}},
        {"bild", QJsonObject{{"kodierung", 0}, {"breite", 200}, {"hoehe", 60}, {"farbe", "#336699"}}},
        {"elemente", QJsonArray{QJsonObject{
                         {"kennfarbe", 200},
                         {"bild", QJsonObject{{"kodierung", 0},
                                              {"breite", 20},
                                              {"hoehe", 20},
                                              {"rechtecke", QJsonArray{QJsonArray{"#FF00FF", 0, 0, 20, 20},
                                                                       QJsonArray{255, 5, 5, 15, 15}}}}},
                         {"transparent", true},
                         {"transparenteFarbe", "#FF00FF"},
                         {"sound", "häppchen.wav"},
                         {"punkte", 50},
                         {"leben", 0.5},
                         {"art", 1}}}},
        {"kopf", kopf},
        {"koerper", kopf},
        {"start", QJsonArray{QJsonArray{1, 1}, QJsonArray{2, 1}, QJsonArray{3, 1}}},
    };
}

class Spielfeldquelle : public ::testing::Test {
protected:
    // Each test gets a folder of its own, which is deleted together with the fixture. Picture
    // names in a source are looked up from here, where the source lies too.
    QTemporaryDir Ordner;

    // The default name matters: the messages expected for bad sources begin with "Wiese.json".
    QString Anlegen(const QJsonObject& quelle, const QString& name = "Wiese.json") {
        const QString pfad = Ordner.filePath(name);
        DateiAnlegen(pfad, QJsonDocument(quelle).toJson());
        return pfad;
    }

    void BildAnlegen(const QString& name, const QImage& bild) {
        // The ending of the name picks the format that is saved. A failed ASSERT leaves just this
        // helper and not the test that called it.
        ASSERT_TRUE(bild.save(Ordner.filePath(name)));
    }
};

TEST_F(Spielfeldquelle, a_source_gives_the_fields_it_names_and_the_defaults) {
    QJsonObject quelle = Grundquelle();
    quelle["version"] = 1;
    quelle["art"] = 1;
    quelle["nachfolger"] =
        QJsonObject{{"datei", "Kette2.spf"}, {"kennung", 1002}, {"freispielListe", "Kettenweg"}};
    quelle["ueberspringen"] = QJsonArray{"nur einer"};
    TSpielfelddaten d;
    QString fehler;
    ASSERT_TRUE(TSpielfeldquelle::Lesen(Anlegen(quelle), d, fehler)) << fehler.toStdString();
    EXPECT_EQ(d.Version, 1u);
    EXPECT_EQ(d.SpielfeldKennung, 1001);
    EXPECT_EQ(d.Spielfeldart, 1);
    EXPECT_TRUE(d.HatNachfolger);
    // The successor object above does not name this field, so its default of 0 is expected.
    EXPECT_EQ(d.ImmerWaehlbar, 0);
    EXPECT_EQ(d.NachfolgerDatei, "Kette2.spf");
    EXPECT_EQ(d.NachfolgerKennung, 1002);
    EXPECT_EQ(d.Ueberspringtext1, "nur einer");
    EXPECT_EQ(d.SchrittSound, "");
    EXPECT_EQ(Zellgroesse(d), 20);
    // Row 1 is "#..a....#b": column 3 is a with code 200, column 9 is b with code 3, and column 1
    // is a dot with code 0.
    EXPECT_EQ(d.Raster.Bild.Farbwert(3, 1), 200);
    EXPECT_EQ(d.Raster.Bild.Farbwert(9, 1), 3);
    EXPECT_EQ(d.Raster.Bild.Farbwert(1, 1), 0);
    EXPECT_EQ(d.Spielfeldbild.Bild.Farbwert(0, 0), 0x996633); // "#RRGGBB" is red 0x33 in the low byte
    ASSERT_EQ(d.Elemente.size(), 1u);
    EXPECT_EQ(d.Elemente[0].Sound, "h\xE4ppchen.wav"); // UTF-8 in the source, Windows-1252 in the file
    EXPECT_EQ(d.Elemente[0].Bild.Bild.TransparenteFarbe, 0xFF00FFu);
    // (10, 10) lies in the second rectangle, which covers 5 to 14 and is painted over the first.
    // 255 is red, the low byte.
    EXPECT_EQ(d.Elemente[0].Bild.Bild.Farbwert(10, 10), 255);
    EXPECT_EQ(d.Elemente[0].Leben, 0.5);
    EXPECT_EQ(d.Startpositionen.size(), 3u);
}

TEST_F(Spielfeldquelle, every_grid_encoding_gives_the_same_codes) {
    // The plain source stores its grid as rectangles; the resulting picture is the yardstick for
    // the other encodings.
    TSpielfelddaten vorlage;
    QString fehler;
    ASSERT_TRUE(TSpielfeldquelle::Lesen(Anlegen(Grundquelle()), vorlage, fehler));
    EXPECT_EQ(vorlage.Raster.Kodierung, TBildkodierung::Rechtecke);
    // The grid has 30 cells. Joining equal neighbours within each row leaves 1 + 6 + 1 = 8 runs,
    // so fewer than 10 rectangles shows the merging.
    EXPECT_LT(vorlage.Raster.Rechtecke.size(), 10u); // runs are merged

    const std::vector<std::pair<QJsonObject, TBildkodierung>> faelle{
        {{{"kodierung", 1}}, TBildkodierung::Bitmapdatei},
        {{{"kodierung", 2}}, TBildkodierung::Bilddatei},
        {{{"kodierung", 2}, {"datei", "gitter.png"}, {"kodierbyte", 9}}, TBildkodierung::Bilddatei},
    };
    for (const auto& [zusatz, kodierung] : faelle) {
        QJsonObject quelle = Grundquelle();
        // toObject gives a copy, so the changed grid has to be put back into the source before
        // that is written.
        QJsonObject raster = quelle["raster"].toObject();
        for (auto it = zusatz.begin(); it != zusatz.end(); ++it)
            raster.insert(it.key(), it.value());
        quelle["raster"] = raster;
        TSpielfelddaten d;
        ASSERT_TRUE(TSpielfeldquelle::Lesen(Anlegen(quelle), d, fehler)) << fehler.toStdString();
        EXPECT_EQ(d.Raster.Kodierung, kodierung);
        // The codes are pixel colours, so the pictures must agree to the pixel; a colour off by
        // one would be another code.
        EXPECT_EQ(d.Raster.Bild.Bilddaten(), vorlage.Raster.Bild.Bilddaten());
        if (zusatz.contains("kodierbyte")) {
            EXPECT_EQ(d.Raster.Kodierbyte, 9);
            EXPECT_EQ(d.Raster.Dateiname, "gitter.png");
        }
    }
}

TEST_F(Spielfeldquelle, picture_files_are_stored_as_named_files_or_converted_to_24_bit_bitmaps) {
    QImage kunst(200, 60, QImage::Format_ARGB32);
    kunst.fill(qRgb(10, 20, 30));
    BildAnlegen("kunst.png", kunst);
    BildAnlegen("wiese.jpg", kunst);
    // Saving a picture does not create folders, so this one has to exist first.
    QDir(Ordner.path()).mkdir("unter");
    BildAnlegen("unter/kopf.png", kunst.scaled(20, 20));

    QJsonObject quelle = Grundquelle();
    // With just a file name the picture is stored as a named file with encoding byte 2. For the
    // head, "kodierung" 1 turns the PNG into a bitmap; for the body, "kodierbyte" 4 takes the
    // place of the 2.
    quelle["bild"] = QJsonObject{{"datei", "wiese.jpg"}};
    quelle["kopf"] = QJsonObject{{"bild", QJsonObject{{"datei", "unter/kopf.png"}, {"kodierung", 1}}}};
    quelle["koerper"] = QJsonObject{{"bild", QJsonObject{{"datei", "kunst.png"}, {"kodierbyte", 4}}}};
    TSpielfelddaten d;
    QString fehler;
    ASSERT_TRUE(TSpielfeldquelle::Lesen(Anlegen(quelle), d, fehler)) << fehler.toStdString();

    EXPECT_EQ(d.Spielfeldbild.Kodierung, TBildkodierung::Bilddatei);
    EXPECT_EQ(d.Spielfeldbild.Kodierbyte, 2);
    EXPECT_EQ(d.Spielfeldbild.Dateiname, "wiese.jpg");
    // The stored bytes are those of the JPEG on disk, so the picture is not compressed a second
    // time.
    EXPECT_EQ(d.Spielfeldbild.Dateidaten, DateiInhalt(Ordner.filePath("wiese.jpg")));
    EXPECT_EQ(d.Spielfeldbild.Bild.Breite(), 200);

    const QByteArray bmp = d.Kopfbild.Dateidaten;
    EXPECT_EQ(d.Kopfbild.Kodierung, TBildkodierung::Bitmapdatei);
    // Byte 28 of a bitmap file is the low byte of its bits per pixel, and this size check guards
    // the access to it. The picture was made with 32 bits, so 24 shows the conversion.
    ASSERT_GT(bmp.size(), 30);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24); // bits per pixel
    // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E, with red in the low byte.
    EXPECT_EQ(d.Kopfbild.Bild.Farbwert(5, 5), 0x1E140A);
    EXPECT_FALSE(d.Kopfbild.Bild.Transparent);

    EXPECT_EQ(d.Koerperbild.Kodierbyte, 4);
    EXPECT_EQ(d.Koerperbild.Dateiname, "kunst.png");
}

// Each row spoils the base source and states the message it must cause. Messages are compared
// letter for letter, so new wording in the reader has to be repeated here.
TEST_F(Spielfeldquelle, a_bad_source_names_the_file_and_the_field) {
    struct Fall {
        const char* meldung;
        // A plain function pointer would not do, because some of the lambdas capture imRaster.
        std::function<void(QJsonObject&)> aendern;
    };
    const auto imRaster = [](QJsonObject& q, const char* schluessel, const QJsonValue& wert) {
        QJsonObject raster = q["raster"].toObject();
        raster[schluessel] = wert;
        q["raster"] = raster;
    };
    const std::vector<Fall> faelle{
        {"Wiese.json: \"raster.legende\": Zeichen 'x' in Zeile 3 fehlt",
         [&](QJsonObject& q) {
             // The message counts grid rows from 1, so the x in the last of three rows is in
             // "Zeile 3".
             imRaster(q, "zeilen", QJsonArray{"##", "#.", "#x"});
         }},
        {"Wiese.json: \"raster.zeilen\": Zeile 2 hat 9 statt 10 Zeichen",
         [&](QJsonObject& q) {
             imRaster(q, "zeilen", QJsonArray{"##########", "#########", "##########"});
         }},
        {"Wiese.json: \"raster.legende.a\": 16777216 liegt nicht zwischen 0 und 16777215",
         [&](QJsonObject& q) {
             // 16777216 is 2^24, one more than the largest colour value 0xFFFFFF.
             imRaster(q, "legende", QJsonObject{{"#", 100}, {".", 0}, {"a", 16777216}, {"b", 3}});
         }},
        {"Wiese.json: \"raster.datei\": ein Raster wird als .bmp oder .png gespeichert",
         [&](QJsonObject& q) {
             // A cell's code is a pixel colour, and JPEG does not keep colours exactly, so a grid
             // stored as .jpg could come back with other codes.
             imRaster(q, "kodierung", 2);
             imRaster(q, "datei", "raster.jpg");
         }},
        {"Wiese.json: \"kennung\": fehlt", [](QJsonObject& q) { q.remove("kennung"); }},
        {"Wiese.json: \"zeitbonus\": eine ganze Zahl erwartet", [](QJsonObject& q) { q["zeitbonus"] = 1.5; }},
        {"Wiese.json: \"kennung\": 2147483648 liegt nicht zwischen -2147483648 und 2147483647",
         [](QJsonObject& q) { q["kennung"] = 2147483648.0; }},
        {"Wiese.json: \"zeitvorgbe\": unbekanntes Feld", [](QJsonObject& q) { q["zeitvorgbe"] = 1; }},
        {"Wiese.json: \"art\": 4 liegt nicht zwischen 0 und 3", [](QJsonObject& q) { q["art"] = 4; }},
        {"Wiese.json: \"art\": 2 liegt nicht zwischen 0 und 1",
         [](QJsonObject& q) {
             // Before version 2 the file has just a flag for the kind, so the upper limit in the
             // message is 1 and not the 3 of the row above.
             q["version"] = 0;
             q["art"] = 2;
         }},
        {"Wiese.json: \"nachfolger\": gibt es erst ab Version 1",
         [](QJsonObject& q) {
             q["version"] = 0;
             q["nachfolger"] = QJsonObject{{"datei", "x.spf"}, {"kennung", 2}};
         }},
        {"Wiese.json: \"bilderliste\": gibt es nur bei Art 2 und 3",
         [](QJsonObject& q) { q["bilderliste"] = "http://x"; }},
        {"Wiese.json: \"elemente[0].sound\": Zeichen 'Ω' gibt es in Windows-1252 nicht",
         [](QJsonObject& q) {
             QJsonArray elemente = q["elemente"].toArray();
             QJsonObject e = elemente[0].toObject();
             e["sound"] = "Ω.wav";
             elemente[0] = e;
             q["elemente"] = elemente;
         }},
        {"Wiese.json: \"kopf.transparenteFarbe\": '#12345' ist keine Farbe der Form #RRGGBB",
         [](QJsonObject& q) {
             QJsonObject kopf = q["kopf"].toObject();
             kopf["transparenteFarbe"] = "#12345";
             q["kopf"] = kopf;
         }},
        {"Wiese.json: \"bild.datei\": Datei 'fehlt.jpg' nicht lesbar",
         [](QJsonObject& q) {
             q["bild"] = QJsonObject{{"datei", "fehlt.jpg"}};
         }},
        {"Wiese.json: \"bild.datei\": 'Wiese.json': die Endung nennt kein Bildformat des Spiels (bmp, jpg, "
         "png)",
         [](QJsonObject& q) {
             // The source names itself as the picture. That file exists and can be read, so it is
             // the ending that gets refused.
             q["bild"] = QJsonObject{{"datei", "Wiese.json"}};
         }},
        {"Wiese.json: \"bild.rechtecke[0]\": [FARBE, links, oben, rechts, unten] erwartet",
         [](QJsonObject& q) {
             q["bild"] = QJsonObject{{"kodierung", 0},
                                     {"breite", 200},
                                     {"hoehe", 60},
                                     {"rechtecke", QJsonArray{QJsonArray{1, 2}}}};
         }},
        {"Wiese.json: \"bild\": das Bild ist 9 Pixel breit, schmaler als die 10 Spalten des Rasters",
         [](QJsonObject& q) {
             // 9 pixels over 10 columns would give a cell size of 0.
             q["bild"] = QJsonObject{{"kodierung", 0}, {"breite", 9}, {"hoehe", 60}};
         }},
        {"Wiese.json: \"start[2]\": (10, 1) liegt außerhalb des Rasters von 10 x 3 Zellen",
         [](QJsonObject& q) {
             // Ten columns are numbered 0 to 9, so x = 10 is the first one outside. The index in
             // "start[2]" counts from 0, unlike the row numbers of the grid.
             q["start"] = QJsonArray{QJsonArray{8, 1}, QJsonArray{9, 1}, QJsonArray{10, 1}};
         }},
        {"Wiese.json: \"start\": mindestens drei Startzellen: hinter dem Schwanz, Körper, Kopf",
         [](QJsonObject& q) {
             q["start"] = QJsonArray{QJsonArray{1, 1}, QJsonArray{2, 1}};
         }},
    };
    for (const Fall& fall : faelle) {
        QJsonObject quelle = Grundquelle();
        fall.aendern(quelle);
        TSpielfelddaten d;
        QString fehler;
        EXPECT_FALSE(TSpielfeldquelle::Lesen(Anlegen(quelle), d, fehler)) << fall.meldung;
        EXPECT_EQ(fehler.toStdString(), fall.meldung);
    }
}

TEST_F(Spielfeldquelle, broken_json_names_the_line) {
    const QString pfad = Ordner.filePath("Kaputt.json");
    // The colon is missing in the third line. The check below looks at just the start of the
    // message, which leaves the wording behind the line number free.
    DateiAnlegen(pfad, "{\n  \"kennung\": 1,\n  \"art\" 2\n}\n");
    TSpielfelddaten d;
    QString fehler;
    EXPECT_FALSE(TSpielfeldquelle::Lesen(pfad, d, fehler));
    EXPECT_TRUE(fehler.startsWith("Kaputt.json: Zeile 3")) << fehler.toStdString();
    // A file that is not there gives a message without a line number, and it names the file
    // without its folder.
    EXPECT_FALSE(TSpielfeldquelle::Lesen(Ordner.filePath("fehlt.json"), d, fehler));
    EXPECT_EQ(fehler, "fehlt.json: Datei nicht lesbar");
}

} // namespace
