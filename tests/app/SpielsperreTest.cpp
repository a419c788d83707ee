// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "app/Spielsperre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList Spieldateien = {QStringLiteral("Daten.dat"), QStringLiteral("Eigenes.ini"),
                                  QStringLiteral("Bestenliste.dat")};

struct TFall {
    const char* Name;
    bool Bleibt;
};

// What a save killed while writing leaves (".<file>.zolk-neu.XXXXXX") and what a player may name
// a copy of a file: only the first goes.
constexpr TFall Faelle[] = {
    {".Daten.dat.zolk-neu.a1B2c3", false},   {".Bestenliste.dat.zolk-neu.Zz9999", false},
    {".Eigenes.ini.zolk-neu.000000", false}, {"Bestenliste.dat.backup", true},
    {"Bestenliste.dat.sicher", true},        {"Daten.dat.kopie1", true},
    {"Eigenes.ini.2024ok", true},            {"Daten.dat.a1B2c3", true},
    {"Daten.dat.bak", true},                 {"Daten.dat.zolk-neu.abcdef", true},
    {".Daten.dat.zolk-neu.abc12", true},     {".Daten.dat.zolk-neu.abc1234", true},
    {".Daten.dat.zolk-neu.ab-def", true},    {".Anderes.dat.zolk-neu.abcdef", true},
    {".Spielfelder.zolk-neu.abcdef", true},
};

class Spielsperre : public ::testing::Test {
protected:
    QTemporaryDir Ordner;

    void Anlegen() {
        for (const TFall& f : Faelle)
            DateiAnlegen(Ordner.filePath(QString::fromLatin1(f.Name)), "x");
    }
    void Pruefen(bool ueberresteBleiben) {
        for (const TFall& f : Faelle)
            EXPECT_EQ(QFile::exists(Ordner.filePath(QString::fromLatin1(f.Name))), f.Bleibt || ueberresteBleiben)
                << f.Name;
    }
};

} // namespace

TEST_F(Spielsperre, the_start_that_holds_the_folder_removes_only_leftovers_of_killed_saves_through_ten_starts) {
    Anlegen();
    for (int start = 0; start < 10; ++start) {
        const TSpielsperre sperre(Ordner.path());
        ASSERT_FALSE(sperre.Vergeben());
        sperre.UeberresteEntfernen(Spieldateien);
    }
    Pruefen(false);
}

// A second game on the folder may come while the first is saving: the new file it would delete
// is the first game's.
TEST_F(Spielsperre, a_start_that_finds_the_folder_held_removes_nothing) {
    Anlegen();
    const TSpielsperre erste(Ordner.path());
    const TSpielsperre zweite(Ordner.path());
    ASSERT_TRUE(zweite.Vergeben());
    zweite.UeberresteEntfernen(Spieldateien);
    Pruefen(true);
}

// A link named like a leftover is no file the game wrote: it and what it names stay.
TEST_F(Spielsperre, a_link_named_like_a_leftover_stays) {
    QTemporaryDir woanders;
    const QString ziel = woanders.filePath(QStringLiteral("fremd"));
    DateiAnlegen(ziel, "fremd");
    const QString verweis = Ordner.filePath(QStringLiteral(".Daten.dat.zolk-neu.abcdef"));
    ASSERT_TRUE(QFile::link(ziel, verweis));
    const TSpielsperre sperre(Ordner.path());
    sperre.UeberresteEntfernen(Spieldateien);
    EXPECT_TRUE(QFileInfo(verweis).isSymLink());
    EXPECT_TRUE(QFile::exists(ziel));
}
