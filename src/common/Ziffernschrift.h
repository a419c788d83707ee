// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Numbers and times set from the glyphs of their characters, pixel for pixel as the painter sets
// them, without shaping every text anew: a step shows new points each time an element is eaten,
// and shaping the text twice (its width, then its glyphs) was most of that step. Each glyph is
// drawn once by the painter (at each fraction of a pixel it is met at) and kept as its coverage;
// a text then blends those rows into the image without a painter.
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
    // Whether texts are blended from the glyphs' coverage (false: the glyphs have coloured edges,
    // and each text is a glyph run through the painter).
    bool Vorbereitet() const { return !Farbig; }
    // The font's line height, as its metrics give it.
    int Hoehe() const { return Zeilenhoehe; }
    // A settable text with its top-left corner at (x, y), baseline at the font's ascent below
    // it, in the colour given; the background stays as it is. `grund` is the colour most of the
    // text lies on (its filled background): those pixels take a blend prepared once for the two
    // colours; any other is blended as well.
    void Zeichnen(QImage& ziel, int x, int y, const QString& text, QRgb farbe, QRgb grund) const;

private:
    // A glyph's coverage (0 to 255) as the painter leaves it, placed relative to the pen's
    // whole pixel and the text's top.
    struct TGlyphbild {
        int Links = 0;
        int Oben = 0;
        int Breite = 0;
        int Hoehe = 0;
        std::vector<uint8_t> Deckung; // rows of Breite
    };
    // Fractions of a pixel a glyph can stand at: the advances are in 1/64 pixel.
    static constexpr int Teilschritte = 64;

    TZiffernschrift() = default;
    static int Index(QChar zeichen);
    // Takes the glyphs and checks them; false when the font does not take part.
    bool Bauen(const QFont& schrift);
    // The character's glyph at `teil`/64 pixel right of a whole one, drawn by the painter on
    // first use; nullptr when its pixels are no plain coverage (coloured edges).
    const TGlyphbild* Glyphbild(int index, int teil) const;
    // The glyph run as the painter draws it.
    void Malen(QImage& ziel, int x, int y, const QString& text, QRgb farbe) const;

    QRawFont Glyphen;
    std::array<quint32, Anzahl> Glyph{};
    std::array<int64_t, Anzahl> Vorschub{}; // in 1/64 pixel
    int Oberlaenge = 0;
    int Zeilenhoehe = 0;
    // The colour's share at each coverage, and the blend over the ground, for the last pair of
    // colours drawn with.
    struct TMischung {
        uint32_t Quelle = 0;
        uint32_t Grund = 0;
        std::array<uint32_t, 256> Farbteil{};
        std::array<uint32_t, 256> AufGrund{};
    };
    mutable std::optional<TMischung> Mischung;
    // By character and fraction; made as texts need them.
    mutable std::array<std::array<std::unique_ptr<TGlyphbild>, Teilschritte>, Anzahl> Bilder;
    // A glyph was met whose pixels are no plain coverage: texts go to the painter.
    mutable bool Farbig = false;
};
