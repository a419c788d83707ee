// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Spielfeldpruefung.h"
#include "Spielfeldkopf.h"
#include "Testhilfen.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Checks which playfield files the game offers and which lists it registers on the way. A test
// writes bare file heads into a temporary program folder, hands their names to the check, and then
// looks at both results: the names or flags returned, and the lists added to the record book.
// Files have to be written before the check runs, and the book keeps its lists from one check to
// the next within a test.
class Spielfeldpruefung : public ::testing::Test {
protected:
    QTemporaryDir Programm;
    QDir Spielfelder;
    TSpielernamenfrage Frage;
    // Members are initialised in the order of their declaration, and this one uses Programm and
    // Frage, so both have to stay above it.
    TBestenliste Buch{Programm.path(), Frage, {}};

    void SetUp() override {
        ASSERT_TRUE(Programm.isValid());
        ASSERT_TRUE(QDir(Programm.path()).mkdir(QStringLiteral("Spielfelder")));
        Spielfelder = QDir(Programm.filePath(QStringLiteral("Spielfelder")));
    }

    void Anlegen(const QString& name, const TKopfangaben& k) {
        DateiAnlegen(Spielfelder.filePath(name), Spielfeldkopf(k));
    }

    // Hands over the program folder, not the Spielfelder subfolder where Anlegen puts the files;
    // the names are relative to that subfolder.
    std::vector<std::string> Pruefen(const std::vector<std::string>& namen, bool freispiel) {
        return SpielfelderPruefen(namen, SpielfeldKennungstext, freispiel, Programm.path(), Buch);
    }

    bool ZeitlisteDa(int32_t kennung, const std::string& name) {
        const auto& z = Buch.Zeitlisten();
        return std::any_of(z.begin(), z.end(),
                           [&](const auto& l) { return l.SpielfeldKennung == kennung && l.Name == name; });
    }
    bool FreispiellisteDa(const std::string& name) {
        const auto& f = Buch.Freispiellisten();
        return std::any_of(f.begin(), f.end(), [&](const auto& l) { return l.Name == name; });
    }
};

TEST_F(Spielfeldpruefung, keeps_playable_files_in_input_order_and_drops_the_others) {
    Anlegen("v0.spf", {.Version = 0, .SpielfeldKennung = 10});
    Anlegen("kette.spf", {.Version = 1, .SpielfeldKennung = 11, .HatNachfolger = true});
    // This tag begins with the default one and has one character more, so comparing only a prefix
    // would let the file through.
    Anlegen("fremd.spf", {.Kennung = "ZolkSpielfeldX", .SpielfeldKennung = 12});
    Anlegen("neu.spf", {.Version = 3, .SpielfeldKennung = 13});
    Anlegen("art0.spf", {.SpielfeldKennung = 20, .Spielfeldart = 0});
    Anlegen("art1.spf", {.SpielfeldKennung = 21, .Spielfeldart = 1});
    Anlegen("art2.spf", {.SpielfeldKennung = 22, .Spielfeldart = 2});
    Anlegen("art3.spf", {.SpielfeldKennung = 23, .Spielfeldart = 3});
    ASSERT_TRUE(Spielfelder.mkdir(QStringLiteral("Ordner.spf")));
    // The order is not alphabetical, so a sorted result would fail. Besides the rejected heads
    // there is a directory named like a playfield and a name with no file behind it.
    const std::vector<std::string> namen{"art3.spf",  "fremd.spf", "v0.spf",    "Ordner.spf", "neu.spf",
                                         "kette.spf", "art2.spf",  "fehlt.spf", "art1.spf",   "art0.spf"};

    EXPECT_EQ(Pruefen(namen, false),
              (std::vector<std::string>{"art3.spf", "v0.spf", "kette.spf", "art1.spf", "art0.spf"}));
    EXPECT_EQ(Pruefen({}, false), std::vector<std::string>{});
}

TEST_F(Spielfeldpruefung, free_play_keeps_only_playfields_with_a_successor) {
    // A version 0 head has no successor flag at all, while v1.spf below carries the flag set to 0;
    // free play drops both.
    Anlegen("v0.spf", {.Version = 0, .SpielfeldKennung = 10});
    Anlegen("v1.spf", {.Version = 1, .SpielfeldKennung = 11});
    Anlegen("kette1.spf", {.Version = 1, .SpielfeldKennung = 12, .HatNachfolger = true});
    Anlegen("kette2.spf", {.Version = 2, .SpielfeldKennung = 13, .HatNachfolger = true, .Spielfeldart = 3});
    Anlegen("kette2art2.spf",
            {.Version = 2, .SpielfeldKennung = 14, .HatNachfolger = true, .Spielfeldart = 2});

    EXPECT_EQ(Pruefen({"v0.spf", "kette2art2.spf", "kette2.spf", "v1.spf", "kette1.spf"}, true),
              (std::vector<std::string>{"kette2.spf", "kette1.spf"}));
    EXPECT_EQ(KopfdatenPruefen(Spielfelder.filePath("kette1.spf"), SpielfeldKennungstext, Buch),
              (TKopfpruefung{.Spielbar = true, .Freispielfaehig = true}));
    EXPECT_EQ(KopfdatenPruefen(Spielfelder.filePath("v1.spf"), SpielfeldKennungstext, Buch),
              (TKopfpruefung{.Spielbar = true, .Freispielfaehig = false}));
}

// A successor playfield that is not always selectable opens once it has been completed.
TEST_F(Spielfeldpruefung, locked_playfield_is_listed_once_its_time_list_has_an_entry) {
    Anlegen("gesperrt.spf", {.Version = 1,
                             .SpielfeldKennung = 40,
                             .HatNachfolger = true,
                             .ImmerWaehlbar = 0,
                             .FreispielListe = "Geheim"});
    // Both checks reject the file and still register its time list, so list 40 exists before the
    // result below is entered. The free-play list stays out while the playfield is locked.
    EXPECT_TRUE(Pruefen({"gesperrt.spf"}, false).empty());
    EXPECT_TRUE(Pruefen({"gesperrt.spf"}, true).empty());
    EXPECT_TRUE(ZeitlisteDa(40, "gesperrt"));
    EXPECT_FALSE(FreispiellisteDa("Geheim"));

    Buch.ErgebnisEintragen(95, 40, "");
    ASSERT_TRUE(Buch.ListeHatEintraege(40, ""));
    EXPECT_EQ(Pruefen({"gesperrt.spf"}, false), std::vector<std::string>{"gesperrt.spf"});
    EXPECT_EQ(Pruefen({"gesperrt.spf"}, true), std::vector<std::string>{"gesperrt.spf"});
    EXPECT_TRUE(FreispiellisteDa("Geheim"));
}

TEST_F(Spielfeldpruefung, registers_time_lists_of_every_file_that_passes_tag_and_version) {
    // Kind 2 keeps this file out of the result, but both of its lists are expected: registration
    // does not depend on the kind.
    Anlegen("art2.spf",
            {.SpielfeldKennung = 22, .HatNachfolger = true, .FreispielListe = "Bergtour", .Spielfeldart = 2});
    Anlegen("frei.spf", {.Version = 1, .SpielfeldKennung = 30});
    Anlegen("fremd.spf", {.Kennung = "Bestenliste", .SpielfeldKennung = 12});
    Anlegen("neu.spf", {.Version = 3, .SpielfeldKennung = 13});
    Anlegen("null.spf", {.SpielfeldKennung = 0});
    // Ends inside Zeitbonus: registered, but not playable.
    DateiAnlegen(Spielfelder.filePath("kurz.spf"), Spielfeldkopf({.SpielfeldKennung = 50}).left(28));

    EXPECT_EQ(Pruefen({"art2.spf", "frei.spf", "fremd.spf", "neu.spf", "null.spf", "kurz.spf"}, false),
              (std::vector<std::string>{"frei.spf", "null.spf"}));
    EXPECT_TRUE(ZeitlisteDa(22, "art2"));
    EXPECT_TRUE(FreispiellisteDa("Bergtour"));
    EXPECT_TRUE(ZeitlisteDa(30, "frei"));
    // The identity stands before the cut in the file, so 50 can be registered although the rest of
    // the head cannot be read.
    EXPECT_TRUE(ZeitlisteDa(50, "kurz"));
    ASSERT_EQ(Buch.Zeitlisten().size(), 3u); // not the foreign, the newer and the identity-0 file
}

TEST_F(Spielfeldpruefung, names_that_are_no_plain_file_names_are_not_looked_at) {
    // This file and unter/tief.spf really exist, so their names are turned down for their form and
    // not because nothing is found there.
    DateiAnlegen(Programm.filePath("draussen.spf"), Spielfeldkopf({.SpielfeldKennung = 60}));
    ASSERT_TRUE(Spielfelder.mkdir(QStringLiteral("unter")));
    Anlegen("unter/tief.spf", {.SpielfeldKennung = 61});
    Anlegen("gut.spf", {.SpielfeldKennung = 62});

    EXPECT_EQ(Pruefen({"../draussen.spf", "..\\draussen.spf", "unter/tief.spf", "C:gut.spf", "..", ".", "",
                       "gut.spf\r\n", "gut.spf"},
                      false),
              std::vector<std::string>{"gut.spf"});
    // Identities 60 and 61 would show up here if their heads had been read.
    EXPECT_EQ(Buch.Zeitlisten().size(), 1u);
}

TEST_F(Spielfeldpruefung, long_successor_names_are_read_past_the_first_bytes) {
    const std::string lang(3000, 'k');
    // Spielfeldart comes after the 3000-character list name, so the kind can be told only by
    // reading beyond that name; a small fixed buffer would cut the head off.
    Anlegen("lang.spf",
            {.SpielfeldKennung = 70, .HatNachfolger = true, .FreispielListe = lang, .Spielfeldart = 1});
    EXPECT_EQ(KopfdatenPruefen(Spielfelder.filePath("lang.spf"), SpielfeldKennungstext, Buch),
              (TKopfpruefung{.Spielbar = true, .Freispielfaehig = true}));
    EXPECT_TRUE(FreispiellisteDa(lang));
}

} // namespace
