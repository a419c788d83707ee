// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Key byte of a coded string: the key argument itself, or for argument 0 the low byte of the
// length field N, or the shared fallback byte when that is 0 too.
inline constexpr uint8_t SchluesselErsatz = 0x5A;

constexpr uint8_t Schluesselbyte(uint8_t argument, int32_t n) {
    if (argument != 0)
        return argument;
    const auto tief = static_cast<uint8_t>(static_cast<uint32_t>(n) & 0xFFu);
    return tief != 0 ? tief : SchluesselErsatz;
}
