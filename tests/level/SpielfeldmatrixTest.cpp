// SPDX-License-Identifier: GPL-3.0-or-later
#include "level/Spielfeldmatrix.h"
#include "common/Bild.h"
#include "common/Leinwand.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A matrix whose grid holds the given rows of codes.
TSpielfeldMatrix Matrix(const std::vector<std::vector<int32_t>>& zeilen) {
    // The size comes from the first row, so there must be at least one row and the rows must be
    // equally long. Rows are listed from top to bottom, which is why the indices swap: cell (x, y)
    // is zeilen[y][x].
    TBild raster(static_cast<int>(zeilen[0].size()), static_cast<int>(zeilen.size()));
    for (size_t y = 0; y < zeilen.size(); ++y)
        for (size_t x = 0; x < zeilen[y].size(); ++x)
            raster.FarbwertSetzen(static_cast<int>(x), static_cast<int>(y),
                                  static_cast<TFarbe>(zeilen[y][x]));
    TSpielfeldMatrix matrix;
    matrix.RasterUebernehmen(raster);
    return matrix;
}

TEntfernbaresElement Art(int32_t kennfarbe, uint8_t art, int32_t punkte = 0) {
    TEntfernbaresElement element;
    element.Kennfarbe = kennfarbe;
    // ArtSetzen derives Ziel and Wiederkehrend from the kind byte: 1 makes a goal, 2 a recurring
    // element, 3 neither. The picture stays unmade unless a test gives it a size.
    element.ArtSetzen(art);
    element.Punkte = punkte;
    return element;
}

TEST(Spielfeldmatrix, codes_are_the_colour_values_blue_green_red_from_the_high_byte_down) {
    TBild raster(2, 1);
    // qRgb takes red, green and blue in this order, while the code has red in its low byte: 0x12,
    // 0x34, 0x56 read back as 0x563412.
    raster.Bilddaten().setPixel(1, 0, qRgb(0x12, 0x34, 0x56));
    TSpielfeldMatrix matrix;
    matrix.RasterUebernehmen(raster);
    EXPECT_EQ(matrix.Breite(), 2);
    EXPECT_EQ(matrix.Hoehe(), 1);
    EXPECT_EQ(matrix.Wert(0, 0), 0);
    EXPECT_EQ(matrix.Wert(1, 0), 0x563412);
}

TEST(Spielfeldmatrix, outside_the_grid_on_every_side_reads_minus_one_and_writes_nothing) {
    TSpielfeldMatrix matrix = Matrix({{0, 100, 0}, {200, 0, 1}});
    // The grid is 3 wide and 2 high, so x = 3 and y = 2 are the first coordinates past the edge.
    // Codes taken from a picture run from 0 to 0xFFFFFF, so -1 cannot be mistaken for one of them.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {-1, -1}, {3, 2}})
        EXPECT_EQ(matrix.Wert(x, y), -1) << x << "," << y;
    matrix.Setzen(3, 0, 7);
    matrix.Setzen(-1, 1, 7);
    matrix.Setzen(2, 1, 202);
    EXPECT_EQ(matrix.Wert(2, 1), 202); // visible at once
    EXPECT_EQ(matrix.Wert(3, 0), -1);
}

TEST(Spielfeldmatrix, positions_are_found_column_by_column_and_only_for_even_codes_above_100) {
    // Column 0 yields 202 and 206, column 1 yields 200, column 2 yields 102 and column 3 yields
    // 204. 98 is even but too small, 100 itself is excluded, and 101 is odd.
    TSpielfeldMatrix matrix = Matrix({
        {202, 2, 100, 204},
        {98, 200, 101, 0},
        {206, 1, 102, 99},
    });
    matrix.PositionenSuchen();
    const std::vector<TZolkElemente> erwartet{{0, 0}, {0, 2}, {1, 1}, {2, 2}, {3, 0}};
    EXPECT_EQ(matrix.Elementpositionen(), erwartet);
}

TEST(Spielfeldmatrix, goals_count_by_the_first_kind_of_a_code_and_add_without_reset) {
    // Three cells have code 200, whose first kind is a goal, so one count adds 3 and a second one
    // makes 6. Code 300 has no cell and adds nothing, and the recurring 204 is no goal.
    TSpielfeldMatrix matrix = Matrix({{200, 200, 200, 202, 204, 206}});
    matrix.ElementHinzufuegen(Art(200, 1, 5));
    matrix.ElementHinzufuegen(Art(200, 2, 9)); // same code: never found
    matrix.ElementHinzufuegen(Art(202, 3));    // kind byte 3: neither goal nor recurring
    matrix.ElementHinzufuegen(Art(204, 2));
    matrix.ElementHinzufuegen(Art(300, 1)); // nowhere in the grid
    matrix.PositionenSuchen();
    EXPECT_EQ(matrix.Elementpositionen().size(), 6u); // 206 has no kind but is listed

    ASSERT_NE(matrix.Element(200), nullptr);
    EXPECT_EQ(matrix.Element(200)->Punkte, 5);
    EXPECT_FALSE(matrix.Element(202)->Ziel);
    EXPECT_FALSE(matrix.Element(202)->Wiederkehrend);
    EXPECT_TRUE(matrix.Element(204)->Wiederkehrend);
    EXPECT_EQ(matrix.Element(206), nullptr);

    matrix.ZieleZaehlen();
    EXPECT_EQ(matrix.Zielanzahl, 3);
    matrix.ZieleZaehlen();
    EXPECT_EQ(matrix.Zielanzahl, 6);

    // Without this call a further count would go on from 6.
    matrix.Leeren();
    EXPECT_EQ(matrix.Zielanzahl, 0);
    EXPECT_TRUE(matrix.Elementpositionen().empty());
    EXPECT_TRUE(matrix.Elemente().empty());
    EXPECT_EQ(matrix.Wert(0, 0), 200); // the codes stay until the next grid
}

TEST(Spielfeldmatrix, a_grid_without_goal_cells_has_no_goals) {
    TSpielfeldMatrix matrix = Matrix({{0, 100, 202}});
    matrix.ElementHinzufuegen(Art(202, 2));
    matrix.PositionenSuchen();
    matrix.ZieleZaehlen();
    EXPECT_EQ(matrix.Zielanzahl, 0);
}

TEST(Spielfeldmatrix, removing_a_position_takes_only_the_first_duplicate) {
    TSpielfeldMatrix matrix = Matrix({{0, 0, 0}});
    // Positions can be noted although the cell's code is 0: adding to the list does not depend on
    // what the grid holds.
    matrix.PositionMerken(1, 0);
    matrix.PositionMerken(2, 0);
    matrix.PositionMerken(1, 0);
    EXPECT_EQ(matrix.PositionEntfernen(1, 0), TZolkElemente(1, 0));
    EXPECT_EQ(matrix.Elementpositionen(), (std::vector<TZolkElemente>{{2, 0}, {1, 0}}));
    // A position that is not in the list gives (-1, -1) and leaves the list as it is.
    EXPECT_EQ(matrix.PositionEntfernen(0, 0), TZolkElemente(-1, -1));
    EXPECT_EQ(matrix.Elementpositionen().size(), 2u);
}

// Element pictures are centred by their width: e = (w - s) / 2, truncated toward zero.
TEST(Spielfeldmatrix, element_pictures_are_centred_on_their_cell_by_their_width) {
    struct Fall {
        int breite;
        int erwartetLinks; // left edge for cell (1, 1) with cell size 20
    };
    // Cell (1, 1) begins at 20. For width 10, e = (10 - 20) / 2 = -5 and the left edge is 20 + 5 =
    // 25. For 15, -2.5 becomes -2, giving 22; for 25, 2.5 becomes 2, giving 18. Rounding down
    // instead would move the picture of width 15 to 23.
    for (const Fall fall : {Fall{10, 25}, Fall{15, 22}, Fall{25, 18}, Fall{20, 20}}) {
        TSpielfeldMatrix matrix = Matrix({{0, 0}, {0, 200}});
        TEntfernbaresElement element = Art(200, 1);
        element.Elementbild->NeueGroesse(fall.breite, fall.breite);
        element.Elementbild->Bilddaten().fill(qRgb(255, 0, 0));
        matrix.ElementHinzufuegen(element);
        matrix.PositionenSuchen();

        TBild flaeche(60, 60);
        TLeinwand leinwand(flaeche.Bilddaten());
        matrix.ElementeZeichnen(leinwand, 20);
        const int links = fall.erwartetLinks;
        // The four checks bracket the picture: its first pixel, the one to the left of it, its
        // last pixel and the one past its right edge. Red reads as 0x0000FF because red is the low
        // byte.
        EXPECT_EQ(flaeche.Farbwert(links, links), 0x0000FF) << fall.breite;
        EXPECT_EQ(flaeche.Farbwert(links - 1, links), 0) << fall.breite;
        EXPECT_EQ(flaeche.Farbwert(links + fall.breite - 1, links + fall.breite - 1), 0x0000FF)
            << fall.breite;
        EXPECT_EQ(flaeche.Farbwert(links + fall.breite, links), 0) << fall.breite;
    }
}

TEST(Spielfeldmatrix, codes_without_a_kind_or_picture_draw_nothing) {
    TSpielfeldMatrix matrix = Matrix({{200, 202}});
    matrix.ElementHinzufuegen(Art(202, 1)); // its picture was never made
    matrix.PositionenSuchen();
    TBild flaeche(40, 20);
    TLeinwand leinwand(flaeche.Bilddaten());
    matrix.ElementeZeichnen(leinwand, 20);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(flaeche.Farbwert(x, 10), 0);
}

// The list behaves as an ordered list with duplicates whatever its length: removal takes the
// first equal entry and the others keep their order, also after many removals.
TEST(Spielfeldmatrix, removal_takes_the_first_equal_entry_and_keeps_the_order_at_any_length) {
    TSpielfeldMatrix matrix;
    std::vector<TZolkElemente> modell;
    // 37 and 5 share no factor, so the 300 entries run through 185 different positions and then
    // repeat the first 115 of them.
    for (int32_t i = 0; i < 300; ++i) {
        const TZolkElemente p(i % 37, i % 5 - 2); // duplicates, negative rows
        matrix.PositionMerken(p.X(), p.Y());
        modell.push_back(p);
    }
    uint32_t zufall = 12345;
    for (int schritt = 0; schritt < 600; ++schritt) {
        // Unsigned arithmetic wraps around, and the fixed start value gives the same sequence in
        // each run, so a failing step can be reproduced.
        zufall = zufall * 1103515245u + 12345u;
        // The range is wider than the first filling: columns 37 to 39 and row 3 were not in it, so
        // removals can also find nothing.
        const TZolkElemente p(static_cast<int32_t>((zufall >> 8) % 40), static_cast<int32_t>((zufall >> 16) % 6) - 2);
        if (schritt % 3 == 2) {
            matrix.PositionMerken(p.X(), p.Y());
            modell.push_back(p);
            continue;
        }
        const auto treffer = std::find(modell.begin(), modell.end(), p);
        // The expected position is copied before the erase, which invalidates the iterator.
        const TZolkElemente erwartet = treffer == modell.end() ? TZolkElemente(-1, -1) : *treffer;
        if (treffer != modell.end())
            modell.erase(treffer);
        ASSERT_EQ(matrix.PositionEntfernen(p.X(), p.Y()), erwartet) << schritt;
        ASSERT_EQ(matrix.Positionsanzahl(), modell.size());
    }
    EXPECT_EQ(matrix.Elementpositionen(), modell);
}

} // namespace
