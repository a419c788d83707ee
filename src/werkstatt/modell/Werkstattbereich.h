// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

// A rectangle of cells with their codes, cut from a playfield or to be put into one: what the
// clipboard carries, what a selection lifts and what a stamp paints. A cell with code -1 is not
// part of it (a magic-wand selection is not a rectangle). Copies share the codes until one of
// them is changed: a selection of a whole large grid is handed around (undo, the view, a thread)
// without copying it.
class TWerkstattbereich {
public:
    static constexpr int32_t Leer = -1;
    // The clipboard's own type; a picture of the region goes along for other programs.
    static constexpr const char* MimeTyp = "application/x-zolk-bereich";

    TWerkstattbereich() = default;
    TWerkstattbereich(int32_t breite, int32_t hoehe, int32_t code = Leer);
    // A move copies (sharing the codes): nothing is ever left without them.
    TWerkstattbereich(const TWerkstattbereich&) = default;
    TWerkstattbereich& operator=(const TWerkstattbereich&) = default;

    int32_t Breite() const { return Spalten; }
    int32_t Hoehe() const { return Zeilen; }
    bool IstLeer() const { return Spalten == 0 || Zeilen == 0; }
    int32_t Code(int32_t x, int32_t y) const { return (*Codes)[Index(x, y)]; }
    void Setzen(int32_t x, int32_t y, int32_t code) { Eigene()[Index(x, y)] = code; }
    bool Enthaelt(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < Spalten && y < Zeilen && Code(x, y) != Leer;
    }
    // How many cells are part of it.
    size_t Anzahl() const;

    TWerkstattbereich Waagerecht() const; // mirrored left to right
    TWerkstattbereich Senkrecht() const;  // mirrored top to bottom
    TWerkstattbereich Rechtsgedreht() const; // a quarter turn clockwise
    TWerkstattbereich Linksgedreht() const;

    // The clipboard's bytes: "ZBR1", columns, rows (32 bits each, little endian), one code each.
    QByteArray Bytes() const;
    // False for bytes of another kind or a length that does not fit its size.
    static bool AusBytes(const QByteArray& bytes, TWerkstattbereich& bereich);
    // A picture for other programs: free cells white, walls grey, the rest in the colour of its
    // code; cells not part of it transparent.
    QImage Bild() const;

    bool operator==(const TWerkstattbereich& b) const {
        return Spalten == b.Spalten && Zeilen == b.Zeilen && (Codes == b.Codes || *Codes == *b.Codes);
    }

private:
    // A region of `spalten` x `zeilen` holding each cell at the place `ziel(x, y)` gives.
    template <typename TZiel>
    TWerkstattbereich Umgebildet(int32_t spalten, int32_t zeilen, TZiel ziel) const;
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(Spalten) + static_cast<size_t>(x);
    }

    // The codes for this one alone (copied first while shared).
    std::vector<int32_t>& Eigene();

    int32_t Spalten = 0;
    int32_t Zeilen = 0;
    // Shared by copies; changed only through Eigene().
    std::shared_ptr<std::vector<int32_t>> Codes = std::make_shared<std::vector<int32_t>>();
};
