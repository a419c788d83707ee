// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Testhilfen.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Werkstattpruefung.h"
#include "werkzeuge/Rasterkodierung.h"
#include "werkzeuge/Spielfeldquelle.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

TSpielfelddaten Probefeld() {
    return Plan({"........", "..##..g.", "..#..p..", "...g..r."}, {{0, 0}, {1, 0}, {2, 0}});
}

TSpielfelddaten Lesen(const QString& pfad) {
    TSpielfelddaten d;
    QString fehler;
    EXPECT_TRUE(TWerkstattdatei::Laden(pfad, d, fehler)) << fehler.toStdString();
    return d;
}

QStringList Dateien(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QStringList Mitgelieferte() {
    QStringList pfade;
    for (const QString& ordner : {QStringLiteral(ZOLK_BAU "/Spielfelder"), QStringLiteral(ZOLK_BAU "/Server")}) {
        QDirIterator it(ordner, {QStringLiteral("*.spf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pfade << it.next();
    }
    return pfade;
}

// Every bundled and server playfield, opened and saved as a file and as a source, reads back to
// the same values; saved unchanged it is the same file byte for byte.
TEST(Werkstattdatei, every_bundled_and_server_playfield_saves_to_the_same_values) {
    const QStringList pfade = Mitgelieferte();
    ASSERT_GE(pfade.size(), 40);
    QTemporaryDir ordner;
    for (const QString& pfad : pfade) {
        SCOPED_TRACE(pfad.toStdString());
        const TSpielfelddaten original = Lesen(pfad);
        TWerkstattdokument m;
        m.Uebernehmen(original);
        QString fehler;
        const QString ziel = ordner.filePath("feld.spf");
        ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, ziel, fehler)) << fehler.toStdString();
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ziel), original));
        EXPECT_EQ(DateiInhalt(ziel), DateiInhalt(pfad));

        const QString quelle = ordner.filePath("feld.json");
        ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(m, quelle, fehler)) << fehler.toStdString();
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(quelle), original));

        // Edited: a wall across the top row and one goal fewer.
        m.Linie(0, 0, m.Spalten() - 1, 0, ZelleMauer);
        ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, ziel, fehler)) << fehler.toStdString();
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ziel), m.Daten()));
        ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(m, quelle, fehler)) << fehler.toStdString();
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(quelle), m.Daten()));
    }
}

// A copy of the folder `von` with everything in it.
void OrdnerKopieren(const QString& von, const QString& nach) {
    QDirIterator it(von, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = QDir(nach).filePath(QDir(von).relativeFilePath(datei));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ziel).absolutePath()));
        ASSERT_TRUE(QFile::copy(datei, ziel)) << ziel.toStdString();
    }
}

// Every playfield source of the game and of the server opens in the workshop and its checks
// find nothing: every goal reachable from the head, the snake on free cells, every code a kind.
// Saved again in its place unchanged it is the same text, naming the same picture files, and
// builds the same playfield file; nothing is written beside it.
TEST(Werkstattdatei, every_playfield_source_opens_finds_no_problem_and_saves_to_the_same_text) {
    QTemporaryDir kopie;
    OrdnerKopieren(QStringLiteral(ZOLK_DATEN), kopie.path());
    int quellen = 0;
    for (const QString& unterordner : {QStringLiteral("spielfelder"), QStringLiteral("server/spielfelder")}) {
        const QDir original(QStringLiteral(ZOLK_DATEN "/") + unterordner);
        const QDir verzeichnis(kopie.filePath(unterordner));
        const QStringList vorher = verzeichnis.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& name : original.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            const QString quelle = verzeichnis.filePath(name);
            TWerkstattdokument m;
            QString fehler;
            ASSERT_TRUE(TWerkstattdatei::Oeffnen(quelle, m, fehler)) << fehler.toStdString();
            for (const TProblem& p : TWerkstattpruefung::Pruefen(m))
                ADD_FAILURE() << p.Text.toStdString() << " (" << p.X << ", " << p.Y << ")";
            const TSpielfelddaten geoeffnet = m.Daten();
            ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(m, quelle, fehler)) << fehler.toStdString();
            EXPECT_EQ(DateiInhalt(quelle).toStdString(), DateiInhalt(original.filePath(name)).toStdString());
            const TSpielfelddaten gelesen = Lesen(quelle);
            EXPECT_TRUE(TWerkstattdatei::GleicheWerte(gelesen, geoeffnet));
            EXPECT_EQ(SpielfeldKodieren(gelesen), SpielfeldKodieren(Lesen(original.filePath(name))));
            ++quellen;
        }
        EXPECT_EQ(verzeichnis.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
    }
    EXPECT_GE(quellen, 40);
}

// The picture files named in a source, as the reader finds them: "datei" of every picture.
QStringList Bildverweise(const QString& quelle) {
    QStringList verweise;
    const QByteArray text = DateiInhalt(quelle);
    for (qsizetype i = text.indexOf("\"datei\": \""); i >= 0; i = text.indexOf("\"datei\": \"", i + 1)) {
        const qsizetype anfang = i + 10;
        verweise << QString::fromUtf8(text.mid(anfang, text.indexOf('"', anfang) - anfang));
    }
    return verweise;
}

// The stored records of the playfield picture and the first element's picture: name and bytes
// as the playfield file holds them.
void GleicheBildeintraege(const TSpielfelddaten& a, const TSpielfelddaten& b) {
    for (auto [x, y] : {std::pair{&a.Spielfeldbild, &b.Spielfeldbild}, std::pair{&a.Elemente[0].Bild, &b.Elemente[0].Bild}}) {
        EXPECT_EQ(x->Dateiname, y->Dateiname);
        EXPECT_EQ(x->Kodierbyte, y->Kodierbyte);
        EXPECT_EQ(x->Dateidaten, y->Dateidaten);
    }
}

// Every file below `ordner`, relative to it.
QStringList AlleDateien(const QString& ordner) {
    QStringList dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << QDir(ordner).relativeFilePath(it.next());
    dateien.sort();
    return dateien;
}

// A source names an imported or read picture by the path from its folder to that file while the
// file still holds it, and writes a picture that no file holds (the file changed since, walls
// drawn in, a picture from a playfield file) beside itself in "NAME-bilder". It writes nothing
// anywhere else, every name it writes is relative, and saved again unchanged it is the same text.
TEST(Werkstattdatei, a_source_names_the_picture_files_that_still_hold_the_pictures_and_writes_the_others_beside_it) {
    QTemporaryDir ordner;
    const QDir wurzel(ordner.path());
    ASSERT_TRUE(wurzel.mkpath("kunst/tief") && wurzel.mkpath("felder/neu") && wurzel.mkpath("anders"));
    const QString grund = wurzel.filePath("kunst/grund.png");
    const QString ziel = wurzel.filePath("kunst/tief/ziel.jpg");
    DateiAnlegen(grund, Bildbytes(32, 16, 0x208020));
    DateiAnlegen(ziel, Bildbytes(4, 4, 0x2080F0, "JPEG"));

    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    TSpielfelddaten neu = m.Werte();
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::BildImportieren(grund, neu.Spielfeldbild, fehler)) << fehler.toStdString();
    ASSERT_TRUE(TWerkstattdatei::BildImportieren(ziel, neu.Elemente[0].Bild, fehler)) << fehler.toStdString();
    m.BilddateiMerken(grund);
    m.BilddateiMerken(ziel);
    m.BilddateiMerken(QStringLiteral(":/motive/apfel20.png")); // a resource is no file to name
    m.WerteAendern("importiert", neu);
    EXPECT_EQ(m.Quellangaben().Bilddateien.size(), 2);

    const struct {
        const char* Name;
        QString Quelle;
        QStringList Verweise; // picture, element 1
    } faelle[] = {
        {"beside the art", "felder/feld.json", {"../kunst/grund.png", "../kunst/tief/ziel.jpg"}},
        {"in the art's own folder", "kunst/feld.json", {"grund.png", "tief/ziel.jpg"}},
        // Two folders up is too far: the pictures go with the source.
        {"one folder deeper", "felder/neu/feld.json", {"feld-bilder/bild/grund.png", "feld-bilder/element1/ziel.jpg"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        QStringList erwartet = AlleDateien(wurzel.path());
        const QString quelle = wurzel.filePath(fall.Quelle);
        ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(m, quelle, fehler)) << fehler.toStdString();
        EXPECT_EQ(Bildverweise(quelle).mid(0, 2), fall.Verweise);
        erwartet << fall.Quelle;
        for (const QString& verweis : fall.Verweise)
            if (verweis.startsWith("feld-bilder/"))
                erwartet << QFileInfo(fall.Quelle).path() + "/" + verweis;
        erwartet.removeDuplicates();
        erwartet.sort();
        EXPECT_EQ(AlleDateien(wurzel.path()), erwartet);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(quelle), m.Daten()));
        GleicheBildeintraege(Lesen(quelle), m.Daten());
    }

    // Opened and saved again unchanged: the same text, the same files.
    const QString quelle = wurzel.filePath("felder/feld.json");
    const QByteArray text = DateiInhalt(quelle);
    TWerkstattdokument geoeffnet;
    ASSERT_TRUE(TWerkstattdatei::Oeffnen(quelle, geoeffnet, fehler)) << fehler.toStdString();
    const QStringList vorher = AlleDateien(wurzel.path());
    ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(geoeffnet, quelle, fehler)) << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(quelle), text);
    EXPECT_EQ(AlleDateien(wurzel.path()), vorher);

    // The background file changed on the disk and walls drawn into the picture: neither is what a
    // file holds any more, so both are written beside the source; the element keeps its name.
    DateiAnlegen(grund, Bildbytes(32, 16, 0x802020));
    ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(geoeffnet, quelle, fehler)) << fehler.toStdString();
    EXPECT_EQ(Bildverweise(quelle).mid(0, 2), (QStringList{"feld-bilder/bild/grund.png", "../kunst/tief/ziel.jpg"}));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(quelle), geoeffnet.Daten()));
    geoeffnet.MauernZeichnen();
    ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(geoeffnet, quelle, fehler)) << fehler.toStdString();
    EXPECT_TRUE(Bildverweise(quelle)[0].startsWith("feld-bilder/bild/"));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(quelle), geoeffnet.Daten()));

    // A playfield file names no picture file: everything is written beside the source.
    const QString spf = wurzel.filePath("anders/feld.spf");
    ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, spf, fehler)) << fehler.toStdString();
    TWerkstattdokument binaer;
    ASSERT_TRUE(TWerkstattdatei::Oeffnen(spf, binaer, fehler)) << fehler.toStdString();
    EXPECT_TRUE(binaer.Quellangaben().Bilddateien.isEmpty());
    const QString anders = wurzel.filePath("anders/feld.json");
    ASSERT_TRUE(TWerkstattdatei::QuelleSpeichern(binaer, anders, fehler)) << fehler.toStdString();
    EXPECT_EQ(Bildverweise(anders).mid(0, 2), (QStringList{"feld-bilder/bild/grund.png", "feld-bilder/element1/ziel.jpg"}));
    GleicheBildeintraege(Lesen(anders), m.Daten());

    for (const QString& q : {quelle, anders, wurzel.filePath("felder/neu/feld.json")})
        for (const QString& verweis : Bildverweise(q))
            EXPECT_TRUE(QDir::isRelativePath(verweis)) << verweis.toStdString();
}

// An edited grid keeps its record's encoding; a grid in a lossy picture format becomes PNG.
TEST(Werkstattdatei, an_edited_grid_is_stored_in_its_encoding_with_exact_codes) {
    struct TFall {
        const char* Name;
        TBildkodierung Kodierung;
        const char* Dateiname;
        const char* Gespeichert;
    };
    const TFall faelle[] = {
        {"rectangles", TBildkodierung::Rechtecke, "", ""},
        {"bitmap file", TBildkodierung::Bitmapdatei, "", ""},
        {"png", TBildkodierung::Bilddatei, "raster.png", "raster.png"},
        {"bmp by name", TBildkodierung::Bilddatei, "gitter.bmp", "gitter.bmp"},
        {"jpeg", TBildkodierung::Bilddatei, "raster.jpg", "raster.png"},
    };
    QTemporaryDir ordner;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TSpielfelddaten d = Probefeld();
        d.Raster.Kodierung = fall.Kodierung;
        d.Raster.Kodierbyte = fall.Kodierung == TBildkodierung::Bitmapdatei ? 1 : 7;
        d.Raster.Dateiname = fall.Dateiname;
        TWerkstattdokument m;
        m.Uebernehmen(d);
        m.Rechteck(4, 0, 7, 0, CodeEinfach);
        const TSpielfelddaten gespeichert = m.Daten();
        EXPECT_EQ(gespeichert.Raster.Kodierung, fall.Kodierung);
        EXPECT_EQ(gespeichert.Raster.Dateiname, fall.Gespeichert);
        QString fehler;
        const QString ziel = ordner.filePath("feld.spf");
        ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, ziel, fehler)) << fehler.toStdString();
        const TSpielfelddaten zurueck = Lesen(ziel);
        TWerkstattdokument z;
        z.Uebernehmen(zurueck);
        for (int32_t y = 0; y < m.Zeilen(); ++y)
            for (int32_t x = 0; x < m.Spalten(); ++x)
                ASSERT_EQ(z.Code(x, y), m.Code(x, y)) << x << "," << y;
    }
}

// A playfield the game would refuse is never written: the old file stays as it was and nothing
// is left beside it. A good one replaces the old file and leaves nothing beside it either.
TEST(Werkstattdatei, a_refused_playfield_is_never_written_and_a_save_replaces_the_file_whole) {
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath("feld.spf");
    DateiAnlegen(ziel, "alt");
    TSpielfelddaten d = Probefeld();
    d.Startpositionen.pop_back();
    TWerkstattdokument m;
    m.Uebernehmen(d);
    QString fehler;
    EXPECT_FALSE(TWerkstattdatei::SpielfeldSpeichern(m, ziel, fehler));
    EXPECT_TRUE(fehler.contains("Startzellen"));
    EXPECT_FALSE(TWerkstattdatei::QuelleSpeichern(m, ordner.filePath("feld.json"), fehler));
    EXPECT_EQ(DateiInhalt(ziel), QByteArray("alt"));
    EXPECT_EQ(Dateien(ordner.path()), QStringList{"feld.spf"});

    m.Uebernehmen(Probefeld());
    ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, ziel, fehler)) << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(ziel), SpielfeldKodieren(m.Daten()));
    EXPECT_EQ(Dateien(ordner.path()), QStringList{"feld.spf"});

    // No folder to write into.
    EXPECT_FALSE(TWerkstattdatei::SpielfeldSpeichern(m, ordner.filePath("fehlt/feld.spf"), fehler));
}

// Every version and kind, with the fields only some of them hold, opened, edited and saved, reads
// back to the values of the model; fields a version or kind does not hold are not kept.
TEST(Werkstattdatei, every_version_and_kind_saves_to_what_the_reader_reads) {
    QTemporaryDir ordner;
    for (uint32_t version = 0; version <= 2; ++version)
        for (uint8_t art = 0; art <= 4; ++art) {
            SCOPED_TRACE(testing::Message() << "Version " << version << ", Art " << int{art});
            TSpielfelddaten d = Probefeld();
            d.Version = version;
            d.Spielfeldart = art;
            d.HatNachfolger = true;
            d.ImmerWaehlbar = 1;
            d.NachfolgerDatei = "Weiter";
            d.NachfolgerKennung = 77;
            d.FreispielListe = "Kette";
            d.Ueberspringtext1 = "eins";
            d.Ueberspringzahl = 5;
            d.Ueberspringtext2 = "zwei";
            d.BilderlistenAdresse = "http://127.0.0.1/bilder";
            d.ErsatzbilderAdresse = "http://127.0.0.1/ersatz";
            TWerkstattdokument m;
            m.Uebernehmen(d);
            m.Pinseln(0, 3, ZelleMauer);
            const QString ziel = ordner.filePath("feld.spf");
            QString fehler;
            ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, ziel, fehler)) << fehler.toStdString();
            const TSpielfelddaten gelesen = Lesen(ziel);
            EXPECT_TRUE(TWerkstattdatei::GleicheWerte(gelesen, m.Daten()));
            EXPECT_EQ(gelesen.HatNachfolger, version >= 1);
            EXPECT_EQ(gelesen.BilderlistenAdresse.empty(), !(version == 2 && (art == 2 || art == 3)));
            EXPECT_EQ(gelesen.Ueberspringtext2.empty(), (version == 2 ? art : (art != 0 ? 1 : 0)) != 0);

            // A source says kinds 0 to 3 only; a version-2 kind byte above 3 is refused by name.
            const QString quelle = ordner.filePath("feld.json");
            const bool sagbar = version < 2 || art <= 3;
            EXPECT_EQ(TWerkstattdatei::QuelleSpeichern(m, quelle, fehler), sagbar) << fehler.toStdString();
            if (sagbar)
                EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(quelle), m.Daten()));
            else
                EXPECT_TRUE(fehler.contains("Art 4")) << fehler.toStdString();
        }
}

TEST(Werkstattdatei, files_the_game_refuses_do_not_open) {
    QTemporaryDir ordner;
    const QByteArray gut = SpielfeldKodieren(Probefeld());
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Text;
    } faelle[] = {
        {"wrong tag", QByteArray(gut).replace(5, 1, "s"), "keine Spielfelddatei"},
        {"version 3", QByteArray(gut).replace(18, 1, "\x03"), "Version"},
        {"cut short", gut.left(gut.size() - 3), "beschädigt"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const QString pfad = ordner.filePath("x.spf");
        DateiAnlegen(pfad, fall.Bytes);
        TSpielfelddaten d;
        QString fehler;
        EXPECT_FALSE(TWerkstattdatei::Laden(pfad, d, fehler));
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(fall.Text))) << fehler.toStdString();
    }
    TSpielfelddaten d;
    QString fehler;
    EXPECT_FALSE(TWerkstattdatei::Laden(ordner.filePath("fehlt.spf"), d, fehler));
    EXPECT_FALSE(TWerkstattdatei::Laden(ordner.filePath("fehlt.json"), d, fehler));
}

} // namespace
