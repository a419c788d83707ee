// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Spielfelddaten.h"

#include <QByteArray>
#include <cstdint>
#include <string>

class TBild;
class TDateiLeser;
class TDateiSchreiber;

// What the pictures of one playfield file may cost together, so that a damaged file ends in
// bounded time and memory. The reader hands one budget to every picture record of a file.
struct TBildgrenzen {
    // Largest width and height of a picture made from rectangles.
    static constexpr int32_t MaxSeite = 8192;
    // Largest width and height of a head or body picture: the game turns it into a surface four
    // times its area (two widths by two heights), 64 MB at most.
    static constexpr int32_t MaxFigurenbreite = 2048;
    static constexpr int32_t MaxFigurenhoehe = 2048;
    // Most cells of a grid: the matrix, the position search and the link map go over each.
    static constexpr int64_t MaxRasterzellen = int64_t{1} << 22;
    // Most grid cells that hold an element code. Each is a listed position to draw at the load.
    static constexpr int64_t MaxElementzellen = int64_t{1} << 20;
    // Most pixels that drawing every element of the grid may write at the load (each element
    // counted with its picture clipped to the playfield picture): a few tenths of a second.
    static constexpr int64_t MaxElementzeichenpixel = int64_t{1} << 27;
    // Most pixels that setting up the snake may cut and draw: the head picture once and the body
    // picture whole for every body cell, wherever the cell lies (a few tenths of a second).
    static constexpr int64_t MaxFigurenpixel = int64_t{1} << 26;

    // Pixels all decoded pictures of the file may hold together (64 MB at 32 bits per pixel). A
    // level keeps about five surfaces of the playfield picture's size and the matrix a copy of
    // the grid, so a load stays well below 512 MB.
    int64_t PixelRest = int64_t{1} << 24;
    // Pixels the rectangles of the file may fill together.
    int64_t FuellRest = int64_t{1} << 27;

    // The most pixels one element picture writes when drawn onto a playfield picture of that size.
    static int64_t Zeichenpixel(const TBild& elementbild, int32_t bildBreite, int32_t bildHoehe);
};

// Reading, writing and turning the pictures of a playfield file. Holds no state.
class TGrafik {
public:
    // Reads one picture record into `eintrag`: the stored side (encoding, sizes, rectangles, file
    // bytes and name) and the decoded 32-bit picture. Encoding 0 fills its rectangles onto an
    // all-zero picture; 1 decodes a Windows bitmap file; any other byte a picture file whose
    // stored name's extension selects the decoder. False when the record ends early, holds an
    // absurd size, exceeds the budget or does not decode.
    static bool BildLesen(TDateiLeser& leser, TBildeintrag& eintrag, TBildgrenzen& grenzen);
    static bool BildLesen(TDateiLeser& leser, TBildeintrag& eintrag);

    // A picture record followed by the transparency flag and the transparent colour.
    static bool TeilbildLesen(TDateiLeser& leser, TBildeintrag& eintrag, TBildgrenzen& grenzen);
    static bool TeilbildLesen(TDateiLeser& leser, TBildeintrag& eintrag);

    // Write the stored side of a picture record (and, for Teilbild, the transparency of
    // eintrag.Bild) exactly as the readers read it.
    static void BildSchreiben(TDateiSchreiber& schreiber, const TBildeintrag& eintrag);
    static void TeilbildSchreiben(TDateiSchreiber& schreiber, const TBildeintrag& eintrag);

    // The four orientations of a head or body picture of width w on a 2w x 2h surface:
    // top-left turned by 180 degrees, top-right as stored, bottom-left facing up, bottom-right
    // facing down. Only the width enters the mapping; pixels that fall outside the picture or
    // the surface are left out. The surface takes the picture's transparency.
    static void DrehungenErzeugen(const TBild& bild, TBild& drehungen);

    // Decodes picture file bytes of the format named by `endung` (as Endung gives it) within
    // the budget. False for a format the game does not decode and for bytes that do not decode.
    static bool BildDekodieren(const QByteArray& daten, const QByteArray& endung, TBild& bild,
                               TBildgrenzen& grenzen);

    // The decoder format named by a stored picture file name: the letters and digits of its
    // extension in lower case. The name is never used as a path.
    static QByteArray Endung(const std::string& dateiname);
    // Whether pictures of that format are decoded at all (bitmap, JPEG, PNG).
    static bool EndungBekannt(const QByteArray& endung);
};
