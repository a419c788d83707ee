// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Werkstattpruefung.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

// One playfield with one fault and the problem expected for it. X and Y of -1 mean that the
// problem belongs to no single cell, and Sperrt that the file must not be written while it lasts.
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

// Builds the field, applies the change and loads the result into a document before checking it, so
// the fault arrives as it would with loaded data and not through an editing command.
std::vector<TProblem> Probleme(const TFall& fall) {
    TSpielfelddaten d = Plan(fall.Zeilen, fall.Start);
    // An empty function stands for a case without a change. Calling it would throw, hence the
    // test.
    if (fall.Aendern)
        fall.Aendern(d);
    TWerkstattdokument m;
    m.Uebernehmen(d);
    return TWerkstattpruefung::Pruefen(m);
}

// The start cells most cases share, at the left of row 0. Three are enough; the case with two
// cells is the one reported as too few.
const std::vector<TZolkElemente> Start{{0, 0}, {1, 0}, {2, 0}};

TEST(Werkstattpruefung, a_sound_playfield_has_no_problem) {
    // The fields after the start cells are fillers here, as Probleme reads just the rows, the
    // start and the change.
    const TFall fall{"sound", {".....", "..g..", "....."}, Start, {}, TProblemart::KeinZiel, 0, 0, false};
    EXPECT_TRUE(Probleme(fall).empty());
}

// Each check with a small playfield that has exactly that fault: the problem names its cell, and
// whether the file may be written.
TEST(Werkstattpruefung, each_check_finds_its_fault) {
    // Positions follow from the rows: the walled-in goal at (4, 2) has walls on its four sides
    // while its diagonal neighbours are free, so a diagonal way does not count. The wall at (1, 0)
    // lies under the second start cell.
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
             // One pixel over the allowed width. The rectangles are cleared and the pixel data
             // resized to match, so that the size is what is wrong and not a mismatch between the
             // parts of the picture.
             d.Kopfbild.Breite = TBildgrenzen::MaxFigurenbreite + 1;
             d.Kopfbild.Hoehe = 1;
             d.Kopfbild.Rechtecke.clear();
             d.Kopfbild.Bild.NeueGroesse(d.Kopfbild.Breite, 1);
         },
         TProblemart::BildZuGross, -1, -1, true},
        {"picture narrower than the grid", {".....", "..g.."}, Start,
         [](TSpielfelddaten& d) {
             // Three pixels for a grid of five columns leave less than one pixel for a column.
             d.Spielfeldbild.Breite = 3;
             d.Spielfeldbild.Rechtecke = {};
             d.Spielfeldbild.Bild.NeueGroesse(3, d.Spielfeldbild.Hoehe);
         },
         TProblemart::BildZuSchmal, -1, -1, true},
        {"reader refuses a picture", {".....", "..g.."}, Start,
         [](TSpielfelddaten& d) {
             // The file bytes are not a picture, while the decoded pixels stay as Plan made them.
             // The fault therefore shows when the bytes are decoded, not from the picture's size.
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
        // Has to stop the test here, since the lines below read through treffer and the end of the
        // list must not be read.
        ASSERT_NE(treffer, probleme.end());
        EXPECT_EQ(treffer->X, fall.X);
        EXPECT_EQ(treffer->Y, fall.Y);
        EXPECT_EQ(treffer->Sperrt, fall.Sperrt);
        EXPECT_FALSE(treffer->Text.isEmpty());
        // Gesperrt judges the whole list, not just the expected entry. A harmless case thus fails
        // as well if some other problem blocks writing.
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
    // The goal at (5, 0) touches just (5, 1) and the wall in column 4, which also closes row 1. In
    // the second field below (4, 1) is an element, so the way runs from there over (5, 1) to the
    // goal.
    EXPECT_EQ(unerreichbar({"....#g", "....#.", "######"}), 1);
    // The only way leads over a plain element, which the snake eats.
    EXPECT_EQ(unerreichbar({"....#g", "....p.", "######"}), 0);
}

// A rectangle picture of one colour, as the reader decodes it.
TBildeintrag Flaechenbild(int32_t breite, int32_t hoehe) {
    TBildeintrag e;
    e.Kodierung = TBildkodierung::Rechtecke;
    e.Breite = breite;
    e.Hoehe = hoehe;
    e.Rechtecke = {{0x2020E0, 0, 0, breite, hoehe}};
    e.Bild.NeueGroesse(breite, hoehe);
    // The rectangle's colour is converted to the form the pixels use, so that the pixels and the
    // one rectangle covering the whole picture describe the same image.
    e.Bild.Bilddaten().fill(RgbAusFarbe(0x2020E0));
    return e;
}

// Every bound of the game's reader, and the cells the game's window would draw too small: each
// problem names its figure and the limit, once.
TEST(Werkstattpruefung, limits_say_their_numbers) {
    // Text is a part of the message that has to appear, so a case can check the whole sentence or
    // just its limit.
    struct TGrenzfall {
        const char* Name;
        std::function<void(TWerkstattdokument&)> Machen;
        QString Text;
        bool Sperrt;
    };
    // The numbers can be worked out: 2100 x 2100 is 4,410,000, over 4,194,304, which blocks
    // writing. A window 710 pixels high gives 1024 rows about 0.7 pixels each; this is reported
    // but does not block.
    const TGrenzfall faelle[] = {
        {"pictures beyond the pixel budget",
         [](TWerkstattdokument& m) {
             TSpielfelddaten w = m.Werte();
             // 4096 x 4096 is 16,777,216, exactly the limit, so this picture alone would still
             // fit. The other pictures add 1,400 pixels and push the sum to 16,778,616.
             w.Spielfeldbild = Flaechenbild(4096, 4096);
             m.WerteAendern("groß", w);
         },
         "Die Bilder sind zu groß: Spielfeldbild 4096 × 4096 Pixel, alle Bilder zusammen 16.778.616 Pixel, höchstens "
         "16.777.216",
         true},
        {"grid beyond its cells", [](TWerkstattdokument& m) { m.Neu(2100, 2100, 1, 2, 1); },
         "Das Raster hat 2100 × 2100 = 4.410.000 Zellen, höchstens 4.194.304.", true},
        {"head picture too wide",
         [](TWerkstattdokument& m) {
             TSpielfelddaten w = m.Werte();
             w.Kopfbild = Flaechenbild(2049, 1);
             m.WerteAendern("Kopf", w);
         },
         "Das Kopfbild ist 2049 × 1 Pixel groß, höchstens 2048 × 2048.", true},
        {"snake too costly to set up",
         [](TWerkstattdokument& m) {
             TSpielfelddaten w = m.Werte();
             // At 2048 x 2048 the picture just keeps the size limit for figures, so the fault lies
             // in the length of the snake: 20 cells of 4,194,304 pixels make 83,886,080, over
             // 67,108,864. Sixteen cells would meet the limit exactly.
             w.Koerperbild = Flaechenbild(2048, 2048);
             w.Startpositionen.clear();
             for (int32_t x = 0; x < 20; ++x)
                 w.Startpositionen.emplace_back(x, 1);
             m.WerteAendern("Schlange", w);
         },
         "höchstens 67.108.864", true},
        {"elements too costly to draw",
         [](TWerkstattdokument& m) {
             // Replaces the 40 x 30 field made before the case ran, as that one has too few cells
             // to reach the limit.
             m.Neu(1024, 256, 1, 2, 1);
             TSpielfelddaten w = m.Werte();
             TSpielfelddaten::TElementeintrag e;
             e.Kennfarbe = 200;
             e.Art = 1;
             e.Bild = Flaechenbild(32, 32);
             w.Elemente.push_back(e);
             m.WerteAendern("Elemente", w);
             // Fills rows 2 to 255, both corners included: 1024 x 254 is 260,096 cells, times 32 x
             // 32 pixels is 266,338,304. The cells need the kind with code 200 added above, whose
             // picture gives the second factor.
             m.Rechteck(0, 2, 1023, 255, 200);
         },
         "Die Elemente zu zeichnen kostet 266.338.304 Pixel (Elementbilder mal Elementzellen), höchstens 134.217.728.",
         true},
        {"cells too small in the game's window", [](TWerkstattdokument& m) { m.Neu(1024, 1024, 2, 2, 1); },
         "Das Spiel zeigt eine Zelle in seinem Fenster (920 × 710) nur 0,7 Pixel groß, kleiner als 4 Pixel.", false},
    };
    for (const TGrenzfall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TWerkstattdokument m;
        m.Neu(40, 30, 10, 2, 1);
        fall.Machen(m);
        const std::vector<TProblem> probleme = TWerkstattpruefung::Pruefen(m);
        QStringList texte;
        for (const TProblem& p : probleme)
            texte.append(p.Text);
        // Searches by message and not by kind of problem, because the numbers in the sentence are
        // what is being tested.
        const auto treffer = std::find_if(probleme.begin(), probleme.end(),
                                          [&](const TProblem& p) { return p.Text.contains(fall.Text); });
        // On failure prints every message found, so a changed wording or number can be read from
        // the test output.
        ASSERT_NE(treffer, probleme.end()) << texte.join('\n').toStdString();
        EXPECT_EQ(treffer->Sperrt, fall.Sperrt);
        // Said once: no second entry for the same refusal, no generic one beside it.
        EXPECT_EQ(texte.filter(fall.Text).size(), 1);
        EXPECT_TRUE(texte.filter("lässt sich nicht lesen").isEmpty()) << texte.join('\n').toStdString();
    }
}

} // namespace
