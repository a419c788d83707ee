// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldmatrix.h"

#include "common/Bild.h"
#include "common/Leinwand.h"
#include "common/OhneAbdeckung.h"

#include <algorithm>

// Keeps the level's codes row by row in one array and, beside it, an ordered list of element cells
// whose per-cell chains let an entry be removed without searching or shifting the list.
// RasterUebernehmen fills the codes and PositionenSuchen derives the list from them; ZieleZaehlen
// then needs both the list and the kinds. Codes and list are separate state: changing one leaves
// the other as it was. Counting and drawing walk the list but look up each cell's current code in
// the grid to find its kind.
int32_t TSpielfeldMatrix::Wert(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Spalten || y >= Zeilen)
        return -1;
    return Zellen[static_cast<size_t>(y) * static_cast<size_t>(Spalten) + static_cast<size_t>(x)];
}

// Writes outside the grid are dropped. Zielanzahl is not adjusted either, so a caller that
// overwrites a goal must do that itself.
void TSpielfeldMatrix::Setzen(int32_t x, int32_t y, int32_t code) {
    if (x < 0 || y < 0 || x >= Spalten || y >= Zeilen)
        return;
    Zellen[static_cast<size_t>(y) * static_cast<size_t>(Spalten) + static_cast<size_t>(x)] = code;
}

void TSpielfeldMatrix::RasterUebernehmen(const TBild& raster) {
    RasterUebernehmen(raster, raster.Breite());
}

ZOLK_OHNE_ABDECKUNG void TSpielfeldMatrix::RasterUebernehmen(const TBild& raster, int32_t spalten) {
    Spalten = std::max(spalten, 0);
    Zeilen = raster.Hoehe();
    Zellen.assign(static_cast<size_t>(Spalten) * static_cast<size_t>(Zeilen), ZelleFrei);
    // A picture narrower than the grid leaves the columns to its right at ZelleFrei: with 5
    // columns and a picture 3 wide, columns 3 and 4 stay free. A wider one is cut off, so no write
    // runs into the next row.
    const int32_t breite = std::min(Spalten, raster.Breite());
    const QImage& pixel = raster.Bilddaten();
    for (int32_t y = 0; y < Zeilen; ++y) {
        int32_t* zeile = Zellen.data() + static_cast<size_t>(y) * static_cast<size_t>(Spalten);
        const auto* quelle = reinterpret_cast<const QRgb*>(pixel.constScanLine(y));
        for (int32_t x = 0; x < breite; ++x)
            zeile[x] = static_cast<int32_t>(FarbeAusRgb(quelle[x]));
    }
}

// Both halves pass through uint32_t so that a negative y cannot sign-extend over the x half. (2,
// 3) becomes 0x0000000200000003.
uint64_t TSpielfeldMatrix::Zellschluessel(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

void TSpielfeldMatrix::PositionMerken(int32_t x, int32_t y) {
    // An index must stay below Keiner, which marks the end of a chain.
    if (Positionen.size() >= Keiner - 1)
        Verdichten();
    const auto index = static_cast<uint32_t>(Positionen.size());
    Positionen.emplace_back(x, y);
    Naechster.push_back(Keiner);
    Entfernt.push_back(false);
    ++Lebende;
    // A cell may be listed more than once. If (4, 2) stands at index 0 and is added again at index
    // 5, try_emplace leaves its chain alone, Naechster[0] becomes 5 and Letzter becomes 5, while
    // Erster stays 0.
    const auto [kette, neu] = Ketten.try_emplace(Zellschluessel(x, y), TKette{index, index});
    if (!neu) {
        Naechster[kette->second.Letzter] = index;
        kette->second.Letzter = index;
    }
}

TZolkElemente TSpielfeldMatrix::PositionEntfernen(int32_t x, int32_t y) {
    const auto kette = Ketten.find(Zellschluessel(x, y));
    if (kette == Ketten.end())
        return TZolkElemente(-1, -1);
    const uint32_t index = kette->second.Erster;
    Entfernt[index] = true;
    --Lebende;
    // A chain in the map holds at least one live entry, so it goes with its last one; otherwise
    // Erster would point at a removed entry.
    if (Naechster[index] == Keiner)
        Ketten.erase(kette);
    else
        kette->second.Erster = Naechster[index];
    // Copied before compaction, which renumbers the entries and makes index stale.
    const TZolkElemente position = Positionen[index];
    // Lists of up to 64 entries are left alone. With 100 entries, the removal that leaves 49 live
    // ones compacts, so the cost of rebuilding is spread over many removals.
    if (Positionen.size() > 64 && Lebende < Positionen.size() / 2)
        Verdichten();
    return position;
}

// Lists the live entries again in their old order, which rebuilds the chains oldest first. Indices
// taken before the call are no longer valid.
void TSpielfeldMatrix::Verdichten() {
    const std::vector<TZolkElemente> lebende = Elementpositionen();
    Positionen.clear();
    Naechster.clear();
    Entfernt.clear();
    Ketten.clear();
    Lebende = 0;
    Positionen.reserve(lebende.size());
    Naechster.reserve(lebende.size());
    Entfernt.reserve(lebende.size());
    for (const TZolkElemente& p : lebende)
        PositionMerken(p.X(), p.Y());
}

// The action receives a reference into Positionen, so it must not add or remove positions.
template <typename Aktion>
void TSpielfeldMatrix::JedePosition(Aktion aktion) const {
    for (size_t i = 0; i < Positionen.size(); ++i) {
        if (!Entfernt[i])
            aktion(Positionen[i]);
    }
}

std::vector<TZolkElemente> TSpielfeldMatrix::Elementpositionen() const {
    std::vector<TZolkElemente> liste;
    liste.reserve(Lebende);
    JedePosition([&](const TZolkElemente& p) { liste.push_back(p); });
    return liste;
}

// Adds to the existing list without checking for duplicates: a second call without Leeren lists
// each element cell twice.
ZOLK_OHNE_ABDECKUNG void TSpielfeldMatrix::PositionenSuchen() {
    // Column-major order without walking the grid column by column: count the element cells of
    // each column row by row, then place each cell at its column's next free index.
    const auto elementcode = [](int32_t code) { return code > ZelleMauer && code % 2 == 0; };
    // Counts go one slot to the right so that the running sums become start indices. Columns with
    // 2, 0 and 3 elements give 0, 2, 0, 3 and then 0, 2, 2, 5: column 2 starts at index 2, and the
    // last value is the total.
    std::vector<size_t> beginn(static_cast<size_t>(Spalten) + 1, 0);
    for (int32_t y = 0; y < Zeilen; ++y) {
        const int32_t* zeile = Zellen.data() + static_cast<size_t>(y) * static_cast<size_t>(Spalten);
        for (int32_t x = 0; x < Spalten; ++x)
            beginn[static_cast<size_t>(x) + 1] += elementcode(zeile[x]) ? 1 : 0;
    }
    for (size_t x = 1; x < beginn.size(); ++x)
        beginn[x] += beginn[x - 1];
    std::vector<TZolkElemente> gefunden(beginn.back());
    // Going through the rows from the top fills each column's range from top to bottom.
    for (int32_t y = 0; y < Zeilen; ++y) {
        const int32_t* zeile = Zellen.data() + static_cast<size_t>(y) * static_cast<size_t>(Spalten);
        for (int32_t x = 0; x < Spalten; ++x)
            if (elementcode(zeile[x]))
                gefunden[beginn[static_cast<size_t>(x)]++] = TZolkElemente(x, y);
    }
    Positionen.reserve(Positionen.size() + gefunden.size());
    Naechster.reserve(Naechster.size() + gefunden.size());
    Entfernt.reserve(Entfernt.size() + gefunden.size());
    Ketten.reserve(Ketten.size() + gefunden.size());
    for (const TZolkElemente& p : gefunden)
        PositionMerken(p.X(), p.Y());
}

void TSpielfeldMatrix::ZieleZaehlen() {
    JedePosition([&](const TZolkElemente& p) {
        const TEntfernbaresElement* art = Element(Wert(p.X(), p.Y()));
        if (art != nullptr && art->Ziel)
            ++Zielanzahl;
    });
}

void TSpielfeldMatrix::ElementHinzufuegen(const TEntfernbaresElement& element) {
    // Must come before push_back, while Arten.size() is still the new kind's index. A repeated
    // Kennfarbe keeps its first index; the later kind stays in Arten but is not found by code.
    ArtNachCode.try_emplace(element.Kennfarbe, Arten.size());
    Arten.push_back(element);
}

// Listed positions remain, but without kinds they draw nothing and count as no goal.
void TSpielfeldMatrix::ElementeFreigeben() {
    Arten.clear();
    ArtNachCode.clear();
}

// The pointer leads into Arten and holds only until kinds are added or freed.
const TEntfernbaresElement* TSpielfeldMatrix::Element(int32_t code) const {
    const auto treffer = ArtNachCode.find(code);
    return treffer == ArtNachCode.end() ? nullptr : &Arten[treffer->second];
}

namespace {

// The top-left corner of a picture of width w centred by its width on cell (x, y) of size s.
QPoint Elementecke(int64_t s, int64_t w, int32_t x, int32_t y) {
    // Half of what the picture is wider than the cell. With s = 20 and w = 30, e is 5 and cell (2,
    // 1) gives (35, 15); with w = 10, e is -5 and the corner moves inwards to (45, 25). The same e
    // shifts vertically, whatever the picture's height.
    const int64_t e = (w - s) / 2;
    const auto begrenzt = [](int64_t wert) {
        return static_cast<int>(std::clamp<int64_t>(wert, INT32_MIN, INT32_MAX));
    };
    // The products are formed in 64 bits and limited to the int range, since a large cell size
    // times a column could overflow 32 bits.
    return QPoint(begrenzt(s * x - e), begrenzt(s * y - e));
}

} // namespace

void TSpielfeldMatrix::ElementZeichnen(TLeinwand& leinwand, int32_t zellgroesse, int32_t code, int32_t x,
                                       int32_t y) const {
    const TEntfernbaresElement* art = Element(code);
    if (art == nullptr || !art->Elementbild || art->Elementbild->Leer())
        return;
    const QPoint ecke = Elementecke(zellgroesse, art->Elementbild->Breite(), x, y);
    leinwand.BildZeichnen(ecke.x(), ecke.y(), *art->Elementbild);
}

void TSpielfeldMatrix::ElementeZeichnen(TLeinwand& leinwand, int32_t zellgroesse) const {
    // One drawing template per kind, made when the kind is first drawn.
    std::vector<QImage> vorlagen(Arten.size());
    std::vector<bool> gemacht(Arten.size(), false);
    JedePosition([&](const TZolkElemente& p) {
        const auto treffer = ArtNachCode.find(Wert(p.X(), p.Y()));
        if (treffer == ArtNachCode.end())
            return;
        const size_t index = treffer->second;
        const TEntfernbaresElement& art = Arten[index];
        if (!art.Elementbild || art.Elementbild->Leer())
            return;
        if (!gemacht[index]) {
            vorlagen[index] = art.Elementbild->Zeichenvorlage();
            gemacht[index] = true;
        }
        const QPoint ecke = Elementecke(zellgroesse, art.Elementbild->Breite(), p.X(), p.Y());
        leinwand.VorlageZeichnen(ecke.x(), ecke.y(), vorlagen[index]);
    });
}

// Due before the next level's PositionenSuchen and ZieleZaehlen, which both add to what is already
// there; RasterUebernehmen clears neither the list nor the count.
void TSpielfeldMatrix::Leeren() {
    Positionen.clear();
    Naechster.clear();
    Entfernt.clear();
    Ketten.clear();
    Lebende = 0;
    ElementeFreigeben();
    Zielanzahl = 0;
}
