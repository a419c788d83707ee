// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "highscore/Spielernamenfrage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace Spielfeldbau;

// Drives the game controller one step at a time and checks what a step does to snake, grid, score,
// lives, sounds and drawing. A playfield is built from text rows and a list of snake cells, saved
// as a file and started; Tick then sets a direction and runs one step, and the test reads the
// outcome from the controller, its level and the recorded sounds. A game must be started before
// the first Tick, and starting another in the same test begins again with fresh score and lives.
// The clock stands still unless the test moves it.
class ZolkTest : public TZolkTestbasis {
protected:
    // Overwrites the same Feld.spf on each call. A failed ASSERT leaves only this helper, so the
    // calling test goes on.
    void Einzelspiel(const TSpielfelddaten& daten) {
        ASSERT_TRUE(Spiel->EinzelspielStarten(Schreiben(Ordner.path(), "Feld.spf", daten)));
    }
    // Directions as the tests use them: 0 none, 1 right, 2 left, 3 up, 4 down.
    void Tick(uint8_t richtung) {
        Spiel->RichtungSetzen(richtung);
        Spiel->SchrittAusfuehren();
    }
    const TLevel& Level() const { return Spiel->Level(); }
    int32_t Code(int x, int y) const { return Level().Matrix().Wert(x, y); }
    // Samples one pixel in from the cell's top-left corner: cell (5, 2) is read at (5 * Zelle + 1,
    // 2 * Zelle + 1).
    TFarbe Zellfarbe(const TBild& flaeche, int x, int y) const {
        return static_cast<TFarbe>(flaeche.Farbwert(x * Zelle + 1, y * Zelle + 1));
    }
};

// The row is indexed first, so cell (x, y) is zeilen[y][x] in the tests and (5, 2) is
// zeilen[2][5]. The grid is 10 wide and 4 high.
const std::vector<std::string> Reihe = {
    "..........",
    "..........",
    "..........",
    "..........",
};

// Row 2 of Reihe with `zeichen` right in front of the head at (4, 2); a second goal far off keeps
// the playfield from being completed.
TSpielfelddaten Vor(char zeichen) {
    std::vector<std::string> zeilen = Reihe;
    zeilen[2][5] = zeichen;
    zeilen[0][9] = 'g';
    // The cells run from back to front: (1, 2) is the trail behind the tail, (2, 2) and (3, 2) are
    // the body, (4, 2) is the head. A step to the right then makes (2, 2) the new trail.
    return Plan(zeilen, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
}

TEST_F(ZolkTest, free_cell_moves_head_and_tail_and_plays_the_step_sound) {
    Einzelspiel(Vor('.'));
    Tick(1);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(5, 2));
    EXPECT_EQ(Level().Koerper(), (std::deque<TZolkElemente>{{3, 2}, {4, 2}}));
    EXPECT_EQ(Level().Schwanzspur(), TZolkElemente(2, 2));
    EXPECT_EQ(Code(2, 2), ZelleFrei);
    EXPECT_EQ(Code(5, 2), ZelleZolk);
    ASSERT_EQ(Klang.Gespielt.size(), 1u);
    EXPECT_EQ(Klang.Gespielt[0], std::pair(QStringLiteral("schritt.wav"), false));
    EXPECT_EQ(Zellfarbe(Level().Arbeitsflaeche(), 2, 2), Hintergrundfarbe);
    EXPECT_EQ(Zellfarbe(Level().Arbeitsflaeche(), 4, 2), Koerperfarbe);
    EXPECT_EQ(Spiel->Punkte(), 0);
    EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Offen);
}

// What the cell in front of the head does to the snake, the score and the playfield.
TEST_F(ZolkTest, target_cell_decides_growth_points_lives_and_sound) {
    struct TFall {
        char Zeichen;
        int32_t Punkte;
        double Leben;
        size_t Koerper; // body cells after the step (two before)
        const char* Klang;
        int32_t Ziele;
        int32_t AlterSchwanz; // code of the cell the tail stood on
    };
    // Score and lives are totals after one step from 0 points and 3 lives, so 'p' is worth 5
    // points and half a life. Where the snake grows, the tail stays on (2, 2); otherwise it leaves
    // that cell. One goal remains in each case: 'g' starts with two and eats one, the others start
    // with only the far one.
    const TFall faelle[] = {
        {'p', 5, 3.5, 3, "p.wav", 1, ZelleZolk},       // plain: grows
        {'g', 10, 3.0, 3, "g.wav", 1, ZelleZolk},      // goal: grows, one goal fewer
        {'l', 0, 4.0, 3, "l.wav", 1, ZelleZolk},       // a life: grows
        {'r', 1, 3.0, 2, "r.wav", 1, CodeWieder},      // recurring: back at the tail
        {'3', 0, 3.0, 3, nullptr, 1, ZelleZolk},       // odd code: grows, silent
        {'x', 0, 3.0, 2, "schritt.wav", 1, ZelleFrei}, // element code without a kind: free
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(std::string(1, fall.Zeichen));
        Klang.Gespielt.clear();
        Einzelspiel(Vor(fall.Zeichen));
        const int32_t zieleVorher = Level().Matrix().Zielanzahl;
        Tick(1);
        EXPECT_EQ(Level().Kopf(), TZolkElemente(5, 2));
        EXPECT_EQ(Spiel->Punkte(), fall.Punkte);
        EXPECT_DOUBLE_EQ(Spiel->Leben(), fall.Leben);
        EXPECT_EQ(Level().Koerper().size(), fall.Koerper);
        EXPECT_EQ(Code(2, 2), fall.AlterSchwanz);
        EXPECT_EQ(Level().Matrix().Zielanzahl, fall.Zeichen == 'g' ? zieleVorher - 1 : zieleVorher);
        EXPECT_EQ(Level().Matrix().Zielanzahl, fall.Ziele);
        if (fall.Klang) {
            ASSERT_EQ(Klang.Gespielt.size(), 1u);
            EXPECT_EQ(Klang.Gespielt[0], std::pair(QString::fromLatin1(fall.Klang), false));
        } else {
            EXPECT_TRUE(Klang.Gespielt.empty());
        }
        const auto& positionen = Level().Matrix().Elementpositionen();
        EXPECT_EQ(std::count(positionen.begin(), positionen.end(), TZolkElemente(5, 2)), 0);
        // The eaten element is gone from the element surface; the head covers the cell.
        if (fall.Zeichen != '3')
            EXPECT_EQ(Zellfarbe(Level().Elementflaeche(), 5, 2), Hintergrundfarbe);
        EXPECT_EQ(Zellfarbe(Level().Arbeitsflaeche(), 5, 2), Kopffarbe);
        EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Offen);
    }
}

TEST_F(ZolkTest, recurring_element_comes_back_on_the_cell_the_tail_left) {
    std::vector<std::string> zeilen = Reihe;
    zeilen[2][4] = 'r';
    zeilen[0][9] = 'g';
    Einzelspiel(Plan(zeilen, {{1, 2}, {2, 2}, {3, 2}})); // head and one body cell
    Tick(1);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(4, 2));
    EXPECT_EQ(Level().Koerper(), (std::deque<TZolkElemente>{{3, 2}}));
    EXPECT_EQ(Code(2, 2), CodeWieder);
    EXPECT_EQ(Level().Matrix().Elementpositionen().back(), TZolkElemente(2, 2));
    EXPECT_EQ(Zellfarbe(Level().Elementflaeche(), 2, 2), Wiederfarbe);
    EXPECT_EQ(Zellfarbe(Level().Arbeitsflaeche(), 2, 2), Wiederfarbe);
    Tick(2); // into the neck: taken back, the snake goes on to the right
    EXPECT_EQ(Level().Kopf(), TZolkElemente(5, 2));
    EXPECT_EQ(Spiel->Richtung(), 1);
}

TEST_F(ZolkTest, wall_and_border_block_without_penalty_every_tick) {
    std::vector<std::string> zeilen = Reihe;
    zeilen[2][5] = '#';
    zeilen[0][9] = 'g';
    Einzelspiel(Plan(zeilen, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    for (int i = 0; i < 3; ++i)
        Tick(1);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(4, 2));
    EXPECT_EQ(Level().Koerper().size(), 2u);
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 3.0);
    EXPECT_TRUE(Klang.Gespielt.empty());
    // A blocked step leaves the game clock running, unlike a lost life or a completed playfield.
    EXPECT_TRUE(Spiel->UhrLaeuft());

    Einzelspiel(Plan(zeilen, {{6, 3}, {7, 3}, {8, 3}, {9, 3}})); // head in the bottom-right corner
    Tick(1);
    Tick(4);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(9, 3));
    EXPECT_TRUE(Spiel->UhrLaeuft());
    Tick(3);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(9, 2));
}

TEST_F(ZolkTest, key_back_into_the_neck_is_taken_back_within_the_tick) {
    Einzelspiel(Vor('.'));
    // Left from (4, 2) points at the neck (3, 2), so the direction goes back to right and the same
    // tick still makes that step.
    Tick(2);
    EXPECT_EQ(Spiel->Richtung(), 1);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(5, 2));
    EXPECT_EQ(Klang.Anzahl(QStringLiteral("schritt.wav")), 1);
}

// A coiled snake whose head (1, 2) looks left; up runs into (1, 1).
TEST_F(ZolkTest, running_into_the_body_or_the_tail_costs_one_life_and_stops) {
    // In the first snake (1, 1) is a body cell with the tail behind it at (0, 1). The second is
    // one cell shorter, so (1, 1) is the tail itself; it counts as a collision even though a step
    // would have moved the tail away.
    const std::vector<TZolkElemente> koerper = {{0, 0}, {0, 1}, {1, 1}, {2, 1},
                                                {3, 1}, {3, 2}, {2, 2}, {1, 2}};
    const std::vector<TZolkElemente> schwanz = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}};
    for (const auto& start : {koerper, schwanz}) {
        SCOPED_TRACE(start.size());
        Klang.Gespielt.clear();
        std::vector<std::string> zeilen = Reihe;
        zeilen[3][9] = 'g';
        Einzelspiel(Plan(zeilen, start));
        EXPECT_EQ(Spiel->Richtung(), 2);
        const auto vorher = Level().Koerper();
        Tick(3);
        EXPECT_DOUBLE_EQ(Spiel->Leben(), 2.0);
        EXPECT_EQ(Level().Kopf(), TZolkElemente(1, 2));
        EXPECT_EQ(Level().Koerper(), vorher);
        ASSERT_EQ(Klang.Gespielt.size(), 1u);
        EXPECT_EQ(Klang.Gespielt[0], std::pair(QStringLiteral("unfall.wav"), true));
        EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::LebenVerloren);
        EXPECT_FALSE(Spiel->UhrLaeuft());
        Tick(3); // a late tick changes nothing
        EXPECT_DOUBLE_EQ(Spiel->Leben(), 2.0);
    }
}

TEST_F(ZolkTest, eating_the_last_goal_completes_after_the_drawing_with_time_and_lives_bonus) {
    // The result is entered under identity 4711, so that list is registered before the playfield
    // is played.
    Spiel->ZeitlisteAnmelden(4711, "Feld");
    Einzelspiel(Vor('g'));
    // The 10.4 s count as 10 whole seconds, in the time list as well as in the bonus.
    Uhr.Weiter(10.4);
    Tick(1); // eats (5, 2); the goal at (9, 0) is left
    EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Offen);
    for (int i = 0; i < 4; ++i)
        Tick(1);
    Tick(3);
    Tick(3);
    EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Geschafft);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(9, 0));
    EXPECT_EQ(Zellfarbe(Level().Arbeitsflaeche(), 9, 0), Kopffarbe);
    // 2 goals, then (60 - 10) s x 10 points, then 3 lives x 1000.
    EXPECT_EQ(Spiel->Punkte(), 20 + 500 + 3000);
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 3.0);
    EXPECT_EQ(Level().LevelNummer, 2);
    EXPECT_FALSE(Spiel->UhrLaeuft());
    const TZeitBestenliste* zeiten = Spiel->Bestenliste().ZeitlisteSuchen(4711);
    ASSERT_NE(zeiten, nullptr);
    ASSERT_EQ(zeiten->Eintraege.size(), 1u);
    EXPECT_EQ(zeiten->Eintraege[0].Wert, 10u);
    EXPECT_EQ(zeiten->Eintraege[0].Spieler, "Tester");
}

// A snake that starts partly outside the grid plays: its head enters the grid, the tail leaves
// cells outside it (nothing there is written), and a head outside is blocked like at a wall.
TEST_F(ZolkTest, snake_starting_outside_the_grid_plays_with_every_access_bounds_checked) {
    std::vector<std::string> zeilen = Reihe;
    zeilen[0][9] = 'g';
    Einzelspiel(Plan(zeilen, {{-3, 2}, {-2, 2}, {-1, 2}, {0, 2}}));
    Tick(1);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(1, 2));
    EXPECT_EQ(Level().Koerper(), (std::deque<TZolkElemente>{{-1, 2}, {0, 2}}));
    EXPECT_EQ(Level().Schwanzspur(), TZolkElemente(-2, 2));
    EXPECT_EQ(Code(0, 2), ZelleZolk);
    Tick(1);
    Tick(1);
    EXPECT_EQ(Level().Koerper(), (std::deque<TZolkElemente>{{1, 2}, {2, 2}}));
    // Three steps on, the trail is (0, 2), the first cell inside the grid that the tail has left,
    // and it is free again.
    EXPECT_EQ(Code(0, 2), ZelleFrei);
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 3.0);

    // The head right of the grid: every step is blocked, without a penalty.
    Einzelspiel(Plan(zeilen, {{8, 1}, {9, 1}, {10, 1}, {11, 1}}));
    // Left is missing because it points at the neck (10, 1). The others lead to (12, 1), (11, 0)
    // and (11, 2), all beyond the last column, 9.
    for (uint8_t richtung : {1, 3, 4}) {
        Tick(richtung);
        EXPECT_EQ(Level().Kopf(), TZolkElemente(11, 1));
    }
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 3.0);
}

TEST_F(ZolkTest, playfield_without_goals_completes_on_its_first_step_even_a_blocked_one) {
    std::vector<std::string> zeilen = Reihe;
    zeilen[2][5] = '#';
    Einzelspiel(Plan(zeilen, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    // The goal count is 0 from the start, but completion is only judged in a step, so a tick
    // without a direction leaves the round open.
    Tick(0); // no direction: no step
    EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Offen);
    Tick(1);
    EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Geschafft);
    EXPECT_EQ(Level().Kopf(), TZolkElemente(4, 2));
}

TEST_F(ZolkTest, lives_bonus_is_truncated_into_32_bits_without_overflow) {
    struct TFall {
        int32_t Punkte;
        double Leben;
        int32_t Erwartet;
    };
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    // A life is worth 1000 points, fractions are cut toward zero and the sum is held within the
    // 32-bit range. 0.0015 lives are 1.5 points and give 1; -100 - 99.5 gives -199. max - 2000
    // plus 1000 still fits and is not clamped, infinities end at the limits, and NaN leaves the
    // score as it was.
    const TFall faelle[] = {
        {100, 2.5, 2600},
        {0, 0.0015, 1},
        {-10, 0.0, -10},
        {-100, -0.0995, -199},
        {max, 3.0, max},
        {max - 2000, 1.0, max - 1000},
        {min, -1.0, min},
        {5, std::numeric_limits<double>::infinity(), max},
        {5, -std::numeric_limits<double>::infinity(), min},
        {5, std::numeric_limits<double>::quiet_NaN(), 5},
        {5, 1e300, max},
    };
    for (const TFall& fall : faelle)
        EXPECT_EQ(TZolk::PunkteMitLebensbonus(fall.Punkte, fall.Leben), fall.Erwartet)
            << fall.Punkte << " + " << fall.Leben;
}

TEST_F(ZolkTest, time_bonus_wraps_in_32_bits) {
    TSpielfelddaten daten = Vor('g');
    // Replaces the grid by one without the far goal, so the first step already completes; the
    // snake from Vor stays.
    daten.Raster = Plan({"..........", "..........", ".....g....", ".........."}, {}).Raster;
    daten.Zeitvorgabe = std::numeric_limits<int32_t>::max();
    daten.Zeitbonus = 3;
    Einzelspiel(daten);
    Tick(1);
    ASSERT_EQ(Spiel->Rundenausgang(), TRundenausgang::Geschafft);
    // Computed unsigned, since signed overflow is undefined. (2^31 - 1) * 3 wraps to 2147483645;
    // with the 10 points for the goal it is 2147483655, which as a signed number is -2147483641.
    // Adding 3000 for the lives stays inside the range, so nothing is clamped.
    const uint32_t bonus = static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) * 3u;
    const auto erwartet = static_cast<int32_t>(10u + bonus);
    EXPECT_EQ(Spiel->Punkte(), TZolk::PunkteMitLebensbonus(erwartet, 3.0));
    EXPECT_EQ(Spiel->Punkte(), erwartet + 3000);

    daten.Zeitvorgabe = 5; // 20 s late: 15 x 3 points off
    Einzelspiel(daten);
    // The clock is moved after the start, because the time used counts from there.
    Uhr.Weiter(20);
    Tick(1);
    EXPECT_EQ(Spiel->Punkte(), 10 - 45 + 3000);
}

} // namespace
