// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A cell position: column X (0 at the left) and row Y (0 at the top, rows grow downwards).
class TZolkElemente {
public:
    constexpr TZolkElemente() = default;
    constexpr TZolkElemente(int32_t x, int32_t y) : PosX(x), PosY(y) {}

    constexpr void Setzen(int32_t x, int32_t y) {
        PosX = x;
        PosY = y;
    }
    constexpr int32_t X() const { return PosX; }
    constexpr int32_t Y() const { return PosY; }

    constexpr bool operator==(const TZolkElemente&) const = default;

private:
    int32_t PosX = 0;
    int32_t PosY = 0;
};
