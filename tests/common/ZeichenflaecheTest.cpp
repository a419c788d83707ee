// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Bild.h"
#include "common/Leinwand.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks drawing by its pixels: a TLeinwand paints into the image of a TBild, and the tests read
// the result back through the picture's Farbwert. Colours and the line position are state of the
// canvas, so they have to be set before the call that uses them. Rectangles are given as left,
// top, right and bottom. The later tests encode a QImage in memory and load it back through TBild,
// and the last one checks the choice of font.
TEST(Zeichenflaeche, colour_values_read_back_bit_for_bit_and_minus_one_outside) {
    TBild bild(4, 3);
    bild.FarbwertSetzen(1, 2, 0x123456);
    EXPECT_EQ(bild.Farbwert(1, 2), 0x123456);
    EXPECT_EQ(qRed(bild.Bilddaten().pixel(1, 2)), 0x56); // red in the low byte
    EXPECT_EQ(qBlue(bild.Bilddaten().pixel(1, 2)), 0x12);
    // Each point lies one step beyond one edge of the 4 x 3 picture. A colour uses only the low 24
    // bits, so -1 cannot be mistaken for one.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}})
        EXPECT_EQ(bild.Farbwert(x, y), -1);

    TLeinwand leinwand(bild.Bilddaten());
    leinwand.FarbwertSetzen(3, 0, 0xFEDCBA);
    EXPECT_EQ(leinwand.Farbwert(3, 0), 0xFEDCBA);
    EXPECT_EQ(leinwand.Farbwert(4, 0), -1);
}

TEST(Zeichenflaeche, fills_exclude_right_and_bottom) {
    TBild bild(10, 10);
    TLeinwand l(bild.Bilddaten());
    l.Pinselfarbe = 0x0000FF;
    // Paints columns 2 to 4 and rows 3 to 5; the points read as 0 below lie just outside and keep
    // the black of a new picture.
    l.RechteckFuellen({2, 3, 5, 6});
    EXPECT_EQ(bild.Farbwert(2, 3), 0xFF);
    EXPECT_EQ(bild.Farbwert(4, 5), 0xFF);
    EXPECT_EQ(bild.Farbwert(5, 5), 0);
    EXPECT_EQ(bild.Farbwert(4, 6), 0);
    EXPECT_EQ(bild.Farbwert(1, 3), 0);
}

TEST(Zeichenflaeche, line_end_point_is_not_painted) {
    TBild bild(120, 40);
    TLeinwand l(bild.Bilddaten());
    l.Pinselfarbe = 0xFFFFFF;
    // The line is drawn in black, the colour of a new picture, so without this white ground it
    // could not be told from untouched pixels.
    l.RechteckFuellen({0, 0, 120, 40});
    l.BewegeZu(0, 30);
    // Paints x = 0 to 99 in row 30 only; row 29 stays white, so the line is one pixel thick.
    l.LinieZu(100, 30);
    EXPECT_EQ(bild.Farbwert(0, 30), 0);
    EXPECT_EQ(bild.Farbwert(99, 30), 0);
    EXPECT_EQ(bild.Farbwert(100, 30), 0xFFFFFF);
    EXPECT_EQ(bild.Farbwert(50, 29), 0xFFFFFF);
    l.BewegeZu(5, 0);
    l.LinieZu(5, 10);
    EXPECT_EQ(bild.Farbwert(5, 9), 0);
    EXPECT_EQ(bild.Farbwert(5, 10), 0xFFFFFF);
}

TEST(Zeichenflaeche, opaque_text_fills_its_background_with_the_brush) {
    TBild bild(200, 40);
    TLeinwand l(bild.Bilddaten());
    l.Auffrischen();
    l.Pinselfarbe = 0x00FF00;
    l.Schriftfarbe = 0x0000FF;
    l.TextAus(10, 5, QStringLiteral("Punkte"));
    // The size is measured, not written down as a number, because it depends on the fonts
    // installed.
    const int w = l.TextBreite(QStringLiteral("Punkte"));
    const int h = l.TextHoehe(QStringLiteral("Punkte"));
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 5);
    EXPECT_EQ(bild.Farbwert(10, 5), 0x00FF00); // background corner
    EXPECT_EQ(bild.Farbwert(10 + w, 5), 0);    // just right of the text
    int rot = 0;
    // Counts pixels with strong red and weak green. Smoothed glyph edges mix both colours, so the
    // test asks for halves of the range and a small minimum instead of exact values.
    for (int y = 5; y < 5 + h; ++y)
        for (int x = 10; x < 10 + w; ++x)
            rot += (bild.Farbwert(x, y) & 0xFF) > 0x80 && ((bild.Farbwert(x, y) >> 8) & 0xFF) < 0x80;
    EXPECT_GT(rot, 10); // glyphs in the font colour
}

TEST(Zeichenflaeche, clipped_text_fills_its_whole_rectangle_and_stays_inside) {
    TBild bild(100, 30);
    TLeinwand l(bild.Bilddaten());
    l.Pinselfarbe = 0xFFFFFF;
    l.Schriftfarbe = 0;
    // The rectangle is 15 pixels wide, far too narrow for fourteen letters, so without clipping
    // the text would run on past column 19.
    l.TextRechteck({5, 5, 20, 25}, 5, 5, QStringLiteral("WWWWWWWWWWWWWW"));
    EXPECT_EQ(bild.Farbwert(19, 24), 0xFFFFFF);
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(bild.Farbwert(20, y), 0) << y; // nothing painted right of the rectangle
}

TEST(Zeichenflaeche, transparent_colour_is_skipped_when_the_flag_is_set) {
    TBild figur(2, 1);
    figur.FarbwertSetzen(0, 0, 0xFF00FF);
    figur.FarbwertSetzen(1, 0, 0x00FF00);
    TBild ziel(3, 1);
    TLeinwand l(ziel.Bilddaten());
    l.Pinselfarbe = 0x0000FF;
    l.RechteckFuellen({0, 0, 3, 1});
    l.BildZeichnen(1, 0, figur);
    EXPECT_EQ(ziel.Farbwert(1, 0), 0xFF00FF);
    figur.Transparent = true;
    figur.TransparenteFarbe = 0xFF00FF;
    // Wipes out the first drawing. Otherwise the skipped pixel at (1, 0) would still show 0xFF00FF
    // from before, and the check could not tell skipping from painting.
    l.RechteckFuellen({0, 0, 3, 1});
    l.BildZeichnen(1, 0, figur);
    EXPECT_EQ(ziel.Farbwert(0, 0), 0x0000FF);
    EXPECT_EQ(ziel.Farbwert(1, 0), 0x0000FF);
    EXPECT_EQ(ziel.Farbwert(2, 0), 0x00FF00);
}

TEST(Zeichenflaeche, copies_are_exact_at_equal_size_and_stretch_otherwise) {
    TBild quelle(2, 2);
    quelle.FarbwertSetzen(0, 0, 1);
    quelle.FarbwertSetzen(1, 0, 2);
    quelle.FarbwertSetzen(0, 1, 3);
    quelle.FarbwertSetzen(1, 1, 4);
    TBild ziel(6, 6);
    TLeinwand l(ziel.Bilddaten());
    l.Kopieren({0, 0, 2, 2}, quelle.Bilddaten(), {0, 0, 2, 2});
    EXPECT_EQ(ziel.Farbwert(1, 1), 4);
    // At twice the size each source pixel becomes a 2 x 2 block: target columns 2 and 3 come from
    // source column 0, columns 4 and 5 from column 1. That (3, 3) is still exactly 1 shows that
    // neighbours are not blended.
    l.Kopieren({2, 2, 6, 6}, quelle.Bilddaten(), {0, 0, 2, 2});
    EXPECT_EQ(ziel.Farbwert(2, 2), 1);
    EXPECT_EQ(ziel.Farbwert(3, 3), 1);
    EXPECT_EQ(ziel.Farbwert(4, 2), 2);
    EXPECT_EQ(ziel.Farbwert(5, 5), 4);
}

QByteArray Kodiert(const QImage& bild, const char* format) {
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    // High quality keeps the JPEG loss small enough for the tolerance of 6 used below.
    schreiber.setQuality(95);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(schreiber.write(bild));
    return daten;
}

TEST(Zeichenflaeche, bitmap_and_jpeg_load_by_extension_from_memory_and_file) {
    QImage vorlage(16, 8, QImage::Format_RGB32);
    vorlage.fill(qRgb(200, 40, 10));
    TBild bmp;
    ASSERT_TRUE(bmp.DatenLaden(Kodiert(vorlage, "bmp"), "bmp"));
    EXPECT_EQ(bmp.Breite(), 16);
    EXPECT_EQ(bmp.Farbwert(3, 3), FarbeWert(200, 40, 10));

    TBild jpg;
    // The type is accepted in capitals and in its long form as well.
    ASSERT_TRUE(jpg.DatenLaden(Kodiert(vorlage, "jpg"), "JPEG"));
    EXPECT_EQ(jpg.Hoehe(), 8);
    // JPEG is lossy, so red is only compared within a range, while the bitmap above must match
    // exactly.
    EXPECT_NEAR(jpg.Farbwert(4, 4) & 0xFF, 200, 6);

    // The extension chooses the decoder: JPEG bytes under a bitmap name do not decode.
    TBild falsch;
    EXPECT_FALSE(falsch.DatenLaden(Kodiert(vorlage, "jpg"), "bmp"));
    EXPECT_FALSE(falsch.DatenLaden(QByteArray("kein Bild"), "jpg"));

    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("bild.jpg");
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(Kodiert(vorlage, "jpg"));
    // Closing flushes the buffered bytes; before that the loader could find the file incomplete.
    datei.close();
    TBild geladen;
    ASSERT_TRUE(geladen.DateiLaden(pfad));
    EXPECT_EQ(geladen.Breite(), 16);
}

TEST(Zeichenflaeche, decoded_alpha_is_drawn_onto_black) {
    QImage vorlage(2, 1, QImage::Format_ARGB32);
    // White, but fully transparent: if the alpha were merely dropped, this pixel would load as
    // white instead of black. PNG is used because it keeps the alpha.
    vorlage.setPixel(0, 0, qRgba(255, 255, 255, 0));
    vorlage.setPixel(1, 0, qRgba(200, 100, 50, 255));
    TBild bild;
    ASSERT_TRUE(bild.DatenLaden(Kodiert(vorlage, "png"), "png"));
    EXPECT_EQ(bild.Farbwert(0, 0), 0);
    EXPECT_EQ(bild.Farbwert(1, 0), static_cast<int32_t>(FarbeWert(200, 100, 50)));
}

TEST(Zeichenflaeche, missing_font_falls_back_to_a_sans_serif_face_of_the_same_size) {
    const QFont f = SchriftNachName(QStringLiteral("MS Sans Serif"), 8, TSchriftstil::Fett);
    // Size 8 comes out as 11 pixels, which fits 8 points at 96 dpi: 8 * 96 / 72 = 10.67, rounded.
    EXPECT_EQ(f.pixelSize(), 11);
    EXPECT_TRUE(f.bold());
    // QFontInfo describes the font actually matched, not the one requested. Which family that is
    // depends on the machine, so it only has to have a name.
    const QFontInfo info(f);
    EXPECT_FALSE(info.family().isEmpty());
    EXPECT_EQ(info.styleHint(), QFont::SansSerif);
}

} // namespace
