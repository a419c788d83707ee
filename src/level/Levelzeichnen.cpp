// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing operations of TLevel: the snake on the working surface, cell restores, the copy
// into the window and the placement of the playfield in the window.
#include "Level.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Window pixels kept free above the playfield: AnzeigeBerechnen takes them off the client height
// before fitting the picture and adds them back to its top edge.
constexpr int StatusBand = 35;

// The corner of the quadrant of a rotation surface that shows a picture of width w facing the
// direction: top-left turned round (left), top-right as stored (right and none), bottom-left
// facing up, bottom-right facing down.
std::pair<int, int> Quadrant(uint8_t richtung, int w) {
    // The lower quadrants begin at row w, so the picture's width serves as the offset on both
    // axes: for w = 20, direction 4 starts at (20, 20).
    switch (richtung) {
    case 2:
        return {0, 0};
    case 3:
        return {0, w};
    case 4:
        return {w, w};
    default:
        return {w, 0};
    }
}

// Cuts the fraction off towards zero (-3.7 gives -3) and holds the result at the limits of int,
// because converting a double outside that range is undefined.
int Abschneiden(double wert) {
    // Written as a negated comparison so that NaN, for which each comparison is false, ends here
    // too and never reaches the cast.
    if (!(wert > -2147483648.0))
        return std::numeric_limits<int>::min();
    if (!(wert < 2147483648.0))
        return std::numeric_limits<int>::max();
    return static_cast<int>(wert);
}

} // namespace

// Right and bottom are exclusive and equal the next cell's left and top: with Zelle = 20, cell (2,
// 1) gives 40, 20, 60, 40.
TRechteck TLevel::Zellrechteck(int32_t x, int32_t y) const {
    const int64_t s = Zelle;
    const auto begrenzt = [](int64_t wert) {
        return static_cast<int>(
            std::clamp<int64_t>(wert, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    // The products of a 32-bit cell number and the 32-bit cell size fit in 64 bits; adding 1 after
    // widening keeps the largest cell number from overflowing.
    return TRechteck{begrenzt(x * s), begrenzt(y * s), begrenzt((int64_t{x} + 1) * s),
                     begrenzt((int64_t{y} + 1) * s)};
}

void TLevel::Vermerken(const TRechteck& zelle) {
    // Many changed cells (a snake set up anew) are copied whole.
    constexpr size_t Hoechstens = 64;
    // With a whole copy pending, single rectangles add nothing.
    if (AllesGeaendert)
        return;
    // A cell is often drawn twice in a step (restored, then the head or a body part on it); it
    // is copied to the window once.
    if (std::find(Geaenderte.begin(), Geaenderte.end(), zelle) != Geaenderte.end())
        return;
    // The 65th different rectangle drops the list and asks for a whole copy instead, which also
    // keeps the linear search above short.
    if (Geaenderte.size() >= Hoechstens) {
        Geaenderte.clear();
        AllesGeaendert = true;
        return;
    }
    Geaenderte.push_back(zelle);
}

void TLevel::Ausschneiden(const TBild& drehungen, int qx, int qy, TBild& bild) {
    if (bild.Leer() || drehungen.Leer())
        return;
    // Source and target rectangle have the same size, so the pixels are taken over without
    // stretching.
    TLeinwand ziel(bild.Bilddaten());
    ziel.Kopieren(TRechteck{0, 0, bild.Breite(), bild.Hoehe()}, drehungen.Bilddaten(),
                  TRechteck{qx, qy, qx + bild.Breite(), qy + bild.Hoehe()});
}

const TZeichenvorlage& TLevel::Vorlage(std::array<TZeichenvorlage, 5>& vorlagen, const TBild& drehungen, TBild& bild,
                                       uint8_t richtung) {
    // Entry 0 stays unused: direction 0 shares entry 1 with right, matching the default case of
    // Quadrant.
    const size_t index = richtung >= 1 && richtung <= 4 ? richtung : 1;
    TZeichenvorlage& vorlage = vorlagen[index];
    // A filled entry is returned as it is, so new pictures show only once the entries have been
    // emptied. On a hit `bild` is not cut again and may still show another direction.
    if (vorlage.Leer() && !bild.Leer()) {
        const auto [qx, qy] = Quadrant(richtung, bild.Breite());
        Ausschneiden(drehungen, qx, qy, bild);
        vorlage = TZeichenvorlage(bild.Zeichenvorlage());
    }
    return vorlage;
}

// Draws over what the working surface holds and marks the cell as snake in the grid; the cell the
// head came from is left as it is.
void TLevel::KopfSetzen(int32_t x, int32_t y) {
    KopfZelle.Setzen(x, y);
    const uint8_t richtung = Steuerung.Richtung();
    // While the direction stays the same, KopfVorlage is drawn unchanged, so it must already hold
    // the picture for KopfRichtung.
    if (richtung != KopfRichtung) {
        KopfVorlage = Vorlage(KopfVorlagen, KopfDrehungen, KopfBild, richtung);
        KopfRichtung = richtung;
    }
    const TRechteck zelle = Zellrechteck(x, y);
    TLeinwand(ArbeitsBild.Bilddaten()).VorlageZeichnen(zelle.Links, zelle.Oben, KopfVorlage);
    Vermerken(zelle);
    Spielfeld.Setzen(x, y, ZelleZolk);
}

void TLevel::KoerperteilZeichnen(int32_t x, int32_t y, int32_t vorX, int32_t vorY) {
    uint8_t richtung;
    // The part faces away from its predecessor on the tail side: predecessor (3, 5) and cell (4,
    // 5) give 1, right. Rows are compared first, and two equal cells give 2.
    if (y == vorY)
        richtung = vorX < x ? 1 : 2; // came from the left: as stored; otherwise turned round
    else
        richtung = y < vorY ? 3 : 4;
    const TZeichenvorlage& vorlage = Vorlage(KoerperVorlagen, KoerperDrehungen, KoerperBild, richtung);
    const TRechteck zelle = Zellrechteck(x, y);
    TLeinwand(ArbeitsBild.Bilddaten()).VorlageZeichnen(zelle.Links, zelle.Oben, vorlage);
    Vermerken(zelle);
}

void TLevel::KoerperZeichnen() {
    // Runs from the tail to the neck; the first part has no body cell before it and takes its
    // direction from the cell behind the tail.
    TZolkElemente vorgaenger = Spur;
    for (const TZolkElemente& teil : KoerperZellen) {
        KoerperteilZeichnen(teil.X(), teil.Y(), vorgaenger.X(), vorgaenger.Y());
        vorgaenger = teil;
    }
}

void TLevel::ZolkZeichnen() {
    // The head goes first, so a body part on the same cell covers it. Only the head's cell is
    // marked in the grid here.
    KopfSetzen(KopfZelle.X(), KopfZelle.Y());
    KoerperZeichnen();
}

void TLevel::ZelleWiederherstellen(int32_t x, int32_t y) {
    const TRechteck zelle = Zellrechteck(x, y);
    // The element surface never carries the snake, so this copy removes a snake part and keeps an
    // element lying there. The grid value is not changed.
    TLeinwand(ArbeitsBild.Bilddaten()).Kopieren(zelle, ElementBild.Bilddaten(), zelle);
    Vermerken(zelle);
}

void TLevel::FlaecheErneuern() {
    TLeinwand(ArbeitsBild.Bilddaten()).Kopieren(Quelle, ElementBild.Bilddaten(), Quelle);
    ZolkZeichnen();
    // The copy above replaced the whole surface, which the cells noted while drawing the snake do
    // not cover.
    AllesGeaendert = true;
}

void TLevel::Zeichnen(TLeinwand& leinwand) {
    Steuerung.PunkteZeichnen(leinwand);
    leinwand.Kopieren(Anzeigebereich, ArbeitsBild.Bilddaten(), Quelle);
    // The whole copy contains every noted cell; keeping the list would copy them again at the next
    // step.
    Geaenderte.clear();
    AllesGeaendert = false;
}

std::vector<TRechteck> TLevel::GeaendertesZeichnen(TLeinwand& leinwand) {
    std::vector<TRechteck> bereiche;
    if (AllesGeaendert) {
        leinwand.Kopieren(Anzeigebereich, ArbeitsBild.Bilddaten(), Quelle);
        bereiche.push_back(Anzeigebereich);
    } else {
        for (const TRechteck& flaeche : Geaenderte) {
            const TRechteck fenster = Fensterrechteck(flaeche);
            // A cell outside the display is clamped to an empty rectangle and dropped here.
            if (fenster.Breite() > 0 && fenster.Hoehe() > 0)
                bereiche.push_back(fenster);
        }
        // The full source and target rectangles are passed with the cells as clipping, since
        // stretching each cell by itself would round differently from the whole copy.
        leinwand.KopierenBeschnitten(Anzeigebereich, ArbeitsBild.Bilddaten(), Quelle, bereiche);
    }
    Geaenderte.clear();
    AllesGeaendert = false;
    return bereiche;
}

TRechteck TLevel::Fensterrechteck(const TRechteck& flaeche) const {
    const int64_t qb = Quelle.Breite();
    const int64_t qh = Quelle.Hoehe();
    const int64_t ab = Anzeigebereich.Breite();
    const int64_t ah = Anzeigebereich.Hoehe();
    // Without an area on both sides there is no scale, and the divisions below need positive
    // divisors.
    if (qb <= 0 || qh <= 0 || ab <= 0 || ah <= 0)
        return {};
    // Floor and ceiling of the edges' images; the margin takes up the copy's fixed-point steps.
    const auto unten = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // Integer division cuts towards zero, so negative values are turned round to get the floor: -1
    // / 4 gives -1, not 0.
    const auto oben = [&](int64_t a, int64_t b) { return -unten(-a, b); };
    constexpr int64_t Rand = 2;
    // Example: a source 400 wide shown from 100 to 900 maps the cell edges 40 and 60 to 180 and
    // 220, and the margin widens them to 178 and 222.
    const int64_t links = Anzeigebereich.Links + unten((flaeche.Links - Quelle.Links) * ab, qb) - Rand;
    const int64_t rechts = Anzeigebereich.Links + oben((flaeche.Rechts - Quelle.Links) * ab, qb) + Rand;
    const int64_t hoch = Anzeigebereich.Oben + unten((flaeche.Oben - Quelle.Oben) * ah, qh) - Rand;
    const int64_t tief = Anzeigebereich.Oben + oben((flaeche.Unten - Quelle.Oben) * ah, qh) + Rand;
    const auto begrenzt = [](int64_t wert, int von, int bis) {
        return static_cast<int>(std::clamp<int64_t>(wert, von, bis));
    };
    const TRechteck& a = Anzeigebereich;
    return TRechteck{begrenzt(links, a.Links, a.Rechts), begrenzt(hoch, a.Oben, a.Unten),
                     begrenzt(rechts, a.Links, a.Rechts), begrenzt(tief, a.Oben, a.Unten)};
}

void TLevel::AnzeigeBerechnen(QSize client) {
    // Without a picture size the previous display rectangle stays.
    if (Breite == 0 || Hoehe == 0)
        return;
    const int64_t w = client.width();
    const int64_t h = int64_t{client.height()} - StatusBand;
    const int64_t bb = Breite;
    const int64_t bh = Hoehe;
    if (w >= bb && h >= bh) {
        // When the picture fits, it grows only by a whole factor, so each pixel becomes an even
        // square. A 400 x 300 picture in a 1000 x 735 client gets k = 2 and the rectangle 100, 85,
        // 900, 685.
        const int64_t k = std::min(w / bb, h / bh);
        const int64_t links = (w - k * bb) / 2;
        const int64_t oben = (h - k * bh) / 2 + StatusBand;
        Anzeigebereich = TRechteck{static_cast<int>(links), static_cast<int>(oben),
                                   static_cast<int>(links + k * bb), static_cast<int>(oben + k * bh)};
        return;
    }
    // Otherwise the tighter side sets a fractional factor and the picture is centred on the other:
    // 400 x 300 in a 200 x 335 client gives f = 0.5 and the rectangle 0, 110, 200, 260.
    const double f = std::min(static_cast<double>(w) / static_cast<double>(bb),
                              static_cast<double>(h) / static_cast<double>(bh));
    const double x0 = (static_cast<double>(w) - static_cast<double>(bb) * f) * 0.5;
    const double y0 = (static_cast<double>(h) - static_cast<double>(bh) * f) * 0.5 + StatusBand;
    Anzeigebereich =
        TRechteck{Abschneiden(x0), Abschneiden(y0), Abschneiden(static_cast<double>(bb) * f + x0),
                  Abschneiden(static_cast<double>(bh) * f + y0)};
}
