// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "game/Spielfeldpruefung.h"
#include "netz/Herunterlader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// A catalogue that lists the names given.
class TListe final : public THerunterlader {
public:
    std::set<std::string> Namen;
    // True by default, so a fresh TListe is a whole catalogue that lists nothing.
    bool Vollstaendig = true;
    std::string SpielfeldAdresse(const std::string& name) override {
        return Namen.count(name) ? "http://127.0.0.1/" + name : std::string();
    }
    bool KatalogVollstaendig() const override { return Vollstaendig; }
};

class Bereinigung : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    // A second folder outside the cleaned tree, so that a deletion through a link would show up
    // there.
    QTemporaryDir Draussen;
    QString Internet() const { return Ordner.filePath("Spielfelder/Internet"); }

    void SetUp() override {
        QDir().mkpath(Internet());
        // One file that a test can list, one that stays unlisted, a name with a suffix after
        // ".spf", and a hidden file.
        for (const char* name : {"Nordsee.spf", "Alt.spf", "Nordsee.spf.a1B2c3", ".versteckt"})
            DateiAnlegen(Internet() + "/" + name, "x");
        // A folder whose name looks like a playfield, to show that the name alone doesn't get an
        // entry deleted.
        QDir().mkpath(Internet() + "/Ordner.spf");
        DateiAnlegen(Draussen.filePath("ziel.spf"), "fremd");
        QFile::link(Draussen.filePath("ziel.spf"), Internet() + "/Verweis.spf");
    }
    QStringList Uebrig() const {
        // Without the Hidden flag ".versteckt" would be missing here whether or not it was
        // deleted. System also lists links whose target is gone, and sorting by name keeps the
        // comparison stable.
        return QDir(Internet()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                          QDir::Name);
    }
};

TEST_F(Bereinigung, deletes_only_regular_files_the_catalogue_no_longer_lists) {
    TListe liste;
    liste.Namen = {"Nordsee"};
    InternetOrdnerBereinigen(Ordner.path(), liste);
    // A cut download's leftover ("Nordsee.spf.XXXXXX") is not "Nordsee" and goes too.
    EXPECT_EQ(Uebrig(), (QStringList{"Nordsee.spf", "Ordner.spf", "Verweis.spf"}));
    // The link stays, and so does the file it points to.
    EXPECT_TRUE(QFile::exists(Draussen.filePath("ziel.spf")));
}

TEST_F(Bereinigung, without_a_whole_catalogue_nothing_is_touched) {
    const QStringList vorher = Uebrig();
    TListe abgebrochen;
    // Namen is empty as well, so only this flag keeps the regular files from counting as no longer
    // listed.
    abgebrochen.Vollstaendig = false;
    InternetOrdnerBereinigen(Ordner.path(), abgebrochen);
    EXPECT_EQ(Uebrig(), vorher);
    // The base class itself, without the overrides of TListe, must leave the folder alone too.
    THerunterlader ohneKatalog;
    InternetOrdnerBereinigen(Ordner.path(), ohneKatalog);
    EXPECT_EQ(Uebrig(), vorher);
}

TEST_F(Bereinigung, an_emptied_folder_is_removed_and_a_missing_one_is_fine) {
    // Clears what SetUp made: the subfolder and the link survive a clean-up and would keep the
    // folder from becoming empty.
    QDir(Internet()).removeRecursively();
    QDir().mkpath(Internet());
    DateiAnlegen(Internet() + "/Alt.spf", "x");
    TListe liste;
    InternetOrdnerBereinigen(Ordner.path(), liste);
    EXPECT_FALSE(QDir(Internet()).exists());
    // The folder is gone by now; the second call must cope with that and leave the parent folder
    // standing.
    InternetOrdnerBereinigen(Ordner.path(), liste);
    EXPECT_TRUE(QDir(Ordner.filePath("Spielfelder")).exists());
}

} // namespace

namespace {

// The download folder, or "Spielfelder" above it, as a link to a folder of someone else's:
// the clean-up leaves that folder alone, whatever the catalogue lists.
TEST(BereinigungVerweis, a_linked_download_folder_is_not_cleaned_up) {
    for (const char* verlinkt : {"Spielfelder/Internet", "Spielfelder"}) {
        SCOPED_TRACE(verlinkt);
        QTemporaryDir ordner;
        QTemporaryDir fremd;
        // With "Spielfelder" as the link, "Spielfelder/Internet" leads to this folder, so both
        // cases reach the same foreign files.
        QDir().mkpath(fremd.filePath("Internet"));
        DateiAnlegen(fremd.filePath("Internet/Brief.spf"), "fremd");
        DateiAnlegen(fremd.filePath("Brief.spf"), "fremd");
        // A link at "Spielfelder/Internet" needs a real parent folder, while a link at
        // "Spielfelder" needs that name to be free.
        if (QString::fromLatin1(verlinkt) != QLatin1String("Spielfelder"))
            QDir().mkpath(ordner.filePath("Spielfelder"));
        const QString ziel = QString::fromLatin1(verlinkt) == QLatin1String("Spielfelder") ? fremd.path()
                                                                                           : fremd.filePath("Internet");
        // Ends the test if the link can't be made, since the foreign files would then survive
        // without proving anything.
        ASSERT_TRUE(QFile::link(ziel, ordner.filePath(QString::fromLatin1(verlinkt))));
        TListe leer; // a whole catalogue that lists nothing
        InternetOrdnerBereinigen(ordner.path(), leer);
        EXPECT_TRUE(QFile::exists(fremd.filePath("Internet/Brief.spf")));
        EXPECT_TRUE(QFile::exists(fremd.filePath("Brief.spf")));
    }
}

} // namespace
