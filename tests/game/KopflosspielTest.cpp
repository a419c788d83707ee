// SPDX-License-Identifier: GPL-3.0-or-later
#include "werkzeuge/Kopflosspiel.h"
#include "level/Spielfeldbau.h"
#include "level/Bilderliste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

struct TLauf {
    int Code = -1;
    QString Aus;
    QString Fehler;
    QJsonObject Json() const { return QJsonDocument::fromJson(Aus.toUtf8()).object(); }
};

template <typename TBefehl> TLauf Ausfuehren(TBefehl befehl, const QStringList& argumente) {
    TLauf lauf;
    QTextStream aus(&lauf.Aus);
    QTextStream fehler(&lauf.Fehler);
    lauf.Code = befehl(argumente, aus, fehler);
    aus.flush();
    fehler.flush();
    return lauf;
}

class KopflosspielTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    QString Datei;

    void SetUp() override {
        // Head at (3, 1) facing right; a plain element, then the goal; the body lies to the left.
        TSpielfelddaten d =
            Plan({"..........", "....p..g..", ".........."}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
        d.Schrittdauer = 250;
        Datei = Schreiben(Ordner.path(), "Feld.spf", d);
    }
};

TEST_F(KopflosspielTest, moves_are_played_tick_by_tick_and_stop_at_completion) {
    const TLauf lauf = Ausfuehren(Kopflosspiel::Spielen, {Datei, "--zuege", "r...urrr"});
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler.toStdString();
    const QJsonObject j = lauf.Json();
    // Four ticks to the goal at (7, 1): 1 s of 60, so 59 x 10 bonus; 3.5 lives x 1000.
    EXPECT_EQ(j["ticks"].toInt(), 4);
    EXPECT_TRUE(j["geschafft"].toBool());
    EXPECT_FALSE(j["lebenVerloren"].toBool());
    EXPECT_EQ(j["punkte"].toInt(), 5 + 10 + 590 + 3500);
    EXPECT_DOUBLE_EQ(j["leben"].toDouble(), 3.5);
    EXPECT_EQ(j["kopf"].toArray(), (QJsonArray{7, 1}));
    EXPECT_EQ(j["koerper"].toArray().size(), 4);
    EXPECT_EQ(j["koerper"].toArray().first().toArray(), (QJsonArray{3, 1}));
    EXPECT_EQ(j["zieleUebrig"].toInt(), 0);
}

TEST_F(KopflosspielTest, a_lost_life_ends_the_moves) {
    const TLauf lauf = Ausfuehren(Kopflosspiel::Spielen, {"--zuege", "rolu.", Datei});
    ASSERT_EQ(lauf.Code, 0);
    const QJsonObject j = lauf.Json();
    // Right (eats and grows), up, left, down: the head runs into the tail cell (3, 1).
    EXPECT_EQ(j["ticks"].toInt(), 4);
    EXPECT_TRUE(j["lebenVerloren"].toBool());
    EXPECT_DOUBLE_EQ(j["leben"].toDouble(), 2.5);
    EXPECT_EQ(j["kopf"].toArray(), (QJsonArray{3, 0}));
}

TEST_F(KopflosspielTest, picture_shows_the_working_surface_after_the_moves) {
    const QString ziel = QDir(Ordner.path()).filePath("bild.png");
    const TLauf lauf = Ausfuehren(Kopflosspiel::Bild, {Datei, "--zuege", "u", ziel});
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler.toStdString();
    const QImage bild(ziel);
    ASSERT_EQ(bild.size(), QSize(10 * Zelle, 3 * Zelle));
    // The head moved down to (3, 2) and faces down: its nose is the cell's bottom row.
    EXPECT_EQ(FarbeAusRgb(bild.pixel(3 * Zelle + 1, 3 * Zelle - 1)), Kopfnase);
    EXPECT_EQ(FarbeAusRgb(bild.pixel(3 * Zelle + 1, 2 * Zelle + 1)), Kopffarbe);
}

TEST_F(KopflosspielTest, wrong_arguments_and_refused_files_are_reported) {
    struct TFall {
        QStringList Argumente;
        int Code;
    };
    const TFall spielen[] = {
        {{}, 2},
        {{Datei}, 2},                         // no moves
        {{Datei, "--zuege"}, 2},              // moves missing
        {{Datei, "--zuege", "rx"}, 2},        // unknown letter
        {{Datei, "mehr", "--zuege", "r"}, 2}, // two files
        {{Ordner.path() + "/fehlt.spf", "--zuege", "r"}, 1},
    };
    for (const TFall& fall : spielen) {
        const TLauf lauf = Ausfuehren(Kopflosspiel::Spielen, fall.Argumente);
        EXPECT_EQ(lauf.Code, fall.Code) << fall.Argumente.join(' ').toStdString();
        EXPECT_FALSE(lauf.Fehler.isEmpty());
        EXPECT_TRUE(lauf.Aus.isEmpty());
    }
    EXPECT_EQ(Ausfuehren(Kopflosspiel::Bild, {Datei}).Code, 2);
}

// A playfield of kind 3 whose picture list lies in a server folder: a red picture over the
// top-left 2 x 2 cells, its link on the same server.
class KopflosspielServerTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    QString Datei;
    QString Server;

    static void Ablegen(const QString& pfad, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(pfad).path());
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
    }

    void SetUp() override {
        TSpielfelddaten d = Plan({"##........", "##..g.....", ".........."}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}});
        d.Spielfeldart = 3;
        d.BilderlistenAdresse = "http://127.0.0.1:8080/daten/zolk/bilder/1.dat";
        Datei = Schreiben(Ordner.path(), "Feld.spf", d);
        Server = QDir(Ordner.path()).filePath("Server");
        ASSERT_TRUE(QDir().mkpath(Server + "/daten/zolk/bilder"));
        QImage rot(8, 8, QImage::Format_RGB32);
        rot.fill(QColor(255, 0, 0));
        ASSERT_TRUE(rot.save(Server + "/daten/zolk/bilder/1-1.png", "PNG"));
        TBilderliste liste;
        liste.Eintraege.push_back({"http://127.0.0.1:8080/seiten/a.html",
                                   "http://127.0.0.1:8080/daten/zolk/bilder/1-1.png", 0, 0, 2 * Zelle, 2 * Zelle});
        Ablegen(Server + "/daten/zolk/bilder/1.dat", liste.Schreiben());
    }
};

TEST_F(KopflosspielServerTest, a_picture_list_is_fetched_from_the_server_folder) {
    // Without the folder the list cannot be fetched, and the game refuses the playfield as it
    // does when the download fails.
    EXPECT_EQ(Ausfuehren(Kopflosspiel::Spielen, {Datei, "--zuege", "ro."}).Code, 1);
    const TLauf lauf = Ausfuehren(Kopflosspiel::Spielen, {Datei, "--zuege", "ro.", "--ordner", Server});
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler.toStdString();
    EXPECT_TRUE(lauf.Json()["geschafft"].toBool());

    const QString ziel = QDir(Ordner.path()).filePath("bild.png");
    ASSERT_EQ(Ausfuehren(Kopflosspiel::Bild, {"--ordner", Server, Datei, ziel}).Code, 0);
    const QImage bild(ziel);
    EXPECT_EQ(bild.pixel(Zelle, Zelle), qRgb(255, 0, 0));
    EXPECT_EQ(FarbeAusRgb(bild.pixel(3 * Zelle, Zelle)), Hintergrundfarbe);
}

TEST_F(KopflosspielServerTest, the_folder_serves_only_what_lies_below_it) {
    // The list names its picture by a path that climbs out of the folder: nothing is drawn, so
    // the playfield is refused.
    TBilderliste liste;
    liste.Eintraege.push_back({"", "http://127.0.0.1:8080/../Feld.png", 0, 0, Zelle, Zelle});
    Ablegen(Server + "/daten/zolk/bilder/1.dat", liste.Schreiben());
    QImage rot(8, 8, QImage::Format_RGB32);
    rot.fill(QColor(255, 0, 0));
    ASSERT_TRUE(rot.save(QDir(Ordner.path()).filePath("Feld.png"), "PNG"));
    EXPECT_EQ(Ausfuehren(Kopflosspiel::Spielen, {Datei, "--zuege", "r", "--ordner", Server}).Code, 1);
    EXPECT_EQ(Ausfuehren(Kopflosspiel::Spielen, {Datei, "--zuege", "r", "--ordner"}).Code, 2);
}

} // namespace
