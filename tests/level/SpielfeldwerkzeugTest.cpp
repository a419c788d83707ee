// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built command-line tool as a separate process and checks it from outside, by exit code,
// standard output and standard error. One source text feeds both tests. The first builds a
// playfield file from it, has the tool show that file as JSON and compares the fields, then cuts
// the file short. The second spoils the source or the call and checks how the tool refuses. Each
// test works in its own temporary folder.
struct TLauf {
    int Code = -1;
    QByteArray Aus;
    QString Fehler;
};

// Runs the built `spielfeld` tool.
TLauf Spielfeld(const QStringList& argumente) {
    QProcess prozess;
    prozess.start(QStringLiteral(SPIELFELD_WERKZEUG), argumente);
    // The check doesn't end the function, so a result is returned even after a time-out and the
    // caller's own checks still run.
    EXPECT_TRUE(prozess.waitForFinished(60000));
    // A crash gives -1, so it can't pass for one of the exit codes 0, 1 and 2 that the tests
    // expect.
    return {prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            prozess.readAllStandardOutput(), QString::fromUtf8(prozess.readAllStandardError())};
}

// A grid of 5 by 3 cells under a picture of 100 by 60. The second test replaces part of the
// "zeilen" text literally, so its spacing and quotes must stay in step with that call.
constexpr const char* Quelle = R"({
  "version": 2, "kennung": 1001, "zeitvorgabe": 120, "zeitbonus": 10,
  "art": 3, "bilderliste": "", "ersatzbilder": "", "schrittdauer": 150,
  "raster": {"zeilen": ["#####", "#.a.#", "#####"], "legende": {"#": 100, ".": 0, "a": 200}, "kodierung": 1},
  "bild": {"kodierung": 0, "breite": 100, "hoehe": 60, "farbe": "#336699"},
  "schrittSound": "schritt.wav", "unfallSound": "unfall.wav",
  "elemente": [{"kennfarbe": 200, "bild": {"kodierung": 0, "breite": 20, "hoehe": 20, "farbe": 255},
                "transparent": true, "transparenteFarbe": "#FF00FF", "sound": "häppchen.wav",
                "punkte": 50, "leben": -0.5, "art": 2}],
  "kopf": {"bild": {"kodierung": 0, "breite": 20, "hoehe": 20, "farbe": 65280}},
  "koerper": {"bild": {"kodierung": 0, "breite": 20, "hoehe": 20, "farbe": 43520}},
  "start": [[1, 1], [2, 1], [3, 1]]
})";

TEST(Spielfeldwerkzeug, builds_a_playfield_from_its_source_and_shows_what_the_game_reads) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("Klein.json");
    const QString ziel = ordner.filePath("Klein.spf");
    DateiAnlegen(quelle, Quelle);

    const TLauf bauen = Spielfeld({"bauen", quelle, ziel});
    ASSERT_EQ(bauen.Code, 0) << bauen.Fehler.toStdString();
    ASSERT_FALSE(DateiInhalt(ziel).isEmpty());

    const TLauf zeigen = Spielfeld({"zeigen", ziel});
    ASSERT_EQ(zeigen.Code, 0) << zeigen.Fehler.toStdString();
    // Looked up in the raw output, because parsing the JSON would lose the line layout.
    EXPECT_TRUE(zeigen.Aus.contains("[100, 0, 200, 0, 100]")); // a grid row on one line
    QJsonParseError fehler;
    const QJsonObject bericht = QJsonDocument::fromJson(zeigen.Aus, &fehler).object();
    ASSERT_EQ(fehler.error, QJsonParseError::NoError) << zeigen.Aus.toStdString();
    EXPECT_EQ(bericht["stand"], "Gelesen");
    EXPECT_EQ(bericht["version"], 2);
    EXPECT_EQ(bericht["kennung"], 1001);
    EXPECT_EQ(bericht["art"], 3);
    // The source has no such key. A key missing from the report would read as undefined, not null,
    // so this also proves that the tool writes it.
    EXPECT_EQ(bericht["nachfolger"], QJsonValue::Null);
    EXPECT_EQ(bericht["schrittdauer"], 150);
    // Not in the source either, but it fits the sizes there: 100 / 5 columns and 60 / 3 rows both
    // give 20.
    EXPECT_EQ(bericht["zellgroesse"], 20);
    const QJsonObject raster = bericht["raster"].toObject();
    EXPECT_EQ(raster["kodierung"], 1);
    EXPECT_EQ(raster["breite"], 5);
    EXPECT_EQ(raster["hoehe"], 3);
    // Row 1 is "#.a.#", which the legend turns into 100, 0, 200, 0, 100.
    EXPECT_EQ(raster["zellen"].toArray()[1].toArray(), (QJsonArray{100, 0, 200, 0, 100}));
    EXPECT_EQ(bericht["bild"].toObject()["breite"], 100);
    const QJsonObject element = bericht["elemente"].toArray()[0].toObject();
    EXPECT_EQ(element["kennfarbe"], 200);
    // The umlaut shows that text outside ASCII survives both building and showing.
    EXPECT_EQ(element["sound"], "häppchen.wav");
    EXPECT_EQ(element["leben"], -0.5);
    EXPECT_EQ(element["wiederkehrend"], true);
    EXPECT_EQ(element["transparenteFarbe"], "#FF00FF");
    EXPECT_EQ(bericht["start"].toArray()[2].toArray(), (QJsonArray{3, 1}));

    // A file that ends early is refused with the reader's verdict.
    DateiAnlegen(ziel, DateiInhalt(ziel).chopped(1));
    const TLauf kaputt = Spielfeld({"zeigen", ziel});
    EXPECT_EQ(kaputt.Code, 1);
    // Even with exit code 1 the report still arrives on standard output as JSON.
    EXPECT_EQ(QJsonDocument::fromJson(kaputt.Aus).object()["stand"], "Defekt");
}

TEST(Spielfeldwerkzeug, a_bad_source_or_call_fails_with_a_message) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("Klein.json");
    // 'x' has no entry in the legend. If the searched text no longer matched the source, nothing
    // would be replaced and the build would succeed.
    DateiAnlegen(quelle, QByteArray(Quelle).replace("\"#####\", \"#.a.#\"", "\"#####\", \"#.x.#\""));
    const TLauf bauen = Spielfeld({"bauen", quelle, ordner.filePath("Klein.spf")});
    EXPECT_EQ(bauen.Code, 1);
    // The whole of standard error is compared: the file is named without its folder, and rows
    // count from 1, so the second row is "Zeile 2".
    EXPECT_EQ(bauen.Fehler, "Klein.json: \"raster.legende\": Zeichen 'x' in Zeile 2 fehlt\n");
    EXPECT_FALSE(QFile::exists(ordner.filePath("Klein.spf")));

    // Code 2 stands for a call of the wrong form: no command, an unknown one or a missing file
    // argument. A well-formed call whose file doesn't exist gives 1.
    EXPECT_EQ(Spielfeld({}).Code, 2);
    EXPECT_EQ(Spielfeld({"zaubern"}).Code, 2);
    EXPECT_EQ(Spielfeld({"zeigen"}).Code, 2);
    EXPECT_EQ(Spielfeld({"zeigen", ordner.filePath("fehlt.spf")}).Code, 1);
}

} // namespace
