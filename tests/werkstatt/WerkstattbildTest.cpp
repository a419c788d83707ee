// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/modell/Werkstattbild.h"
#include "werkstatt/modell/Werkstattdokument.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using namespace Spielfeldbau;

// An element picture three cells wide, in two colours around a transparent ring, so that
// neighbouring elements overlap and the order they are drawn in shows.
TBildeintrag Grossbild(TFarbe farbe) {
    TBildeintrag e;
    e.Kodierung = TBildkodierung::Rechtecke;
    e.Breite = 3 * Zelle;
    e.Hoehe = 3 * Zelle;
    e.Rechtecke = {{static_cast<int32_t>(Durchsichtig), 0, 0, 3 * Zelle, 3 * Zelle},
                   {static_cast<int32_t>(farbe), 1, 1, 3 * Zelle - 1, 3 * Zelle - 1},
                   {static_cast<int32_t>(farbe ^ 0xFFFFFF), Zelle, 0, 2 * Zelle, 3 * Zelle}};
    e.Bild.NeueGroesse(e.Breite, e.Hoehe);
    for (const TFarbrechteck& r : e.Rechtecke)
        for (int y = r.Oben; y < r.Unten; ++y)
            for (int x = r.Links; x < r.Rechts; ++x)
                e.Bild.FarbwertSetzen(x, y, static_cast<TFarbe>(r.Farbe));
    e.Bild.Transparent = true;
    e.Bild.TransparenteFarbe = Durchsichtig;
    return e;
}

// Whatever the edits, the picture kept up cell by cell is the one the level draws whole: also
// with element pictures that reach into neighbouring cells, and next to the snake.
TEST(Werkstattbild, kept_up_cell_by_cell_it_equals_the_picture_drawn_whole) {
    TSpielfelddaten d = Plan({"............", "..g..p..r...", "............", "...##.......", "......g.....",
                              "............", "............", "............"},
                             {{0, 0}, {1, 0}, {2, 0}});
    d.Elemente[0].Bild = Grossbild(Zielfarbe);
    d.Elemente[1].Bild = Grossbild(Einfachfarbe);
    TWerkstattdokument m;
    m.Uebernehmen(d);
    TWerkstattbild bild;
    bild.Aufbauen(m);
    m.AenderungenAbholen();

    std::mt19937 zufall(4711);
    const int32_t codes[] = {ZelleFrei, ZelleMauer, CodeZiel, CodeEinfach, CodeWieder, CodeOhneArt};
    const auto zahl = [&](int32_t n) { return static_cast<int32_t>(zufall() % static_cast<uint32_t>(n)); };
    size_t einzeln = 0;
    for (int runde = 0; runde < 300; ++runde) {
        const int32_t code = codes[zahl(6)];
        switch (zahl(4)) {
        case 0:
            m.Linie(zahl(12), zahl(8), zahl(12), zahl(8), code);
            break;
        case 1:
            m.Fuellen(zahl(12), zahl(8), code);
            break;
        case 2:
            m.Rueckgaengig();
            break;
        default:
            m.Pinseln(zahl(12), zahl(8), code);
            break;
        }
        const std::vector<QRect> bereiche = bild.Aktualisieren(m);
        einzeln += bereiche.size() == 1 && bereiche.front() == bild.Bild().rect() ? 0 : 1;
        TWerkstattbild ganz;
        ganz.Aufbauen(m);
        ASSERT_EQ(bild.Bild(), ganz.Bild()) << "Runde " << runde;
    }
    // Most edits were drawn cell by cell, not whole.
    EXPECT_GT(einzeln, 150u);
}

} // namespace
