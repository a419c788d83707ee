// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

class TWerkstattmodell;
struct TSpielfelddaten;

// What the checks find wrong with a playfield.
enum class TProblemart {
    KeinZiel,           // no cell holds a goal element: the playfield is done at once
    ZuWenigStartzellen, // fewer than three start cells: the game refuses the file
    StartAusserhalb,    // a start cell lies outside the grid
    StartAufMauer,      // a cell of the snake lies on a wall
    ZielUnerreichbar,   // a goal the snake cannot reach from its head
    CodeOhneArt,        // an element code in the grid that no kind names
    KennfarbeUngueltig, // a kind's code that is no element code (even, above 100, 24 bits)
    KennfarbeDoppelt,   // a kind whose code an earlier kind has: it is never found
    BildZuGross,        // a picture beyond the reader's bounds
    BildZuSchmal,       // the playfield picture narrower than the grid: no cell size
    LeserLehntAb,       // the playfield reader refuses the file
    DateiZuGross,       // larger than the game downloads from a server
    ZellenZuKlein,      // the game's window would show a cell smaller than 4 pixels
};

struct TProblem {
    TProblemart Art = TProblemart::KeinZiel;
    QString Text;
    // The cell it concerns; -1, -1 for none.
    int32_t X = -1;
    int32_t Y = -1;
    // The game would refuse the file: it is not written.
    bool Sperrt = false;
};

// The checks of the workshop over the playfield as it is being edited.
class TWerkstattpruefung {
public:
    // Every problem, the ones that stop saving first. Goals out of reach are listed one by one up
    // to a bound, then counted. A set `abbruch` ends them early with what was found so far.
    static std::vector<TProblem> Pruefen(const TWerkstattmodell& modell, const std::atomic<bool>* abbruch = nullptr);
    static bool Gesperrt(const std::vector<TProblem>& probleme);
    // The size in pixels the game's window (at its first size) shows a cell of the playfield.
    static double Spielzelle(const TSpielfelddaten& daten);
};
