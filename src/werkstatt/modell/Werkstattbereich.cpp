// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattbereich.h"

#include <utility>

#include "level/Spielfeldmatrix.h"

#include <QtEndian>
#include <algorithm>

namespace {

// Holds a rectangle of cell codes that copies share until one of them writes, and turns it into
// mirrored or rotated regions, clipboard bytes and a picture. Writers fetch the codes through
// Eigene(), which detaches them first; readers use the shared codes directly. The four transforms
// differ only in the target formula they hand to Umgebildet(). Bytes() and AusBytes() must agree
// on one layout: 12 bytes of header, then the codes row by row.
constexpr char Kennung[4] = {'Z', 'B', 'R', '1'};
// A pasted region is at most as large as the largest grid.
constexpr int64_t HoechstensZellen = int64_t{4096} * 4096;

} // namespace

// Negative sizes become 0 before the multiplication, so they give an empty region and not a huge
// allocation.
TWerkstattbereich::TWerkstattbereich(int32_t breite, int32_t hoehe, int32_t code)
    : Spalten(std::max(breite, 0)), Zeilen(std::max(hoehe, 0)),
      Codes(std::make_shared<std::vector<int32_t>>(static_cast<size_t>(Spalten) * static_cast<size_t>(Zeilen), code)) {}

std::vector<int32_t>& TWerkstattbereich::Eigene() {
    // Another copy (perhaps on another thread) holds them too: this one gets its own.
    if (Codes.use_count() > 1)
        Codes = std::make_shared<std::vector<int32_t>>(*Codes);
    return *Codes;
}

size_t TWerkstattbereich::Anzahl() const {
    return static_cast<size_t>(std::count_if(Codes->begin(), Codes->end(), [](int32_t c) { return c != Leer; }));
}

template <typename TZiel>
TWerkstattbereich TWerkstattbereich::Umgebildet(int32_t spalten, int32_t zeilen, TZiel ziel) const {
    // The new region is the sole owner of its codes, so Eigene() copies nothing and the reference
    // stays valid through the loop.
    TWerkstattbereich b(spalten, zeilen);
    std::vector<int32_t>& codes = b.Eigene();
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x) {
            // No bounds are checked here: `ziel` has to send each source cell to a different place
            // inside the new size.
            const auto [zx, zy] = ziel(x, y);
            codes[b.Index(zx, zy)] = Code(x, y);
        }
    return b;
}

TWerkstattbereich TWerkstattbereich::Waagerecht() const {
    return Umgebildet(Spalten, Zeilen, [this](int32_t x, int32_t y) { return std::pair(Spalten - 1 - x, y); });
}

TWerkstattbereich TWerkstattbereich::Senkrecht() const {
    return Umgebildet(Spalten, Zeilen, [this](int32_t x, int32_t y) { return std::pair(x, Zeilen - 1 - y); });
}

TWerkstattbereich TWerkstattbereich::Rechtsgedreht() const {
    // Width and height swap: in a region 3 wide and 2 high, (0, 0) goes to (1, 0) and (2, 1) to
    // (0, 2).
    return Umgebildet(Zeilen, Spalten, [this](int32_t x, int32_t y) { return std::pair(Zeilen - 1 - y, x); });
}

TWerkstattbereich TWerkstattbereich::Linksgedreht() const {
    return Umgebildet(Zeilen, Spalten, [this](int32_t x, int32_t y) { return std::pair(y, Spalten - 1 - x); });
}

QByteArray TWerkstattbereich::Bytes() const {
    QByteArray bytes(static_cast<qsizetype>(12 + 4 * Codes->size()), '\0');
    char* p = bytes.data();
    std::copy(std::begin(Kennung), std::end(Kennung), p);
    qToLittleEndian<int32_t>(Spalten, p + 4);
    qToLittleEndian<int32_t>(Zeilen, p + 8);
    for (size_t i = 0; i < Codes->size(); ++i)
        qToLittleEndian<int32_t>((*Codes)[i], p + 12 + 4 * i);
    return bytes;
}

bool TWerkstattbereich::AusBytes(const QByteArray& bytes, TWerkstattbereich& bereich) {
    if (bytes.size() < 12 || !std::equal(std::begin(Kennung), std::end(Kennung), bytes.constData()))
        return false;
    const int32_t spalten = qFromLittleEndian<int32_t>(bytes.constData() + 4);
    const int32_t zeilen = qFromLittleEndian<int32_t>(bytes.constData() + 8);
    // Multiplied in 64 bits so that large sizes cannot wrap past the limit, and checked before
    // anything is allocated.
    if (spalten <= 0 || zeilen <= 0 || int64_t{spalten} * zeilen > HoechstensZellen)
        return false;
    if (bytes.size() - 12 != int64_t{spalten} * zeilen * 4)
        return false;
    TWerkstattbereich b(spalten, zeilen);
    std::vector<int32_t>& codes = b.Eigene();
    for (size_t i = 0; i < codes.size(); ++i) {
        const int32_t code = qFromLittleEndian<int32_t>(bytes.constData() + 12 + 4 * i);
        // Other negative codes would count as cells, since only -1 marks a gap.
        codes[i] = code < 0 ? Leer : code;
    }
    // Assigned only here, so a refusal leaves the caller's region unchanged.
    bereich = std::move(b);
    return true;
}

QImage TWerkstattbereich::Bild() const {
    // An image of size zero would be null; an empty region gives one transparent pixel.
    QImage bild(std::max(Spalten, 1), std::max(Zeilen, 1), QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x) {
            const int32_t c = Code(x, y);
            if (c == Leer)
                continue;
            // The low 24 bits are the colour: 0x123456 gives red 18, green 52, blue 86.
            const QRgb farbe = c == ZelleFrei    ? qRgb(255, 255, 255)
                               : c == ZelleMauer ? qRgb(128, 128, 128)
                                                 : qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            bild.setPixel(x, y, farbe);
        }
    return bild;
}
