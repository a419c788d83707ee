// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/modell/Auswahlbefehle.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattdokument.h"

#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Spielfeldbau;

// 8 x 5: a room of walls with a goal at the left, an element at the right.
TSpielfelddaten Kleinfeld() {
    return Plan({"###.....",
                 "#g#....p",
                 "#.#.....",
                 "........",
                 "........"},
                {{3, 4}, {4, 4}, {5, 4}});
}

// The grid as the plan's letters (free ".", wall "#", goal "g", simple element "p").
std::vector<std::string> Zeilenbild(const TWerkstattdokument& m) {
    std::vector<std::string> zeilen;
    for (int32_t y = 0; y < m.Zeilen(); ++y) {
        std::string z;
        for (int32_t x = 0; x < m.Spalten(); ++x) {
            const int32_t c = m.Code(x, y);
            z += c == ZelleFrei ? '.' : c == ZelleMauer ? '#' : c == CodeZiel ? 'g' : c == CodeEinfach ? 'p' : '?';
        }
        zeilen.push_back(z);
    }
    return zeilen;
}

TWerkstattbereich Zimmer(const TWerkstattdokument& m) {
    return m.Ausschnitt(TZolkElemente(0, 0), 3, 3);
}

struct TFall {
    const char* Name;
    std::function<void(TWerkstattdokument&)> Tun;
    std::vector<std::string> Erwartet;
};

// Every operation on regions, shapes, the picker's brush and the size: the expected grid, and its
// undo gives back the playfield as it was (cells and values), its redo the result again.
TEST(Werkstattbereich, each_operation_gives_the_expected_grid_and_its_undo_the_playfield_before) {
    const TFall faelle[] = {
        {"rectangle outline", [](TWerkstattdokument& m) {
             m.ZellenSetzen("Rechteck", TWerkstattmodell::Rechteckzellen(3, 0, 6, 3, false), ZelleMauer);
         }, {"#######.", "#g##..#p", "#.##..#.", "...####.", "........"}},
        {"rectangle filled", [](TWerkstattdokument& m) {
             m.ZellenSetzen("Rechteck", TWerkstattmodell::Rechteckzellen(6, 3, 4, 4, true), CodeZiel);
         }, {"###.....", "#g#....p", "#.#.....", "....ggg.", "....ggg."}},
        {"ellipse outline", [](TWerkstattdokument& m) {
             m.ZellenSetzen("Ellipse", TWerkstattmodell::Ellipsenzellen(3, 0, 7, 4, false), ZelleMauer);
         }, {"###.###.", "#g##...#", "#.##...#", "...#...#", "....###."}},
        {"brush of three", [](TWerkstattdokument& m) {
             m.ZellenSetzen("Stift", TWerkstattmodell::Pinselzellen({TZolkElemente(5, 3)}, 3), ZelleMauer);
         }, {"###.....", "#g#....p", "#.#.###.", "....###.", "....###."}},
        {"paste of the room with the snake's code in it", [](TWerkstattdokument& m) {
             TWerkstattbereich b = Zimmer(m);
             b.Setzen(1, 1, ZelleZolk);
             m.BereichErsetzen("Einfügen", TZolkElemente(4, 2), TWerkstattbereich(), TZolkElemente(4, 2), b);
         }, {"###.....", "#g#....p", "#.#.###.", "....#.#.", "....#.#."}},
        {"move of the room, one step", [](TWerkstattdokument& m) {
             const TWerkstattbereich b = Zimmer(m);
             m.BereichErsetzen("Verschieben", TZolkElemente(0, 0), b, TZolkElemente(4, 1), b);
         }, {"........", "....###p", "....#g#.", "....#.#.", "........"}},
        {"mirrored in place", [](TWerkstattdokument& m) {
             const TWerkstattbereich b = m.Ausschnitt(TZolkElemente(0, 0), 8, 2);
             m.BereichErsetzen("Spiegeln", TZolkElemente(0, 0), b, TZolkElemente(0, 0), b.Waagerecht());
         }, {".....###", "p....#g#", "#.#.....", "........", "........"}},
        {"turned right, growing downwards", [](TWerkstattdokument& m) {
             const TWerkstattbereich b = m.Ausschnitt(TZolkElemente(0, 0), 3, 2);
             m.BereichErsetzen("Drehen", TZolkElemente(0, 0), b, TZolkElemente(0, 0), b.Rechtsgedreht());
         }, {"##..", "g#..", "###.", "...."}},
        {"deleted", [](TWerkstattdokument& m) {
             const TWerkstattbereich b = Zimmer(m);
             m.BereichErsetzen("Löschen", TZolkElemente(0, 0), b, TZolkElemente(0, 0), TWerkstattbereich());
         }, {"........", ".......p", "........", "........", "........"}},
        {"grown by four columns to the right", [](TWerkstattdokument& m) {
             ASSERT_TRUE(m.GroesseAendern(12, 5, TZolkElemente(0, 0), 4, TBildanpassung::Mitwandern));
         }, {"###.........", "#g#....p....", "#.#.........", "............", "............"}},
        {"shrunk from the top left anchor at the bottom right", [](TWerkstattdokument& m) {
             const TZolkElemente versatz(TWerkstattmodell::Ankerversatz(8, 6, 2), TWerkstattmodell::Ankerversatz(5, 4, 2));
             ASSERT_TRUE(m.GroesseAendern(6, 4, versatz, 4, TBildanpassung::Skalieren));
         }, {"#....p", "#.....", "......", "......"}},
        {"grown round about with the middle anchor, cells twice as big", [](TWerkstattdokument& m) {
             const TZolkElemente versatz(TWerkstattmodell::Ankerversatz(8, 10, 1), TWerkstattmodell::Ankerversatz(5, 7, 1));
             ASSERT_TRUE(m.GroesseAendern(10, 7, versatz, 8, TBildanpassung::Beibehalten));
         }, {"..........", ".###......", ".#g#....p.", ".#.#......", "..........", "..........", ".........."}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TWerkstattdokument m;
        m.Uebernehmen(Kleinfeld());
        const TSpielfelddaten vorher = m.Daten();
        const std::vector<std::string> planVorher = Zeilenbild(m);
        fall.Tun(m);
        if (std::string(fall.Name).rfind("turned", 0) == 0) {
            // The turned region's top left 4 x 4 only: the rest is as before.
            std::vector<std::string> ecke;
            for (int32_t y = 0; y < 4; ++y)
                ecke.push_back(Zeilenbild(m)[static_cast<size_t>(y)].substr(0, 4));
            EXPECT_EQ(ecke, fall.Erwartet);
        } else {
            EXPECT_EQ(Zeilenbild(m), fall.Erwartet);
        }
        ASSERT_EQ(m.Schrittanzahl(), 1u);
        const TSpielfelddaten nachher = m.Daten();
        const std::vector<std::string> planNachher = Zeilenbild(m);
        ASSERT_TRUE(m.Rueckgaengig());
        EXPECT_EQ(Zeilenbild(m), planVorher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), vorher));
        EXPECT_FALSE(m.Geaendert());
        ASSERT_TRUE(m.Wiederholen());
        EXPECT_EQ(Zeilenbild(m), planNachher);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), nachher));
    }
}

// A size change takes the snake and the picture along: the picture is the new size, the start
// cells moved with the anchor.
TEST(Werkstattbereich, a_size_change_moves_the_snake_and_sizes_the_picture) {
    TWerkstattdokument m;
    m.Uebernehmen(Kleinfeld());
    ASSERT_TRUE(m.GroesseAendern(10, 7, TZolkElemente(2, 1), 6, TBildanpassung::Mitwandern));
    const TSpielfelddaten d = m.Daten();
    EXPECT_EQ(Rasterspalten(d), 10);
    EXPECT_EQ(Zellgroesse(d), 6);
    EXPECT_EQ(d.Spielfeldbild.Bild.Hoehe(), 42);
    EXPECT_EQ(d.Startpositionen.front(), TZolkElemente(5, 5));
    // Too large for a file: refused, nothing changed.
    EXPECT_FALSE(m.GroesseAendern(1024, 7, TZolkElemente(0, 0), 64, TBildanpassung::Skalieren));
    EXPECT_EQ(m.Schrittanzahl(), 1u);
}

// One history of every kind of step: walls drawn into the picture (a setting), two steps of one
// field (merged into one), a size change and a wall in the new columns. The file's picture follows
// the grid as it is at each point, a copy for the checks makes the same file, and undo and redo walk
// the whole way back and forth.
TEST(Werkstattbereich, walls_in_the_picture_merged_values_and_a_size_change_in_one_history) {
    TWerkstattdokument m;
    m.Uebernehmen(Kleinfeld());
    std::vector<QByteArray> staende{SpielfeldKodieren(m.Daten())};
    const auto merken = [&] {
        staende.push_back(SpielfeldKodieren(m.Daten()));
        EXPECT_EQ(SpielfeldKodieren(m.Modell().Abbild().Daten()), staende.back());
    };
    m.MauernImBildSetzen(true);
    merken();
    for (int32_t zeit : {61, 62}) {
        TSpielfelddaten w = m.Werte();
        w.Zeitvorgabe = zeit;
        m.WerteAendern("Zeit", w, 7);
    }
    merken();
    ASSERT_TRUE(m.GroesseAendern(12, 5, TZolkElemente(0, 0), Zelle, TBildanpassung::Mitwandern));
    merken();
    m.Pinseln(10, 2, ZelleMauer);
    merken();
    ASSERT_EQ(m.Schrittanzahl(), 4u);

    const TSpielfelddaten d = m.Daten();
    EXPECT_EQ(d.Zeitvorgabe, 62);
    EXPECT_EQ(d.Spielfeldbild.Bild.Breite(), 12 * Zelle);
    // The new wall is in the file's picture, the free cell beside it is not.
    EXPECT_NE(d.Spielfeldbild.Bild.Farbwert(10 * Zelle + 1, 2 * Zelle + 1),
              d.Spielfeldbild.Bild.Farbwert(9 * Zelle + 1, 2 * Zelle + 1));

    for (size_t i = staende.size() - 1; i > 0; --i) {
        ASSERT_TRUE(m.Rueckgaengig());
        EXPECT_EQ(SpielfeldKodieren(m.Daten()), staende[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_FALSE(m.MauernImBild());
    EXPECT_FALSE(m.Geaendert());
    for (size_t i = 1; i < staende.size(); ++i) {
        ASSERT_TRUE(m.Wiederholen());
        EXPECT_EQ(SpielfeldKodieren(m.Daten()), staende[i]) << "redo to " << i;
    }
}

// Copy in one workshop, paste in another through the clipboard's data: the same cells arrive, a
// picture goes along, and the snake's start is not copied with them.
TEST(Werkstattbereich, clipboard_round_trip_between_two_workshops) {
    TWerkstattdokument quelle;
    quelle.Uebernehmen(Kleinfeld());
    TWerkzeugumgebung von(quelle);
    von.Auswahl.Ort = TZolkElemente(0, 0);
    von.Auswahl.Bereich = quelle.Ausschnitt(TZolkElemente(0, 0), 3, 3);
    std::unique_ptr<QMimeData> daten = TAuswahlbefehle::Kopieren(von);
    ASSERT_NE(daten, nullptr);
    EXPECT_TRUE(daten->hasImage());
    EXPECT_TRUE(daten->hasFormat(TWerkstattbereich::MimeTyp));

    TWerkstattdokument ziel;
    ziel.Uebernehmen(Kleinfeld());
    const auto start = ziel.Werte().Startpositionen;
    TWerkzeugumgebung nach(ziel);
    ASSERT_TRUE(TAuswahlbefehle::Einfuegen(nach, *daten, TZolkElemente(5, 2)));
    EXPECT_EQ(Zeilenbild(ziel), (std::vector<std::string>{"###.....", "#g#....p", "#.#..###", ".....#g#", ".....#.#"}));
    EXPECT_EQ(ziel.Werte().Startpositionen, start);
    EXPECT_EQ(nach.Auswahl.Ort, TZolkElemente(5, 2));

    // The pasted room moved by arrows left as one step with the paste; what it passed over comes
    // back; mirrored top to bottom while it still floats, that joins the same step.
    TAuswahlbefehle::Verschieben(nach, -1, 0);
    TAuswahlbefehle::Verschieben(nach, -1, 0);
    EXPECT_EQ(ziel.Schrittanzahl(), 1u);
    EXPECT_EQ(Zeilenbild(ziel), (std::vector<std::string>{"###.....", "#g#....p", "#.####..", "...#g#..", "...#.#.."}));
    TAuswahlbefehle::Spiegeln(nach, false);
    EXPECT_EQ(ziel.Schrittanzahl(), 1u);
    EXPECT_EQ(Zeilenbild(ziel), (std::vector<std::string>{"###.....", "#g#....p", "#.##.#..", "...#g#..", "...###.."}));
    EXPECT_TRUE(ziel.Rueckgaengig());
    EXPECT_FALSE(ziel.Rueckgaengig());
    EXPECT_EQ(Zeilenbild(ziel), Zeilenbild(quelle));

    // Bytes of another kind or of a wrong length are no region.
    TWerkstattbereich b;
    EXPECT_FALSE(TWerkstattbereich::AusBytes(QByteArray("ZBR1\x02\0\0\0\x02\0\0\0", 12), b));
    EXPECT_FALSE(TWerkstattbereich::AusBytes(QByteArray("nichts"), b));
    QMimeData fremd;
    fremd.setText("###");
    EXPECT_FALSE(TAuswahlbefehle::Einfuegen(nach, fremd, TZolkElemente(0, 0)));
}

// The magic wand takes every cell of a code, wherever it lies; the selection tool's rectangle
// stays within the grid.
TEST(Werkstattbereich, magic_wand_selects_all_cells_of_one_code) {
    TWerkstattdokument m;
    m.Uebernehmen(Kleinfeld());
    TZolkElemente ort;
    const TWerkstattbereich mauern = m.GleicheCodes(0, 0, ort);
    EXPECT_EQ(ort, TZolkElemente(0, 0));
    EXPECT_EQ(mauern.Breite(), 3);
    EXPECT_EQ(mauern.Hoehe(), 3);
    EXPECT_EQ(mauern.Anzahl(), 7u);
    EXPECT_FALSE(mauern.Enthaelt(1, 1));
    TWerkstattbereich fuenf = m.GleicheCodes(7, 1, ort);
    EXPECT_EQ(ort, TZolkElemente(7, 1));
    EXPECT_EQ(fuenf.Anzahl(), 1u);
}

} // namespace
