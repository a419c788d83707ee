// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ansi.h"

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five unassigned bytes,
// which are passed through as the control characters of the same value.
constexpr std::array<char16_t, 32> Bereich80{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Each byte becomes exactly one character, so text and bytes have equal length. Bytes below 0x80
// and from 0xA0 up keep their value.
QString AnsiZuText(const std::string& ansi) {
    QString text;
    text.reserve(static_cast<qsizetype>(ansi.size()));
    for (unsigned char b : ansi) {
        char16_t z = b;
        // 0x80 becomes 0x20AC, the euro sign, while 0x81 has a 0 in the table and stays U+0081.
        if (b >= 0x80 && b < 0xA0 && Bereich80[b - 0x80] != 0)
            z = Bereich80[b - 0x80];
        text.append(QChar(z));
    }
    return text;
}

// Works on UTF-16 units: a character without a byte becomes '?', and one stored as a surrogate
// pair becomes two.
std::string TextZuAnsi(const QString& text) {
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        char16_t z = c.unicode();
        char b = '?';
        if (z < 0x80 || (z >= 0xA0 && z < 0x100)) {
            b = static_cast<char>(z);
        } else {
            for (size_t i = 0; i < Bereich80.size(); ++i) {
                if (Bereich80[i] == z) {
                    b = static_cast<char>(0x80 + i);
                    break;
                }
            }
            // Only the unassigned bytes map to themselves: U+0081 gives 0x81 again, but U+0080
            // stays '?' because its place belongs to the euro sign.
            if (z >= 0x80 && z < 0xA0 && Bereich80[z - 0x80] == 0)
                b = static_cast<char>(z);
        }
        ansi.push_back(b);
    }
    return ansi;
}
