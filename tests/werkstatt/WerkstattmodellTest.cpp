// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Auswahlbefehle.h"
#include "werkstatt/modell/Werkstattdokument.h"

#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

// A 10 x 7 field shared by the tests below, which rely on its exact cells: walls at (2, 1), (3, 1)
// and (2, 2) and along the whole of row 6, elements at (5, 2), (6, 3), (5, 4) and (8, 4), rows 0
// and 5 entirely free. Moving a cell here shifts expected counts and titles further down, for
// example the two walls the paste tests lay their goals over.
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

// Flattens the grid row by row, so cell (x, y) sits at index y * Spalten + x. The 10 x 7 field
// gives 70 entries and the one resized to 12 x 5 gives 60, so a change of size already makes two
// results unequal.
std::vector<int32_t> Codes(const TWerkstattdokument& m) {
    std::vector<int32_t> codes;
    for (int32_t y = 0; y < m.Zeilen(); ++y)
        for (int32_t x = 0; x < m.Spalten(); ++x)
            codes.push_back(m.Code(x, y));
    return codes;
}

// Ausfuehren gets a fresh document holding Probefeld and has to leave exactly one undo step,
// because the loop below checks for one step and a single undo and redo.
struct TOperation {
    const char* Name;
    std::function<void(TWerkstattdokument&)> Ausfuehren;
};

// Each operation changes the playfield; its undo gives back the same playfield (cells and every
// value), its redo the changed one again.
TEST(Werkstattmodell, each_operation_and_its_undo_give_back_the_same_playfield) {
    const TOperation operationen[] = {
        {"pencil stroke", [](TWerkstattdokument& m) {
             // Everything between StrichBeginnen and StrichBeenden counts as one step. Without
             // this bracket the six changed cells would not have to end up in a single undo.
             m.StrichBeginnen("Stift");
             for (int32_t x = 0; x < 6; ++x)
                 m.Pinseln(x, 5, ZelleMauer);
             m.Pinseln(0, 5, ZelleMauer); // the same cell twice
             m.Pinseln(-1, 5, ZelleMauer); // outside
             m.StrichBeenden();
         }},
        {"single cell, element code", [](TWerkstattdokument& m) { m.Pinseln(9, 0, CodeZiel); }},
        {"eraser over an element", [](TWerkstattdokument& m) { m.Pinseln(5, 2, ZelleFrei); }},
        {"line", [](TWerkstattdokument& m) { m.Linie(0, 2, 9, 5, CodeEinfach); }},
        {"rectangle beyond the grid", [](TWerkstattdokument& m) { m.Rechteck(7, 1, 20, 3, ZelleMauer); }},
        {"flood fill of the free area", [](TWerkstattdokument& m) { m.Fuellen(9, 0, CodeWieder); }},
        {"flood fill of the bottom wall", [](TWerkstattdokument& m) { m.Fuellen(4, 6, ZelleFrei); }},
        {"snake placed", [](TWerkstattdokument& m) {
             // The line covers (4, 5) to (8, 5). The start cells belong to the values, so it is
             // GleicheWerte that has to see this change.
             m.SchlangeSetzen(TWerkstattmodell::Linienzellen(4, 5, 8, 5, true));
         }},
        {"kind changed", [](TWerkstattdokument& m) {
             // Werte are changed by copy: take them, edit the copy, hand it to WerteAendern. The
             // edit, the two new numbers and the removed last kind together, becomes one step.
             TSpielfelddaten w = m.Werte();
             w.Elemente[1].Punkte = 77;
             w.Elemente[1].Leben = 0.25;
             w.Elemente.pop_back();
             m.WerteAendern("Element", w);
         }},
        {"kind code changed with its cells", [](TWerkstattdokument& m) { m.KennfarbeAendern(0, 300); }},
        {"walls drawn into the picture", [](TWerkstattdokument& m) { m.MauernZeichnen(); }},
        {"selection filled with a kind", [](TWerkstattdokument& m) {
             // Ort and Bereich have to be set together, as AuswahlFuellen works on the current
             // selection. Here it spans columns 1 to 4 and rows 1 to 3. Setting it directly must
             // not add a step of its own, or the count of one below would fail.
             m.Auswahl().Ort = TZolkElemente(1, 1);
             m.Auswahl().Bereich = m.Ausschnitt(TZolkElemente(1, 1), 4, 3);
             m.AuswahlFuellen(CodeEinfach, "Element");
         }},
        {"walls replaced by goals in the whole grid", [](TWerkstattdokument& m) {
             m.Ersetzen(ZelleMauer, CodeZiel, false, "Mauer", "Ziel");
         }},
        {"walls replaced by free cells in the selection only", [](TWerkstattdokument& m) {
             // The selection covers columns 0 to 3 of rows 5 and 6. Row 5 is free, so the walls it
             // can replace are the four at (0, 6) to (3, 6); the other six of the bottom row lie
             // outside it.
             m.Auswahl().Ort = TZolkElemente(0, 5);
             m.Auswahl().Bereich = m.Ausschnitt(TZolkElemente(0, 5), 4, 2);
             m.Ersetzen(ZelleMauer, ZelleFrei, true, "Mauer", "frei");
         }},
        {"size changed", [](TWerkstattdokument& m) {
             // An ASSERT inside a lambda leaves just that lambda, not the test. After a refused
             // resize the loop would go on and stop at its own check that the document has
             // changed.
             ASSERT_TRUE(m.GroesseAendern(12, 5, TZolkElemente(1, 0), Zelle, TBildanpassung::Mitwandern));
         }},
        {"header changed", [](TWerkstattdokument& m) {
             TSpielfelddaten w = m.Werte();
             w.Zeitvorgabe = 5;
             w.Version = 1;
             w.Schrittdauer = 40;
             m.WerteAendern("Einstellungen", w);
         }},
    };
    for (const TOperation& op : operationen) {
        SCOPED_TRACE(op.Name);
        // A new document for every operation keeps the history empty at the start, which the step
        // count of 1 and the refused second undo depend on.
        TWerkstattdokument m;
        m.Uebernehmen(Probefeld());
        const TSpielfelddaten vorher = m.Daten();
        const std::vector<int32_t> zellenVorher = Codes(m);
        op.Ausfuehren(m);
        const TSpielfelddaten nachher = m.Daten();
        const std::vector<int32_t> zellenNachher = Codes(m);
        ASSERT_TRUE(m.Geaendert());
        ASSERT_EQ(m.Schrittanzahl(), 1u);
        // Guards against an operation that does nothing, for which the undo checks would hold
        // trivially. A difference in either the cells or the values is enough, since a header
        // change need not touch a cell and a pencil stroke need not touch a value.
        EXPECT_FALSE(zellenVorher == zellenNachher && TWerkstattdatei::GleicheWerte(vorher, nachher));

        // Copied before the undo, because Auswahl() gives the document's current selection and the
        // undo may change it. The redo has to bring back this place and content too, not just the
        // cells.
        const TWerkstattauswahl auswahlNachher = m.Auswahl();
        ASSERT_TRUE(m.Rueckgaengig());
        EXPECT_EQ(Codes(m), zellenVorher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), vorher));
        EXPECT_FALSE(m.Geaendert());
        // With its one step taken back the history has nothing left, so a further undo reports
        // false. The loops in later tests use that result to stop.
        EXPECT_FALSE(m.Rueckgaengig());

        ASSERT_TRUE(m.Wiederholen());
        EXPECT_EQ(Codes(m), zellenNachher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), nachher));
        EXPECT_EQ(m.Auswahl().Ort, auswahlNachher.Ort);
        // Two regions are compared through their serialised bytes.
        EXPECT_EQ(m.Auswahl().Bereich.Bytes(), auswahlNachher.Bereich.Bytes());
        EXPECT_FALSE(m.Wiederholen());
    }
}

std::vector<std::string> Zeilenbild(const TWerkstattdokument& m) {
    std::vector<std::string> zeilen;
    for (int32_t y = 0; y < m.Zeilen(); ++y) {
        std::string zeile;
        for (int32_t x = 0; x < m.Spalten(); ++x)
            zeile += m.Code(x, y) == ZelleMauer ? '#' : m.Code(x, y) == ZelleFrei ? '.' : 'o';
        zeilen.push_back(zeile);
    }
    return zeilen;
}

// One case of merging edits. Tun starts from a fresh Probefeld and, unlike a TOperation, may leave
// more than one step; Titel then names the last of them.
struct TVerbund {
    const char* Name;
    std::function<void(TWerkstattdokument&)> Tun;
    // The history's last line afterwards, and how many steps the edits left.
    const char* Titel;
    size_t Schritte;
};

// Commands of one kind in a row merge into one undo step named by what it did; its undo gives
// back the playfield before the first of them, its redo the one after the last.
TEST(Werkstattdokument, merging_commands_are_one_named_step_with_one_undo) {
    const TVerbund faelle[] = {
        {"pencil stroke of three cells", [](TWerkstattdokument& m) {
             m.StrichBeginnen("Mauer gemalt");
             for (int32_t x = 0; x < 3; ++x)
                 m.Pinseln(x, 5, ZelleMauer);
             m.Pinseln(1, 5, ZelleMauer); // painted twice: counted once
             m.StrichBeenden();
         }, "Mauer gemalt (3 Zellen)", 1},
        {"two strokes stay two steps", [](TWerkstattdokument& m) {
             // The strokes carry the same name and touch neighbouring cells, yet stay apart
             // because StrichBeenden closes the first. The last title therefore counts one cell,
             // in the singular, and not two.
             for (int32_t x = 0; x < 2; ++x) {
                 m.StrichBeginnen("Mauer gemalt");
                 m.Pinseln(x, 5, ZelleMauer);
                 m.StrichBeenden();
             }
         }, "Mauer gemalt (1 Zelle)", 2},
        {"one field changed three times", [](TWerkstattdokument& m) {
             // The same third argument, 7, is passed every time and the three edits 101, 102 and
             // 103 become one step. Its undo has to lead back to the value before 101, not to 102.
             for (int32_t t = 1; t <= 3; ++t) {
                 TSpielfelddaten w = m.Werte();
                 w.Zeitvorgabe = 100 + t;
                 m.WerteAendern("Zeitvorgabe", w, 7);
             }
         }, "Zeitvorgabe", 1},
        {"a pasted region moved across a wall and back", [](TWerkstattdokument& m) {
             TWerkstattbereich block(2, 1);
             block.Setzen(0, 0, CodeZiel);
             block.Setzen(1, 0, CodeZiel);
             TWerkstattauswahl a;
             a.Ort = TZolkElemente(0, 1);
             a.Bereich = block;
             // The first call puts the block down with an empty old region, as nothing was lifted
             // from elsewhere, and passes false. The moves below pass the block as the old region
             // and true, and they join this step, whose title becomes that of the last move.
             m.BereichErsetzen("Eingefügt", a.Ort, TWerkstattbereich(), a.Ort, block, false, &a);
             // The block's left cell goes from 0 over 1, 2 and 3 back to 2, so it passes over the
             // cells 0 to 4 of row 1. At the end just (2, 1) and (3, 1) differ from the start,
             // which fits the two cells in the title. The cells it left have to show their old
             // content again, including the walls.
             for (int32_t dx : {1, 1, 1, -1}) {
                 // A copy, so that m.Auswahl().Ort still names where the block lies now while
                 // b.Ort names where it goes. Editing the document's selection in place would lose
                 // the old position the call needs.
                 TWerkstattauswahl b = m.Auswahl();
                 b.Ort = TZolkElemente(b.Ort.X() + dx, 1);
                 m.BereichErsetzen("Verschoben", m.Auswahl().Ort, block, b.Ort, block, true, &b);
             }
         }, "Verschoben (2 Zellen)", 1},
        {"a size changed names the size", [](TWerkstattdokument& m) {
             m.GroesseAendern(1024, 1000, TZolkElemente(0, 0), 1, TBildanpassung::Beibehalten);
         }, "Größe 1024 × 1000", 1},
    };
    for (const TVerbund& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TWerkstattdokument m;
        m.Uebernehmen(Probefeld());
        const std::vector<int32_t> vorher = Codes(m);
        const TSpielfelddaten wertevorher = m.Daten();
        fall.Tun(m);
        EXPECT_EQ(m.Schrittanzahl(), fall.Schritte);
        // The titles hold umlauts and the sign ×, so they are decoded as UTF-8 before the
        // comparison.
        EXPECT_EQ(m.Verlauf().back(), QString::fromUtf8(fall.Titel));
        const std::vector<int32_t> nachher = Codes(m);
        const TSpielfelddaten wertenachher = m.Daten();
        // Undoes until nothing is left, as a case may have more than one step. The two strokes
        // need two rounds here and two in the redo loop below.
        while (m.Rueckgaengig()) {
        }
        EXPECT_EQ(Codes(m), vorher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), wertevorher));
        while (m.Wiederholen()) {
        }
        EXPECT_EQ(Codes(m), nachher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), wertenachher));
    }
}

// A mirror or turn right after a paste joins the paste: the region turns as it was lifted, the
// cells it was pasted over come back where it no longer lies, and one undo takes it all back.
TEST(Werkstattdokument, a_turn_right_after_a_paste_joins_the_paste) {
    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    // Pasting and turning work through this environment on the same document m, so the checks
    // below can read the result straight from m.
    TWerkzeugumgebung u(m);
    // Row 1 holds walls at (2, 1) and (3, 1); a 3 x 1 region of goals is pasted over (1..3, 1).
    TWerkstattbereich reihe(3, 1);
    for (int32_t x = 0; x < 3; ++x)
        reihe.Setzen(x, 0, CodeZiel);
    QMimeData daten;
    // The region travels as mime data in the byte form that Bytes() writes, under the type
    // Einfuegen is expected to look for. The test thus runs the path of a real paste without
    // needing the system clipboard.
    daten.setData(TWerkstattbereich::MimeTyp, reihe.Bytes());
    const std::vector<int32_t> vorher = Codes(m);
    ASSERT_TRUE(TAuswahlbefehle::Einfuegen(u, daten, TZolkElemente(1, 1)));
    TAuswahlbefehle::Drehen(u, true);
    // Paste and turn together have to count as one step; with two, the single undo further down
    // would stop at the pasted row.
    EXPECT_EQ(m.Schrittanzahl(), 1u);
    // Turned: a column of three at (1, 1..3); where the row lay the walls are back.
    EXPECT_EQ(m.Code(1, 1), CodeZiel);
    EXPECT_EQ(m.Code(1, 2), CodeZiel);
    EXPECT_EQ(m.Code(1, 3), CodeZiel);
    EXPECT_EQ(m.Code(2, 1), ZelleMauer);
    EXPECT_EQ(m.Code(3, 1), ZelleMauer);
    ASSERT_TRUE(m.Rueckgaengig());
    EXPECT_EQ(Codes(m), vorher);
    // No selection was active before the paste, so the undo has to remove the one the paste made.
    EXPECT_FALSE(m.Auswahl().Aktiv());
}

// No merge crosses a save: the saved state stays one the undo list can reach.
TEST(Werkstattdokument, a_stroke_does_not_merge_across_a_save) {
    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    m.StrichBeginnen("Mauer gemalt");
    m.Pinseln(0, 0, ZelleMauer);
    // Marks the saved state in the middle of an open stroke. The cell painted next would otherwise
    // join the step of (0, 0), and no undo could then stop at the state with just that one wall.
    m.GespeichertMarkieren();
    m.Pinseln(1, 0, ZelleMauer);
    m.StrichBeenden();
    EXPECT_EQ(m.Schrittanzahl(), 2u);
    EXPECT_TRUE(m.Geaendert());
    // One undo reaches the saved state: the document counts as unchanged although a step is still
    // left in the history and (0, 0) is still a wall.
    m.Rueckgaengig();
    EXPECT_FALSE(m.Geaendert());
    EXPECT_EQ(m.Code(0, 0), ZelleMauer);
    EXPECT_EQ(m.Code(1, 0), ZelleFrei);
}

// The document tells what changed: the cells' rectangle, the values, the selection, the file state.
TEST(Werkstattdokument, signals_say_what_changed) {
    TWerkstattdokument m;
    // Loaded before the connections are made, so signals sent by loading do not enter the counts
    // below.
    m.Uebernehmen(Probefeld());
    std::vector<QRect> zellen;
    int werte = 0, auswahl = 0, datei = 0;
    QObject::connect(&m, &TWerkstattdokument::Zellengeaendert, [&](QRect r) { zellen.push_back(r); });
    QObject::connect(&m, &TWerkstattdokument::Wertegeaendert, [&] { ++werte; });
    QObject::connect(&m, &TWerkstattdokument::Auswahlgeaendert, [&] { ++auswahl; });
    QObject::connect(&m, &TWerkstattdokument::Dateistandgeaendert, [&] { ++datei; });
    m.Linie(2, 4, 5, 4, ZelleMauer);
    ASSERT_EQ(zellen.size(), 1u);
    // QRect built from two points includes both corners, which makes this 4 x 1 cells. All four
    // really change: (2, 4) to (4, 4) were free and (5, 4) held an element.
    EXPECT_EQ(zellen.back(), QRect(QPoint(2, 4), QPoint(5, 4)));
    EXPECT_EQ(werte, 0);
    EXPECT_GT(datei, 0);
    m.Rueckgaengig();
    // An undo reports its cells just as the edit did, so a listener needs no separate path for it.
    EXPECT_EQ(zellen.size(), 2u);
    TSpielfelddaten w = m.Werte();
    w.Zeitbonus = 3;
    m.WerteAendern("Zeitbonus", w);
    EXPECT_EQ(werte, 1);
    // Still 2: changing a value must not report cells as changed.
    EXPECT_EQ(zellen.size(), 2u);
    m.Auswahl().Ort = TZolkElemente(0, 0);
    m.Auswahl().Bereich = m.Ausschnitt(TZolkElemente(0, 0), 2, 2);
    m.AuswahlFuellen(ZelleMauer, "Mauer");
    // Setting the selection by hand and filling it come to one signal in all. The title below
    // takes the given name and counts 4 cells, as the 2 x 2 corner was entirely free.
    EXPECT_EQ(auswahl, 1);
    EXPECT_EQ(m.Verlauf().back(), "Auswahl mit Mauer gefüllt (4 Zellen)");
}

TEST(Werkstattmodell, undo_without_limit_and_a_new_edit_drops_the_redo_steps) {
    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    const std::vector<int32_t> anfang = Codes(m);
    // Walks over rows 0 to 5 in rounds of 60 cells, switching between two codes from round to
    // round, so that a cell gets a new code when it comes up again. In the first round three cells
    // are walls already and gain nothing, which is why the bound below is 400 and not 500.
    for (int i = 0; i < 500; ++i)
        m.Pinseln(i % 10, (i / 10) % 6, (i / 60) % 2 == 0 ? ZelleMauer : CodeEinfach);
    EXPECT_GT(m.Schrittanzahl(), 400u);
    while (m.Rueckgaengig()) {
    }
    EXPECT_EQ(Codes(m), anfang);
    ASSERT_TRUE(m.Wiederholen());
    // After the undos and one redo just the first edit is back and the other steps wait for redo.
    // (9, 5) is free at this point, so the goal is a real change and has to drop them.
    m.Pinseln(9, 5, CodeZiel);
    EXPECT_FALSE(m.KannWiederholen());
}

TEST(Werkstattmodell, a_step_stores_the_changed_cells_only_and_tells_the_view_which) {
    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    // Fetching also empties the record. This call throws away what loading left there, so the next
    // result holds the line alone.
    m.AenderungenAbholen();
    m.Linie(0, 0, 3, 0, ZelleMauer);
    const TAenderungen a = m.AenderungenAbholen();
    EXPECT_FALSE(a.Werte);
    // Cells are named by their index in row order; the line in row 0 therefore gives 0 to 3.
    EXPECT_EQ(a.Zellen, (std::vector<uint32_t>{0, 1, 2, 3}));
    m.Rueckgaengig();
    EXPECT_EQ(m.AenderungenAbholen().Zellen.size(), 4u);
    m.Wiederholen();
    // The redo has made (0, 0) a wall again, so the fill finds its target code already in place
    // and the count stays at the one step of the line.
    m.Fuellen(0, 0, ZelleMauer); // the same code: no step
    EXPECT_EQ(m.Schrittanzahl(), 1u);
}

TEST(Werkstattmodell, snake_is_set_from_tail_to_head_with_the_cell_behind_the_tail) {
    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    // The line gives the four cells (3, 5) to (6, 5). SchlangeSetzen puts (2, 5) in front, one
    // step back against the direction of the line, so five start cells result and the front one is
    // the tail.
    m.SchlangeSetzen(TWerkstattmodell::Linienzellen(3, 5, 6, 5, true));
    EXPECT_EQ(m.Werte().Startpositionen,
              (std::vector<TZolkElemente>{{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}));
    // At the edge the cell behind goes beside the tail.
    m.SchlangeSetzen(TWerkstattmodell::Linienzellen(0, 0, 0, 2, true));
    // The line runs down from (0, 0), so the cell behind it would be (0, -1), outside the grid.
    // The one beside it, (1, 0), takes its place.
    EXPECT_EQ(m.Werte().Startpositionen.front(), TZolkElemente(1, 0));
    // A diagonal drag becomes straight steps.
    const auto weg = TWerkstattmodell::Linienzellen(0, 0, 2, 2, true);
    // The distances in x and y to the cell before must add up to 1. A diagonal step would give 2
    // and a repeated cell 0.
    for (size_t i = 1; i < weg.size(); ++i)
        EXPECT_EQ(std::abs(weg[i].X() - weg[i - 1].X()) + std::abs(weg[i].Y() - weg[i - 1].Y()), 1);
}

TEST(Werkstattmodell, walls_are_drawn_into_the_playfield_picture_as_a_png_record) {
    TWerkstattdokument m;
    m.Uebernehmen(Probefeld());
    // Kept as a copy, since MauernZeichnen changes the picture in the document and the pixels are
    // compared afterwards.
    const TBild vorher = m.Werte().Spielfeldbild.Bild;
    m.MauernZeichnen();
    const TSpielfelddaten d = m.Daten();
    EXPECT_EQ(d.Spielfeldbild.Kodierung, TBildkodierung::Bilddatei);
    EXPECT_EQ(d.Spielfeldbild.Dateiname, "spielfeld.png");
    // A wall cell (2, 1) changed, a free cell (0, 0) did not.
    const int s = Zelle;
    // Samples one pixel in from the top left corner of the cell, at (2 * Zelle + 1, Zelle + 1),
    // not on the cell's outermost edge.
    EXPECT_NE(d.Spielfeldbild.Bild.Farbwert(2 * s + 1, 1 * s + 1), vorher.Farbwert(2 * s + 1, 1 * s + 1));
    EXPECT_EQ(d.Spielfeldbild.Bild.Farbwert(1, 1), vorher.Farbwert(1, 1));
    // What the file holds reads back to that picture.
    TSpielfelddaten gelesen;
    ASSERT_EQ(SpielfeldDekodieren(SpielfeldKodieren(d), SpielfeldKennungstext, gelesen), TLesestand::Gelesen);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(gelesen, d));
}

TEST(Werkstattmodell, new_playfield_and_free_codes) {
    TWerkstattdokument m;
    // The first three numbers are columns, rows and cell size in pixels. A new playfield starts
    // with three start cells and counts as unchanged.
    m.Neu(40, 30, 16, 1, 1);
    EXPECT_EQ(m.Spalten(), 40);
    EXPECT_EQ(m.Zeilen(), 30);
    const TSpielfelddaten d = m.Daten();
    EXPECT_EQ(d.Version, 1u);
    EXPECT_EQ(Zellgroesse(d), 16);
    EXPECT_EQ(d.Startpositionen.size(), 3u);
    EXPECT_FALSE(m.Geaendert());

    m.Uebernehmen(Probefeld());
    // CodeZiel is passed as the wish. The answer has to be even, above 100 and not in use by a
    // kind of the loaded field.
    const int32_t code = m.FreieKennfarbe(CodeZiel);
    EXPECT_EQ(code % 2, 0);
    EXPECT_GT(code, 100);
    for (const auto& e : m.Werte().Elemente)
        EXPECT_NE(e.Kennfarbe, code);
    // 0xFFFFFF is odd and the largest 24-bit value, so no higher code is left and the search has
    // to go down to the next even one.
    EXPECT_EQ(m.FreieKennfarbe(0xFFFFFF), 0xFFFFFE);
}

} // namespace
