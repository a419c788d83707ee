// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/Werkstattdatei.h"
#include "werkstatt/Werkstattmodell.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

TSpielfelddaten Probefeld() {
    return Plan({"..........",
                 "..##......",
                 "..#..g....",
                 "......p...",
                 ".....g..r.",
                 "..........",
                 "##########"},
                {{0, 0}, {1, 0}, {2, 0}});
}

std::vector<int32_t> Codes(const TWerkstattmodell& m) {
    std::vector<int32_t> codes;
    for (int32_t y = 0; y < m.Zeilen(); ++y)
        for (int32_t x = 0; x < m.Spalten(); ++x)
            codes.push_back(m.Code(x, y));
    return codes;
}

struct TOperation {
    const char* Name;
    std::function<void(TWerkstattmodell&)> Ausfuehren;
};

// Each operation changes the playfield; its undo gives back the same playfield (cells and every
// value), its redo the changed one again.
TEST(Werkstattmodell, each_operation_and_its_undo_give_back_the_same_playfield) {
    const TOperation operationen[] = {
        {"pencil stroke", [](TWerkstattmodell& m) {
             m.StrichBeginnen("Stift");
             for (int32_t x = 0; x < 6; ++x)
                 m.Pinseln(x, 5, ZelleMauer);
             m.Pinseln(0, 5, ZelleMauer); // the same cell twice
             m.Pinseln(-1, 5, ZelleMauer); // outside
             m.StrichBeenden();
         }},
        {"single cell, element code", [](TWerkstattmodell& m) { m.Pinseln(9, 0, CodeZiel); }},
        {"eraser over an element", [](TWerkstattmodell& m) { m.Pinseln(5, 2, ZelleFrei); }},
        {"line", [](TWerkstattmodell& m) { m.Linie(0, 2, 9, 5, CodeEinfach); }},
        {"rectangle beyond the grid", [](TWerkstattmodell& m) { m.Rechteck(7, 1, 20, 3, ZelleMauer); }},
        {"flood fill of the free area", [](TWerkstattmodell& m) { m.Fuellen(9, 0, CodeWieder); }},
        {"flood fill of the bottom wall", [](TWerkstattmodell& m) { m.Fuellen(4, 6, ZelleFrei); }},
        {"snake placed", [](TWerkstattmodell& m) {
             m.SchlangeSetzen(TWerkstattmodell::Linienzellen(4, 5, 8, 5, true));
         }},
        {"kind changed", [](TWerkstattmodell& m) {
             TSpielfelddaten w = m.Werte();
             w.Elemente[1].Punkte = 77;
             w.Elemente[1].Leben = 0.25;
             w.Elemente.pop_back();
             m.WerteAendern("Element", w);
         }},
        {"kind code changed with its cells", [](TWerkstattmodell& m) { m.KennfarbeAendern(0, 300); }},
        {"walls drawn into the picture", [](TWerkstattmodell& m) { m.MauernZeichnen(); }},
        {"header changed", [](TWerkstattmodell& m) {
             TSpielfelddaten w = m.Werte();
             w.Zeitvorgabe = 5;
             w.Version = 1;
             w.Schrittdauer = 40;
             m.WerteAendern("Einstellungen", w);
         }},
    };
    for (const TOperation& op : operationen) {
        SCOPED_TRACE(op.Name);
        TWerkstattmodell m;
        m.Uebernehmen(Probefeld());
        const TSpielfelddaten vorher = m.Daten();
        const std::vector<int32_t> zellenVorher = Codes(m);
        op.Ausfuehren(m);
        const TSpielfelddaten nachher = m.Daten();
        const std::vector<int32_t> zellenNachher = Codes(m);
        ASSERT_TRUE(m.Geaendert());
        ASSERT_EQ(m.Schrittanzahl(), 1u);
        EXPECT_FALSE(zellenVorher == zellenNachher && TWerkstattdatei::GleicheWerte(vorher, nachher));

        ASSERT_TRUE(m.Rueckgaengig());
        EXPECT_EQ(Codes(m), zellenVorher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), vorher));
        EXPECT_FALSE(m.Geaendert());
        EXPECT_FALSE(m.Rueckgaengig());

        ASSERT_TRUE(m.Wiederholen());
        EXPECT_EQ(Codes(m), zellenNachher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), nachher));
        EXPECT_FALSE(m.Wiederholen());
    }
}

TEST(Werkstattmodell, undo_without_limit_and_a_new_edit_drops_the_redo_steps) {
    TWerkstattmodell m;
    m.Uebernehmen(Probefeld());
    const std::vector<int32_t> anfang = Codes(m);
    for (int i = 0; i < 500; ++i)
        m.Pinseln(i % 10, (i / 10) % 6, (i / 60) % 2 == 0 ? ZelleMauer : CodeEinfach);
    EXPECT_GT(m.Schrittanzahl(), 400u);
    while (m.Rueckgaengig()) {
    }
    EXPECT_EQ(Codes(m), anfang);
    ASSERT_TRUE(m.Wiederholen());
    m.Pinseln(9, 5, CodeZiel);
    EXPECT_FALSE(m.KannWiederholen());
}

TEST(Werkstattmodell, a_step_stores_the_changed_cells_only_and_tells_the_view_which) {
    TWerkstattmodell m;
    m.Uebernehmen(Probefeld());
    m.AenderungenAbholen();
    m.Linie(0, 0, 3, 0, ZelleMauer);
    const TAenderungen a = m.AenderungenAbholen();
    EXPECT_FALSE(a.Werte);
    EXPECT_EQ(a.Zellen, (std::vector<uint32_t>{0, 1, 2, 3}));
    m.Rueckgaengig();
    EXPECT_EQ(m.AenderungenAbholen().Zellen.size(), 4u);
    m.Wiederholen();
    m.Fuellen(0, 0, ZelleMauer); // the same code: no step
    EXPECT_EQ(m.Schrittanzahl(), 1u);
}

TEST(Werkstattmodell, snake_is_set_from_tail_to_head_with_the_cell_behind_the_tail) {
    TWerkstattmodell m;
    m.Uebernehmen(Probefeld());
    m.SchlangeSetzen(TWerkstattmodell::Linienzellen(3, 5, 6, 5, true));
    EXPECT_EQ(m.Werte().Startpositionen,
              (std::vector<TZolkElemente>{{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}));
    // At the edge the cell behind goes beside the tail.
    m.SchlangeSetzen(TWerkstattmodell::Linienzellen(0, 0, 0, 2, true));
    EXPECT_EQ(m.Werte().Startpositionen.front(), TZolkElemente(1, 0));
    // A diagonal drag becomes straight steps.
    const auto weg = TWerkstattmodell::Linienzellen(0, 0, 2, 2, true);
    for (size_t i = 1; i < weg.size(); ++i)
        EXPECT_EQ(std::abs(weg[i].X() - weg[i - 1].X()) + std::abs(weg[i].Y() - weg[i - 1].Y()), 1);
}

TEST(Werkstattmodell, walls_are_drawn_into_the_playfield_picture_as_a_png_record) {
    TWerkstattmodell m;
    m.Uebernehmen(Probefeld());
    const TBild vorher = m.Werte().Spielfeldbild.Bild;
    m.MauernZeichnen();
    const TSpielfelddaten d = m.Daten();
    EXPECT_EQ(d.Spielfeldbild.Kodierung, TBildkodierung::Bilddatei);
    EXPECT_EQ(d.Spielfeldbild.Dateiname, "spielfeld.png");
    // A wall cell (2, 1) changed, a free cell (0, 0) did not.
    const int s = Zelle;
    EXPECT_NE(d.Spielfeldbild.Bild.Farbwert(2 * s + 1, 1 * s + 1), vorher.Farbwert(2 * s + 1, 1 * s + 1));
    EXPECT_EQ(d.Spielfeldbild.Bild.Farbwert(1, 1), vorher.Farbwert(1, 1));
    // What the file holds reads back to that picture.
    TSpielfelddaten gelesen;
    ASSERT_EQ(SpielfeldDekodieren(SpielfeldKodieren(d), SpielfeldKennungstext, gelesen), TLesestand::Gelesen);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(gelesen, d));
}

TEST(Werkstattmodell, new_playfield_and_free_codes) {
    TWerkstattmodell m;
    m.Neu(40, 30, 16, 1, 1);
    EXPECT_EQ(m.Spalten(), 40);
    EXPECT_EQ(m.Zeilen(), 30);
    const TSpielfelddaten d = m.Daten();
    EXPECT_EQ(d.Version, 1u);
    EXPECT_EQ(Zellgroesse(d), 16);
    EXPECT_EQ(d.Startpositionen.size(), 3u);
    EXPECT_FALSE(m.Geaendert());

    m.Uebernehmen(Probefeld());
    const int32_t code = m.FreieKennfarbe(CodeZiel);
    EXPECT_EQ(code % 2, 0);
    EXPECT_GT(code, 100);
    for (const auto& e : m.Werte().Elemente)
        EXPECT_NE(e.Kennfarbe, code);
    EXPECT_EQ(m.FreieKennfarbe(0xFFFFFF), 0xFFFFFE);
}

} // namespace
