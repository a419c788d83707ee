// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Testhilfen.h"
#include "common/Ansi.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "level/Spielfeldmatrix.h"
#include "selection/Katalog.h"
#include "werkstatt/Veroeffentlichung.h"
#include "werkstatt/Werkstattdatei.h"
#include "werkstatt/Werkstattmodell.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

TWerkstattmodell Probemodell() {
    TWerkstattmodell m;
    m.Uebernehmen(Plan({"......", "..g...", "....g."}, {{0, 0}, {1, 0}, {2, 0}}));
    return m;
}

TSpielfelddaten Lesen(const QString& pfad) {
    TSpielfelddaten d;
    QString fehler;
    EXPECT_TRUE(TWerkstattdatei::Laden(pfad, d, fehler)) << fehler.toStdString();
    return d;
}

// Copied into the game, the playfield is in the user's playfield folder, and the game's own scan
// of that folder (what its selection lists) accepts it.
TEST(Veroeffentlichung, into_the_game_the_selection_lists_it) {
    QTemporaryDir ordner;
    const TSpielordner spiel(ordner.filePath("benutzer"), ordner.filePath("daten"));
    const TWerkstattmodell m = Probemodell();
    QString ziel;
    QString fehler;
    ASSERT_TRUE(TVeroeffentlichung::InsSpiel(m, spiel, "Mein Feld", ziel, fehler)) << fehler.toStdString();
    EXPECT_EQ(ziel, ordner.filePath("benutzer/Spielfelder/Mein Feld.spf"));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ziel), m.Daten()));

    std::vector<std::string> namen;
    for (const QString& name : QDir(ordner.filePath("benutzer/Spielfelder")).entryList(QDir::Files))
        namen.push_back(TextZuAnsi(name));
    TSpielernamenfrage frage;
    TBestenliste buch(frage, {});
    EXPECT_EQ(SpielfelderPruefen(namen, "ZolkSpielfeld", false, spiel, buch), std::vector<std::string>{"Mein Feld.spf"});

    for (const char* name : {"", "../x", "a.b", "a/b", " vorn", "C:x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TVeroeffentlichung::InsSpiel(m, spiel, QString::fromUtf8(name), ziel, fehler));
    }
}

// Published, the playfield has an entry in the catalogue source and the served folder holds the
// catalogue listing it and the playfield at its address; published again, the entry is updated.
// A catalogue that does not build leaves its source as it was.
TEST(Veroeffentlichung, onto_a_server_through_the_catalogue_tool) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("katalog.json");
    DateiAnlegen(quelle, R"({"basis": "http://127.0.0.1:8080/", "spielfelder": []})");
    const QString server = ordner.filePath("server");
    TWerkstattmodell m = Probemodell();

    const auto katalog = [&] {
        return TKatalog::Lesen(DateiInhalt(QDir(server).filePath("daten/zolk/spielfelder/Spielfelder.dat")));
    };
    const auto servierte = [&](const TKatalogeintrag& e) {
        return QDir(server).filePath(QUrl(QString::fromStdString(e.Adresse)).path().mid(1));
    };

    QString bericht;
    QString fehler;
    ASSERT_TRUE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, server, "http://127.0.0.1:9999/",
                                                     bericht, fehler))
        << fehler.toStdString();
    EXPECT_FALSE(bericht.isEmpty());
    TKataloglesung lesung = katalog();
    ASSERT_EQ(lesung.Eintraege.size(), 1u);
    EXPECT_EQ(lesung.Eintraege[0].Name, "Mein Feld");
    EXPECT_EQ(lesung.Eintraege[0].Nummer, 4001);
    EXPECT_TRUE(QString::fromStdString(lesung.Eintraege[0].Adresse).startsWith("http://127.0.0.1:9999/"));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(servierte(lesung.Eintraege[0])), m.Daten()));
    EXPECT_TRUE(QFile::exists(ordner.filePath("spielfelder/Mein Feld.json")));

    m.Linie(0, 0, 5, 0, ZelleMauer);
    ASSERT_TRUE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, server, "http://127.0.0.1:9999/",
                                                     bericht, fehler))
        << fehler.toStdString();
    lesung = katalog();
    ASSERT_EQ(lesung.Eintraege.size(), 1u);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(servierte(lesung.Eintraege[0])), m.Daten()));
    const QJsonArray eintraege =
        QJsonDocument::fromJson(DateiInhalt(quelle)).object().value("spielfelder").toArray();
    ASSERT_EQ(eintraege.size(), 1);
    EXPECT_EQ(eintraege[0].toObject().value("quelle").toString(), "spielfelder/Mein Feld.json");

    // Another entry whose source is missing: the catalogue does not build.
    const QByteArray kaputt =
        R"({"basis": "http://127.0.0.1:8080/", "spielfelder": [{"nummer": 1, "name": "Fehlt", "quelle": "fehlt.json"}]})";
    DateiAnlegen(quelle, kaputt);
    EXPECT_FALSE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, server, QString(), bericht, fehler));
    EXPECT_EQ(DateiInhalt(quelle), kaputt);
    EXPECT_FALSE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein.Feld", 4001, server, QString(), bericht, fehler));
}

} // namespace
