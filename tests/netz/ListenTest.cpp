// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "netz/Katalog.h"

#include <gtest/gtest.h>

namespace {

// Sets the bytes of a catalogue down by hand, so that the reader is checked against the layout
// itself and not only against its own writer: tag, version 0, count, then number, name and address
// of each entry. The count of 3 includes the entry with the unusable name. The head takes 33 bytes
// and the entries 41, 36 and 37, 147 in all; the test that cuts the catalogue short builds on
// these borders.
QByteArray Katalogbytes() {
    return TBytes()
        .Str("Spielfelder-Position")
        .I32(0)
        .I32(3)
        .I32(11).Str("Nordsee").Str("http://h/nordsee.spf")
        .I32(12).Str("../weg").Str("http://h/weg.spf") // no plain file name: skipped
        .I32(13).Str("Alpen").Str("http://h/alpen.spf");
}

// A skipped name is not damage: two of three entries come out and the catalogue still counts as
// whole. Looking up a name that is unknown or was skipped gives an empty address, not an error.
TEST(Katalog, entries_are_read_in_order_and_names_that_are_no_file_names_are_skipped) {
    const TKatalog katalog(Katalogbytes());
    const auto& e = katalog.Lesung().Eintraege;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Nummer, 11);
    EXPECT_EQ(e[0].Name, "Nordsee");
    EXPECT_EQ(e[1].Nummer, 13);
    EXPECT_EQ(e[1].Adresse, "http://h/alpen.spf");
    EXPECT_TRUE(katalog.Vollstaendig());
    EXPECT_EQ(katalog.Adresse("Alpen"), "http://h/alpen.spf");
    EXPECT_EQ(katalog.Adresse("alpen"), ""); // exact names only
    EXPECT_EQ(katalog.Adresse("../weg"), "");
    // The layout: the tag takes 25 bytes, the version and count 4 each.
    EXPECT_EQ(Katalogbytes().left(33), TKatalog::Schreiben({}).left(29) + TBytes().I32(3).Daten());
}

TEST(Katalog, a_catalogue_ending_inside_an_entry_keeps_the_entries_before_it) {
    const QByteArray voll = Katalogbytes();
    // Starts right behind the head and stops one byte short of the end. Up to 73 bytes no entry is
    // complete; from 74 on the first one is. At 110 the second is complete too but skipped for its
    // name, and the third never is, so no cut gives more than one entry.
    for (qsizetype n = 33; n < voll.size(); ++n) {
        const TKataloglesung lesung = TKatalog::Lesen(voll.left(n));
        EXPECT_TRUE(lesung.Abgebrochen) << n;
        EXPECT_LE(lesung.Eintraege.size(), 1u) << n;
        EXPECT_FALSE(TKatalog(voll.left(n)).Vollstaendig()) << n;
    }
    EXPECT_FALSE(TKatalog::Lesen(voll).Abgebrochen);
}

TEST(Katalog, wrong_tag_version_or_an_empty_body_give_no_entries) {
    // No bytes at all, a tag one letter short, a tag in the wrong case, and a right tag with
    // version 1 followed by a sound entry that must not be read.
    const QByteArray faelle[] = {
        {},
        TBytes().Str("Spielfelder-Positio").I32(0).I32(0),
        TBytes().Str("spielfelder-position").I32(0).I32(0),
        TBytes().Str("Spielfelder-Position").I32(1).I32(1).I32(1).Str("a").Str("b"),
    };
    for (const QByteArray& bytes : faelle) {
        const TKatalog katalog(bytes);
        EXPECT_TRUE(katalog.Lesung().Eintraege.empty());
        // Not recognised is something else than cut short: Abgebrochen is kept for a list whose
        // head was understood, while Vollstaendig is false in both cases.
        EXPECT_FALSE(katalog.Lesung().Abgebrochen);
        EXPECT_FALSE(katalog.Vollstaendig()); // nothing it says may delete a downloaded file
    }
    EXPECT_TRUE(TKatalog(QByteArray()).Leer());
    // A catalogue that says it has 0 entries is whole, unlike one without any bytes, although
    // neither yields an entry.
    EXPECT_TRUE(TKatalog(TBytes().Str("Spielfelder-Position").I32(0).I32(0)).Vollstaendig());
}

// Refuses what could lead out of a folder or break a path: empty, one or two dots, slash,
// backslash, colon and control characters including 7f. The length may be 255 but not 256. A dot
// inside a name passes here, though the catalogue builder turns such a name down.
TEST(Katalog, names_must_be_plain_file_names) {
    const std::pair<std::string, bool> faelle[] = {
        {"Nordsee", true},  {"Äpfel und Birnen", true}, {"a.b", true},      {"", false},
        {".", false},       {"..", false},              {"a/b", false},     {"a\\b", false},
        {"C:x", false},     {"a\nb", false},            {"a\tb", false},    {std::string("a\x7f"), false},
        {std::string(255, 'x'), true}, {std::string(256, 'x'), false},
    };
    for (const auto& [name, gut] : faelle)
        EXPECT_EQ(TKatalog::NameBrauchbar(name), gut) << name;
}

// Only a host with an optional port makes an address. A path, a user, a query, a fragment, a port
// that is no number or one above 65535 gives an empty string and no guess at what was meant.
TEST(Katalog, the_server_setting_makes_the_catalogue_address) {
    const std::pair<QString, QString> faelle[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080/daten/zolk/spielfelder/Spielfelder.dat"},
        {"spiele.example", "http://spiele.example/daten/zolk/spielfelder/Spielfelder.dat"},
        {"[::1]:80", "http://[::1]:80/daten/zolk/spielfelder/Spielfelder.dat"},
        {"", ""},
        {"host/pfad", ""},
        {"nutzer@host", ""},
        {"host?x=1", ""},
        {"host#a", ""},
        {"host:port", ""},
        {"host:99999", ""},
    };
    for (const auto& [server, adresse] : faelle)
        EXPECT_EQ(Katalogadresse(server), adresse) << server.toStdString();
}

// Compares the written bytes with a list set down by hand before reading them back, so writer and
// reader cannot drift from the layout together. The empty link and the X of -5 are there on
// purpose: both are allowed and must survive.
TEST(Bilderliste, entries_round_trip_and_a_cut_list_is_damaged) {
    TBilderliste liste;
    liste.Eintraege = {{"https://a/", "http://h/a.png", 1, 2, 30, 40}, {"", "http://h/b.jpg", -5, 0, 7, 8}};
    const QByteArray bytes = liste.Schreiben();
    EXPECT_EQ(bytes, TBytes()
                         .Str("Bilder-Position+Daten")
                         .I32(0)
                         .I32(2)
                         .Str("https://a/").Str("http://h/a.png").I32(1).I32(2).I32(30).I32(40)
                         .Str("").Str("http://h/b.jpg").I32(-5).I32(0).I32(7).I32(8)
                         .Daten());
    const TBilderliste gelesen = TBilderliste::Lesen(bytes);
    ASSERT_EQ(gelesen.Stand, TListenstand::Gelesen);
    ASSERT_EQ(gelesen.Eintraege.size(), 2u);
    EXPECT_EQ(gelesen.Eintraege[1].X, -5);
    EXPECT_EQ(gelesen.Eintraege[1].Adresse, "http://h/b.jpg");
    // The head is 34 bytes: 26 for the tag, 4 each for version and count. From there every cut,
    // even one between the two entries, leaves fewer entries than the count promises.
    for (qsizetype n = 34; n < bytes.size(); ++n)
        EXPECT_EQ(TBilderliste::Lesen(bytes.left(n)).Stand, TListenstand::Abgebrochen) << n;
    EXPECT_EQ(TBilderliste::Lesen({}).Stand, TListenstand::Unbrauchbar);
    EXPECT_EQ(TBilderliste::Lesen(TBytes().Str("Bilder-Position+Daten").I32(1).I32(0)).Stand,
              TListenstand::Unbrauchbar);
    // A count far beyond the bytes ends as a damaged list, without building entries first.
    EXPECT_EQ(TBilderliste::Lesen(TBytes().Str("Bilder-Position+Daten").I32(0).I32(-1)).Stand,
              TListenstand::Abgebrochen);
}

// Same pattern as the picture list, with a flag of a single byte between the address and the
// colour.
TEST(Ersatzbilderliste, entries_round_trip_and_a_cut_list_is_damaged) {
    TErsatzbilderliste liste;
    liste.Eintraege = {{200, "http://h/apfel.png", true, 0xFF00FF}, {202, "http://h/x.bmp", false, 0}};
    const QByteArray bytes = liste.Schreiben();
    EXPECT_EQ(bytes, TBytes()
                         .Str("ErsatzElementeBilder-Position+Daten")
                         .I32(0)
                         .I32(2)
                         .I32(200).Str("http://h/apfel.png").U8(1).I32(0xFF00FF)
                         .I32(202).Str("http://h/x.bmp").U8(0).I32(0)
                         .Daten());
    const TErsatzbilderliste gelesen = TErsatzbilderliste::Lesen(bytes);
    ASSERT_EQ(gelesen.Stand, TListenstand::Gelesen);
    EXPECT_TRUE(gelesen.Eintraege[0].Transparent);
    EXPECT_EQ(gelesen.Eintraege[0].TransparenteFarbe, 0xFF00FF);
    // The longer tag takes 40 bytes, so with version and count the head ends at 48.
    for (qsizetype n = 48; n < bytes.size(); ++n)
        EXPECT_EQ(TErsatzbilderliste::Lesen(bytes.left(n)).Stand, TListenstand::Abgebrochen) << n;
    // The tag of the other picture list, otherwise well formed: a list of the wrong kind is
    // unusable, not damaged.
    EXPECT_EQ(TErsatzbilderliste::Lesen(TBytes().Str("Bilder-Position+Daten").I32(0).I32(0)).Stand,
              TListenstand::Unbrauchbar);
}

} // namespace

// A list with more entries than its cap is taken as damaged: the catalogue keeps the entries up
// to the cap but is not whole (so no downloaded playfield is deleted for what it seems to lack);
// a picture list gives nothing and the message of a cut list. Exactly the cap is whole.
TEST(Listengrenzen, a_list_past_its_cap_counts_as_damaged_and_exactly_the_cap_as_whole) {
    // Writes the given number of entries and reads them back. The names F0, F1 and so on are all
    // different and plain, so none is skipped and the count read is the count kept.
    const auto katalog = [](uint32_t anzahl) {
        std::vector<TKatalogeintrag> eintraege;
        for (uint32_t i = 0; i < anzahl; ++i)
            eintraege.push_back({static_cast<int32_t>(i), "F" + std::to_string(i), "http://h/f.spf"});
        return TKatalog::Lesen(TKatalog::Schreiben(eintraege));
    };
    const auto bilder = [](uint32_t anzahl) {
        TBilderliste liste;
        liste.Eintraege.assign(anzahl, {"", "http://h/b.png", 0, 0, 1, 1});
        return TBilderliste::Lesen(liste.Schreiben());
    };
    const auto ersatz = [](uint32_t anzahl) {
        TErsatzbilderliste liste;
        liste.Eintraege.assign(anzahl, {200, "http://h/e.png", false, 0});
        return TErsatzbilderliste::Lesen(liste.Schreiben());
    };
    // One round with exactly the cap, one with a single entry more; the size of the cap itself
    // does not matter to the test.
    for (const uint32_t mehr : {0u, 1u}) {
        const TKataloglesung k = katalog(TKatalog::MaxEintraege + mehr);
        EXPECT_EQ(k.Abgebrochen, mehr == 1);
        EXPECT_EQ(k.Eintraege.size(), TKatalog::MaxEintraege);
        const TBilderliste b = bilder(TBilderliste::MaxEintraege + mehr);
        EXPECT_EQ(b.Stand, mehr == 1 ? TListenstand::Abgebrochen : TListenstand::Gelesen);
        EXPECT_EQ(b.Eintraege.size(), mehr == 1 ? 0u : TBilderliste::MaxEintraege);
        const TErsatzbilderliste e = ersatz(TErsatzbilderliste::MaxEintraege + mehr);
        EXPECT_EQ(e.Stand, mehr == 1 ? TListenstand::Abgebrochen : TListenstand::Gelesen);
        EXPECT_EQ(e.Eintraege.size(), mehr == 1 ? 0u : TErsatzbilderliste::MaxEintraege);
    }
}
