// SPDX-License-Identifier: GPL-3.0-or-later
#include "StromLeser.h"

// Reads integers, bytes and length-prefixed strings in turn from Daten, checking the bytes left
// before Pos moves past them.
int32_t TStromLeser::Int32() {
    if (Daten.size() - Pos < 4)
        throw TLesefehler();
    uint32_t wert = 0;
    // Lowest byte comes first in the stream: 2C 01 00 00 gives 300.
    for (int i = 3; i >= 0; --i)
        wert = (wert << 8) | static_cast<uint8_t>(Daten[Pos + i]);
    Pos += 4;
    return static_cast<int32_t>(wert);
}

uint8_t TStromLeser::Byte() {
    if (Daten.size() - Pos < 1)
        throw TLesefehler();
    return static_cast<uint8_t>(Daten[Pos++]);
}

std::string TStromLeser::StreamStringLesen() {
    const int32_t n = Int32();
    if (n == 0)
        return {};
    if (n < 0 || n > Daten.size() - Pos)
        throw TLesefehler();
    const char* anfang = Daten.constData() + Pos;
    // The whole field is consumed even if a zero ends the text early: five bytes "ab", 0, "xy"
    // give "ab".
    Pos += n;
    size_t laenge = 0;
    while (laenge < static_cast<size_t>(n) && anfang[laenge] != '\0')
        ++laenge;
    return std::string(anfang, laenge);
}

bool TStromLeser::StreamKennungPruefen(std::string_view kennung) {
    return StreamStringLesen() == kennung;
}
