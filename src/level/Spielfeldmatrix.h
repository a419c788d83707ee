// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Entfernbareselement.h"
#include "Zolkelemente.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TBild;
class TLeinwand;

// Cell codes of the grid.
inline constexpr int32_t ZelleFrei = 0;
inline constexpr int32_t ZelleZolk = 1;
inline constexpr int32_t ZelleMauer = 100;

// The grid of one level: a code per cell, the cells that hold removable elements (column-major
// from the load, later ones appended), the element kinds in file order, and the goals left.
// Removing a listed cell and finding the kind of a code take constant time on average, whatever
// the number of elements and kinds, so a step never depends on them.
class TSpielfeldMatrix {
public:
    int32_t Breite() const { return Spalten; }
    int32_t Hoehe() const { return Zeilen; }

    // The code of cell (x, y); -1 outside the grid.
    int32_t Wert(int32_t x, int32_t y) const;
    void Setzen(int32_t x, int32_t y, int32_t code);

    // Takes the codes of a decoded grid picture: blue, green, red from the high byte down. With
    // `spalten`, the grid has that many columns and the picture's rows (a grid of rows but no
    // columns has no picture); cells the picture does not cover are free.
    void RasterUebernehmen(const TBild& raster);
    void RasterUebernehmen(const TBild& raster, int32_t spalten);

    void PositionMerken(int32_t x, int32_t y);
    // Removes the first entry equal to (x, y) and returns it; (-1, -1) when there is none.
    TZolkElemente PositionEntfernen(int32_t x, int32_t y);
    // Appends every cell whose code is even and above 100, column by column.
    void PositionenSuchen();
    // Adds the goal elements among the listed cells to Zielanzahl (no reset first).
    void ZieleZaehlen();

    // The first kind whose Kennfarbe is the code, or null.
    const TEntfernbaresElement* Element(int32_t code) const;
    void ElementHinzufuegen(const TEntfernbaresElement& element);

    // Draws the kind's picture centred on cell (x, y) by its width.
    void ElementZeichnen(TLeinwand& leinwand, int32_t zellgroesse, int32_t code, int32_t x, int32_t y) const;
    // Draws every listed cell in list order; each kind's picture is prepared once.
    void ElementeZeichnen(TLeinwand& leinwand, int32_t zellgroesse) const;

    // Empties the positions and kinds and sets Zielanzahl to 0; the codes stay until the next grid.
    void Leeren();
    void ElementeFreigeben();

    // The listed cells in order (a copy).
    std::vector<TZolkElemente> Elementpositionen() const;
    size_t Positionsanzahl() const { return Lebende; }
    // The kinds; their pictures may be replaced, their Kennfarbe must stay.
    std::vector<TEntfernbaresElement>& Elemente() { return Arten; }
    const std::vector<TEntfernbaresElement>& Elemente() const { return Arten; }

    int32_t Zielanzahl = 0;

private:
    // The entries of one cell, oldest first, linked through Naechster.
    struct TKette {
        uint32_t Erster;
        uint32_t Letzter;
    };
    static constexpr uint32_t Keiner = UINT32_MAX;
    static uint64_t Zellschluessel(int32_t x, int32_t y);
    // Drops removed entries once they outnumber the live ones.
    void Verdichten();
    template <typename Aktion>
    void JedePosition(Aktion aktion) const;

    int32_t Spalten = 0;
    int32_t Zeilen = 0;
    std::vector<int32_t> Zellen;
    // Elementpositionen: every entry ever listed since the last compaction, in order; removed
    // ones are marked in Entfernt.
    std::vector<TZolkElemente> Positionen;
    std::vector<uint32_t> Naechster;
    std::vector<bool> Entfernt;
    std::unordered_map<uint64_t, TKette> Ketten;
    size_t Lebende = 0;
    std::vector<TEntfernbaresElement> Arten;
    std::unordered_map<int32_t, size_t> ArtNachCode; // the first kind of each code
};
