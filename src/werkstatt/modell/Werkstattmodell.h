// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattbereich.h"
#include "level/Spielfelddaten.h"
#include "werkzeuge/Spielfeldquelle.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// One cell whose code an edit changed.
struct TZellaenderung {
    uint32_t Index = 0; // y * columns + x
    int32_t Alt = 0;
    int32_t Neu = 0;
};

// The grid's size and cells, kept by a step that changes the size.
struct TRasterstand {
    int32_t Breite = 0;
    int32_t Hoehe = 0;
    std::vector<int32_t> Zellen;
};

// How the playfield picture follows a change of the grid's size.
enum class TBildanpassung {
    Mitwandern, // cut or extended with the cells: each cell keeps its part of the picture
    Skalieren,  // the whole picture stretched to the new size
    Beibehalten // the picture kept from the top left, cut or extended at the right and bottom
};

// One step of the undo list: the cells it changed, or the values (header, kinds, pictures,
// start cells) before and after it. It never holds the grid.
struct TBearbeitungsschritt {
    QString Titel;
    uint64_t Nummer = 0;
    std::vector<TZellaenderung> Zellen;
    std::shared_ptr<const TSpielfelddaten> WerteVorher;
    std::shared_ptr<const TSpielfelddaten> WerteNachher;
    std::shared_ptr<const TRasterstand> RasterVorher;
    std::shared_ptr<const TRasterstand> RasterNachher;
    // Whether the walls are drawn into the playfield picture, before and after; -1: unchanged.
    int8_t MauernVorher = -1;
    int8_t MauernNachher = -1;
    // Steps of one field in a row merge into one step: the field's key, 0 for none.
    uint64_t Feld = 0;
};

// What changed since the view last asked: cells by index, or everything else.
struct TAenderungen {
    std::vector<uint32_t> Zellen;
    bool Werte = false;
    // Any cell changed, also when the values changed too (then Zellen is empty).
    bool ZellenGeaendert = false;
};

// The grid's codes, shared by the model and its copies (Abbild) until one of them changes them:
// a copy for a thread costs nothing on the window's thread.
class TGeteilteZellen {
public:
    int32_t operator[](size_t i) const { return (*Daten)[i]; }
    size_t size() const { return Daten->size(); }
    operator const std::vector<int32_t>&() const { return *Daten; }
    bool operator==(const TGeteilteZellen& b) const { return Daten == b.Daten || *Daten == *b.Daten; }
    TGeteilteZellen& operator=(std::vector<int32_t> zellen) {
        Daten = std::make_shared<std::vector<int32_t>>(std::move(zellen));
        return *this;
    }
    // The codes for this one alone, to be changed (copied first while another holds them).
    std::vector<int32_t>& Eigene();

private:
    std::shared_ptr<std::vector<int32_t>> Daten = std::make_shared<std::vector<int32_t>>();
};

// The playfield being edited in the workshop: the values of a playfield file and its grid as one
// code per cell. An edit is computed as a step that holds what it changes (the cells it changes
// with their codes before and after, or the values before and after) without changing anything;
// applying the step forwards or backwards is the only way the playfield changes. The document
// (TWerkstattdokument) keeps the steps on its undo stack.
class TWerkstattmodell {
public:
    // The number a new playfield gets.
    static constexpr int32_t NeueNummer = 5000;

    TWerkstattmodell();

    // A new playfield: a grid of free cells, a one-coloured playfield picture of cell size `zelle`,
    // a snake of three cells in the top row facing right, head and body pictures drawn of
    // rectangles, no element kinds.
    void Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art);
    // Takes a playfield as the reader gives it, with what its source said beyond the values.
    void Uebernehmen(TSpielfelddaten daten, TQuellangaben angaben = {});
    // The playfield as a file holds it: the grid stored in its record's encoding (the stored
    // record unchanged while the grid is as it was taken over; a grid picture of a lossy format
    // becomes PNG) and decoded into Raster.Bild. With the walls drawn into the picture, the
    // playfield picture is the picture of the values with the walls of the grid as it is now,
    // stored as a PNG file record.
    TSpielfelddaten Daten() const;
    // As Daten(), the playfield picture without the walls drawn in.
    TSpielfelddaten Grunddaten() const;
    // The playfield as the game shows it, for drawing: the pictures decoded as in Daten(), but
    // nothing encoded (the grid's and the playfield picture's stored bytes are not those of the
    // decoded side).
    TSpielfelddaten Anzeigedaten() const;
    // A copy of the playfield, for the checks and the saving on another thread.
    TWerkstattmodell Abbild() const;

    int32_t Spalten() const { return Breite; }
    int32_t Zeilen() const { return Hoehe; }
    // The edge of a cell in pixels of the playfield picture (at least 1).
    int32_t Zellgroesse() const;
    // The code of cell (x, y); -1 outside the grid.
    int32_t Code(int32_t x, int32_t y) const;
    bool Innen(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Breite && y < Hoehe; }
    // Everything but the grid's cells (Raster keeps its encoding, name and encoding byte only).
    const TSpielfelddaten& Werte() const { return *AktuelleWerte; }

    // The steps of the edits. Cells outside the grid are left out; a step that changes nothing
    // has no cells and no values (Leer).
    // Any cells to one code (pencil, line, shapes).
    TBearbeitungsschritt Zellschritt(const QString& titel, const std::vector<TZolkElemente>& zellen, int32_t code) const;
    // The cells of a rectangle between two corners (clipped to the grid), filled.
    TBearbeitungsschritt Rechteckschritt(const QString& titel, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                        int32_t code) const;
    // The 4-connected area of equal codes around (x, y).
    TBearbeitungsschritt Fuellschritt(const QString& titel, int32_t x, int32_t y, int32_t code) const;
    // The codes of a region put with its top left at `ort` (a snake code as free).
    TBearbeitungsschritt Stempelschritt(const QString& titel, TZolkElemente ort, const TWerkstattbereich& bereich) const;
    // Every cell of code `alt` becomes `neu`: in the whole grid, or only those that `maske` holds
    // with its top left at `ort`.
    TBearbeitungsschritt Tauschschritt(const QString& titel, int32_t alt, int32_t neu, const TWerkstattbereich* maske,
                                       TZolkElemente ort) const;
    // The cells of `alt` at `altOrt` become free, then the cells of `neu` are put at `neuOrt` (cut,
    // paste, delete, move, mirror and turn are all this). A snake code in `neu` is put as free:
    // the snake's start lives in the values and is never copied. With `davor` (a step that is
    // applied now) the free cells and the region are put on the grid as it was before that step,
    // and the step goes from the grid as it is now to that: joined with `davor`, a region moved
    // across others in many small steps leaves them as they were.
    TBearbeitungsschritt Ersetzschritt(const QString& titel, TZolkElemente altOrt, const TWerkstattbereich& alt,
                                       TZolkElemente neuOrt, const TWerkstattbereich& neu,
                                       const TBearbeitungsschritt* davor = nullptr) const;
    // A new number of columns and rows, the old cells placed at `versatz` (cells that fall off
    // are gone, new cells are free), a new cell size, the playfield picture following as `bild`
    // says, the snake's start moved along (put back at the top left when it would leave the
    // grid). False (no step) for a size the files cannot hold.
    bool Groessenschritt(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle, TBildanpassung bild,
                         TBearbeitungsschritt& schritt) const;
    // Where the old grid lands when it grows or shrinks from `alt` to `neu` cells and the anchor
    // is at the start (0), the middle (1) or the end (2) of that side.
    static int32_t Ankerversatz(int32_t alt, int32_t neu, int32_t anker);
    // The snake from the tail to the head along neighbouring cells: start cell 0 (behind the
    // tail, which orients it) is chosen in line behind the tail, or next to it within the grid.
    TBearbeitungsschritt Schlangenschritt(const std::vector<TZolkElemente>& weg) const;
    // A kind's code, and the cells that held its old code with it.
    TBearbeitungsschritt Kennfarbenschritt(size_t art, int32_t code) const;
    // Any change of the values: header, kinds, pictures, start cells.
    TBearbeitungsschritt Werteschritt(const QString& titel, const TSpielfelddaten& neu) const;
    // The walls drawn into the playfield picture (the game shows the picture, not the codes): each
    // wall cell as a stone-coloured block with a darker edge, drawn whenever the file's picture is
    // made, so walls drawn or erased later show as such.
    TBearbeitungsschritt Mauerbildschritt(bool an) const;
    static bool Leer(const TBearbeitungsschritt& schritt) {
        return schritt.Zellen.empty() && !schritt.WerteNachher && !schritt.RasterNachher && schritt.MauernNachher < 0;
    }
    // Applies a step (backwards: undoes it). The only change of the playfield after a load.
    void Anwenden(const TBearbeitungsschritt& schritt, bool rueckwaerts);

    bool MauernImBild() const { return MauernBild; }
    // Draws the walls of the cells in `bereich` (pixels of the playfield picture) into `bild`,
    // which holds that area of the picture with its top left at `bereich`'s.
    void MauernZeichnen(QImage& bild, const QRect& bereich, int32_t zelle) const;

    // The cells of a rectangle from `ort` on, with their codes (outside the grid: not part).
    TWerkstattbereich Ausschnitt(TZolkElemente ort, int32_t breite, int32_t hoehe) const;
    // The cells at `ort` that `maske` holds, with their codes now.
    TWerkstattbereich Ausschnitt(TZolkElemente ort, const TWerkstattbereich& maske) const;
    // All cells of the code at (x, y) (the magic wand); `ort` gets the region's top left.
    TWerkstattbereich GleicheCodes(int32_t x, int32_t y, TZolkElemente& ort) const;

    // The cells of a line from one cell to another, each a neighbour of the one before when
    // `vierfach` (so a dragged snake does not move diagonally), else Bresenham's.
    static std::vector<TZolkElemente> Linienzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool vierfach);
    // A rectangle's or an ellipse's cells between two corners, filled or its outline.
    static std::vector<TZolkElemente> Rechteckzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool gefuellt);
    static std::vector<TZolkElemente> Ellipsenzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool gefuellt);
    // Every cell covered by a square brush of `groesse` cells centred on each of `zellen`, each
    // once; with `grenze` only those within it.
    static std::vector<TZolkElemente> Pinselzellen(const std::vector<TZolkElemente>& zellen, int32_t groesse,
                                                   const QRect& grenze = QRect());
    // An element code no kind uses yet: even, above 100, at most 24 bits, near the colour asked.
    int32_t FreieKennfarbe(int32_t wunsch) const;

    // The picture files the playfield's pictures came from (as its source named them or as they
    // were imported) and the grid characters of its source: a source saved again names a picture
    // by its file while that file still holds it.
    const TQuellangaben& Quellangaben() const { return Angaben; }
    // A picture file the user imported; a resource (":/...") is none.
    void BilddateiMerken(const QString& pfad);

    // A number that changes with every change of the playfield.
    uint64_t Aenderungsstand() const { return Zaehler; }
    // Hands the changes since the last call to the view.
    TAenderungen AenderungenAbholen();
    uint32_t Index(int32_t x, int32_t y) const {
        return static_cast<uint32_t>(y) * static_cast<uint32_t>(Breite) + static_cast<uint32_t>(x);
    }
    TZolkElemente Position(uint32_t index) const {
        return TZolkElemente(static_cast<int32_t>(index % static_cast<uint32_t>(Breite)),
                             static_cast<int32_t>(index / static_cast<uint32_t>(Breite)));
    }

private:
    // An empty model of that size, for Abbild.
    TWerkstattmodell(int32_t breite, int32_t hoehe);
    TSpielfelddaten Zusammenstellen(bool kodieren, bool mauern) const;
    // The playfield picture with the walls drawn in: a PNG file record (its bytes when `kodieren`).
    void MauernEinsetzen(TBildeintrag& eintrag, bool kodieren) const;
    // Notes a cell's change in `schritt` when `code` differs from its code now.
    void Vormerken(TBearbeitungsschritt& schritt, uint32_t index, int32_t code) const;
    // Makes `neu` the values after the step, noting the values before.
    void WerteVormerken(TBearbeitungsschritt& schritt, const TSpielfelddaten& neu) const;
    void RasterSetzen(const TRasterstand& raster);

    int32_t Breite = 0;
    int32_t Hoehe = 0;
    TGeteilteZellen Zellen;
    // The grid as taken over, to store its record unchanged while the cells equal it.
    TGeteilteZellen Urzellen;
    int32_t Urbreite = 0;
    TBildeintrag Urraster;
    std::shared_ptr<const TSpielfelddaten> AktuelleWerte;
    TQuellangaben Angaben;

    std::vector<uint32_t> Geaenderte;
    bool WerteGeaendert = true;
    bool MauernBild = false;
    bool ZellenSeitAbholen = false;
    uint64_t Zaehler = 0;
};
