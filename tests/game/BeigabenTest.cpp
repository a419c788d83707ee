#include "Loesungen.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"

#include <QDir>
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
    ASSERT_GE(dateien.size(), 12);
    ASSERT_EQ(loesungen.size(), static_cast<size_t>(dateien.size()));
    for (const TLoesung& l : loesungen)
        LoesungPruefen(l.Spielfeld, QStringLiteral(ZOLK_BAU "/Spielfelder/") + l.Spielfeld, l.Zuege);
}

TEST(Beigaben, the_scan_lists_every_bundled_playfield_and_the_chain_in_free_play) {
    const QStringList dateien =
        QDir(QStringLiteral(ZOLK_BAU "/Spielfelder")).entryList({QStringLiteral("*.spf")}, QDir::Files);
    std::vector<std::string> namen;
    for (const QString& d : dateien)
        namen.push_back(d.toStdString());
    TSpielernamenfrage frage;
    TBestenliste buch(frage, {});
    const auto alle = SpielfelderPruefen(namen, "ZolkSpielfeld", false, QStringLiteral(ZOLK_BAU), buch);
    // Chain members that are not always selectable wait until they have been completed once.
    EXPECT_GE(alle.size(), namen.size() - 2);
    const auto frei = SpielfelderPruefen(namen, "ZolkSpielfeld", true, QStringLiteral(ZOLK_BAU), buch);
    ASSERT_FALSE(frei.empty());
    EXPECT_FALSE(buch.Freispiellisten().empty());
}

} // namespace
