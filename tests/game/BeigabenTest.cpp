// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loesungen.h"
#include "common/Ansi.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "level/Spielfelddatei.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

// The playfields that come with the game, built into the build folder, and the move sequences
// that solve them.
namespace {

std::vector<TLoesung> Loesungen() {
    return LoesungenLesen(QStringLiteral(ZOLK_DATEN "/spielfelder/loesungen.txt"));
}

TEST(Beigaben, every_bundled_playfield_is_completed_by_its_solution) {
    const auto loesungen = Loesungen();
    const QStringList dateien =
        QDir(QStringLiteral(ZOLK_BAU "/Spielfelder")).entryList({QStringLiteral("*.spf")}, QDir::Files);
    ASSERT_GE(dateien.size(), 26);
    ASSERT_EQ(loesungen.size(), static_cast<size_t>(dateien.size()));
    for (const TLoesung& l : loesungen)
        LoesungPruefen(l.Spielfeld, QStringLiteral(ZOLK_BAU "/Spielfelder/") + l.Spielfeld, l.Zuege);
}

TEST(Beigaben, the_scan_lists_every_bundled_playfield_and_the_chain_in_free_play) {
    const QStringList dateien =
        QDir(QStringLiteral(ZOLK_BAU "/Spielfelder")).entryList({QStringLiteral("*.spf")}, QDir::Files);
    std::vector<std::string> namen;
    // names in the lists are Windows-1252, as the game's scan gives them
    for (const QString& d : dateien)
        namen.push_back(TextZuAnsi(d));
    TSpielernamenfrage frage;
    TBestenliste buch(frage, {});
    const auto alle = SpielfelderPruefen(namen, "ZolkSpielfeld", false, QStringLiteral(ZOLK_BAU), buch);
    // Chain members that are not always selectable wait until they have been completed once.
    EXPECT_GE(alle.size(), namen.size() - 2);
    const auto frei = SpielfelderPruefen(namen, "ZolkSpielfeld", true, QStringLiteral(ZOLK_BAU), buch);
    ASSERT_FALSE(frei.empty());
    EXPECT_FALSE(buch.Freispiellisten().empty());
}

// The game turns one body picture by the direction of each part; a picture that is the same
// under every quarter turn and mirror joins alike in straight runs and at corners.
TEST(Beigaben, every_snake_body_looks_the_same_under_the_turns_the_game_makes) {
    int geprueft = 0;
    for (const QString& ordner : {QStringLiteral(ZOLK_BAU "/Spielfelder"),
                                  QStringLiteral(ZOLK_BAU "/Server/daten/zolk/spielfelder")}) {
        const QDir verzeichnis(ordner);
        for (const QString& name : verzeichnis.entryList({QStringLiteral("*.spf")}, QDir::Files)) {
            QFile datei(verzeichnis.filePath(name));
            ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << name.toStdString();
            TSpielfelddaten daten;
            ASSERT_EQ(SpielfeldDekodieren(datei.readAll(), SpielfeldKennungstext, daten), TLesestand::Gelesen)
                << name.toStdString();
            const QImage& bild = daten.Koerperbild.Bild.Bilddaten();
            ASSERT_EQ(bild.width(), bild.height()) << name.toStdString();
            const int s = bild.width();
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x) {
                    const QRgb p = bild.pixel(x, y);
                    ASSERT_EQ(p, bild.pixel(s - 1 - y, x)) << name.toStdString() << " quarter turn " << x << "," << y;
                    ASSERT_EQ(p, bild.pixel(s - 1 - x, y)) << name.toStdString() << " mirror " << x << "," << y;
                }
            ++geprueft;
        }
    }
    EXPECT_GE(geprueft, 40);
}

} // namespace
