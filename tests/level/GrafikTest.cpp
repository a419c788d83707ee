// SPDX-License-Identifier: GPL-3.0-or-later
#include "level/Grafik.h"
#include "Testhilfen.h"
#include "common/Bild.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

namespace S = Spielfeldschluessel;

// The bytes of a real picture file, written by Qt's encoder for the format.
QByteArray Bilddatei(const QImage& bild, const char* format) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    // High quality keeps the JPEG colours within the tolerance of Nahe; for the lossless formats
    // it does not alter pixels.
    schreiber.setQuality(95);
    // Does not stop the test: after a failed write the bytes come back as they are and later
    // checks fail as well.
    EXPECT_TRUE(schreiber.write(bild)) << format;
    return bytes;
}

// 16 x 16: the left half red, the right half blue.
QImage Zweifarbig() {
    QImage bild(16, 16, QImage::Format_RGB32);
    bild.fill(qRgb(255, 0, 0));
    // The edge lies at x = 8. The tests sample at (2, 2) and (13, 13), well away from it, where
    // JPEG blurs least.
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            bild.setPixel(x, y, qRgb(0, 0, 255));
    return bild;
}

// Compares the three colour bytes one by one and ignores the top byte. A difference of up to 24
// passes: 0x0A00F5 is near 0x0000FF, since the bytes differ by 10, 0 and 10.
bool Nahe(int32_t farbe, TFarbe erwartet) {
    for (int verschiebung : {0, 8, 16}) {
        const int a = (farbe >> verschiebung) & 0xFF;
        const int b = static_cast<int>((erwartet >> verschiebung) & 0xFF);
        if (std::abs(a - b) > 24)
            return false;
    }
    return true;
}

TEST(Grafik, rectangles_are_filled_in_order_onto_an_all_zero_picture_and_clipped) {
    // The record is an encoding byte 0, width, height and rectangle count, then colour, left, top,
    // right and bottom for each rectangle. Right and bottom are exclusive: 1, 1, 3, 3 covers
    // columns 1 to 2 and rows 1 to 2.
    TDateiLeser leser(TBytes()
                          .U8(0)
                          .I32(4)
                          .I32(3)
                          .I32(3) // 4 x 3, three rectangles
                          .I32(100)
                          .I32(0)
                          .I32(0)
                          .I32(4)
                          .I32(1) // top row
                          .I32(0x123456)
                          .I32(1)
                          .I32(1)
                          .I32(3)
                          .I32(3)
                          .I32(200)
                          .I32(2)
                          .I32(-5)
                          .I32(99)
                          .I32(2) // clipped to columns 2..3, rows 0..1
                          .U8(0xEE));
    TBildeintrag eintrag;
    ASSERT_TRUE(TGrafik::BildLesen(leser, eintrag));
    EXPECT_EQ(leser.Byte(), 0xEE); // the record ends after its rectangles
    EXPECT_EQ(eintrag.Kodierung, TBildkodierung::Rechtecke);
    EXPECT_EQ(eintrag.Rechtecke.size(), 3u);
    const TBild& b = eintrag.Bild;
    ASSERT_EQ(b.Breite(), 4);
    ASSERT_EQ(b.Hoehe(), 3);
    // At (2, 1) the second and third rectangles overlap and the later 200 wins. The zeros are
    // cells that no rectangle touched.
    const int32_t erwartet[3][4] = {
        {100, 100, 200, 200}, {0, 0x123456, 200, 200}, {0, 0x123456, 0x123456, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(b.Farbwert(x, y), erwartet[y][x]) << x << "," << y;
}

TEST(Grafik, bitmap_and_named_picture_files_decode_from_the_stored_bytes) {
    const QImage quelle = Zweifarbig();
    struct Fall {
        const char* name;
        QByteArray record;
        // True when the format keeps exact colours; otherwise they are compared with a tolerance.
        bool verlustfrei;
    };
    const QByteArray bmp = Bilddatei(quelle, "bmp");
    const QByteArray jpg = Bilddatei(quelle, "jpg");
    const QByteArray png = Bilddatei(quelle, "png");
    // Encoding 1 has no name, only a size and the file. Other values except 0 put a coded name in
    // front, and its extension picks the decoder; the row with 9 shows that the byte need not be
    // 2.
    const std::vector<Fall> faelle{
        {"encoding 1", TBytes().U8(1).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp, true},
        {"named jpeg",
         TBytes().U8(2).Cod("Wiese.JPG", S::Schritt).I32(static_cast<int32_t>(jpg.size())).Daten() + jpg,
         false},
        // The name is never a path: only the extension's letters and digits count.
        {"jpeg behind a path",
         TBytes().U8(2)
                 .Cod("..\\..\\c:/x.j p-e g", S::Schritt)
                 .I32(static_cast<int32_t>(jpg.size()))
                 .Daten() +
             jpg,
         false},
        {"any other encoding byte",
         TBytes().U8(9).Cod("a.bmp", S::Schritt).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp, true},
        {"png", TBytes().U8(2).Cod("a.png", S::Schritt).I32(static_cast<int32_t>(png.size())).Daten() + png,
         true},
    };
    for (const Fall& fall : faelle) {
        TDateiLeser leser(fall.record);
        TBildeintrag eintrag;
        ASSERT_TRUE(TGrafik::BildLesen(leser, eintrag)) << fall.name;
        EXPECT_TRUE(leser.AmEnde()) << fall.name;
        const TBild& b = eintrag.Bild;
        ASSERT_EQ(b.Breite(), 16) << fall.name;
        ASSERT_EQ(b.Hoehe(), 16) << fall.name;
        // Decoders may deliver other pixel formats, so the picture has to be converted to this one
        // on reading.
        EXPECT_EQ(b.Bilddaten().format(), QImage::Format_RGB32) << fall.name;
        if (fall.verlustfrei) {
            // A TFarbe has red in its lowest byte, so Qt's pure red reads as 0x0000FF and pure
            // blue as 0xFF0000.
            EXPECT_EQ(b.Farbwert(2, 2), 0x0000FF) << fall.name;
            EXPECT_EQ(b.Farbwert(13, 13), 0xFF0000) << fall.name;
        } else {
            EXPECT_TRUE(Nahe(b.Farbwert(2, 2), 0x0000FF)) << fall.name;
            EXPECT_TRUE(Nahe(b.Farbwert(13, 13), 0xFF0000)) << fall.name;
        }

        // Written back from the stored side, the record is byte for byte the same.
        TDateiSchreiber schreiber;
        // The entry has to keep the name and bytes it was read from; encoding the pixels again
        // could not be relied on to give the same JPEG.
        TGrafik::BildSchreiben(schreiber, eintrag);
        EXPECT_EQ(schreiber.Inhalt(), fall.record) << fall.name;
    }
}

TEST(Grafik, a_grid_stored_as_a_bitmap_gives_its_colour_values_as_codes) {
    QImage raster(3, 1, QImage::Format_RGB32);
    // RgbAusFarbe puts the bytes in Qt's order, so the code that comes back out of the matrix is
    // the number given here.
    raster.setPixel(0, 0, RgbAusFarbe(100));
    raster.setPixel(1, 0, RgbAusFarbe(200));
    // Three different bytes reveal swapped channels: with red and blue exchanged this would read
    // 0x010203.
    raster.setPixel(2, 0, RgbAusFarbe(0x030201));
    const QByteArray bmp = Bilddatei(raster, "bmp");
    TDateiLeser leser(TBytes().U8(1).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp);
    TBildeintrag eintrag;
    ASSERT_TRUE(TGrafik::BildLesen(leser, eintrag));
    TSpielfeldMatrix matrix;
    matrix.RasterUebernehmen(eintrag.Bild);
    EXPECT_EQ(matrix.Wert(0, 0), 100);
    EXPECT_EQ(matrix.Wert(1, 0), 200);
    EXPECT_EQ(matrix.Wert(2, 0), 0x030201);
}

// A 2 x 1 bitmap of 32 bits per pixel whose header (V4: 108 bytes, V5: 124) declares an alpha
// mask; both pixels have alpha 0.
QByteArray BitmapMitAlphamaske(int32_t kopfgroesse) {
    TBytes info;
    // Header size, width 2, height 1, then one plane and 32 bits as two 16-bit numbers, low byte
    // first. The 8 is the size of the pixel data, two pixels of four bytes.
    info.I32(kopfgroesse).I32(2).I32(1).Roh({1, 0, 32, 0}).I32(3 /* BI_BITFIELDS */).I32(8).I32(2835).I32(2835)
        .I32(0).I32(0);
    // Masks for red, green, blue and alpha. The fourth is the point of the test: it makes a
    // decoder treat the zero top bytes as full transparency.
    info.I32(0x00FF0000).I32(0x0000FF00).I32(0x000000FF).I32(static_cast<int32_t>(0xFF000000u));
    info.I32(0x73524742); // "sRGB"
    QByteArray kopf = info.Daten();
    // The fields so far take 60 bytes, so 48 zeros follow for a header of 108 and 64 for one of
    // 124.
    kopf.append(QByteArray(kopfgroesse - kopf.size(), '\0'));
    // The bytes stand as blue, green, red, alpha. The first pixel has blue 0x56 and red 0x12,
    // which as a TFarbe reads 0x563412.
    const QByteArray pixel = TBytes().Roh({0x56, 0x34, 0x12, 0x00, 0x03, 0x02, 0x01, 0x00}).Daten();
    // The file header takes 14 bytes, so the pixels begin at 122 or 138. Two pixels of four bytes
    // need no row padding.
    const auto offset = static_cast<int32_t>(14 + kopf.size());
    return TBytes().Roh({'B', 'M'}).I32(offset + static_cast<int32_t>(pixel.size())).I32(0).I32(offset).Daten() + kopf +
           pixel;
}

TEST(Grafik, a_bitmap_record_is_used_as_stored_whatever_alpha_its_header_declares) {
    for (const int32_t kopfgroesse : {108, 124}) {
        const QByteArray bmp = BitmapMitAlphamaske(kopfgroesse);
        TDateiLeser leser(TBytes().U8(1).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp);
        TBildeintrag eintrag;
        ASSERT_TRUE(TGrafik::BildLesen(leser, eintrag)) << kopfgroesse;
        TSpielfeldMatrix matrix;
        matrix.RasterUebernehmen(eintrag.Bild);
        // The codes of the grid live in the colour bytes, so applying an alpha of 0 to them would
        // wipe the playfield out.
        EXPECT_EQ(matrix.Wert(0, 0), 0x563412) << kopfgroesse; // not black
        EXPECT_EQ(matrix.Wert(1, 0), 0x030201) << kopfgroesse;
    }
}

TEST(Grafik, damaged_or_unknown_picture_files_are_refused) {
    const QByteArray bmp = Bilddatei(Zweifarbig(), "bmp");
    // The length 24 is repeated as the size in the records below, so those fail on their content
    // and not on their size.
    const QByteArray muell("nicht ein Bild, nur Text", 24);
    struct Fall {
        const char* name;
        QByteArray record;
    };
    // The rows without extension and with wmf carry an intact bitmap, so it is the name that
    // refuses them. Sizes and counts must be checked before memory is set aside: 100000 x 100000
    // is ten thousand million cells, more than 32 bits can count, and 0x7FFFFFFF rectangles are
    // announced with four bytes left to read.
    const std::vector<Fall> faelle{
        {"garbage as bitmap", TBytes().U8(1).I32(24).Daten() + muell},
        {"garbage as jpeg", TBytes().U8(2).Cod("a.jpg", S::Schritt).I32(24).Daten() + muell},
        {"no extension",
         TBytes().U8(2).Cod("bild", S::Schritt).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp},
        {"metafile",
         TBytes().U8(2).Cod("a.wmf", S::Schritt).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp},
        {"size beyond the file", TBytes().U8(1).I32(static_cast<int32_t>(bmp.size()) + 1).Daten() + bmp},
        {"negative size", TBytes().U8(1).I32(-1).Daten() + bmp},
        {"ends in the name", TBytes().U8(2).I32(50).Text("abc")},
        {"no encoding byte", QByteArray()},
        {"ends in the rectangles", TBytes().U8(0).I32(2).I32(2).I32(1).I32(5).I32(0).I32(0)},
        {"negative width", TBytes().U8(0).I32(-1).I32(2).I32(0)},
        {"absurd grid", TBytes().U8(0).I32(100000).I32(100000).I32(0)},
        {"absurd rectangle count", TBytes().U8(0).I32(2).I32(2).I32(0x7FFFFFFF).I32(1)},
        {"negative rectangle count", TBytes().U8(0).I32(2).I32(2).I32(INT32_MIN)},
    };
    for (const Fall& fall : faelle) {
        TDateiLeser leser(fall.record);
        TBildeintrag eintrag;
        EXPECT_FALSE(TGrafik::BildLesen(leser, eintrag)) << fall.name;
    }
}

// Found by fuzzing: the PNG decoder allocated a text chunk at its declared length of 1.5 GB and
// spent seconds on a 300-byte picture.
TEST(Grafik, a_png_whose_chunk_runs_past_its_bytes_is_refused_before_decoding) {
    QByteArray png = Bilddatei(Zweifarbig(), "png");
    // A PNG chunk starts with a four-byte length ahead of its type, so the end chunk begins four
    // bytes before the text IEND.
    const qsizetype iend = png.indexOf("IEND") - 4;
    // Also catches a failed search, where indexOf gives -1; a chunk has to go in after the eight
    // signature bytes.
    ASSERT_GT(iend, 8);
    // The length is stored high byte first, while only five bytes of text follow it and no
    // checksum.
    png.insert(iend, TBytes().Roh({0x5A, 0xB4, 0x00, 0x25}).Text("tEXt").Text("datum").Daten());
    // The size in the record matches the bytes, so the record itself is sound and the refusal has
    // to come from the chunk lengths.
    TDateiLeser leser(TBytes().U8(2).Cod("a.png", S::Schritt).I32(static_cast<int32_t>(png.size())).Daten() +
                      png);
    TBildeintrag eintrag;
    EXPECT_FALSE(TGrafik::BildLesen(leser, eintrag));

    QByteArray kurz = Bilddatei(Zweifarbig(), "png");
    // The pixel data is complete, so a lenient decoder might still accept this picture; the reader
    // must not.
    kurz.chop(1); // the end chunk lacks a byte of its checksum
    TDateiLeser leser2(
        TBytes().U8(2).Cod("a.png", S::Schritt).I32(static_cast<int32_t>(kurz.size())).Daten() + kurz);
    EXPECT_FALSE(TGrafik::BildLesen(leser2, eintrag));
}

TEST(Grafik, the_extension_names_the_decoder_and_nothing_else) {
    const std::vector<std::pair<std::string, QByteArray>> faelle{
        {"wiese.jpg", "jpg"},    {"A.B.PNG", "png"}, {"..\\x.b m_p", "bmp"},
        {"ordner.jpg/bild", ""}, {"keine", ""},      {"x.J\xE4PG", "jpg"},
    };
    // The extension is what follows the last dot of the last path part, in lower case and reduced
    // to letters and digits. In "ordner.jpg/bild" the dot belongs to the folder, so the result is
    // empty; in the last name the byte 0xE4 is dropped and jpg remains.
    for (const auto& [name, endung] : faelle)
        EXPECT_EQ(TGrafik::Endung(name), endung) << name;
    EXPECT_TRUE(TGrafik::EndungBekannt("jpeg"));
    EXPECT_FALSE(TGrafik::EndungBekannt("ico"));
    EXPECT_FALSE(TGrafik::EndungBekannt("svg"));
    // An empty extension is what Endung returns for a name without one, so such names are refused
    // here.
    EXPECT_FALSE(TGrafik::EndungBekannt(""));
}

TEST(Grafik, pictures_of_a_file_share_one_pixel_and_fill_budget) {
    // One picture costs 100 pixels and, with a rectangle over its whole area, 100 filled pixels as
    // well.
    const QByteArray bild = TBytes().U8(0).I32(10).I32(10).I32(1).I32(7).I32(0).I32(0).I32(10).I32(10);
    {
        // The third picture is refused before it is allocated.
        TDateiLeser leser(bild + bild + bild);
        TBildgrenzen grenzen;
        // Two pictures leave 50 of the 250, too little for a third. The same object has to go into
        // each call, since it carries the rest along.
        grenzen.PixelRest = 250;
        TBildeintrag eintrag;
        EXPECT_TRUE(TGrafik::BildLesen(leser, eintrag, grenzen));
        EXPECT_TRUE(TGrafik::BildLesen(leser, eintrag, grenzen));
        EXPECT_FALSE(TGrafik::BildLesen(leser, eintrag, grenzen));
    }
    {
        TDateiLeser leser(bild + bild);
        TBildgrenzen grenzen;
        // After the first picture 50 remain, so the second one fails on its filling although its
        // pixels would still be within the budget.
        grenzen.FuellRest = 150;
        TBildeintrag eintrag;
        EXPECT_TRUE(TGrafik::BildLesen(leser, eintrag, grenzen));
        EXPECT_FALSE(TGrafik::BildLesen(leser, eintrag, grenzen));
    }
}

TEST(Grafik, partial_pictures_carry_their_transparency) {
    // An empty 1 x 1 picture, followed by what a partial picture adds: a flag byte and a four-byte
    // colour.
    TDateiLeser leser(TBytes().U8(0).I32(1).I32(1).I32(0).U8(2).I32(0xFF00FF));
    TBildeintrag eintrag;
    ASSERT_TRUE(TGrafik::TeilbildLesen(leser, eintrag));
    EXPECT_TRUE(eintrag.Bild.Transparent); // any non-zero flag
    EXPECT_EQ(eintrag.Bild.TransparenteFarbe, 0xFF00FFu);
    // Only two of the four colour bytes are there, so the read has to fail even though the picture
    // itself is complete.
    TDateiLeser kurz(TBytes().U8(0).I32(1).I32(1).I32(0).U8(1).Roh({1, 2}));
    EXPECT_FALSE(TGrafik::TeilbildLesen(kurz, eintrag));
}

// Pixels a b / c d give the four quadrants: turned by 180 degrees, as stored, facing up (the
// right edge on top) and facing down (the right edge at the bottom).
TEST(Grafik, rotations_fill_the_four_quadrants) {
    TBild bild(2, 2);
    const TFarbe a = 1, b = 2, c = 3, d = 4;
    bild.FarbwertSetzen(0, 0, a);
    bild.FarbwertSetzen(1, 0, b);
    bild.FarbwertSetzen(0, 1, c);
    bild.FarbwertSetzen(1, 1, d);
    bild.Transparent = true;
    bild.TransparenteFarbe = 0xFF00FF;
    TBild drehungen;
    TGrafik::DrehungenErzeugen(bild, drehungen);
    ASSERT_EQ(drehungen.Breite(), 4);
    ASSERT_EQ(drehungen.Hoehe(), 4);
    // Top left is the picture turned by 180 degrees, d c over b a, and top right is a b over c d.
    // Bottom left has the right edge b d on top, and bottom right has it as d b at the bottom.
    const TFarbe erwartet[4][4] = {
        {d, c, a, b},
        {b, a, c, d},
        {b, d, c, a},
        {a, c, d, b},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(drehungen.Farbwert(x, y), static_cast<int32_t>(erwartet[y][x])) << x << "," << y;
    // Transparency is not part of the pixels and has to be copied separately, or the rotated
    // pictures would be drawn with their background.
    EXPECT_TRUE(drehungen.Transparent);
    EXPECT_EQ(drehungen.TransparenteFarbe, 0xFF00FFu);
}

TEST(Grafik, rotations_of_non_square_pictures_use_the_width_and_stay_inside) {
    TBild hoch(2, 3);
    hoch.Bilddaten().fill(RgbAusFarbe(7));
    TBild drehungen;
    TGrafik::DrehungenErzeugen(hoch, drehungen);
    // The result is twice the width and twice the height of the source, here 4 x 6, even though
    // the quadrants are filled by width.
    ASSERT_EQ(drehungen.Breite(), 4);
    ASSERT_EQ(drehungen.Hoehe(), 6);
    // Row 3 is painted and row 4 is not, which fits lower quadrants that begin at row 2, the
    // width, and not at row 3, half the height.
    EXPECT_EQ(drehungen.Farbwert(3, 3), 7);
    EXPECT_EQ(drehungen.Farbwert(3, 4), 0); // only w rows of each quadrant are written

    TBild breit(3, 1);
    breit.Bilddaten().fill(RgbAusFarbe(7));
    // The target still holds the 4 x 6 result; it must be replaced, size included, not painted
    // over.
    TGrafik::DrehungenErzeugen(breit, drehungen);
    ASSERT_EQ(drehungen.Breite(), 6);
    ASSERT_EQ(drehungen.Hoehe(), 2);
    EXPECT_EQ(drehungen.Farbwert(4, 0), 7); // top-right, as stored
    EXPECT_EQ(drehungen.Farbwert(4, 1), 0); // the picture's missing row stays empty

    // An empty source has to empty the target too, instead of leaving the previous rotations in
    // it.
    TGrafik::DrehungenErzeugen(TBild(), drehungen);
    EXPECT_TRUE(drehungen.Leer());
}

} // namespace
