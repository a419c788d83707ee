#include "Leinwand.h"

#include "OhneAbdeckung.h"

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
    return SchriftNachName(QStringLiteral("MS Sans Serif"), 8, TSchriftstil::Normal);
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
    const QRect bereich = r.Qt().intersected(Ziel->rect());
    if (bereich.isEmpty())
        return;
    const QRgb farbe = RgbAusFarbe(Pinselfarbe);
    if (Ziel->format() == QImage::Format_RGB32 || Ziel->format() == QImage::Format_ARGB32) {
        for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(Ziel->scanLine(y));
            std::fill(zeile + bereich.left(), zeile + bereich.right() + 1, farbe);
        }
        return;
    }
    QPainter maler(Ziel);
    maler.fillRect(bereich, QColor::fromRgb(farbe));
}

void TLeinwand::TextAus(int x, int y, const QString& text) {
    const QFontMetrics masse(SchriftArt);
    const TRechteck hintergrund{x, y, x + masse.horizontalAdvance(text), y + masse.height()};
    RechteckFuellen(hintergrund);
    QPainter maler(Ziel);
    maler.setFont(SchriftArt);
    maler.setPen(QColor::fromRgb(RgbAusFarbe(Schriftfarbe)));
    maler.drawText(x, y + masse.ascent(), text);
}

void TLeinwand::TextRechteck(const TRechteck& r, int x, int y, const QString& text) {
    RechteckFuellen(r);
    if (r.Rechts <= r.Links || r.Unten <= r.Oben)
        return;
    const QFontMetrics masse(SchriftArt);
    QPainter maler(Ziel);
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
    const QRgb schwarz = qRgb(0, 0, 0);
    while (x0 != x || y0 != y) {
        if (Ziel->rect().contains(x0, y0))
            Ziel->setPixel(x0, y0, schwarz);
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
    if (!Ziel->rect().contains(x, y))
        return -1;
    return static_cast<int32_t>(FarbeAusRgb(Ziel->pixel(x, y)));
}

void TLeinwand::FarbwertSetzen(int x, int y, TFarbe farbe) {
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
                nach[i] = qRgb((qRed(p) * alpha + qRed(nach[i]) * (255 - alpha)) / 255,
                               (qGreen(p) * alpha + qGreen(nach[i]) * (255 - alpha)) / 255,
                               (qBlue(p) * alpha + qBlue(nach[i]) * (255 - alpha)) / 255);
        }
    }
}

void TLeinwand::BildStrecken(const TRechteck& r, const TBild& bild) {
    if (bild.Leer() || r.Rechts <= r.Links || r.Unten <= r.Oben)
        return;
    QPainter maler(Ziel);
    maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
    maler.drawImage(r.Qt(), bild.Zeichenvorlage());
}

TRechteck TLeinwand::BildStreckenGeschnitten(int64_t x, int64_t y, int64_t breite, int64_t hoehe,
                                             const TBild& bild) {
    if (bild.Leer() || breite <= 0 || hoehe <= 0)
        return {};
    const int64_t links = std::max<int64_t>(x, 0);
    const int64_t oben = std::max<int64_t>(y, 0);
    const int64_t rechts = std::min<int64_t>(x + breite, Ziel->width());
    const int64_t unten = std::min<int64_t>(y + hoehe, Ziel->height());
    if (links >= rechts || oben >= unten)
        return {};
    const TRechteck sichtbar{static_cast<int>(links), static_cast<int>(oben), static_cast<int>(rechts),
                             static_cast<int>(unten)};
    const double sx = static_cast<double>(bild.Breite()) / static_cast<double>(breite);
    const double sy = static_cast<double>(bild.Hoehe()) / static_cast<double>(hoehe);
    const QRectF quelle(static_cast<double>(links - x) * sx, static_cast<double>(oben - y) * sy,
                        static_cast<double>(rechts - links) * sx, static_cast<double>(unten - oben) * sy);
    QPainter maler(Ziel);
    maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
    maler.drawImage(QRectF(sichtbar.Qt()), bild.Zeichenvorlage(), quelle);
    return sichtbar;
}

void TLeinwand::Kopieren(const TRechteck& ziel, const QImage& quelle, const TRechteck& quellbereich) {
    if (ziel.Rechts <= ziel.Links || ziel.Unten <= ziel.Oben || quelle.isNull())
        return;
    // A target wholly outside (a cell far off the grid) draws nothing.
    if (ziel.Rechts <= 0 || ziel.Unten <= 0 || ziel.Links >= Ziel->width() || ziel.Oben >= Ziel->height())
        return;
    if (ziel.Breite() == quellbereich.Breite() && ziel.Hoehe() == quellbereich.Hoehe() &&
        quelle.format() == Ziel->format() && quelle.rect().contains(quellbereich.Qt()) &&
        Ziel->rect().contains(ziel.Qt()) && quelle.depth() == 32) {
        // Same size: plain row copies.
        const size_t bytes = static_cast<size_t>(ziel.Breite()) * 4;
        for (int zeile = 0; zeile < ziel.Hoehe(); ++zeile) {
            const uchar* von = quelle.constScanLine(quellbereich.Oben + zeile) + quellbereich.Links * 4;
            uchar* nach = Ziel->scanLine(ziel.Oben + zeile) + ziel.Links * 4;
            std::memmove(nach, von, bytes);
        }
        return;
    }
    QPainter maler(Ziel);
    maler.drawImage(ziel.Qt(), quelle, quellbereich.Qt());
}

void TLeinwand::KopierenBeschnitten(const TRechteck& ziel, const QImage& quelle, const TRechteck& quellbereich,
                                    const std::vector<TRechteck>& ausschnitte) {
    if (ziel.Rechts <= ziel.Links || ziel.Unten <= ziel.Oben || quelle.isNull())
        return;
    const bool gleichGross = ziel.Breite() == quellbereich.Breite() && ziel.Hoehe() == quellbereich.Hoehe() &&
                             quelle.format() == Ziel->format() && quelle.rect().contains(quellbereich.Qt()) &&
                             Ziel->rect().contains(ziel.Qt()) && quelle.depth() == 32;
    std::optional<QPainter> maler;
    for (const TRechteck& ausschnitt : ausschnitte) {
        const QRect teil = ausschnitt.Qt() & ziel.Qt() & Ziel->rect();
        if (teil.isEmpty())
            continue;
        if (gleichGross) {
            // Same size: the rows of the part, as the whole copy moves them.
            const int dx = quellbereich.Links - ziel.Links;
            const int dy = quellbereich.Oben - ziel.Oben;
            const size_t bytes = static_cast<size_t>(teil.width()) * 4;
            for (int zeile = teil.top(); zeile <= teil.bottom(); ++zeile) {
                const uchar* von = quelle.constScanLine(zeile + dy) + (teil.left() + dx) * 4;
                uchar* nach = Ziel->scanLine(zeile) + teil.left() * 4;
                std::memmove(nach, von, bytes);
            }
            continue;
        }
        // The whole copy's mapping from target to source pixels, cut to the part: the painter's
        // clip keeps the steps of the stretch as they are without it.
        if (!maler)
            maler.emplace(Ziel);
        maler->setClipRect(teil);
        maler->drawImage(ziel.Qt(), quelle, quellbereich.Qt());
    }
}
