// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <cstdint>

// A colour value as the files store it: red in the low byte, then green, then blue, top byte 0.
using TFarbe = uint32_t;

constexpr TFarbe FarbeAusRgb(QRgb rgb) {
    return static_cast<TFarbe>(qRed(rgb)) | (static_cast<TFarbe>(qGreen(rgb)) << 8) |
           (static_cast<TFarbe>(qBlue(rgb)) << 16);
}

constexpr QRgb RgbAusFarbe(TFarbe farbe) {
    return qRgb(static_cast<int>(farbe & 0xFFu), static_cast<int>((farbe >> 8) & 0xFFu),
                static_cast<int>((farbe >> 16) & 0xFFu));
}

constexpr TFarbe FarbeWert(int rot, int gruen, int blau) {
    return static_cast<TFarbe>(rot & 0xFF) | (static_cast<TFarbe>(gruen & 0xFF) << 8) |
           (static_cast<TFarbe>(blau & 0xFF) << 16);
}

// The system colours by role, taken from the application palette.
enum class TSystemfarbe { BtnFace, WindowText, Highlight, HighlightText };
TFarbe Systemfarbe(TSystemfarbe rolle);
