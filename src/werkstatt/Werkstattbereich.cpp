// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattbereich.h"

#include "level/Spielfeldmatrix.h"

#include <QtEndian>
#include <algorithm>

namespace {

// Holds a rectangular piece of cell codes, in which Leer stands for a cell without content.
// Mirroring and turning return new regions and leave the original as it is. Bytes and AusBytes
// turn a region into a byte block and back, with this mark at the front, and Bild draws it at one
// pixel a cell.
constexpr char Kennung[4] = {'Z', 'B', 'R', '1'};
// A pasted region is at most as large as the largest grid.
constexpr int64_t HoechstensZellen = int64_t{4096} * 4096;

} // namespace

// Codes is sized from the clamped members, so a negative width gives an empty region; both must be
// declared before Codes, as members are initialised in that order.
TWerkstattbereich::TWerkstattbereich(int32_t breite, int32_t hoehe, int32_t code)
    : Spalten(std::max(breite, 0)), Zeilen(std::max(hoehe, 0)),
      Codes(static_cast<size_t>(Spalten) * static_cast<size_t>(Zeilen), code) {}

size_t TWerkstattbereich::Anzahl() const {
    return static_cast<size_t>(std::count_if(Codes.begin(), Codes.end(), [](int32_t c) { return c != Leer; }));
}

TWerkstattbereich TWerkstattbereich::Waagerecht() const {
    TWerkstattbereich b(Spalten, Zeilen);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x)
            b.Setzen(Spalten - 1 - x, y, Code(x, y));
    return b;
}

TWerkstattbereich TWerkstattbereich::Senkrecht() const {
    TWerkstattbereich b(Spalten, Zeilen);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x)
            b.Setzen(x, Zeilen - 1 - y, Code(x, y));
    return b;
}

TWerkstattbereich TWerkstattbereich::Rechtsgedreht() const {
    // Width and height change places. In a region 3 wide and 2 high the top left cell (0,0) goes
    // to (1,0), the top right.
    TWerkstattbereich b(Zeilen, Spalten);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x)
            b.Setzen(Zeilen - 1 - y, x, Code(x, y));
    return b;
}

TWerkstattbereich TWerkstattbereich::Linksgedreht() const {
    TWerkstattbereich b(Zeilen, Spalten);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x)
            b.Setzen(y, Spalten - 1 - x, Code(x, y));
    // The same cell (0,0) of a region 3 wide and 2 high goes to (0,2), the bottom left.
    return b;
}

QByteArray TWerkstattbereich::Bytes() const {
    // Mark, width and height take 4 bytes each and every code 4 more: 2 by 3 cells give 36 bytes.
    QByteArray bytes(static_cast<qsizetype>(12 + 4 * Codes.size()), '\0');
    char* p = bytes.data();
    std::copy(std::begin(Kennung), std::end(Kennung), p);
    qToLittleEndian<int32_t>(Spalten, p + 4);
    qToLittleEndian<int32_t>(Zeilen, p + 8);
    for (size_t i = 0; i < Codes.size(); ++i)
        qToLittleEndian<int32_t>(Codes[i], p + 12 + 4 * i);
    return bytes;
}

bool TWerkstattbereich::AusBytes(const QByteArray& bytes, TWerkstattbereich& bereich) {
    if (bytes.size() < 12 || !std::equal(std::begin(Kennung), std::end(Kennung), bytes.constData()))
        return false;
    const int32_t spalten = qFromLittleEndian<int32_t>(bytes.constData() + 4);
    const int32_t zeilen = qFromLittleEndian<int32_t>(bytes.constData() + 8);
    // Multiplied in 64 bits so that large sizes cannot overflow, and checked before the memory is
    // allocated.
    if (spalten <= 0 || zeilen <= 0 || int64_t{spalten} * zeilen > HoechstensZellen)
        return false;
    // The length must fit exactly; a cut or overlong block is refused and `bereich` keeps its
    // value.
    if (bytes.size() - 12 != int64_t{spalten} * zeilen * 4)
        return false;
    TWerkstattbereich b(spalten, zeilen);
    for (size_t i = 0; i < b.Codes.size(); ++i) {
        const int32_t code = qFromLittleEndian<int32_t>(bytes.constData() + 12 + 4 * i);
        b.Codes[i] = code < 0 ? Leer : code;
    }
    bereich = std::move(b);
    return true;
}

QImage TWerkstattbereich::Bild() const {
    // At least one pixel, because a QImage without area is null; an empty region gives one
    // transparent pixel.
    QImage bild(std::max(Spalten, 1), std::max(Zeilen, 1), QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    for (int32_t y = 0; y < Zeilen; ++y)
        for (int32_t x = 0; x < Spalten; ++x) {
            const int32_t c = Code(x, y);
            if (c == Leer)
                continue;
            // Other codes are read as colours: 0x102030 gives red 16, green 32, blue 48.
            const QRgb farbe = c == ZelleFrei    ? qRgb(255, 255, 255)
                               : c == ZelleMauer ? qRgb(128, 128, 128)
                                                 : qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            bild.setPixel(x, y, farbe);
        }
    return bild;
}
