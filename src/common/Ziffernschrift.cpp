// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ziffernschrift.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Sets numeric texts from glyph images that the painter has drawn once, instead of shaping each
// text again. Fuer finds or builds the set for a font, and Bauen admits it only after a trial text
// matched the painter's own pixels. Zeichnen places the glyph images that Glyphbild supplies and
// blends them, or hands the text to Malen when it cannot. Breite, Zeichnen and Malen use the
// result of Index unchecked as an array index, so a text must pass Setzbar first. Const calls fill
// the caches and Farbig, so two threads must not share a set.
bool TZiffernschrift::Setzbar(const QString& text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return Index(c) >= 0; });
}

// The result is the slot in Glyph, Vorschub and Bilder: '7' gives 7, '+' gives 10, ':' gives 14.
int TZiffernschrift::Index(QChar zeichen) {
    const char16_t c = zeichen.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    for (int i = 10; i < Anzahl; ++i)
        if (Zeichen[i] == c)
            return i;
    return -1;
}

const TZiffernschrift* TZiffernschrift::Fuer(const QFont& schrift) {
    struct TEintrag {
        QFont Schrift;
        std::unique_ptr<TZiffernschrift> Satz; // empty: the font does not take part
    };
    // Raw fonts belong to the thread that made them; so do the sets. Kept to the end of the
    // program, so that no font outlives the application's font cache in a destructor at exit.
    thread_local auto* const gemacht = new std::vector<TEintrag>;
    std::vector<TEintrag>& saetze = *gemacht;
    // A refused font is found here too, with an empty set, so the costly trial in Bauen is not
    // repeated for it.
    for (const TEintrag& e : saetze)
        if (e.Schrift == schrift)
            return e.Satz.get();
    constexpr size_t Hoechstens = 16;
    // The entry added first goes, and its set with it, so a pointer returned earlier is good only
    // until enough other fonts have pushed its entry out.
    if (saetze.size() >= Hoechstens)
        saetze.erase(saetze.begin());
    std::unique_ptr<TZiffernschrift> satz(new TZiffernschrift);
    if (!satz->Bauen(schrift))
        satz.reset();
    saetze.push_back({schrift, std::move(satz)});
    return saetze.back().Satz.get();
}

bool TZiffernschrift::Bauen(const QFont& schrift) {
    Glyphen = QRawFont::fromFont(schrift);
    if (!Glyphen.isValid())
        return false;
    const QFontMetrics masse(schrift);
    Oberlaenge = masse.ascent();
    Zeilenhoehe = masse.height();
    for (int i = 0; i < Anzahl; ++i) {
        const QList<quint32> glyph = Glyphen.glyphIndexesForString(QString(QChar(Zeichen[i])));
        // Glyph 0 stands for a character the font lacks; more than one glyph would not fit a
        // single slot.
        if (glyph.size() != 1 || glyph[0] == 0)
            return false;
        const QList<QPointF> vorschub = Glyphen.advancesForGlyphIndexes(glyph);
        // An advance of 7.25 pixels is 464 steps and passes; 7.3 would be 467.2 and is refused,
        // since only sums of whole steps stay exact. The negated range test also turns away NaN.
        const double schritte = vorschub.value(0).x() * 64.0;
        if (vorschub.size() != 1 || vorschub[0].y() != 0.0 || !(schritte >= 0.0 && schritte < 64.0 * 1024.0) ||
            schritte != std::floor(schritte))
            return false;
        Glyph[i] = glyph[0];
        Vorschub[i] = static_cast<int64_t>(schritte);
    }
    // Every ordered pair side by side: the painter's width and pixels against the set's.
    QString paare;
    for (int a = 0; a < Anzahl; ++a)
        for (int b = 0; b < Anzahl; ++b) {
            // Kerning between two characters shows up here as a width other than the rounded sum
            // of their advances.
            const QString paar = QString(QChar(Zeichen[a])) + QChar(Zeichen[b]);
            if (masse.horizontalAdvance(paar) != Breite(paar))
                return false;
            paare += paar;
        }
    const int breite = Breite(paare);
    if (masse.horizontalAdvance(paare) != breite)
        return false;
    // Black on white, and a colour over a ground of many colours: the blend of the coverage
    // must be the painter's for any pair.
    const int rand = Zeilenhoehe;
    QImage schwarzAufWeiss(breite + 2 * rand, Zeilenhoehe + 2 * rand, QImage::Format_RGB32);
    schwarzAufWeiss.fill(Qt::white);
    QImage bunt(schwarzAufWeiss.size(), QImage::Format_RGB32);
    for (int y = 0; y < bunt.height(); ++y)
        for (int x = 0; x < bunt.width(); ++x)
            bunt.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * 113 + y * 3) & 0xFF));
    // On white, the ground passed is the colour of the whole picture, so the prepared table is
    // tested; the coloured picture has black at (0, 0), so its other colours go through the
    // general blend.
    for (const auto& [grund, farbe] : {std::pair{schwarzAufWeiss, qRgb(0, 0, 0)}, std::pair{bunt, qRgb(0x2B, 0x8C, 0xC7)}}) {
        QImage gemalt = grund.copy();
        QImage gesetzt = grund.copy();
        {
            QPainter maler(&gemalt);
            maler.setFont(schrift);
            maler.setPen(QColor::fromRgb(farbe));
            maler.drawText(rand, rand + Oberlaenge, paare);
        }
        // Should Glyphbild meet coloured edges here, Zeichnen falls back to Malen, and the font
        // can still pass if the glyph run matches drawText.
        Zeichnen(gesetzt, rand, rand, paare, farbe, grund.pixel(0, 0));
        if (gemalt != gesetzt)
            return false;
    }
    return true;
}

int TZiffernschrift::Breite(const QString& text) const {
    // 479 steps give 511 / 64 = 7 pixels; 480 steps, which are 7.5 pixels, give 8.
    int64_t schritte = 0;
    for (const QChar c : text)
        schritte += Vorschub[static_cast<size_t>(Index(c))];
    // Rounded to the nearest pixel, halves up, as the metrics round a text's width.
    return static_cast<int>(std::min<int64_t>((schritte + 32) / 64, INT32_MAX));
}

namespace {

// Each of the four bytes times a / 255, rounded as the painter rounds (two bytes at a time).
uint32_t Bytemal(uint32_t wert, uint32_t a) {
    // Two bytes sit 16 bits apart, and 255 * 255 plus the rounding terms stays below 65536, so
    // neither spills into the other. For 200 at a = 128: 25600 + 100 + 128 = 25828, whose upper
    // byte is 100.
    uint32_t gerade = (wert & 0xFF00FFu) * a;
    gerade = ((gerade + ((gerade >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    uint32_t ungerade = ((wert >> 8) & 0xFF00FFu) * a;
    ungerade = (ungerade + ((ungerade >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return gerade | ungerade;
}

} // namespace

void TZiffernschrift::Zeichnen(QImage& ziel, int x, int y, const QString& text, QRgb farbe, QRgb grund) const {
    struct TPlatz {
        const TGlyphbild* Bild;
        int64_t Links;
    };
    if (ziel.format() != QImage::Format_RGB32) {
        Malen(ziel, x, y, text, farbe);
        return;
    }
    // The glyph images are all fetched before a pixel changes; if one were missing halfway, Malen
    // would blend over the glyphs already set.
    QVarLengthArray<TPlatz, 16> plaetze;
    int64_t schritte = 0;
    for (const QChar c : text) {
        const int i = Index(c);
        // At 464 steps the pen is 7 whole pixels and 16/64 in, so the image for fraction 16 is
        // used.
        const TGlyphbild* bild = Farbig ? nullptr : Glyphbild(i, static_cast<int>(schritte % Teilschritte));
        if (!bild) {
            Malen(ziel, x, y, text, farbe);
            return;
        }
        plaetze.push_back({bild, int64_t{x} + schritte / Teilschritte + bild->Links});
        schritte += Vorschub[static_cast<size_t>(i)];
    }
    // Glyph after glyph, as the painter blends them: where two touch, the second goes over the first.
    const uint32_t quelle = farbe | 0xFF000000u;
    const uint32_t boden = grund | 0xFF000000u;
    if (!Mischung || Mischung->Quelle != quelle || Mischung->Grund != boden) {
        Mischung.emplace();
        Mischung->Quelle = quelle;
        Mischung->Grund = boden;
        for (uint32_t a = 0; a < 256; ++a) {
            Mischung->Farbteil[a] = Bytemal(quelle, a);
            Mischung->AufGrund[a] = a == 255 ? quelle : Mischung->Farbteil[a] + Bytemal(boden, 255 - a);
        }
    }
    const TMischung& mischung = *Mischung;
    const int64_t bildBreite = ziel.width();
    const int64_t bildHoehe = ziel.height();
    uchar* const basis = ziel.bits();
    const auto zeilenlaenge = static_cast<size_t>(ziel.bytesPerLine());
    for (const TPlatz& platz : plaetze) {
        const TGlyphbild& bild = *platz.Bild;
        const int64_t links = std::max<int64_t>(platz.Links, 0);
        const int64_t rechts = std::min<int64_t>(platz.Links + bild.Breite, bildBreite);
        const int64_t oben = std::max<int64_t>(int64_t{y} + bild.Oben, 0);
        const int64_t unten = std::min<int64_t>(int64_t{y} + bild.Oben + bild.Hoehe, bildHoehe);
        for (int64_t zy = oben; zy < unten; ++zy) {
            auto* zeile = reinterpret_cast<uint32_t*>(basis + static_cast<size_t>(zy) * zeilenlaenge);
            // Taking Links off lets the image column zx index the row directly: with Links 10,
            // column 12 reads the row's third byte.
            const uint8_t* deckung = bild.Deckung.data() +
                                     static_cast<size_t>(zy - y - bild.Oben) * static_cast<size_t>(bild.Breite) -
                                     platz.Links;
            for (int64_t zx = links; zx < rechts; ++zx) {
                const uint32_t a = deckung[zx];
                if (a == 0)
                    continue;
                uint32_t& pixel = zeile[zx];
                // Where an earlier glyph has already changed the pixel, the table would bring back
                // the bare ground under it, so its present colour is blended.
                if (pixel == mischung.Grund)
                    pixel = mischung.AufGrund[a];
                else
                    pixel = a == 255 ? quelle : mischung.Farbteil[a] + Bytemal(pixel, 255 - a);
            }
        }
    }
}

const TZiffernschrift::TGlyphbild* TZiffernschrift::Glyphbild(int index, int teil) const {
    std::unique_ptr<TGlyphbild>& platz = Bilder[static_cast<size_t>(index)][static_cast<size_t>(teil)];
    if (platz)
        return platz.get();
    // Black on white: each channel of a pixel is 255 less the glyph's coverage there.
    const int rand = Zeilenhoehe;
    QImage gemalt(static_cast<int>(Vorschub[static_cast<size_t>(index)] / Teilschritte) + 1 + 2 * rand,
                  Zeilenhoehe + 2 * rand, QImage::Format_RGB32);
    gemalt.fill(Qt::white);
    {
        QGlyphRun lauf;
        lauf.setRawFont(Glyphen);
        lauf.setGlyphIndexes({Glyph[static_cast<size_t>(index)]});
        lauf.setPositions({QPointF(static_cast<double>(teil) / Teilschritte, 0.0)});
        QPainter maler(&gemalt);
        maler.setPen(Qt::black);
        maler.drawGlyphRun(QPointF(rand, rand + Oberlaenge), lauf);
    }
    // A glyph without ink leaves the rectangle empty: width and height are 0, the copying loops
    // below do not run, and an image that draws nothing is kept.
    QRect flaeche;
    for (int y = 0; y < gemalt.height(); ++y)
        for (int x = 0; x < gemalt.width(); ++x) {
            const QRgb p = gemalt.pixel(x, y);
            // Unequal channels mean coloured edges, which one coverage value cannot hold. Farbig
            // stays set, so later texts of this set go to Malen.
            if (qRed(p) != qGreen(p) || qRed(p) != qBlue(p)) {
                Farbig = true;
                return nullptr;
            }
            if (qRed(p) != 255)
                flaeche |= QRect(x, y, 1, 1);
        }
    TGlyphbild bild;
    bild.Links = flaeche.left() - rand;
    bild.Oben = flaeche.top() - rand;
    bild.Breite = flaeche.width();
    bild.Hoehe = flaeche.height();
    bild.Deckung.reserve(static_cast<size_t>(bild.Breite) * static_cast<size_t>(bild.Hoehe));
    for (int y = flaeche.top(); y <= flaeche.bottom(); ++y)
        for (int x = flaeche.left(); x <= flaeche.right(); ++x)
            bild.Deckung.push_back(static_cast<uint8_t>(255 - qRed(gemalt.pixel(x, y))));
    platz = std::make_unique<TGlyphbild>(std::move(bild));
    return platz.get();
}

void TZiffernschrift::Malen(QImage& ziel, int x, int y, const QString& text, QRgb farbe) const {
    QList<quint32> glyphen;
    QList<QPointF> orte;
    glyphen.reserve(text.size());
    orte.reserve(text.size());
    int64_t schritte = 0;
    for (const QChar c : text) {
        const auto i = static_cast<size_t>(Index(c));
        glyphen.push_back(Glyph[i]);
        // The fraction is kept, so the painter places each glyph at the same step as Zeichnen
        // does.
        orte.push_back(QPointF(static_cast<double>(schritte) / 64.0, 0.0));
        schritte += Vorschub[i];
    }
    QGlyphRun lauf;
    lauf.setRawFont(Glyphen);
    lauf.setGlyphIndexes(glyphen);
    lauf.setPositions(orte);
    QPainter maler(&ziel);
    maler.setPen(QColor::fromRgb(farbe));
    maler.drawGlyphRun(QPointF(x, static_cast<double>(y) + Oberlaenge), lauf);
}
