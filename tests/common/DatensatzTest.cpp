// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "common/StromLeser.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the record format from both ends: the bytes a TDateiSchreiber collects are compared with
// hand-built arrays, then read back by a TDateiLeser in the order they were written. The two
// readers part ways on bad input, where TDateiLeser answers with empty or zero values and
// TStromLeser throws TLesefehler. The last tests send the same records through real files in a
// temporary folder.
QByteArray Bytes(std::initializer_list<int> b) {
    return TBytes().Roh(b);
}

TEST(Datensatz, strings_and_tags_are_length_prefixed_and_terminated) {
    TDateiSchreiber s;
    EXPECT_TRUE(s.StringSchreiben("abc"));
    EXPECT_TRUE(s.StringSchreiben(""));
    EXPECT_TRUE(s.KennungSchreiben("Daten"));
    // The length counts the closing zero: "abc" is stored as 4, its three letters and a 0, and the
    // empty text as length 1 with a lone 0. A tag has the same layout as a string.
    EXPECT_EQ(s.Inhalt(), TBytes().Roh({4, 0, 0, 0, 'a', 'b', 'c', 0, 1, 0, 0, 0, 0}).Str("Daten").Daten());

    TDateiLeser l(s.Inhalt());
    EXPECT_EQ(l.StringLesen(), "abc");
    EXPECT_EQ(l.StringLesen(), "");
    EXPECT_TRUE(l.KennungPruefen("Daten"));
    EXPECT_TRUE(l.AmEnde());
}

// N is the text length plus one, as for plain strings, but no closing zero is stored, so only N -
// 1 bytes follow the length. With key 0, 'a' (0x61) becomes 0x61 + 4 = 0x65; with key 7 it becomes
// 0x68.
TEST(Datensatz, coded_strings_shift_each_byte_by_the_key) {
    TDateiSchreiber s;
    s.CodiertSchreiben("abc", 0);  // key 0: K = N = 4
    s.CodiertSchreiben("abc", 7);  // K = 7
    s.CodiertSchreiben("", 9);     // N = 1 and nothing after it
    s.CodiertSchreiben("\xFE", 3); // wraps modulo 256
    EXPECT_EQ(s.Inhalt(), Bytes({4,    0,    0, 0, 0x65, 0x66, 0x67, 4, 0, 0, 0,   0x68,
                                 0x69, 0x6A, 1, 0, 0,    0,    2,    0, 0, 0, 0x01}));
    // The key is not stored with the text, so the reader must be given the same keys in the same
    // order.
    TDateiLeser l(s.Inhalt());
    EXPECT_EQ(l.CodiertLesen(0), "abc");
    EXPECT_EQ(l.CodiertLesen(7), "abc");
    EXPECT_EQ(l.CodiertLesen(9), "");
    EXPECT_EQ(l.CodiertLesen(3), "\xFE");
}

// Here N is 256, which is 0 modulo 256. Taking K = N as for shorter texts would shift nothing and
// leave the text readable in the file.
TEST(Datensatz, coded_text_of_255_bytes_with_key_zero_uses_the_fallback_key) {
    const std::string text(255, 'x');
    TDateiSchreiber s;
    s.CodiertSchreiben(text, 0);
    ASSERT_EQ(s.Inhalt().size(), 4 + 255);
    EXPECT_NE(static_cast<uint8_t>(s.Inhalt()[4]), static_cast<uint8_t>('x')); // the key is not 0
    EXPECT_EQ(TDateiLeser(s.Inhalt()).CodiertLesen(0), text);
}

TEST(Datensatz, integers_bytes_flags_and_reals_are_little_endian) {
    TDateiSchreiber s;
    s.Int32(-2);
    s.Byte(200);
    s.Flag(true);
    s.Flag(false);
    s.Real(0.5);
    // -2 is FE FF FF FF, and 0.5 is the double 0x3FE0000000000000, so its only non-zero bytes, E0
    // and 3F, come last.
    EXPECT_EQ(s.Inhalt(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 200, 1, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
    TDateiLeser l(s.Inhalt() + Bytes({7}));
    EXPECT_EQ(l.Int32(), -2);
    EXPECT_EQ(l.Byte(), 200);
    EXPECT_TRUE(l.Flag());
    EXPECT_FALSE(l.Flag());
    EXPECT_EQ(l.Real(), 0.5);
    EXPECT_TRUE(l.Flag()); // any non-zero byte is true
}

TEST(Datensatz, tag_check_is_exact_and_stops_after_the_string) {
    TDateiLeser l(TBytes().Str("daten").I32(1));
    // The tags differ only in case. A failed check has still consumed the whole string, so the
    // number after it is read from its proper place.
    EXPECT_FALSE(l.KennungPruefen("Daten"));
    EXPECT_EQ(l.Int32(), 1);
}

// The length decides how far the reader moves, the first zero only where the returned text ends.
// All four bytes are consumed although just "a" comes back, so the 9 behind them is still found.
TEST(Datensatz, string_ends_at_its_first_zero_byte) {
    TDateiLeser l(Bytes({4, 0, 0, 0, 'a', 0, 'c', 0, 9, 0, 0, 0}));
    EXPECT_EQ(l.StringLesen(), "a");
    EXPECT_EQ(l.Int32(), 9);
    TStromLeser s(Bytes({4, 0, 0, 0, 'a', 0, 'c', 0}));
    EXPECT_EQ(s.StreamStringLesen(), "a");
}

TEST(Datensatz, file_reader_never_raises_on_short_or_absurd_lengths) {
    // A length field of 0 reads as the empty text; nothing more is consumed.
    TDateiLeser null(Bytes({0, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(null.StringLesen(), "");
    EXPECT_EQ(null.Int32(), 5);

    // A length far past the end gives what is there and stops at the end.
    TDateiLeser lang(TBytes().I32(0x7FFFFFFF).Text("abc"));
    EXPECT_EQ(lang.StringLesen(), "abc");
    EXPECT_TRUE(lang.AmEnde());
    EXPECT_TRUE(lang.ZuKurz());
    // Once the end is reached, later reads keep giving zero, empty or false.
    EXPECT_EQ(lang.Int32(), 0);
    EXPECT_EQ(lang.StringLesen(), "");
    EXPECT_FALSE(lang.KennungPruefen("x"));

    // Negative lengths read nothing.
    TDateiLeser negativ(TBytes().I32(-5).I32(3));
    EXPECT_EQ(negativ.StringLesen(), "");
    EXPECT_EQ(negativ.Int32(), 3);
    // INT32_MIN is the edge case where N - 1 no longer fits in an int32.
    TDateiLeser kodiert(TBytes().I32(INT32_MIN).Text("zz"));
    EXPECT_EQ(kodiert.CodiertLesen(4), "");

    // A truncated int32 reads as 0.
    TDateiLeser halb(Bytes({1, 2}));
    EXPECT_EQ(halb.Int32(), 0);
    // Two bytes were there, yet this gives 0 and not 1: the int32 that came up short used up the
    // rest.
    EXPECT_EQ(halb.Byte(), 0);
    EXPECT_EQ(halb.Real(), 0.0);
}

TEST(Datensatz, stream_reader_raises_when_the_stream_ends_early) {
    TStromLeser s(TBytes().Str("Bilder").I32(7).I32(10).Text("abc"));
    EXPECT_TRUE(s.StreamKennungPruefen("Bilder"));
    EXPECT_EQ(s.Int32(), 7);
    // The length promises 10 bytes and only 3 follow.
    EXPECT_THROW(s.StreamStringLesen(), TLesefehler);

    TStromLeser kurz(Bytes({1, 0}));
    EXPECT_THROW(kurz.Int32(), TLesefehler);
    TStromLeser negativ(TBytes().I32(-1));
    EXPECT_THROW(negativ.StreamStringLesen(), TLesefehler);
    // A length of 0 is valid for the stream reader too; only the negative one above is an error.
    TStromLeser leer(TBytes().I32(0));
    EXPECT_EQ(leer.StreamStringLesen(), "");
    TStromLeser nichts(QByteArray{});
    EXPECT_THROW(nichts.StreamKennungPruefen("x"), TLesefehler);
}

TEST(Datensatz, files_are_written_whole_and_read_back) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("Daten.dat");
    TDateiSchreiber s;
    s.KennungSchreiben("Daten");
    s.Int32(1);
    ASSERT_TRUE(s.Speichern(pfad));
    EXPECT_EQ(DateiInhalt(pfad), TBytes().Str("Daten").I32(1).Daten());

    auto l = TDateiLeser::Oeffnen(pfad);
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(l->KennungPruefen("Daten"));
    EXPECT_FALSE(TDateiLeser::Oeffnen(ordner.filePath("fehlt.dat")).has_value());
    EXPECT_FALSE(TDateiLeser::Oeffnen(ordner.path()).has_value()); // a folder is no file
}

TEST(Datensatz, save_that_cannot_create_its_file_fails) {
    QTemporaryDir ordner;
    TDateiSchreiber s;
    s.Int32(1);
    EXPECT_FALSE(s.Speichern(ordner.filePath("fehlt/Bestenliste.dat")));
    EXPECT_FALSE(s.Speichern(ordner.path())); // a folder stands at the path
}

} // namespace
