// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>

// Numbers and times set from the glyphs of their characters, pixel for pixel as the painter sets
// them, without shaping every text anew: a step shows new points each time an element is eaten,
// and shaping the text twice (its width, then its glyphs) was most of that step.
//
// A font takes part when each character is one glyph whose advance is a whole number of the
// painter's 1/64 pixel steps, and a text holding every ordered pair of the characters, drawn by
// the painter, has the same width and the same pixels as the glyphs set side by side. For any
// other font there is no set, and texts are shaped and drawn by the painter.
class TZiffernschrift {
public:
    // The characters a set holds.
    static constexpr char16_t Zeichen[] = u"0123456789+-.,:";
    static constexpr int Anzahl = sizeof(Zeichen) / sizeof(Zeichen[0]) - 1;

    // Whether the text is not empty and made of the set's characters only.
    static bool Setzbar(const QString& text);

    // The set for the font, on an RGB32 image at one device pixel per pixel; nullptr when the
    // font does not take part. Sets are made once for each font and kept for the thread's
    // lifetime.
    static const TZiffernschrift* Fuer(const QFont& schrift);

    // The advance of a settable text, rounded as the font's metrics round it.
    int Breite(const QString& text) const;
    // The font's line height, as its metrics give it.
    int Hoehe() const { return Zeilenhoehe; }
    // A settable text with its top-left corner at (x, y), baseline at the font's ascent below
    // it, in the colour given; the background stays as it is.
    void Zeichnen(QImage& ziel, int x, int y, const QString& text, QRgb farbe) const;

private:
    TZiffernschrift() = default;
    static int Index(QChar zeichen);
    // Takes the glyphs and checks them; false when the font does not take part.
    bool Bauen(const QFont& schrift);

    QRawFont Glyphen;
    std::array<quint32, Anzahl> Glyph{};
    std::array<int64_t, Anzahl> Vorschub{}; // in 1/64 pixel
    int Oberlaenge = 0;
    int Zeilenhoehe = 0;
};
