// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "level/Grafik.h"
#include "werkstatt/Werkstattmodell.h"
#include "werkstatt/Werkstattpruefung.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

struct TFall {
    const char* Name;
    std::vector<std::string> Zeilen;
    std::vector<TZolkElemente> Start;
    std::function<void(TSpielfelddaten&)> Aendern;
    TProblemart Erwartet;
    int32_t X;
    int32_t Y;
    bool Sperrt;
};

std::vector<TProblem> Probleme(const TFall& fall) {
    TSpielfelddaten d = Plan(fall.Zeilen, fall.Start);
    if (fall.Aendern)
        fall.Aendern(d);
    TWerkstattmodell m;
    m.Uebernehmen(d);
    return TWerkstattpruefung::Pruefen(m);
}

const std::vector<TZolkElemente> Start{{0, 0}, {1, 0}, {2, 0}};

TEST(Werkstattpruefung, a_sound_playfield_has_no_problem) {
    const TFall fall{"sound", {".....", "..g..", "....."}, Start, {}, TProblemart::KeinZiel, 0, 0, false};
    EXPECT_TRUE(Probleme(fall).empty());
}

// Each check with a small playfield that has exactly that fault: the problem names its cell, and
// whether the file may be written.
TEST(Werkstattpruefung, each_check_finds_its_fault) {
    const TFall faelle[] = {
        {"no goal", {".....", "..p..", "....."}, Start, {}, TProblemart::KeinZiel, -1, -1, false},
        {"too few start cells", {".....", "..g.."}, {{0, 0}, {1, 0}}, {}, TProblemart::ZuWenigStartzellen, -1, -1, true},
        {"start outside", {".....", "..g.."}, {{-1, 0}, {0, 0}, {1, 0}}, {}, TProblemart::StartAusserhalb, -1, -1, false},
        {"snake on a wall", {".#...", "..g.."}, Start, {}, TProblemart::StartAufMauer, 1, 0, false},
        {"goal walled in", {"......", "....#.", "...#g#", "....#."}, Start, {}, TProblemart::ZielUnerreichbar, 4, 2, false},
        {"code without a kind", {"..x..", "..g.."}, Start, {}, TProblemart::CodeOhneArt, 2, 0, false},
        {"kind code odd", {".....", "..g.."}, Start, [](TSpielfelddaten& d) { d.Elemente[1].Kennfarbe = 301; },
         TProblemart::KennfarbeUngueltig, -1, -1, false},
        {"kind code twice", {".....", "..g.."}, Start,
         [](TSpielfelddaten& d) { d.Elemente[2].Kennfarbe = d.Elemente[1].Kennfarbe; },
         TProblemart::KennfarbeDoppelt, -1, -1, false},
        {"head picture too large", {".....", "..g.."}, Start,
         [](TSpielfelddaten& d) {
             d.Kopfbild.Breite = TBildgrenzen::MaxFigurenbreite + 1;
             d.Kopfbild.Hoehe = 1;
             d.Kopfbild.Rechtecke.clear();
             d.Kopfbild.Bild.NeueGroesse(d.Kopfbild.Breite, 1);
         },
         TProblemart::BildZuGross, -1, -1, true},
        {"picture narrower than the grid", {".....", "..g.."}, Start,
         [](TSpielfelddaten& d) {
             d.Spielfeldbild.Breite = 3;
             d.Spielfeldbild.Rechtecke = {};
             d.Spielfeldbild.Bild.NeueGroesse(3, d.Spielfeldbild.Hoehe);
         },
         TProblemart::BildZuSchmal, -1, -1, true},
        {"reader refuses a picture", {".....", "..g.."}, Start,
         [](TSpielfelddaten& d) {
             d.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
             d.Spielfeldbild.Kodierbyte = 2;
             d.Spielfeldbild.Dateiname = "bild.png";
             d.Spielfeldbild.Dateidaten = "kein Bild";
         },
         TProblemart::LeserLehntAb, -1, -1, true},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const std::vector<TProblem> probleme = Probleme(fall);
        const auto treffer = std::find_if(probleme.begin(), probleme.end(),
                                          [&](const TProblem& p) { return p.Art == fall.Erwartet; });
        ASSERT_NE(treffer, probleme.end());
        EXPECT_EQ(treffer->X, fall.X);
        EXPECT_EQ(treffer->Y, fall.Y);
        EXPECT_EQ(treffer->Sperrt, fall.Sperrt);
        EXPECT_FALSE(treffer->Text.isEmpty());
        EXPECT_EQ(TWerkstattpruefung::Gesperrt(probleme), fall.Sperrt);
    }
}

TEST(Werkstattpruefung, walls_block_the_way_to_a_goal_but_elements_do_not) {
    const auto unerreichbar = [](const std::vector<std::string>& zeilen) {
        const std::vector<TProblem> probleme =
            Probleme({"way", zeilen, Start, {}, TProblemart::KeinZiel, 0, 0, false});
        return std::count_if(probleme.begin(), probleme.end(),
                             [](const TProblem& p) { return p.Art == TProblemart::ZielUnerreichbar; });
    };
    EXPECT_EQ(unerreichbar({"....#g", "....#.", "######"}), 1);
    // The only way leads over a plain element, which the snake eats.
    EXPECT_EQ(unerreichbar({"....#g", "....p.", "######"}), 0);
}

} // namespace
