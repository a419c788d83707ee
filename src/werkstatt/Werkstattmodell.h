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

// The playfield being edited in the workshop: the values of a playfield file and its grid as one
// code per cell. Every edit is one step that can be undone and redone without limit; a step holds
// what it changed.
class TWerkstattmodell {
public:
    // The number a new playfield gets.
    static constexpr int32_t NeueNummer = 5000;

    TWerkstattmodell();

    // A new playfield: a grid of free cells, a one-coloured playfield picture of cell size `zelle`,
    // a snake of three cells in the top row facing right, head and body pictures drawn of
    // rectangles, no element kinds.
    void Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art);
    // Takes a playfield as the reader gives it, with what its source said beyond the values; the
    // undo list starts empty.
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
    // A copy of the playfield without its undo list, for the checks on another thread.
    TWerkstattmodell Abbild() const;

    int32_t Spalten() const { return Breite; }
    int32_t Zeilen() const { return Hoehe; }
    // The code of cell (x, y); -1 outside the grid.
    int32_t Code(int32_t x, int32_t y) const;
    bool Innen(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Breite && y < Hoehe; }
    // Everything but the grid's cells (Raster keeps its encoding, name and encoding byte only).
    const TSpielfelddaten& Werte() const { return *AktuelleWerte; }

    // Edits of the grid with the code of a brush. A pencil stroke is one step from its begin to
    // its end; the other tools are one step each. Cells outside the grid are left out.
    void StrichBeginnen(const QString& titel);
    void Pinseln(int32_t x, int32_t y, int32_t code);
    void StrichBeenden();
    void Linie(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code);
    void Rechteck(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code);
    // The 4-connected area of equal codes around (x, y).
    void Fuellen(int32_t x, int32_t y, int32_t code);
    // Any cells with one code as one step (a shape of the tools).
    void ZellenSetzen(const QString& titel, const std::vector<TZolkElemente>& zellen, int32_t code);
    // The codes of a region put with its top left at `ort`, within an open stroke like Pinseln.
    void Stempeln(TZolkElemente ort, const TWerkstattbereich& bereich);

    // The cells of a rectangle from `ort` on, with their codes (outside the grid: not part).
    TWerkstattbereich Ausschnitt(TZolkElemente ort, int32_t breite, int32_t hoehe) const;
    // The cells at `ort` that `maske` holds, with their codes now.
    TWerkstattbereich Ausschnitt(TZolkElemente ort, const TWerkstattbereich& maske) const;
    // All cells of the code at (x, y) (the magic wand); `ort` gets the region's top left.
    TWerkstattbereich GleicheCodes(int32_t x, int32_t y, TZolkElemente& ort) const;
    // One step: the cells of `alt` at `altOrt` become free, then the cells of `neu` are put at
    // `neuOrt` (cut, paste, delete, move, mirror and turn are all this). A snake code in `neu`
    // is put as free: the snake's start lives in the values and is never copied. `zusammenfassen`
    // joins it with the step before when that was one too and nothing came between: a region
    // moved across others in many small steps leaves them as they were, and is one undo step.
    void BereichErsetzen(const QString& titel, TZolkElemente altOrt, const TWerkstattbereich& alt,
                         TZolkElemente neuOrt, const TWerkstattbereich& neu, bool zusammenfassen = false);

    // A new number of columns and rows, the old cells placed at `versatz` (cells that fall off
    // are gone, new cells are free), a new cell size, the playfield picture following as `bild`
    // says, the snake's start moved along (put back at the top left when it would leave the
    // grid). One step; false (nothing changed) for a size the files cannot hold.
    bool GroesseAendern(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle, TBildanpassung bild);
    // Where the old grid lands when it grows or shrinks from `alt` to `neu` cells and the anchor
    // is at the start (0), the middle (1) or the end (2) of that side.
    static int32_t Ankerversatz(int32_t alt, int32_t neu, int32_t anker);

    // The snake from the tail to the head along neighbouring cells: start cell 0 (behind the
    // tail, which orients it) is chosen in line behind the tail, or next to it within the grid.
    void SchlangeSetzen(const std::vector<TZolkElemente>& weg);
    // A kind's code, and the cells that held its old code with it: one step.
    void KennfarbeAendern(size_t art, int32_t code);
    // Any change of the values: header, kinds, pictures, start cells.
    void WerteAendern(const QString& titel, const TSpielfelddaten& neu);

    // Changes the values; a step of the same nonzero `feld` right after the last one (nothing
    // undone, not saved between) merges into it.
    void WerteAendern(const QString& titel, const TSpielfelddaten& neu, uint64_t feld);

    // The walls drawn into the playfield picture (the game shows the picture, not the codes): each
    // wall cell as a stone-coloured block with a darker edge, drawn whenever the file's picture is
    // made, so walls drawn or erased later show as such. One step.
    void MauernImBildSetzen(bool an);
    bool MauernImBild() const { return MauernBild; }
    // Draws the walls of the cells in `bereich` (pixels of the playfield picture) into `bild`,
    // which holds that area of the picture with its top left at `bereich`'s.
    void MauernZeichnen(QImage& bild, const QRect& bereich, int32_t zelle) const;
    // The walls into the picture, as MauernImBildSetzen(true).
    void MauernZeichnen() { MauernImBildSetzen(true); }

    // The cells of a line from one cell to another, each a neighbour of the one before when
    // `vierfach` (so a dragged snake does not move diagonally), else Bresenham's.
    static std::vector<TZolkElemente> Linienzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool vierfach);
    // A rectangle's or an ellipse's cells between two corners, filled or its outline.
    static std::vector<TZolkElemente> Rechteckzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool gefuellt);
    static std::vector<TZolkElemente> Ellipsenzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool gefuellt);
    // Every cell covered by a square brush of `groesse` cells centred on each of `zellen`.
    static std::vector<TZolkElemente> Pinselzellen(const std::vector<TZolkElemente>& zellen, int32_t groesse);
    // An element code no kind uses yet: even, above 100, at most 24 bits, near the colour asked.
    int32_t FreieKennfarbe(int32_t wunsch) const;

    // The picture files the playfield's pictures came from (as its source named them or as they
    // were imported) and the grid characters of its source: a source saved again names a picture
    // by its file while that file still holds it.
    const TQuellangaben& Quellangaben() const { return Angaben; }
    // A picture file the user imported; a resource (":/...") is none.
    void BilddateiMerken(const QString& pfad);

    bool KannRueckgaengig() const { return !Zurueck.empty(); }
    bool KannWiederholen() const { return !Vor.empty(); }
    QString RueckgaengigTitel() const { return Zurueck.empty() ? QString() : Zurueck.back().Titel; }
    QString WiederholenTitel() const { return Vor.empty() ? QString() : Vor.back().Titel; }
    bool Rueckgaengig();
    bool Wiederholen();
    size_t Schrittanzahl() const { return Zurueck.size(); }
    // The number of the last done step (0: none); each step has its own.
    uint64_t Stand() const { return Zurueck.empty() ? 0 : Zurueck.back().Nummer; }
    // The titles of all steps, the done ones first (the history); Schrittanzahl() of them are done.
    QStringList Verlauf() const;

    // Changed since the last save (or the load).
    bool Geaendert() const { return Stand() != GespeicherterStand; }
    void GespeichertMarkieren() { GespeicherterStand = Stand(); }
    // Changed, until the next save: a playfield restored from a copy.
    void UngespeichertMarkieren() { GespeicherterStand = UINT64_MAX; }
    // A number that changes with every edit, undo and redo.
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
    void Setzen(uint32_t index, int32_t code);
    void SchrittAbschliessen(TBearbeitungsschritt schritt);
    // Makes `neu` the values, noting the values before and after in the step.
    void WerteSetzen(TBearbeitungsschritt& schritt, const TSpielfelddaten& neu);
    void Anwenden(const TBearbeitungsschritt& schritt, bool rueckwaerts);
    // Applies the last step of `von` (backwards for an undo) and moves it onto `nach`.
    bool Verschieben(std::vector<TBearbeitungsschritt>& von, std::vector<TBearbeitungsschritt>& nach, bool rueckwaerts);
    void RasterSetzen(const TRasterstand& raster);

    int32_t Breite = 0;
    int32_t Hoehe = 0;
    std::vector<int32_t> Zellen;
    // The grid as taken over, to store its record unchanged while the cells equal it.
    std::vector<int32_t> Urzellen;
    int32_t Urbreite = 0;
    TBildeintrag Urraster;
    std::shared_ptr<const TSpielfelddaten> AktuelleWerte;
    TQuellangaben Angaben;

    std::vector<TBearbeitungsschritt> Zurueck;
    std::vector<TBearbeitungsschritt> Vor;
    bool StrichOffen = false;
    TBearbeitungsschritt Strich;
    uint64_t NaechsteNummer = 1;
    uint64_t GespeicherterStand = 0;
    // The last step of BereichErsetzen and what it took away first, to join the next one with it.
    uint64_t Ersetzschritt = 0;
    TZolkElemente ErsetzOrt;
    TWerkstattbereich ErsetzAlt;

    std::vector<uint32_t> Geaenderte;
    bool WerteGeaendert = true;
    bool MauernBild = false;
    bool ZellenSeitAbholen = false;
    uint64_t Zaehler = 0;
};
