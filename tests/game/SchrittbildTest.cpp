// SPDX-License-Identifier: GPL-3.0-or-later
// A step draws only the cells it changed and repaints only their window rectangles; the window
// then shows exactly what a full redraw gives, at integer and at real display scales, on a
// canvas of 1, 1.5 and 2 device pixels per logical pixel.
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "common/Farbe.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Spielfeldbau;

// The playfield's picture gets a colour of its own in every column and every third row, so that
// a pixel copied from the wrong place shows.
void Gemustert(TSpielfelddaten& daten) {
    TBildeintrag& bild = daten.Spielfeldbild;
    const auto hinzu = [&bild](TFarbe farbe, int links, int oben, int rechts, int unten) {
        bild.Rechtecke.push_back({static_cast<int32_t>(farbe), links, oben, rechts, unten});
        for (int y = oben; y < unten; ++y)
            for (int x = links; x < rechts; ++x)
                bild.Bild.FarbwertSetzen(x, y, farbe);
    };
    for (int x = 0; x < bild.Breite; ++x)
        hinzu(FarbeWert(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(100 + x), 40), x, 0, x + 1, bild.Hoehe);
    for (int y = 0; y < bild.Hoehe; y += 3)
        hinzu(FarbeWert(200, static_cast<uint8_t>(y * 9), static_cast<uint8_t>(255 - y)), 0, y, bild.Breite, y + 1);
}

// The first pixel where two images differ, or success.
::testing::AssertionResult Gleich(const QImage& ist, const QImage& soll) {
    if (ist.size() != soll.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < soll.height(); ++y)
        for (int x = 0; x < soll.width(); ++x)
            if (ist.pixel(x, y) != soll.pixel(x, y))
                return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// Whether the window shows the canvas's status panel (every row above the display) as it is:
// the status values a step drew were all repainted.
::testing::AssertionResult PanelGezeigt(const QImage& schirm, const QImage& leinwand, int anzeigeOben) {
    const int zeilen = std::min(static_cast<int>(anzeigeOben * leinwand.devicePixelRatio()), leinwand.height());
    const size_t bytes = static_cast<size_t>(leinwand.width()) * 4;
    for (int y = 0; y < zeilen; ++y)
        if (std::memcmp(schirm.constScanLine(y), leinwand.constScanLine(y), bytes) != 0)
            return ::testing::AssertionFailure() << "panel row " << y << " not repainted";
    return ::testing::AssertionSuccess();
}

struct TFensterfall {
    int Breite;
    int Hoehe;
    bool Ganzzahlig; // the display scale the window gives the 64 x 32 picture
};

// Window sizes, picture 64 x 32: 7x, 30x, 2x, and real scales below one in either direction.
constexpr TFensterfall Fensterfaelle[] = {
    {920, 710, true}, {1920, 1080, true}, {200, 120, true}, {61, 67, false}, {150, 50, false}, {100, 58, false},
};

// Right along the top row with one key back into the neck, then the rows in turn, eating three
// growing and four recurring elements, and at last into the own body.
const std::string Weg = "RRRRRLRRRRRRR"
                        "DLLLLLLLLLLLLLL"
                        "DRRRRRRRRRRRRRR"
                        "DLLLLLLLLLLLLLL"
                        "DRRRRRRRRRRRRRR"
                        "DLLLLLLLLLLLLLL"
                        "DRRRRRRRRRRRRRR"
                        "ULD";

uint8_t Richtung(char taste) {
    switch (taste) {
    case 'R':
        return 1;
    case 'L':
        return 2;
    case 'U':
        return 3;
    default:
        return 4;
    }
}

// Device pixels per logical pixel of the window's canvas: a plain screen, 150 % and 200 %.
constexpr double Verhaeltnisse[] = {1.0, 1.5, 2.0};

TEST(SchrittbildTest, steps_repaint_only_their_cells_and_the_window_equals_a_full_redraw) {
    for (const double verhaeltnis : Verhaeltnisse)
    for (const TFensterfall& fall : Fensterfaelle) {
        SCOPED_TRACE(std::to_string(fall.Breite) + " x " + std::to_string(fall.Hoehe) + " at " +
                     std::to_string(verhaeltnis));
        TTestspiel t(QSize(fall.Breite, fall.Hoehe), verhaeltnis);
        TTestfenster& fenster = t.Fenster;
        TZolk& spiel = *t.Spiel;
        TTestuhr& uhr = t.Uhr;
        ASSERT_EQ(fenster.ClientBreite(), fall.Breite);
        ASSERT_EQ(fenster.ClientHoehe(), fall.Hoehe);

        TSpielfelddaten daten = Plan({"................",
                                      "..p....r....p...",
                                      "................",
                                      "....r.......r...",
                                      "..........p.....",
                                      "................",
                                      ".....r..........",
                                      "g..............."},
                                     {{0, 0}, {1, 0}, {2, 0}});
        Gemustert(daten);
        ASSERT_TRUE(spiel.EinzelspielStarten(Schreiben(t.Ordner.path(), "Feld.spf", daten)));
        const TRechteck anzeige = spiel.Level().Anzeige();
        const bool ganzzahlig = anzeige.Breite() % 64 == 0 && anzeige.Breite() / 64 * 32 == anzeige.Hoehe();
        ASSERT_EQ(ganzzahlig, fall.Ganzzahlig);
        const int zellbreite = (anzeige.Breite() * 4 + 63) / 64;
        const int zellhoehe = (anzeige.Hoehe() * 4 + 31) / 32;
        GanzNeu(fenster, spiel);
        fenster.Zeigen();

        for (size_t i = 0; i < Weg.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            ASSERT_EQ(spiel.Rundenausgang(), TRundenausgang::Offen);
            spiel.RichtungSetzen(Richtung(Weg[i]));
            uhr.Weiter(0.4);
            spiel.SchrittAusfuehren();
            // No step asks for the whole window; each rectangle in the display is one cell with
            // a margin of two pixels.
            ASSERT_FALSE(fenster.GanzZeigen);
            for (const TRechteck& r : fenster.Bereiche) {
                if (!r.Qt().intersects(anzeige.Qt()))
                    continue;
                EXPECT_LE(r.Breite(), zellbreite + 5);
                EXPECT_LE(r.Hoehe(), zellhoehe + 5);
            }
            fenster.Zeigen();
            ASSERT_TRUE(PanelGezeigt(fenster.Schirm, fenster.Bild, anzeige.Oben));
        }
        ASSERT_EQ(spiel.Rundenausgang(), TRundenausgang::LebenVerloren);
        EXPECT_GE(spiel.Punkte(), 15); // the three growing elements at least

        const QImage gezeigt = fenster.Schirm.copy();
        const QImage leinwand = fenster.Bild.copy();
        GanzNeu(fenster, spiel);
        EXPECT_TRUE(Gleich(leinwand, fenster.Bild));
        EXPECT_TRUE(Gleich(gezeigt, fenster.Bild));
        // The same from a working surface renewed from the element surface, as a playfield load
        // makes it, with the head facing the way it last went.
        spiel.RichtungSetzen(Richtung('L'));
        spiel.Level().FlaecheErneuern();
        GanzNeu(fenster, spiel);
        EXPECT_TRUE(Gleich(gezeigt, fenster.Bild));
    }
}

} // namespace
