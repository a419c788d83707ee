#pragma once

#include "Entfernbareselement.h"
#include "Zolkelemente.h"

#include <cstdint>
#include <vector>

class TBild;
class TLeinwand;

// Cell codes of the grid.
inline constexpr int32_t ZelleFrei = 0;
inline constexpr int32_t ZelleZolk = 1;
inline constexpr int32_t ZelleMauer = 100;

// The grid of one level: a code per cell, the cells that hold removable elements (column-major
// from the load, later ones appended), the element kinds in file order, and the goals left.
class TSpielfeldMatrix {
public:
    int32_t Breite() const { return Spalten; }
    int32_t Hoehe() const { return Zeilen; }

    // The code of cell (x, y); -1 outside the grid.
    int32_t Wert(int32_t x, int32_t y) const;
    void Setzen(int32_t x, int32_t y, int32_t code);

    // Takes the codes of a decoded grid picture: blue, green, red from the high byte down.
    void RasterUebernehmen(const TBild& raster);

    void PositionMerken(int32_t x, int32_t y) { Positionen.emplace_back(x, y); }
    // Removes the first entry equal to (x, y) and returns it; (-1, -1) when there is none.
    TZolkElemente PositionEntfernen(int32_t x, int32_t y);
    // Appends every cell whose code is even and above 100, column by column.
    void PositionenSuchen();
    // Adds the goal elements among the listed cells to Zielanzahl (no reset first).
    void ZieleZaehlen();

    // The first kind whose Kennfarbe is the code, or null.
    const TEntfernbaresElement* Element(int32_t code) const;
    void ElementHinzufuegen(const TEntfernbaresElement& element) { Arten.push_back(element); }

    // Draws the kind's picture centred on cell (x, y) by its width.
    void ElementZeichnen(TLeinwand& leinwand, int32_t zellgroesse, int32_t code, int32_t x, int32_t y) const;
    void ElementeZeichnen(TLeinwand& leinwand, int32_t zellgroesse) const;

    // Empties the positions and kinds and sets Zielanzahl to 0; the codes stay until the next grid.
    void Leeren();
    void ElementeFreigeben() { Arten.clear(); }

    const std::vector<TZolkElemente>& Elementpositionen() const { return Positionen; }
    std::vector<TEntfernbaresElement>& Elemente() { return Arten; }
    const std::vector<TEntfernbaresElement>& Elemente() const { return Arten; }

    int32_t Zielanzahl = 0;

private:
    int32_t Spalten = 0;
    int32_t Zeilen = 0;
    std::vector<int32_t> Zellen;
    std::vector<TZolkElemente> Positionen;
    std::vector<TEntfernbaresElement> Arten;
};
