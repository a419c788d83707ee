#include "werkzeuge/Kopflosspiel.h"
#include "level/Spielfeldbau.h"

#include <QDir>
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

} // namespace
