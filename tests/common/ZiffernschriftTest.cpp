// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers set from the glyphs of their characters give exactly the painter's pixels.
#include "common/Leinwand.h"
#include "common/Ziffernschrift.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What the canvas draws without a glyph set: the background of the text's advance,
// then the text by the painter.
int GemaltAus(QImage& bild, int x, int y, const QFont& schrift, QRgb hintergrund, QRgb farbe, const QString& text) {
    const QFontMetrics masse(schrift);
    // Clipped to the image, since setPixel accepts only coordinates inside it. Text at x = 205 on
    // a 120 pixel wide image leaves an empty rectangle, whose bottom lies above its top, so the
    // loops below do nothing.
    const QRect kasten = QRect(x, y, masse.horizontalAdvance(text), masse.height()).intersected(bild.rect());
    for (int zy = kasten.top(); zy <= kasten.bottom(); ++zy)
        for (int zx = kasten.left(); zx <= kasten.right(); ++zx)
            bild.setPixel(zx, zy, hintergrund);
    QPainter maler(&bild);
    maler.setFont(schrift);
    maler.setPen(QColor::fromRgb(farbe));
    // drawText takes the baseline, while y is the top of the line, hence the ascent.
    maler.drawText(x, y + masse.ascent(), text);
    // The right edge comes from the unclipped advance, so it counts on past the image's border.
    return x + masse.horizontalAdvance(text);
}

std::vector<QString> Texte() {
    std::vector<QString> texte;
    // Seven shares no factor with ten, so the last digit runs through all ten values: -120, -113,
    // and so on to -1, then 6, 13, up to 1196.
    for (int i = -120; i <= 1200; i += 7)
        texte.push_back(QString::number(i));
    for (const char* t : {"0", "1", "11", "111", "10", "101", "7", "77", "-1", "2147483647", "-2147483648",
                          "3,5", "2.75", "0,125", "00:00", "01:11", "59:59", "1439:59", "+4", "1:1,1.1-1"})
        texte.push_back(QString::fromLatin1(t));
    return texte;
}

struct TSchriftfall {
    int Punkte;
    TSchriftstil Stil;
};

// Each text is drawn twice, by the canvas into bild and by GemaltAus into soll; the returned right
// edge and the whole image must agree.
TEST(ZiffernschriftTest, numbers_set_from_their_glyphs_equal_the_painters_text) {
    const TSchriftfall schriften[] = {{8, TSchriftstil::Normal}, {8, TSchriftstil::Fett},
                                      {10, TSchriftstil::Normal}, {14, TSchriftstil::Fett}};
    // Only the last pair has differing red, green and blue parts. Greys read the same in either
    // channel order, so a mix-up of red and blue would show in that pair alone.
    const std::pair<TFarbe, TFarbe> farben[] = {{0xF0F0F0, 0x000000}, {0x000000, 0xFFFFFF}, {0x123456, 0x9ABCDE}};
    // At the panel's place, at the image's corner and cut by each of its edges.
    const QPoint orte[] = {{205, 20}, {0, 0}, {-5, -3}, {-40, 6}, {113, 31}, {100, -12}};
    int gesetzt = 0;
    for (const TSchriftfall& fall : schriften)
        for (const auto& [hintergrund, farbe] : farben) {
            SCOPED_TRACE(std::to_string(fall.Punkte) + (fall.Stil == TSchriftstil::Fett ? " bold" : "") + " on " +
                         std::to_string(hintergrund));
            QImage bild(120, 40, QImage::Format_RGB32);
            TLeinwand leinwand(bild);
            leinwand.SchriftgroesseSetzen(fall.Punkte);
            leinwand.SchriftstilSetzen(fall.Stil);
            leinwand.Pinselfarbe = hintergrund;
            leinwand.Schriftfarbe = farbe;
            // Read after size and style are set, so that the reference is painted with the very
            // font the canvas uses.
            const QFont verwendet = leinwand.Schrift();
            // Counted once per font and colour pair, twelve in all. The check at the end asks for
            // all twelve, so a single font without a glyph set fails the test.
            if (TZiffernschrift::Fuer(verwendet) != nullptr)
                ++gesetzt;
            QImage soll(120, 40, QImage::Format_RGB32);
            for (const QString& text : Texte())
                for (const QPoint& ort : orte) {
                    // Both images start again from a colour that no pair uses, so a pixel left out
                    // or painted outside the text's box shows up in the comparison.
                    bild.fill(Qt::magenta);
                    soll.fill(Qt::magenta);
                    const int rechts = leinwand.TextAus(ort.x(), ort.y(), text);
                    const int sollRechts = GemaltAus(soll, ort.x(), ort.y(), verwendet, RgbAusFarbe(hintergrund),
                                                     RgbAusFarbe(farbe), text);
                    ASSERT_EQ(rechts, sollRechts) << text.toStdString() << " at " << ort.x() << ", " << ort.y();
                    ASSERT_TRUE(bild == soll) << text.toStdString() << " at " << ort.x() << ", " << ort.y();
                }
        }
    // The panel's fonts here take part, so that the glyph sets were what the test compared.
    EXPECT_GE(gesetzt, 4 * 3);
}

// Without hinting the advances fall between pixels, and each glyph is met at many fractions of
// a pixel; the set blends over any ground exactly as the painter sets the text.
TEST(ZiffernschriftTest, glyphs_between_pixels_blend_as_the_painters_over_any_ground) {
    QImage muster(140, 40, QImage::Format_RGB32);
    // A ground that changes from pixel to pixel, each channel wrapping at 256. Pixel (60, 20),
    // used below, comes out as red 88, green 216, blue 208.
    for (int y = 0; y < muster.height(); ++y)
        for (int x = 0; x < muster.width(); ++x)
            muster.setPixel(x, y, qRgb((x * 29 + y * 7) & 0xFF, (x * 3 + y * 53) & 0xFF, (x * 97 + y) & 0xFF));
    QImage bild(1, 1, QImage::Format_RGB32);
    int zwischen = 0;
    for (const int pixel : {11, 13, 17, 24})
        for (const bool fett : {false, true}) {
            // The one-pixel canvas serves only to supply the font, which is then altered as a
            // copy.
            QFont schrift = TLeinwand(bild).Schrift();
            schrift.setPixelSize(pixel);
            schrift.setBold(fett);
            schrift.setHintingPreference(QFont::PreferNoHinting);
            SCOPED_TRACE(std::to_string(pixel) + (fett ? " bold" : ""));
            const TZiffernschrift* ziffern = TZiffernschrift::Fuer(schrift);
            // Stops here on null, because the pointer is used on the next line.
            ASSERT_NE(ziffern, nullptr);
            EXPECT_TRUE(ziffern->Vorbereitet());
            const QFontMetricsF masse(schrift);
            // An advance of "1" that differs from its own floor is not a whole number of pixels.
            // One such font among the eight is enough for the final check.
            if (masse.horizontalAdvance(QStringLiteral("1")) != std::floor(masse.horizontalAdvance(QStringLiteral("1"))))
                ++zwischen;
            for (const QString& text : Texte())
                for (const QPoint& ort : {QPoint(3, 4), QPoint(-7, -5), QPoint(100, 20)})
                    for (const QRgb farbe : {qRgb(0, 0, 0), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x81, 0x3C, 0xE7)}) {
                        QImage gesetzt = muster.copy();
                        QImage gemalt = muster.copy();
                        // The last argument is one fixed colour of the pattern, while the pixels
                        // under the text vary. The result must match the painter also where the
                        // ground differs from that colour.
                        ziffern->Zeichnen(gesetzt, ort.x(), ort.y(), text, farbe, muster.pixel(60, 20));
                        QPainter maler(&gemalt);
                        maler.setFont(schrift);
                        maler.setPen(QColor::fromRgb(farbe));
                        maler.drawText(ort.x(), ort.y() + QFontMetrics(schrift).ascent(), text);
                        // Painting is finished before the comparison, as the painter itself lives
                        // until the end of the loop body.
                        maler.end();
                        ASSERT_TRUE(gesetzt == gemalt) << text.toStdString() << " at " << ort.x() << ", " << ort.y();
                    }
        }
    // Some advances here did fall between pixels.
    EXPECT_GT(zwischen, 0);
}

TEST(ZiffernschriftTest, a_font_the_painter_sets_otherwise_than_its_glyphs_has_no_set) {
    // Letter spacing widens the shaped text, not the glyphs' advances.
    QImage bild(1, 1, QImage::Format_RGB32);
    QFont gesperrt = TLeinwand(bild).Schrift();
    gesperrt.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    EXPECT_EQ(TZiffernschrift::Fuer(gesperrt), nullptr);
    // The same font without the spacing does have a set, so the null above is due to the spacing
    // alone.
    EXPECT_NE(TZiffernschrift::Fuer(TLeinwand(bild).Schrift()), nullptr);
}

TEST(ZiffernschriftTest, only_numbers_and_times_are_settable) {
    for (const char* t : {"0", "-12", "3,5", "00:05", "+1.5"})
        EXPECT_TRUE(TZiffernschrift::Setzbar(QString::fromLatin1(t))) << t;
    // Refused are the empty text, an exponent, a trailing blank, words, Arabic-Indic digits,
    // though Unicode counts them as digits too, and a no-break space between groups of digits.
    for (const QString& t : {QString(), QStringLiteral("1e+20"), QStringLiteral("12 "), QStringLiteral("Punkte:"),
                             QStringLiteral("\u0661\u0662"), QStringLiteral("1\u00A0000")})
        EXPECT_FALSE(TZiffernschrift::Setzbar(t)) << t.toStdString();
}

} // namespace
