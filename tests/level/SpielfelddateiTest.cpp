// SPDX-License-Identifier: GPL-3.0-or-later
#include "level/Spielfelddatei.h"
#include "Testhilfen.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

namespace S = Spielfeldschluessel;

using Rechtecke = std::vector<std::array<int32_t, 5>>; // colour, left, top, right, bottom

// Picture record, encoding 0.
QByteArray Rechteckbild(int32_t breite, int32_t hoehe, const Rechtecke& rechtecke) {
    // Each rectangle takes five numbers behind the count. Right and bottom edges are exclusive:
    // {100, 0, 0, 3, 1} covers columns 0 to 2 of row 0.
    TBytes b;
    b.U8(0).I32(breite).I32(hoehe).I32(static_cast<int32_t>(rechtecke.size()));
    for (const auto& r : rechtecke)
        b.I32(r[0]).I32(r[1]).I32(r[2]).I32(r[3]).I32(r[4]);
    return b;
}

// Picture record, then the transparency flag and colour.
QByteArray Teilbild(const QByteArray& bild, uint8_t transparent, int32_t farbe) {
    // Head, body and element pictures carry this trailer. The grid and the playfield picture are
    // written without it, so sending one of those through here would shift the fields behind it.
    return bild + TBytes().U8(transparent).I32(farbe).Daten();
}

// The parts of a playfield file a test varies; the rest is fixed.
struct TAufbau {
    std::string kennung = "ZolkSpielfeld";
    int32_t version = 2;
    uint8_t artbyte = 0; // version 2: the kind byte; before: the kind flag
    bool nachfolger = true;
    // These rectangles give 100 100 100 in row 0 and 200 at cell (1, 1). The three columns also
    // fix the cell size: 45 pixels of playfield picture over 3 columns make 15, the edge of the
    // pictures below.
    QByteArray raster = Rechteckbild(3, 2, {{100, 0, 0, 3, 1}, {200, 1, 1, 2, 2}});
    QByteArray spielfeldbild = Rechteckbild(45, 30, {{0x336699, 0, 0, 45, 30}});
    // After the count, each kind is its code, picture, transparency trailer, sound, points, lives
    // and kind byte. The second kind brings an empty sound and negative points and lives. Its code
    // 202 does not occur in the grid, which is no reason to refuse the file.
    QByteArray elemente = TBytes()
                              .I32(2)
                              .I32(200) // Kennfarbe
                              .Daten() +
                          Teilbild(Rechteckbild(15, 15, {{0xFF00FF, 0, 0, 15, 15}}), 1, 0xFF00FF) +
                          TBytes().Cod("happen.wav", S::Element).I32(50).Real(0.5).U8(1).Daten() +
                          TBytes().I32(202).Daten() + Teilbild(Rechteckbild(15, 15, {}), 0, 0) +
                          TBytes().Cod("", S::Element).I32(-5).Real(-1.0).U8(3).Daten();
    QByteArray kopf = Teilbild(Rechteckbild(15, 15, {{0x00FF00, 0, 0, 15, 15}}), 1, 0x0000FF);
    QByteArray koerper = Teilbild(Rechteckbild(15, 15, {{0x00AA00, 0, 0, 15, 15}}), 0, 0);
    // The count is followed by x and y of each cell: (0, 1), (1, 1), (2, 1). This is the last part
    // of the file, so a count that promises more cells than follow runs into the file's end.
    QByteArray start = TBytes().I32(3).I32(0).I32(1).I32(1).I32(1).I32(2).I32(1);
};

// Before version 2 the byte is a plain flag: any value but 0 means kind 1, so 5 gives 1. From
// version 2 on it is taken as it stands, and 7 stays 7.
uint8_t Art(const TAufbau& a) {
    return a.version >= 2 ? a.artbyte : (a.artbyte != 0 ? 1 : 0);
}

// A playfield file laid out field by field.
QByteArray Spielfeld(const TAufbau& a) {
    const uint8_t art = Art(a);
    const bool adressen = art == 2 || art == 3;
    TBytes b;
    b.Str(a.kennung).I32(a.version).I32(4711).I32(120).I32(10); // identity, target time, bonus
    // Version 0 goes straight from the bonus to the kind byte. Later versions have the flag byte
    // in any case, and a flag of 0 leaves out the four fields behind it.
    if (a.version >= 1) {
        b.U8(a.nachfolger ? 1 : 0);
        if (a.nachfolger)
            b.U8(1).Cod("Kette2.spf", S::Nachfolger).I32(4712).Cod("Kettenweg", S::Freispiel);
    }
    // The raw byte goes in here, not the kind, so a version 0 file can hold a 5 that the reader
    // has to turn into kind 1.
    b.U8(a.artbyte).Cod("eins", S::Ueberspringen);
    if (art == 0)
        b.I32(99);
    b.I32(150); // Schrittdauer
    QByteArray datei = b.Daten() + a.raster;
    if (adressen)
        datei += TBytes().Cod("http://bilder", S::Adresse).Daten();
    // The first address stands between the grid and this picture, the second between the elements
    // and the head. Kinds 2 and 3 have both, the others neither.
    datei += a.spielfeldbild;
    datei += TBytes().Cod("schritt.wav", S::Schritt).Cod("unfall.wav", S::Unfall).Daten();
    datei += a.elemente;
    if (adressen)
        datei += TBytes().Cod("http://ersatz", S::Adresse).Daten();
    datei += a.kopf;
    if (art == 0)
        datei += TBytes().Cod("zwei", S::Ueberspringen).Daten();
    datei += a.koerper;
    return datei + a.start;
}

// The data is passed in so that a caller can fill fields beforehand and see which of them a read
// leaves alone.
TLesestand Lesen(const QByteArray& datei, TSpielfelddaten& daten) {
    return SpielfeldDekodieren(datei, SpielfeldKennungstext, daten);
}

TLesestand Lesen(const QByteArray& datei) {
    TSpielfelddaten daten;
    return Lesen(datei, daten);
}

// Each row builds a file, reads it, checks the fields and writes it back. The closing byte
// comparison also covers the order of the fields, which the single checks cannot show.
TEST(Spielfelddatei, every_version_and_kind_reads_its_fields_and_writes_back_the_same_bytes) {
    struct Fall {
        const char* name;
        int32_t version;
        uint8_t artbyte;
        bool nachfolger;
        uint8_t art;         // the kind read
        uint8_t geschrieben; // the kind byte the writer writes
    };
    // Kind 7 has neither the kind 0 fields nor the addresses, and still reads and writes as 7.
    // Byte 5 in version 0 is read as kind 1 and written back as 1.
    const Fall faelle[] = {
        {"v0 kind 0", 0, 0, false, 0, 0},   {"v0 flag 5 is kind 1", 0, 5, false, 1, 1},
        {"v1 successor", 1, 0, true, 0, 0}, {"v1 no successor", 1, 1, false, 1, 1},
        {"v2 kind 0", 2, 0, true, 0, 0},    {"v2 kind 1", 2, 1, false, 1, 1},
        {"v2 kind 2", 2, 2, true, 2, 2},    {"v2 kind 3", 2, 3, true, 3, 3},
        {"v2 kind 7", 2, 7, false, 7, 7},
    };
    for (const Fall& f : faelle) {
        TAufbau aufbau;
        aufbau.version = f.version;
        aufbau.artbyte = f.artbyte;
        aufbau.nachfolger = f.nachfolger;
        const QByteArray datei = Spielfeld(aufbau);

        // Fields a file lacks keep what the data held.
        TSpielfelddaten d;
        d.HatNachfolger = true;
        d.NachfolgerDatei = "vorher";
        d.NachfolgerKennung = 17;
        d.FreispielListe = "vorher";
        // A failed read ends the whole test here, because the checks below index into lists that
        // the read should have filled.
        ASSERT_EQ(Lesen(datei, d), TLesestand::Gelesen) << f.name;

        EXPECT_EQ(d.Version, static_cast<uint32_t>(f.version)) << f.name;
        EXPECT_EQ(d.SpielfeldKennung, 4711) << f.name;
        EXPECT_EQ(d.Zeitvorgabe, 120) << f.name;
        EXPECT_EQ(d.Zeitbonus, 10) << f.name;
        // Version 0 has no successor block, so the values set above must survive the read.
        if (f.version == 0) {
            EXPECT_TRUE(d.HatNachfolger) << f.name;
            EXPECT_EQ(d.NachfolgerDatei, "vorher") << f.name;
            EXPECT_EQ(d.NachfolgerKennung, 17) << f.name;
        } else if (f.nachfolger) {
            EXPECT_TRUE(d.HatNachfolger) << f.name;
            EXPECT_EQ(d.ImmerWaehlbar, 1) << f.name;
            EXPECT_EQ(d.NachfolgerDatei, "Kette2.spf") << f.name;
            EXPECT_EQ(d.NachfolgerKennung, 4712) << f.name;
        } else {
            EXPECT_FALSE(d.HatNachfolger) << f.name;
        }
        // This text does not follow the rule of the three fields above: with no successor block,
        // or with its flag at 0, "vorher" is replaced by an empty text.
        EXPECT_EQ(d.FreispielListe, f.nachfolger && f.version >= 1 ? "Kettenweg" : "") << f.name;
        EXPECT_EQ(d.Spielfeldart, f.art) << f.name;
        EXPECT_EQ(d.Ueberspringtext1, "eins") << f.name;
        EXPECT_EQ(d.Ueberspringzahl, f.art == 0 ? 99 : 0) << f.name;
        EXPECT_EQ(d.Ueberspringtext2, f.art == 0 ? "zwei" : "") << f.name;
        const bool adressen = f.art == 2 || f.art == 3;
        EXPECT_EQ(d.BilderlistenAdresse, adressen ? "http://bilder" : "") << f.name;
        EXPECT_EQ(d.ErsatzbilderAdresse, adressen ? "http://ersatz" : "") << f.name;
        EXPECT_EQ(d.Schrittdauer, 150) << f.name;

        EXPECT_EQ(d.Raster.Bild.Breite(), 3) << f.name;
        EXPECT_EQ(d.Raster.Bild.Hoehe(), 2) << f.name;
        EXPECT_EQ(d.Raster.Bild.Farbwert(1, 1), 200) << f.name;
        EXPECT_EQ(d.Raster.Bild.Farbwert(2, 0), 100) << f.name;
        EXPECT_EQ(d.Spielfeldbild.Bild.Farbwert(44, 29), 0x336699) << f.name;
        EXPECT_EQ(Zellgroesse(d), 15) << f.name;
        EXPECT_EQ(d.SchrittSound, "schritt.wav") << f.name;
        EXPECT_EQ(d.UnfallSound, "unfall.wav") << f.name;

        ASSERT_EQ(d.Elemente.size(), 2u) << f.name;
        const auto& e0 = d.Elemente[0];
        EXPECT_EQ(e0.Kennfarbe, 200);
        EXPECT_TRUE(e0.Bild.Bild.Transparent);
        EXPECT_EQ(e0.Bild.Bild.TransparenteFarbe, 0xFF00FFu);
        EXPECT_EQ(e0.Bild.Bild.Breite(), 15);
        EXPECT_EQ(e0.Sound, "happen.wav");
        EXPECT_EQ(e0.Punkte, 50);
        EXPECT_EQ(e0.Leben, 0.5);
        EXPECT_EQ(e0.Art, 1);
        const auto& e1 = d.Elemente[1];
        EXPECT_EQ(e1.Kennfarbe, 202);
        EXPECT_FALSE(e1.Bild.Bild.Transparent);
        EXPECT_EQ(e1.Punkte, -5);
        EXPECT_EQ(e1.Leben, -1.0);
        EXPECT_EQ(e1.Art, 3);

        EXPECT_TRUE(d.Kopfbild.Bild.Transparent) << f.name;
        EXPECT_EQ(d.Kopfbild.Bild.TransparenteFarbe, 0x0000FFu) << f.name;
        EXPECT_EQ(d.Kopfbild.Bild.Farbwert(0, 0), 0x00FF00) << f.name;
        EXPECT_FALSE(d.Koerperbild.Bild.Transparent) << f.name;
        EXPECT_EQ(d.Koerperbild.Bild.Farbwert(14, 14), 0x00AA00) << f.name;
        EXPECT_EQ(d.Startpositionen, (std::vector<TZolkElemente>{{0, 1}, {1, 1}, {2, 1}})) << f.name;

        // The writer puts out the kind, not the byte once read, so the expected file has the byte
        // normalised: 5 in version 0 becomes 1. In version 0 the data still says HatNachfolger is
        // true, and the equal bytes show that the writer goes by the version and adds no successor
        // block.
        TAufbau kanonisch = aufbau;
        kanonisch.artbyte = f.geschrieben;
        EXPECT_EQ(SpielfeldKodieren(d), Spielfeld(kanonisch)) << f.name;
    }
}

// A bitmap under encoding byte 1 and a named JPEG under byte 5 must come back unchanged. The
// writer therefore has to put out the stored file bytes; compressing the JPEG again would not
// promise the same ones.
TEST(Spielfelddatei, encoded_pictures_round_trip_byte_for_byte) {
    QImage bild(30, 20, QImage::Format_RGB32);
    bild.fill(qRgb(10, 200, 30));
    QByteArray jpg;
    {
        QBuffer puffer(&jpg);
        puffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&puffer, "jpg").write(bild));
    }
    QByteArray bmp;
    {
        QBuffer puffer(&bmp);
        puffer.open(QIODevice::WriteOnly);
        // The grid bitmap is cut to 3 x 2 pixels, one pixel for each cell. With the 30 pixel wide
        // playfield picture this gives a cell size of 30 / 3 = 10.
        ASSERT_TRUE(QImageWriter(&puffer, "bmp").write(bild.copy(0, 0, 3, 2)));
    }
    TAufbau aufbau;
    aufbau.raster = TBytes().U8(1).I32(static_cast<int32_t>(bmp.size())).Daten() + bmp;
    // A byte of 5 marks a named file just as 2 does and is kept in Kodierbyte, so that writing
    // gives 5 again. The name comes first, coded with the step sound key, then the length and the
    // file's bytes.
    aufbau.spielfeldbild =
        TBytes().U8(5).Cod("wiese.jpg", S::Schritt).I32(static_cast<int32_t>(jpg.size())).Daten() + jpg;
    const QByteArray datei = Spielfeld(aufbau);
    TSpielfelddaten d;
    ASSERT_EQ(Lesen(datei, d), TLesestand::Gelesen);
    EXPECT_EQ(d.Raster.Kodierung, TBildkodierung::Bitmapdatei);
    EXPECT_EQ(d.Spielfeldbild.Kodierung, TBildkodierung::Bilddatei);
    EXPECT_EQ(d.Spielfeldbild.Kodierbyte, 5);
    EXPECT_EQ(d.Spielfeldbild.Dateiname, "wiese.jpg");
    EXPECT_EQ(Zellgroesse(d), 10);
    EXPECT_EQ(SpielfeldKodieren(d), datei);
}

TEST(Spielfelddatei, tag_and_version_are_checked_first) {
    TAufbau klein;
    klein.kennung = "zolkspielfeld";
    EXPECT_EQ(Lesen(Spielfeld(klein)), TLesestand::FalscheKennung);
    TSpielfelddaten d;
    // The tag to expect is the caller's choice: a complete playfield file is refused when "Daten"
    // is asked for.
    EXPECT_EQ(SpielfeldDekodieren(Spielfeld(TAufbau{}), "Daten", d), TLesestand::FalscheKennung);
    for (int32_t version : {3, -1, 1000}) {
        TAufbau aufbau;
        aufbau.version = version;
        EXPECT_EQ(Lesen(Spielfeld(aufbau)), TLesestand::FalscheVersion) << version;
    }
    // Two of the version's four bytes are there, which counts as a broken file and not as a wrong
    // version.
    EXPECT_EQ(Lesen(TBytes().Str("ZolkSpielfeld").Roh({2, 0})), TLesestand::Defekt);
}

TEST(Spielfelddatei, the_identity_check_runs_right_after_the_identity_number) {
    // The file ends after the identity: a refusing check still decides first.
    const QByteArray kurz = TBytes().Str("ZolkSpielfeld").I32(2).I32(4711);
    // Starts at 0, so that 4711 afterwards proves the check was called with the number from the
    // file.
    int32_t gesehen = 0;
    TSpielfelddaten d;
    EXPECT_EQ(SpielfeldDekodieren(kurz, SpielfeldKennungstext, d,
                                  [&](int32_t kennung) {
                                      gesehen = kennung;
                                      return false;
                                  }),
              TLesestand::Abgelehnt);
    EXPECT_EQ(gesehen, 4711);
    EXPECT_EQ(
        SpielfeldDekodieren(Spielfeld(TAufbau{}), SpielfeldKennungstext, d, [](int32_t) { return true; }),
        TLesestand::Gelesen);
}

TEST(Spielfelddatei, a_grid_of_width_zero_ends_the_read_quietly) {
    TAufbau aufbau;
    aufbau.raster = Rechteckbild(0, 4, {});
    QByteArray datei = Spielfeld(aufbau);
    // Cuts the file directly behind the grid record by finding that record's bytes and adding
    // their length.
    const QByteArray bisRaster =
        datei.left(datei.indexOf(Rechteckbild(0, 4, {})) + Rechteckbild(0, 4, {}).size());
    TSpielfelddaten d;
    EXPECT_EQ(Lesen(bisRaster, d), TLesestand::LeeresRaster); // nothing after the grid is read
    EXPECT_EQ(d.Schrittdauer, 150);
    EXPECT_EQ(Lesen(datei), TLesestand::LeeresRaster);
}

TEST(Spielfelddatei, cell_size_is_the_picture_width_divided_by_the_columns) {
    // 600 / 40 is exactly 15, 610 / 40 is 15.25 and loses its fraction, and 39 / 40 gives 0. A
    // picture with fewer pixels than the grid has columns still reads, so code that uses the cell
    // size has to expect 0.
    for (const auto& [breite, zellgroesse] : {std::pair{600, 15}, {610, 15}, {39, 0}}) {
        TAufbau aufbau;
        aufbau.raster = Rechteckbild(40, 1, {});
        aufbau.spielfeldbild = Rechteckbild(breite, 1, {});
        TSpielfelddaten d;
        ASSERT_EQ(Lesen(Spielfeld(aufbau), d), TLesestand::Gelesen);
        EXPECT_EQ(Zellgroesse(d), zellgroesse) << breite;
    }
}

TEST(Spielfelddatei, no_start_cells_and_no_elements_are_read_as_empty) {
    TAufbau aufbau;
    aufbau.elemente = TBytes().I32(0);
    aufbau.start = TBytes().I32(0).Roh({1, 2, 3}); // bytes after the start cells are not read
    TSpielfelddaten d;
    // Put there to show that a read replaces the list: with a count of 0 it must end up empty and
    // not keep (5, 5).
    d.Startpositionen.emplace_back(5, 5);
    ASSERT_EQ(Lesen(Spielfeld(aufbau), d), TLesestand::Gelesen);
    EXPECT_TRUE(d.Elemente.empty());
    EXPECT_TRUE(d.Startpositionen.empty());
}

// Each row starts from the valid default layout and changes the few parts that break one bound, so
// the refusal can be put down to that change.
TEST(Spielfelddatei, absurd_counts_and_sizes_are_refused) {
    struct Fall {
        const char* name;
        void (*aendern)(TAufbau&);
    };
    const Fall faelle[] = {
        {"grid of 100000 x 100000", [](TAufbau& a) { a.raster = Rechteckbild(100000, 100000, {}); }},
        {"rectangle count 2^31-1",
         [](TAufbau& a) { a.raster = TBytes().U8(0).I32(3).I32(2).I32(0x7FFFFFFF).I32(100); }},
        {"rectangle count 2^31", [](TAufbau& a) { a.raster = TBytes().U8(0).I32(3).I32(2).I32(INT32_MIN); }},
        {"element count 2^31-1", [](TAufbau& a) { a.elemente = TBytes().I32(0x7FFFFFFF); }},
        {"negative element count", [](TAufbau& a) { a.elemente = TBytes().I32(-1); }},
        {"start count 2^31", [](TAufbau& a) { a.start = TBytes().I32(INT32_MIN); }},
        {"start count beyond the file", [](TAufbau& a) { a.start = TBytes().I32(2).I32(1).I32(1).I32(2); }},
        {"bitmap size beyond the file",
         [](TAufbau& a) {
             a.spielfeldbild = TBytes().U8(1).I32(0x7FFFFFFF).Roh({'B', 'M'});
         }},
        {"named file size beyond the file",
         [](TAufbau& a) { a.spielfeldbild = TBytes().U8(2).Cod("a.jpg", S::Schritt).I32(1 << 30); }},
        {"name length beyond the file", [](TAufbau& a) { a.kopf = TBytes().U8(2).I32(0x7FFFFFFF); }},
        {"undecodable picture",
         [](TAufbau& a) {
             // Three bytes that form no picture, then five zero bytes for the transparency flag
             // and colour. The lengths thus add up, and the refusal comes from decoding the
             // picture.
             a.koerper = TBytes().U8(1).I32(3).Roh({1, 2, 3, 0, 0, 0, 0, 0});
         }},
        {"grid wider than the limit", [](TAufbau& a) { a.raster = Rechteckbild(8193, 1, {}); }},
        {"head too wide to turn", [](TAufbau& a) { a.kopf = Teilbild(Rechteckbild(2049, 1, {}), 0, 0); }},
        {"body too wide to turn", [](TAufbau& a) { a.koerper = Teilbild(Rechteckbild(2049, 1, {}), 0, 0); }},
        {"head too high to turn", [](TAufbau& a) { a.kopf = Teilbild(Rechteckbild(16, 2049, {}), 0, 0); }},
        {"body too high to turn", [](TAufbau& a) { a.koerper = Teilbild(Rechteckbild(16, 2049, {}), 0, 0); }},
        // 316 bytes that once took 53 s and 1 GiB: 67 million cells of one goal code.
        {"grid of 8192 x 8192 element cells",
         [](TAufbau& a) { a.raster = Rechteckbild(8192, 8192, {{200, 0, 0, 8192, 8192}}); }},
        {"decoded pictures beyond 2^24 pixels together",
         [](TAufbau& a) {
             // The grid has 2^22 cells, which does not exceed the cell limit tested further down.
             // With 4096 x 3073 = 12 587 008 pixels of playfield picture the sum is 16 781 312,
             // which is 4096 more than 2^24.
             a.raster = Rechteckbild(2048, 2048, {});
             a.spielfeldbild = Rechteckbild(4096, 3073, {});
         }},
        {"more element cells than 2^20",
         [](TAufbau& a) { a.raster = Rechteckbild(1025, 1024, {{202, 0, 0, 1025, 1024}}); }},
        {"drawing the elements beyond 2^27 pixels",
         [](TAufbau& a) {
             // 2^20 cells stay within the limit on element cells. Each draws 16 x 9 = 144 pixels,
             // together 150 994 944, beyond 2^27 = 134 217 728. With 16 x 8 the sum would meet the
             // bound exactly, as in the next test.
             a.raster = Rechteckbild(1024, 1024, {{202, 0, 0, 1024, 1024}});
             a.spielfeldbild = Rechteckbild(1024, 1024, {});
             a.elemente = TBytes().I32(1).I32(202).Daten() + Teilbild(Rechteckbild(16, 9, {}), 0, 0) +
                          TBytes().Cod("", S::Element).I32(0).Real(0.0).U8(1).Daten();
         }},
        // 393 bytes of a 3 x 3 866 629 grid, a second to load.
        {"grid of more than 2^22 cells", [](TAufbau& a) { a.raster = Rechteckbild(2049, 2048, {}); }},
        // 12 814 bytes that took 17 s to load: 254 body cells, each cutting a 2048 x 2048 body.
        {"snake pictures beyond 2^26 pixels",
         [](TAufbau& a) {
             // One body picture is 2^22 pixels. By the count given for the next test one start
             // cell has no picture, so 18 cells are a head and 16 body cells. The bodies alone
             // make 2^26, and the 15 x 15 head goes beyond it.
             a.koerper = Teilbild(Rechteckbild(2048, 2048, {}), 0, 0);
             TBytes start;
             start.I32(18);
             for (int i = 0; i < 18; ++i)
                 start.I32(i).I32(0);
             a.start = start;
         }},
    };
    for (const Fall& fall : faelle) {
        TAufbau aufbau;
        fall.aendern(aufbau);
        EXPECT_EQ(Lesen(Spielfeld(aufbau)), TLesestand::Defekt) << fall.name;
    }
}

// The bounds themselves are accepted: 2^20 element cells whose 16 x 8 pictures write 2^27
// pixels, head and body pictures of 2048 x 2048 (with the snake's 2^26 pixels: head and 15 body
// cells).
TEST(Spielfelddatei, files_at_the_bounds_are_read) {
    TAufbau aufbau;
    aufbau.raster = Rechteckbild(1024, 1024, {{202, 0, 0, 1024, 1024}});
    aufbau.spielfeldbild = Rechteckbild(1024, 1024, {});
    // The first entry of a code is the one drawn. Were the second counted, 2^20 cells of 64 x 64
    // would come to 2^32 pixels and the file would be refused.
    aufbau.elemente = TBytes().I32(2).I32(202).Daten() + Teilbild(Rechteckbild(16, 8, {}), 0, 0) +
                      TBytes().Cod("", S::Element).I32(0).Real(0.0).U8(1).Daten() +
                      // a second kind of the same code is never drawn and costs nothing
                      TBytes().I32(202).Daten() + Teilbild(Rechteckbild(64, 64, {}), 0, 0) +
                      TBytes().Cod("", S::Element).I32(0).Real(0.0).U8(1).Daten();
    // With the other pictures these two make 10 489 984 decoded pixels, under the limit of 2^24
    // for the sum, so that limit does not interfere here.
    aufbau.kopf = Teilbild(Rechteckbild(2048, 2048, {}), 0, 0);
    aufbau.koerper = Teilbild(Rechteckbild(2048, 2048, {}), 0, 0);
    TBytes start;
    start.I32(17);
    for (int i = 0; i < 17; ++i)
        start.I32(i).I32(0);
    aufbau.start = start;
    EXPECT_EQ(Lesen(Spielfeld(aufbau)), TLesestand::Gelesen);
}

// Only a width of 0 stops the read; a grid of columns but no rows reads on.
TEST(Spielfelddatei, a_grid_of_height_zero_reads_on) {
    TAufbau aufbau;
    aufbau.raster = Rechteckbild(4, 0, {});
    TSpielfelddaten d;
    ASSERT_EQ(Lesen(Spielfeld(aufbau), d), TLesestand::Gelesen);
    EXPECT_EQ(Rasterspalten(d), 4);
    EXPECT_EQ(Zellgroesse(d), 11); // 45 pixels over 4 columns
    // The start cells come last in the file, so their number shows that the read went through to
    // the end.
    EXPECT_EQ(d.Startpositionen.size(), 3u);
}

TEST(Spielfelddatei, every_truncation_of_a_file_is_refused) {
    TAufbau aufbau;
    aufbau.version = 2;
    // Kind 2 puts both address texts into the file, so cuts fall inside those as well.
    aufbau.artbyte = 2;
    const QByteArray datei = Spielfeld(aufbau);
    // Up to the tag's last letter the tag differs; from there on the file ends early.
    const qsizetype buchstabenende = TBytes().Str("ZolkSpielfeld").Daten().size() - 1;
    // n = 0, the empty file, counts as a wrong tag. The loop leaves out the full length, which the
    // last check reads; one byte less already cuts into the last start cell.
    for (qsizetype n = 0; n < datei.size(); ++n)
        ASSERT_EQ(Lesen(datei.left(n)), n < buchstabenende ? TLesestand::FalscheKennung : TLesestand::Defekt)
            << n;
    EXPECT_EQ(Lesen(datei), TLesestand::Gelesen);
}

TEST(Spielfelddatei, coded_texts_use_their_own_keys) {
    TSpielfelddaten d;
    ASSERT_EQ(Lesen(Spielfeld(TAufbau{}), d), TLesestand::Gelesen);
    // Written with the shared step-sound key, the name of an embedded picture file reads back.
    d.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    d.Spielfeldbild.Kodierbyte = 0; // a named file is written with byte 2 at least
    d.Spielfeldbild.Dateiname = "b\xE4r.bmp";
    QImage bild(45, 30, QImage::Format_RGB32);
    bild.fill(0);
    // The buffer writes straight into the field from which the encoder takes the picture file.
    QBuffer puffer(&d.Spielfeldbild.Dateidaten);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&puffer, "bmp").write(bild));
    const QByteArray datei = SpielfeldKodieren(d);
    // Finding byte 2 directly followed by the coded name shows the raised byte and the key in the
    // raw file. Reading back alone would not show the key, since reader and writer could agree on
    // another one.
    EXPECT_TRUE(datei.contains(TBytes().U8(2).Cod("b\xE4r.bmp", S::Schritt).Daten()));
    TSpielfelddaten wieder;
    ASSERT_EQ(Lesen(datei, wieder), TLesestand::Gelesen);
    EXPECT_EQ(wieder.Spielfeldbild.Dateiname, "b\xE4r.bmp");
    EXPECT_EQ(wieder.Spielfeldbild.Kodierbyte, 2);
}

} // namespace
