// SPDX-License-Identifier: GPL-3.0-or-later
#include "Leinwand.h"

#include "OhneAbdeckung.h"
#include "Ziffernschrift.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

QFont SchriftNachName(const QString& name, int punkte, TSchriftstil stil) {
    QFont schrift(name);
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPixelSize(static_cast<int>(std::lround(punkte * 96.0 / 72.0)));
    schrift.setBold(stil == TSchriftstil::Fett);
    return schrift;
}

QFont TLeinwand::StandardSchrift() {
    // Every canvas starts with it and a step makes several: made once, copied (a reference
    // count). Kept to the end of the program, so that no font outlives the application's font
    // cache in a static destructor.
    static const QFont* const schrift =
        new QFont(SchriftNachName(QStringLiteral("MS Sans Serif"), 8, TSchriftstil::Normal));
    return *schrift;
}

QSize Geraetegroesse(QSize logisch, double verhaeltnis) {
    if (verhaeltnis == 1.0)
        return logisch;
    return QSize(static_cast<int>(std::ceil(logisch.width() * verhaeltnis - 1e-6)),
                 static_cast<int>(std::ceil(logisch.height() * verhaeltnis - 1e-6)));
}

namespace {

int LogischeGroesse(int geraet, double verhaeltnis) {
    if (verhaeltnis == 1.0)
        return geraet;
    return static_cast<int>(std::floor(geraet / verhaeltnis + 1e-6));
}

// The source as 32-bit opaque pixels; an RGB32 image as it is.
QImage Deckend(const QImage& quelle) {
    return quelle.format() == QImage::Format_RGB32 ? quelle : quelle.convertToFormat(QImage::Format_RGB32);
}

// Whether a copy of the source rectangle onto the target's device rectangle moves pixels one to
// one: same size, same 32-bit format, both wholly inside their images.
bool GleichGross(const QImage& ziel, const QRect& geraet, const QImage& quelle, const QRect& quellbereich) {
    return geraet.size() == quellbereich.size() && quelle.format() == ziel.format() &&
           quelle.rect().contains(quellbereich) && ziel.rect().contains(geraet) && quelle.depth() == 32;
}

// The rows of `teil` from the source, shifted by `versatz` (source minus target position).
void ZeilenKopieren(QImage& ziel, const QRect& teil, const QImage& quelle, QPoint versatz) {
    const size_t bytes = static_cast<size_t>(teil.width()) * 4;
    // Row addresses from the starts of the pixels (scanLine() checks for sharing each time).
    uchar* const basis = ziel.bits();
    const uchar* const quellbasis = quelle.constBits();
    const auto zeilenlaenge = static_cast<size_t>(ziel.bytesPerLine());
    const auto quellzeilenlaenge = static_cast<size_t>(quelle.bytesPerLine());
    for (int zeile = teil.top(); zeile <= teil.bottom(); ++zeile) {
        const uchar* von = quellbasis + static_cast<size_t>(zeile + versatz.y()) * quellzeilenlaenge +
                           static_cast<size_t>(teil.left() + versatz.x()) * 4;
        uchar* nach = basis + static_cast<size_t>(zeile) * zeilenlaenge + static_cast<size_t>(teil.left()) * 4;
        std::memmove(nach, von, bytes);
    }
}

// The nearest-pixel stretch of the source rectangle onto the target rectangle, written only
// inside `teil`: each target pixel takes the source pixel under its centre, in whole numbers, so
// that a part gives exactly the pixels of the whole copy there. Source and target hold 32 bits.
void GenauStrecken(QImage& ziel, const QRect& zielbereich, const QImage& quelle, const QRect& quellbereich,
                   const QRect& teil) {
    const QRect schnitt = teil & zielbereich & ziel.rect();
    if (schnitt.isEmpty() || quellbereich.isEmpty())
        return;
    const int64_t zb = zielbereich.width();
    const int64_t zh = zielbereich.height();
    const int64_t qb = quellbereich.width();
    const int64_t qh = quellbereich.height();
    const auto quellort = [](int64_t versatz, int64_t zielgroesse, int64_t quellgroesse, int quellanfang, int grenze) {
        const int64_t ort = quellanfang + (2 * versatz + 1) * quellgroesse / (2 * zielgroesse);
        return static_cast<int>(std::clamp<int64_t>(ort, 0, grenze - 1));
    };
    std::vector<int> spalten(static_cast<size_t>(schnitt.width()));
    for (int x = schnitt.left(); x <= schnitt.right(); ++x)
        spalten[static_cast<size_t>(x - schnitt.left())] =
            quellort(x - zielbereich.left(), zb, qb, quellbereich.left(), quelle.width());
    for (int y = schnitt.top(); y <= schnitt.bottom(); ++y) {
        const int qy = quellort(y - zielbereich.top(), zh, qh, quellbereich.top(), quelle.height());
        const auto* von = reinterpret_cast<const QRgb*>(quelle.constScanLine(qy));
        auto* nach = reinterpret_cast<QRgb*>(ziel.scanLine(y)) + schnitt.left();
        for (const int qx : spalten)
            *nach++ = von[qx];
    }
}

// Qt's nearest-pixel stretch of a 32-bit source onto a 32-bit target, as its raster painter does
// it for drawImage(target, image, source) without smoothing, clipped to `clip`: 16.16 fixed-point
// steps from the first pixel of the clipped part, so a part gives the pixels the painter gives
// with that clip. Only for target and source rectangles with positive sizes.
void MalerStrecken(QImage& ziel, const QRect& zielbereich, const QImage& quelle, const QRect& quellbereich,
                   const QRect& clip) {
    const double sx = static_cast<double>(quellbereich.width()) / zielbereich.width();
    const double sy = static_cast<double>(quellbereich.height()) / zielbereich.height();
    const auto ix = static_cast<int>(65536 * sx);
    const auto iy = static_cast<int>(65536 * sy);
    const QRect teil = zielbereich & clip;
    if (teil.isEmpty())
        return;
    int h = teil.height();
    int w = teil.width();
    const int dstx = static_cast<int>(std::ceil((teil.left() + 0.5 - zielbereich.left()) * sx * 65536)) - 1;
    const int dsty = static_cast<int>(std::ceil((teil.top() + 0.5 - zielbereich.top()) * sy * 65536)) - 1;
    const uint32_t basex = static_cast<uint32_t>(quellbereich.left() * 65536) + static_cast<uint32_t>(dstx);
    uint32_t srcy = static_cast<uint32_t>(quellbereich.top() * 65536) + static_cast<uint32_t>(dsty);
    // Rounding may reach one pixel past the source's last row or column: that one is left out.
    const auto yend = static_cast<int>((srcy + static_cast<uint32_t>(iy) * static_cast<uint32_t>(h - 1)) >> 16);
    if (yend < 0 || yend >= quelle.height())
        --h;
    const int quellspalten = quelle.bytesPerLine() / 4;
    const auto xend = static_cast<int>((basex + static_cast<uint32_t>(ix) * static_cast<uint32_t>(w - 1)) >> 16);
    if (xend < 0 || xend >= quellspalten)
        --w;
    uchar* const basis = ziel.bits();
    const uchar* const quellbasis = quelle.constBits();
    const auto zeilenlaenge = static_cast<size_t>(ziel.bytesPerLine());
    const auto quellzeilenlaenge = static_cast<size_t>(quelle.bytesPerLine());
    for (int y = 0; y < h; ++y) {
        const auto* von = reinterpret_cast<const QRgb*>(quellbasis + static_cast<size_t>(srcy >> 16) * quellzeilenlaenge);
        auto* nach = reinterpret_cast<QRgb*>(basis + static_cast<size_t>(teil.top() + y) * zeilenlaenge) + teil.left();
        uint32_t x = basex;
#pragma GCC unroll 8
        for (int i = 0; i < w; ++i) {
            nach[i] = von[x >> 16];
            x += static_cast<uint32_t>(ix);
        }
        srcy += static_cast<uint32_t>(iy);
    }
}

// Whether MalerStrecken gives the painter's pixels for this copy: 32-bit opaque pixels on both
// sides, a source rectangle of more than one pixel inside its image, a target inside 2^15 pixels.
bool MalerStreckbar(const QImage& ziel, const QRect& zielbereich, const QImage& quelle, const QRect& quellbereich) {
    constexpr int Grenze = 1 << 15;
    return ziel.format() == QImage::Format_RGB32 && quelle.format() == QImage::Format_RGB32 &&
           !zielbereich.isEmpty() && !quellbereich.isEmpty() && quelle.rect().contains(quellbereich) &&
           (quellbereich.width() > 1 || quellbereich.height() > 1) && zielbereich.left() > -Grenze &&
           zielbereich.top() > -Grenze && zielbereich.right() < Grenze && zielbereich.bottom() < Grenze &&
           quellbereich.right() < Grenze && quellbereich.bottom() < Grenze;
}

// A partly transparent pixel (alpha neither 0 nor 255) over the target's, as the painter blends it.
QRgb Gemischt(QRgb p, QRgb unter) {
    const int alpha = qAlpha(p);
    return qRgb((qRed(p) * alpha + qRed(unter) * (255 - alpha)) / 255,
                (qGreen(p) * alpha + qGreen(unter) * (255 - alpha)) / 255,
                (qBlue(p) * alpha + qBlue(unter) * (255 - alpha)) / 255);
}

} // namespace

int TLeinwand::Breite() const {
    return LogischeGroesse(Ziel->width(), Ziel->devicePixelRatio());
}

int TLeinwand::Hoehe() const {
    return LogischeGroesse(Ziel->height(), Ziel->devicePixelRatio());
}

int TLeinwand::Geraetekante(int64_t logisch) const {
    const double verhaeltnis = Ziel->devicePixelRatio();
    const double kante = verhaeltnis == 1.0 ? static_cast<double>(logisch)
                                            : std::floor(static_cast<double>(logisch) * verhaeltnis + 0.5);
    return static_cast<int>(std::clamp(kante, -1e9, 1e9));
}

QRect TLeinwand::Geraeterechteck(const TRechteck& r) const {
    if (!Skaliert())
        return r.Qt();
    const int links = Geraetekante(r.Links);
    const int oben = Geraetekante(r.Oben);
    return QRect(links, oben, Geraetekante(r.Rechts) - links, Geraetekante(r.Unten) - oben);
}

QImage TLeinwand::Geraeteansicht() const {
    // bits() first: it detaches a shared image, so the view writes into this canvas's pixels.
    uchar* pixel = Ziel->bits();
    return QImage(pixel, Ziel->width(), Ziel->height(), Ziel->bytesPerLine(), Ziel->format());
}

void TLeinwand::Auffrischen() {
    Pinselfarbe = Systemfarbe(TSystemfarbe::BtnFace);
    Schriftfarbe = Systemfarbe(TSystemfarbe::WindowText);
    SchriftArt = StandardSchrift();
}

void TLeinwand::SchriftSetzen(const QString& name, int punkte, TSchriftstil stil) {
    SchriftArt = SchriftNachName(name, punkte, stil);
}

void TLeinwand::SchriftgroesseSetzen(int punkte) {
    SchriftArt.setPixelSize(static_cast<int>(std::lround(punkte * 96.0 / 72.0)));
}

void TLeinwand::SchriftstilSetzen(TSchriftstil stil) {
    SchriftArt.setBold(stil == TSchriftstil::Fett);
}

void TLeinwand::RechteckFuellen(const TRechteck& r) {
    if (r.Rechts <= r.Links || r.Unten <= r.Oben)
        return;
    const QRect bereich = Geraeterechteck(r).intersected(Ziel->rect());
    if (bereich.isEmpty())
        return;
    const QRgb farbe = RgbAusFarbe(Pinselfarbe);
    if (Ziel->format() == QImage::Format_RGB32 || Ziel->format() == QImage::Format_ARGB32) {
        uchar* const basis = Ziel->bits();
        const auto zeilenlaenge = static_cast<size_t>(Ziel->bytesPerLine());
        for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(basis + static_cast<size_t>(y) * zeilenlaenge);
            std::fill(zeile + bereich.left(), zeile + bereich.right() + 1, farbe);
        }
        return;
    }
    QImage ansicht = Geraeteansicht();
    QPainter maler(&ansicht);
    maler.fillRect(bereich, QColor::fromRgb(farbe));
}

int TLeinwand::TextAus(int x, int y, const QString& text) {
    // Numbers and times from their glyphs where the font allows it: the same pixels, without
    // shaping the text twice.
    if (!Skaliert() && Ziel->format() == QImage::Format_RGB32 && TZiffernschrift::Setzbar(text)) {
        if (const TZiffernschrift* ziffern = TZiffernschrift::Fuer(SchriftArt)) {
            const int rechts = x + ziffern->Breite(text);
            RechteckFuellen({x, y, rechts, y + ziffern->Hoehe()});
            ziffern->Zeichnen(*Ziel, x, y, text, RgbAusFarbe(Schriftfarbe), RgbAusFarbe(Pinselfarbe));
            return rechts;
        }
    }
    const QFontMetrics masse(SchriftArt);
    const TRechteck hintergrund{x, y, x + masse.horizontalAdvance(text), y + masse.height()};
    RechteckFuellen(hintergrund);
    QPainter maler(Ziel);
    maler.setFont(SchriftArt);
    maler.setPen(QColor::fromRgb(RgbAusFarbe(Schriftfarbe)));
    maler.drawText(x, y + masse.ascent(), text);
    return hintergrund.Rechts;
}

void TLeinwand::TextRechteck(const TRechteck& r, int x, int y, const QString& text) {
    RechteckFuellen(r);
    if (r.Rechts <= r.Links || r.Unten <= r.Oben)
        return;
    const QFontMetrics masse(SchriftArt);
    // The painter scales by the image's ratio, so the glyphs are set at device resolution; the
    // clip is the filled rectangle's device pixels.
    QPainter maler(Ziel);
    if (Skaliert()) {
        const QRectF geraet = QRectF(Geraeterechteck(r)).intersected(QRectF(Ziel->rect()));
        const double v = Ziel->devicePixelRatio();
        maler.setClipRect(QRectF(geraet.x() / v, geraet.y() / v, geraet.width() / v, geraet.height() / v));
    } else
        maler.setClipRect(r.Qt());
    maler.setFont(SchriftArt);
    maler.setPen(QColor::fromRgb(RgbAusFarbe(Schriftfarbe)));
    maler.drawText(x, y + masse.ascent(), text);
}

int TLeinwand::TextBreite(const QString& text) const {
    return QFontMetrics(SchriftArt).horizontalAdvance(text);
}

int TLeinwand::TextHoehe(const QString&) const {
    return QFontMetrics(SchriftArt).height();
}

void TLeinwand::LinieZu(int x, int y) {
    // Bresenham from the pen to (x, y), leaving out the end point.
    int x0 = Stift.x();
    int y0 = Stift.y();
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    int fehler = dx + dy;
    while (x0 != x || y0 != y) {
        // On the device pixels of the logical one: a line stays as sharp and as wide as a pixel.
        FarbwertSetzen(x0, y0, 0);
        const int doppelt = 2 * fehler;
        if (doppelt >= dy) {
            fehler += dy;
            x0 += sx;
        }
        if (doppelt <= dx) {
            fehler += dx;
            y0 += sy;
        }
    }
    Stift = QPoint(x, y);
}

int32_t TLeinwand::Farbwert(int x, int y) const {
    if (Skaliert()) {
        // The first device pixel of the logical one.
        if (x < 0 || y < 0 || x >= Breite() || y >= Hoehe())
            return -1;
        const QPoint punkt(std::min(Geraetekante(x), Ziel->width() - 1), std::min(Geraetekante(y), Ziel->height() - 1));
        return static_cast<int32_t>(FarbeAusRgb(Ziel->pixel(punkt)));
    }
    if (!Ziel->rect().contains(x, y))
        return -1;
    return static_cast<int32_t>(FarbeAusRgb(Ziel->pixel(x, y)));
}

void TLeinwand::FarbwertSetzen(int x, int y, TFarbe farbe) {
    if (Skaliert()) {
        const QRect punkt = Geraeterechteck({x, y, x + 1, y + 1}).intersected(Ziel->rect());
        for (int py = punkt.top(); py <= punkt.bottom(); ++py)
            for (int px = punkt.left(); px <= punkt.right(); ++px)
                Ziel->setPixel(px, py, RgbAusFarbe(farbe));
        return;
    }
    if (Ziel->rect().contains(x, y))
        Ziel->setPixel(x, y, RgbAusFarbe(farbe));
}

void TLeinwand::BildZeichnen(int x, int y, const TBild& bild) {
    if (bild.Leer())
        return;
    VorlageZeichnen(x, y, bild.Zeichenvorlage());
}

ZOLK_OHNE_ABDECKUNG void TLeinwand::VorlageZeichnen(int x, int y, const QImage& vorlage) {
    if (vorlage.isNull())
        return;
    if (Skaliert()) {
        // Each picture pixel on the device pixels of its logical one, nearest pixel.
        const auto ende = [](int anfang, int laenge) {
            return static_cast<int>(std::min<int64_t>(int64_t{anfang} + laenge, 1 << 30));
        };
        const QRect ziel = Geraeterechteck({x, y, ende(x, vorlage.width()), ende(y, vorlage.height())});
        if (!ziel.intersects(Ziel->rect()))
            return;
        QImage ansicht = Geraeteansicht();
        QPainter maler(&ansicht);
        maler.drawImage(ziel, vorlage);
        return;
    }
    // The part of the picture that lands on the target, in 64 bits: corners far outside are
    // left out before any drawing code sees them.
    const int64_t links = std::max<int64_t>(x, 0);
    const int64_t oben = std::max<int64_t>(y, 0);
    const int64_t rechts = std::min<int64_t>(int64_t{x} + vorlage.width(), Ziel->width());
    const int64_t unten = std::min<int64_t>(int64_t{y} + vorlage.height(), Ziel->height());
    if (links >= rechts || oben >= unten)
        return;
    const bool deckend = vorlage.format() == QImage::Format_RGB32;
    if (Ziel->format() != QImage::Format_RGB32 || (!deckend && vorlage.format() != QImage::Format_ARGB32)) {
        QPainter maler(Ziel);
        maler.drawImage(QPoint(x, y), vorlage);
        return;
    }
    const auto breite = static_cast<size_t>(rechts - links);
    // Row addresses from the start of the pixels: scanLine() of a writable picture checks for
    // sharing every time, and one picture is drawn many times.
    uchar* const ziel = Ziel->bits();
    const auto zeilenlaenge = static_cast<size_t>(Ziel->bytesPerLine());
    for (int64_t zy = oben; zy < unten; ++zy) {
        const auto* von = reinterpret_cast<const QRgb*>(vorlage.constScanLine(static_cast<int>(zy - y))) + (links - x);
        auto* nach = reinterpret_cast<QRgb*>(ziel + static_cast<size_t>(zy) * zeilenlaenge) + links;
        if (deckend) {
            std::memcpy(nach, von, breite * sizeof(QRgb));
            continue;
        }
        for (size_t i = 0; i < breite; ++i) {
            const QRgb p = von[i];
            const int alpha = qAlpha(p);
            if (alpha == 255)
                nach[i] = p;
            else if (alpha != 0) // partly transparent: blended as the painter would
                nach[i] = Gemischt(p, nach[i]);
        }
    }
}

void TLeinwand::VorlageZeichnen(int x, int y, const TZeichenvorlage& vorlage) {
    if (vorlage.Leer())
        return;
    if (Skaliert() || Ziel->format() != QImage::Format_RGB32 || !vorlage.Zerlegt()) {
        VorlageZeichnen(x, y, vorlage.Bild());
        return;
    }
    const int64_t breite = Ziel->width();
    const int64_t hoehe = Ziel->height();
    uchar* const ziel = Ziel->bits();
    const auto zeilenlaenge = static_cast<size_t>(Ziel->bytesPerLine());
    const QImage& bild = vorlage.Bild();
    for (const TZeichenvorlage::TLauf& lauf : vorlage.Laeufe()) {
        const int64_t zy = int64_t{y} + lauf.Zeile;
        if (zy < 0 || zy >= hoehe)
            continue;
        const int64_t anfang = int64_t{x} + lauf.Anfang;
        const int64_t links = std::max<int64_t>(anfang, 0);
        const int64_t rechts = std::min<int64_t>(anfang + lauf.Laenge, breite);
        if (links >= rechts)
            continue;
        const auto* von = reinterpret_cast<const QRgb*>(bild.constScanLine(lauf.Zeile)) + (links - x);
        auto* nach = reinterpret_cast<QRgb*>(ziel + static_cast<size_t>(zy) * zeilenlaenge) + links;
        const auto anzahl = static_cast<size_t>(rechts - links);
        if (lauf.Deckend) {
            std::memcpy(nach, von, anzahl * sizeof(QRgb));
            continue;
        }
        for (size_t i = 0; i < anzahl; ++i)
            nach[i] = Gemischt(von[i], nach[i]);
    }
}

void TLeinwand::BildStrecken(const TRechteck& r, const TBild& bild) {
    if (bild.Leer() || r.Rechts <= r.Links || r.Unten <= r.Oben)
        return;
    QImage ansicht = Geraeteansicht();
    QPainter maler(&ansicht);
    maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
    maler.drawImage(Geraeterechteck(r), bild.Zeichenvorlage());
}

TRechteck TLeinwand::BildStreckenGeschnitten(int64_t x, int64_t y, int64_t breite, int64_t hoehe,
                                             const TBild& bild) {
    if (bild.Leer() || breite <= 0 || hoehe <= 0)
        return {};
    const int64_t links = std::max<int64_t>(x, 0);
    const int64_t oben = std::max<int64_t>(y, 0);
    const int64_t rechts = std::min<int64_t>(x + breite, Breite());
    const int64_t unten = std::min<int64_t>(y + hoehe, Hoehe());
    if (links >= rechts || oben >= unten)
        return {};
    const TRechteck sichtbar{static_cast<int>(links), static_cast<int>(oben), static_cast<int>(rechts),
                             static_cast<int>(unten)};
    const double sx = static_cast<double>(bild.Breite()) / static_cast<double>(breite);
    const double sy = static_cast<double>(bild.Hoehe()) / static_cast<double>(hoehe);
    const QRectF quelle(static_cast<double>(links - x) * sx, static_cast<double>(oben - y) * sy,
                        static_cast<double>(rechts - links) * sx, static_cast<double>(unten - oben) * sy);
    QImage ansicht = Geraeteansicht();
    QPainter maler(&ansicht);
    maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
    maler.drawImage(QRectF(Geraeterechteck(sichtbar)), bild.Zeichenvorlage(), quelle);
    return sichtbar;
}

void TLeinwand::Kopieren(const TRechteck& ziel, const QImage& quelle, const TRechteck& quellbereich) {
    if (ziel.Rechts <= ziel.Links || ziel.Unten <= ziel.Oben || quelle.isNull())
        return;
    // A target wholly outside (a cell far off the grid) draws nothing.
    if (ziel.Rechts <= 0 || ziel.Unten <= 0 || ziel.Links >= Breite() || ziel.Oben >= Hoehe())
        return;
    // The source is stretched straight to the target's device pixels.
    const QRect geraet = Geraeterechteck(ziel);
    if (Skaliert() && Ziel->depth() == 32) {
        QImage ansicht = Geraeteansicht();
        GenauStrecken(ansicht, geraet, Deckend(quelle), quellbereich.Qt(), ansicht.rect());
        return;
    }
    QImage ansicht = Skaliert() ? Geraeteansicht() : QImage();
    QImage& bild = Skaliert() ? ansicht : *Ziel;
    if (GleichGross(bild, geraet, quelle, quellbereich.Qt())) {
        // Same size: plain row copies.
        ZeilenKopieren(bild, geraet, quelle, quellbereich.Qt().topLeft() - geraet.topLeft());
        return;
    }
    if (MalerStreckbar(bild, geraet, quelle, quellbereich.Qt())) {
        MalerStrecken(bild, geraet, quelle, quellbereich.Qt(), bild.rect());
        return;
    }
    QPainter maler(&bild);
    maler.drawImage(geraet, quelle, quellbereich.Qt());
}

void TLeinwand::KopierenBeschnitten(const TRechteck& ziel, const QImage& quelle, const TRechteck& quellbereich,
                                    const std::vector<TRechteck>& ausschnitte) {
    if (ziel.Rechts <= ziel.Links || ziel.Unten <= ziel.Oben || quelle.isNull())
        return;
    const QRect geraet = Geraeterechteck(ziel);
    if (Skaliert() && Ziel->depth() == 32) {
        // At device pixels the stretch is worked out here, exactly alike for every part: the
        // painter's steps at large enlargements depend on where its clip begins.
        QImage ansicht = Geraeteansicht();
        const QImage deckend = Deckend(quelle);
        for (const TRechteck& ausschnitt : ausschnitte)
            GenauStrecken(ansicht, geraet, deckend, quellbereich.Qt(), Geraeterechteck(ausschnitt));
        return;
    }
    QImage ansicht = Skaliert() ? Geraeteansicht() : QImage();
    QImage& bild = Skaliert() ? ansicht : *Ziel;
    const bool gleichGross = GleichGross(bild, geraet, quelle, quellbereich.Qt());
    const bool streckbar = !gleichGross && MalerStreckbar(bild, geraet, quelle, quellbereich.Qt());
    std::optional<QPainter> maler;
    for (const TRechteck& ausschnitt : ausschnitte) {
        const QRect teil = Geraeterechteck(ausschnitt) & geraet & bild.rect();
        if (teil.isEmpty())
            continue;
        if (gleichGross) {
            // Same size: the rows of the part, as the whole copy moves them.
            ZeilenKopieren(bild, teil, quelle, quellbereich.Qt().topLeft() - geraet.topLeft());
            continue;
        }
        if (streckbar) {
            // Row by row, as the painter clipped to the part would.
            MalerStrecken(bild, geraet, quelle, quellbereich.Qt(), teil);
            continue;
        }
        // The whole copy's mapping from target to source pixels, cut to the part: the painter's
        // clip keeps the steps of the stretch as they are without it.
        if (!maler)
            maler.emplace(&bild);
        maler->setClipRect(teil);
        maler->drawImage(geraet, quelle, quellbereich.Qt());
    }
}
