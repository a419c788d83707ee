#include "Spielfeldmatrix.h"

#include "common/Bild.h"
#include "common/Leinwand.h"

#include <algorithm>

int32_t TSpielfeldMatrix::Wert(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Spalten || y >= Zeilen)
        return -1;
    return Zellen[static_cast<size_t>(y) * static_cast<size_t>(Spalten) + static_cast<size_t>(x)];
}

void TSpielfeldMatrix::Setzen(int32_t x, int32_t y, int32_t code) {
    if (x < 0 || y < 0 || x >= Spalten || y >= Zeilen)
        return;
    Zellen[static_cast<size_t>(y) * static_cast<size_t>(Spalten) + static_cast<size_t>(x)] = code;
}

void TSpielfeldMatrix::RasterUebernehmen(const TBild& raster) {
    Spalten = raster.Breite();
    Zeilen = raster.Hoehe();
    Zellen.assign(static_cast<size_t>(Spalten) * static_cast<size_t>(Zeilen), 0);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x)
            Zellen[static_cast<size_t>(y) * static_cast<size_t>(Spalten) + static_cast<size_t>(x)] =
                raster.Farbwert(x, y);
}

TZolkElemente TSpielfeldMatrix::PositionEntfernen(int32_t x, int32_t y) {
    const auto treffer = std::find(Positionen.begin(), Positionen.end(), TZolkElemente(x, y));
    if (treffer == Positionen.end())
        return TZolkElemente(-1, -1);
    const TZolkElemente position = *treffer;
    Positionen.erase(treffer);
    return position;
}

void TSpielfeldMatrix::PositionenSuchen() {
    for (int32_t x = 0; x < Spalten; ++x)
        for (int32_t y = 0; y < Zeilen; ++y) {
            const int32_t code = Wert(x, y);
            if (code > ZelleMauer && code % 2 == 0)
                PositionMerken(x, y);
        }
}

void TSpielfeldMatrix::ZieleZaehlen() {
    for (const TZolkElemente& p : Positionen) {
        const TEntfernbaresElement* art = Element(Wert(p.X(), p.Y()));
        if (art != nullptr && art->Ziel)
            ++Zielanzahl;
    }
}

const TEntfernbaresElement* TSpielfeldMatrix::Element(int32_t code) const {
    for (const TEntfernbaresElement& art : Arten)
        if (art.Kennfarbe == code)
            return &art;
    return nullptr;
}

void TSpielfeldMatrix::ElementZeichnen(TLeinwand& leinwand, int32_t zellgroesse, int32_t code, int32_t x,
                                       int32_t y) const {
    const TEntfernbaresElement* art = Element(code);
    if (art == nullptr || !art->Elementbild || art->Elementbild->Leer())
        return;
    const int64_t s = zellgroesse;
    const int64_t e = (art->Elementbild->Breite() - s) / 2;
    leinwand.BildZeichnen(static_cast<int>(s * x - e), static_cast<int>(s * y - e), *art->Elementbild);
}

void TSpielfeldMatrix::ElementeZeichnen(TLeinwand& leinwand, int32_t zellgroesse) const {
    for (const TZolkElemente& p : Positionen)
        ElementZeichnen(leinwand, zellgroesse, Wert(p.X(), p.Y()), p.X(), p.Y());
}

void TSpielfeldMatrix::Leeren() {
    Positionen.clear();
    ElementeFreigeben();
    Zielanzahl = 0;
}
