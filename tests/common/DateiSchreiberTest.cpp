// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "common/DateiSchreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Alles(const QString& ordner) {
    return QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

TDateiSchreiber Mit(const QByteArray& bytes) {
    TDateiSchreiber schreiber;
    schreiber.Bytes(bytes);
    return schreiber;
}

} // namespace

// A save replaces the file and leaves nothing else in the folder; a link in the file's place is
// followed (a player may keep the file elsewhere) and the file's permissions stay.
TEST(DateiSchreiber, a_save_replaces_the_file_follows_a_link_and_keeps_the_permissions) {
    QTemporaryDir ordner;
    QTemporaryDir woanders;
    const QString ziel = woanders.filePath(QStringLiteral("Daten.dat"));
    DateiAnlegen(ziel, "alt");
    ASSERT_TRUE(QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner));
    const QString pfad = ordner.filePath(QStringLiteral("Daten.dat"));
    ASSERT_TRUE(QFile::link(ziel, pfad));

    ASSERT_TRUE(Mit("neu").Speichern(pfad));
    EXPECT_TRUE(QFileInfo(pfad).isSymLink());
    EXPECT_EQ(DateiInhalt(ziel), "neu");
    // 0600, where a new file would get 0644 under the usual umask.
    const QFile::Permissions andere = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(ziel) & (andere | QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Alles(ordner.path()), QStringList{QStringLiteral("Daten.dat")});
    EXPECT_EQ(Alles(woanders.path()), QStringList{QStringLiteral("Daten.dat")});

    const QString frisch = ordner.filePath(QStringLiteral("Bestenliste.dat"));
    ASSERT_TRUE(Mit("eins").Speichern(frisch));
    EXPECT_EQ(DateiInhalt(frisch), "eins");
}

// A download's file never follows a link: the link is replaced.
TEST(DateiSchreiber, a_replacement_takes_a_links_place_instead_of_following_it) {
    QTemporaryDir ordner;
    QTemporaryDir woanders;
    const QString fremd = woanders.filePath(QStringLiteral("fremd.spf"));
    DateiAnlegen(fremd, "fremd");
    const QString pfad = ordner.filePath(QStringLiteral("Nordsee.spf"));
    ASSERT_TRUE(QFile::link(fremd, pfad));
    ASSERT_TRUE(Mit("neu").Ersetzen(pfad));
    EXPECT_FALSE(QFileInfo(pfad).isSymLink());
    EXPECT_EQ(DateiInhalt(pfad), "neu");
    EXPECT_EQ(DateiInhalt(fremd), "fremd");
}

// A save that cannot take the file's place (a folder stands there, the folder is missing) fails
// and leaves neither a new file nor a changed one.
TEST(DateiSchreiber, a_failed_save_or_replacement_leaves_nothing_behind) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Daten.dat"));
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("Daten.dat/innen")));
    EXPECT_FALSE(Mit("neu").Speichern(pfad));
    EXPECT_FALSE(Mit("neu").Ersetzen(pfad));
    EXPECT_EQ(Alles(ordner.path()), QStringList{QStringLiteral("Daten.dat")});
    EXPECT_FALSE(Mit("neu").Speichern(ordner.filePath(QStringLiteral("fehlt/Daten.dat"))));
}

// The new files' names: what the clean-up takes for a leftover, and nothing a player would choose.
TEST(DateiSchreiber, only_the_writers_own_new_file_names_count_as_leftovers) {
    struct Fall {
        const char* Datei;
        bool Ueberrest;
    };
    for (const Fall& f : {Fall{".Daten.dat.zolk-neu.a1B2c3", true}, Fall{".Daten.dat.zolk-neu.ZZZZZZ", true},
                          Fall{"Daten.dat.a1B2c3", false}, Fall{"Daten.dat.backup", false},
                          Fall{".Daten.dat.zolk-neu.a1B2c", false}, Fall{".Daten.dat.zolk-neu.a1B2c3d", false},
                          Fall{".Daten.dat.zolk-neu.a1B2c!", false}, Fall{".Daten.dat.zolk-neu.äöüäöü", false},
                          Fall{".Daten.datX.zolk-neu.a1B2c3", false}, Fall{"..Daten.dat.zolk-neu.a1B2c3", false}})
        EXPECT_EQ(TDateiSchreiber::IstUeberrest(QString::fromUtf8(f.Datei), QStringLiteral("Daten.dat")), f.Ueberrest)
            << f.Datei;
}
