// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bild.h"
#include "Farbe.h"
#include "Zeichenvorlage.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// Left, top, right, bottom, as the drawing code speaks of rectangles; right and bottom are
// excluded from every fill.
struct TRechteck {
    int Links = 0;
    int Oben = 0;
    int Rechts = 0;
    int Unten = 0;

    int Breite() const { return Rechts - Links; }
    int Hoehe() const { return Unten - Oben; }
    bool Enthaelt(int x, int y) const { return x >= Links && x < Rechts && y >= Oben && y < Unten; }
    QRect Qt() const { return QRect(Links, Oben, Rechts - Links, Unten - Oben); }
    bool operator==(const TRechteck&) const = default;
};

enum class TSchriftstil { Normal, Fett };

// The canvas of a picture or of the window's surface: a brush colour for fills and opaque text,
// a font with its colour, and a pen position for lines. It draws into an image it does not own.
//
// Every figure the canvas takes is a logical pixel. An image with a device pixel ratio (the
// window's surface on a screen at 150 % or 200 %) holds that many device pixels per logical one:
// fills, lines and single pixels cover the device pixels of their logical ones, texts are set at
// the device resolution and copies are stretched straight to device pixels. At a ratio of 1 the
// two are the same.
class TLeinwand {
public:
    explicit TLeinwand(QImage& ziel) : Ziel(&ziel) {}

    QImage& Bilddaten() const { return *Ziel; }
    // The size in logical pixels.
    int Breite() const;
    int Hoehe() const;
    // Device pixels per logical pixel: the image's ratio.
    double Pixelverhaeltnis() const { return Ziel->devicePixelRatio(); }
    // The device pixel where a logical edge lies (an edge shared by two rectangles lies at the
    // same device pixel for both), and a logical rectangle's device pixels.
    int Geraetekante(int64_t logisch) const;
    QRect Geraeterechteck(const TRechteck& r) const;

    // Back to the defaults: button-face brush, window-text font colour, "MS Sans Serif" 8 pt.
    void Auffrischen();

    TFarbe Pinselfarbe = 0xFFFFFF;
    void SchriftSetzen(const QString& name, int punkte, TSchriftstil stil);
    void SchriftgroesseSetzen(int punkte);
    void SchriftstilSetzen(TSchriftstil stil);
    TFarbe Schriftfarbe = 0;

    // Fills left..right-1, top..bottom-1 with the brush colour.
    void RechteckFuellen(const TRechteck& r);
    // Text with its top-left corner at (x, y), its background filled with the brush colour.
    // Returns the right edge of the filled background (x plus the text's advance).
    int TextAus(int x, int y, const QString& text);
    // Fills the rectangle with the brush and draws the text at (x, y) clipped to it.
    void TextRechteck(const TRechteck& r, int x, int y, const QString& text);
    int TextBreite(const QString& text) const;
    int TextHoehe(const QString& text) const;

    // Black one-pixel lines; the end point itself is not painted.
    void BewegeZu(int x, int y) { Stift = QPoint(x, y); }
    void LinieZu(int x, int y);

    // The colour value at (x, y), -1 outside; writing changes exactly that pixel.
    int32_t Farbwert(int x, int y) const;
    void FarbwertSetzen(int x, int y, TFarbe farbe);

    // The picture with its top-left corner at (x, y), honouring its transparency.
    void BildZeichnen(int x, int y, const TBild& bild);
    // A picture as TBild::Zeichenvorlage gives it, with its top-left corner at (x, y): opaque
    // pixels are copied, pixels of alpha 0 skipped. For drawing one picture many times.
    void VorlageZeichnen(int x, int y, const QImage& vorlage);
    // The same picture prepared once: its rows' runs copied without looking at each pixel.
    void VorlageZeichnen(int x, int y, const TZeichenvorlage& vorlage);
    // The picture stretched to fill the rectangle, honouring its transparency.
    void BildStrecken(const TRechteck& r, const TBild& bild);
    // The picture stretched into the rectangle at (x, y) of the size given, in figures that may
    // reach far beyond the canvas: only the part on the canvas is drawn, from the matching part
    // of the picture. Gives that part; an empty rectangle when nothing shows.
    TRechteck BildStreckenGeschnitten(int64_t x, int64_t y, int64_t breite, int64_t hoehe, const TBild& bild);
    // Copies the source rectangle of another image into the target rectangle, stretched when the
    // sizes differ (nearest pixel, so enlarged pixel art stays crisp). With a device pixel ratio
    // the source is stretched straight to the target's device pixels, each taking the source
    // pixel under its centre.
    void Kopieren(const TRechteck& ziel, const QImage& quelle, const TRechteck& quellbereich);
    // The same copy written only inside the parts given: there it gives exactly the pixels of
    // the whole copy, so that changed parts of the source can be brought over alone.
    void KopierenBeschnitten(const TRechteck& ziel, const QImage& quelle, const TRechteck& quellbereich,
                             const std::vector<TRechteck>& ausschnitte);

    const QFont& Schrift() const { return SchriftArt; }

private:
    bool Skaliert() const { return Ziel->devicePixelRatio() != 1.0; }
    // The image's pixels without its ratio, for drawing in device pixels.
    QImage Geraeteansicht() const;

    QImage* Ziel;
    QFont SchriftArt = StandardSchrift();
    QPoint Stift;

    static QFont StandardSchrift();
};

// The device size of a canvas of the logical size at the ratio: whole device pixels covering it,
// which TLeinwand::Breite() and Hoehe() give back as the logical size.
QSize Geraetegroesse(QSize logisch, double verhaeltnis);

// The font the drawing code asks for by name, at its point size on a 96-dpi screen; a system
// without that face gets the nearest sans-serif one.
QFont SchriftNachName(const QString& name, int punkte, TSchriftstil stil);
