// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Spielordner.h"
#include "Testhilfen.h"
#include "game/Spielfeldkopf.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "selection/SpielfeldAuswahl.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A path used as mere text: the table test below hands it in and compares it, without touching the
// disk.
const QString Benutzerdaten = QStringLiteral("/home/spieler/.local/share/zolk");

// The folders chosen from what the program finds when it starts.
TEST(Spielordner, folders_follow_from_program_folder_install_and_command_line) {
    // One row of the table: the situation as found, and the two folders that should follow from
    // it, the user folder first and the data folder second.
    struct TFall {
        const char* Name;
        TOrdnerlage Lage;
        TSpielordner Erwartet;
    };
    // A situation lists the program folder, whether it is writable, whether it has playfields, the
    // explicit folder, the per-user folder, the installed data folder and whether that is there.
    // In these rows an explicit folder wins as user folder; otherwise the per-user one is taken if
    // the game is installed or its folder is read-only, else the program folder. The bundled files
    // come from the installed folder when it is there, else from the program folder.
    const TFall faelle[] = {
        {"build tree: everything beside the executable",
         {"/src/zolk/build", true, true, "", Benutzerdaten, "/src/zolk/share/zolk", false},
         {"/src/zolk/build", "/src/zolk/build"}},
        {"read-only install: per-user folder, bundled files from share/zolk",
         {"/usr/bin", false, false, "", Benutzerdaten, "/usr/share/zolk", true},
         {Benutzerdaten, "/usr/share/zolk"}},
        {"install into a writable prefix: per-user folder all the same",
         {"/tmp/p/bin", true, false, "", Benutzerdaten, "/tmp/p/share/zolk", true},
         {Benutzerdaten, "/tmp/p/share/zolk"}},
        {"explicit folder over an install",
         {"/usr/bin", false, false, "/home/spieler/zolk", Benutzerdaten, "/usr/share/zolk", true},
         {"/home/spieler/zolk", "/usr/share/zolk"}},
        {"explicit folder over the build tree: bundled files stay in the build tree",
         {"/src/zolk/build", true, true, "/tmp/spiel", Benutzerdaten, "/src/zolk/share/zolk", false},
         {"/tmp/spiel", "/src/zolk/build"}},
        {"a copy of the program alone in a writable folder keeps its files beside it",
         {"/tmp/kopie", true, false, "", Benutzerdaten, "/tmp/share/zolk", false},
         {"/tmp/kopie", "/tmp/kopie"}},
        {"read-only folder with playfields: per-user folder, playfields from the program folder",
         {"/mnt/cd", false, true, "", Benutzerdaten, "/share/zolk", false},
         {Benutzerdaten, "/mnt/cd"}},
    };
    for (const TFall& fall : faelle) {
        const TSpielordner ordner = SpielordnerWaehlen(fall.Lage);
        // The two folders are compared one by one, so a failure shows the row and also which of
        // the two is wrong.
        EXPECT_EQ(ordner.Benutzer, fall.Erwartet.Benutzer) << fall.Name;
        EXPECT_EQ(ordner.Daten, fall.Erwartet.Daten) << fall.Name;
    }
}

// The facts come from the disk: an installed tree under a prefix and a build tree.
TEST(Spielordner, situation_is_read_from_the_disk) {
    QTemporaryDir praefix;
    ASSERT_TRUE(praefix.isValid());
    const QDir p(praefix.path());
    // The one prefix holds both cases: bin without playfields beside a filled share/zolk, and
    // build with playfields of its own.
    ASSERT_TRUE(p.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(p.mkpath(QStringLiteral("share/zolk/Spielfelder")));
    ASSERT_TRUE(p.mkpath(QStringLiteral("build/Spielfelder")));
    // This folder is not created; finding out the situation and choosing the folders works with
    // the path alone.
    const QString benutzer = p.filePath(QStringLiteral("home/.local/share/zolk"));

    const TOrdnerlage installiert =
        OrdnerlageErmitteln(p.filePath(QStringLiteral("bin")), QString(), benutzer, QStringLiteral("../share/zolk"));
    EXPECT_TRUE(installiert.ProgrammordnerBeschreibbar);
    EXPECT_FALSE(installiert.ProgrammordnerHatSpielfelder);
    EXPECT_TRUE(installiert.InstalliertDa);
    // The relative path starts at the program folder, not at the working folder: bin/../share/zolk
    // under the prefix, expected here in its tidied form.
    EXPECT_EQ(installiert.Installiert, p.filePath(QStringLiteral("share/zolk")));
    EXPECT_EQ(SpielordnerWaehlen(installiert), TSpielordner(benutzer, p.filePath(QStringLiteral("share/zolk"))));

    const TOrdnerlage bau =
        OrdnerlageErmitteln(p.filePath(QStringLiteral("build")), QString(), benutzer, QStringLiteral("../share/zolk"));
    EXPECT_TRUE(bau.ProgrammordnerHatSpielfelder);
    // From build the same relative path leads to the same share/zolk, which does exist. The
    // playfields beside the program still make it a build tree, so one folder serves for both the
    // user's files and the bundled ones.
    EXPECT_EQ(SpielordnerWaehlen(bau), TSpielordner(p.filePath(QStringLiteral("build"))));

    // --ordner with a relative path means a folder below the working folder.
    const TOrdnerlage ausdruecklich =
        OrdnerlageErmitteln(p.filePath(QStringLiteral("bin")), QStringLiteral("eigen"), benutzer,
                            QStringLiteral("../share/zolk"));
    EXPECT_EQ(ausdruecklich.Ausdruecklich, QDir::current().absoluteFilePath(QStringLiteral("eigen")));
}

TEST(Spielordner, missing_user_folder_is_created_with_its_playfield_folder) {
    QTemporaryDir basis;
    ASSERT_TRUE(basis.isValid());
    const QString benutzer = QDir(basis.path()).filePath(QStringLiteral("home/.local/share/zolk"));
    // Makes sure the next step has something to create, with several levels of parent folders
    // missing as well.
    ASSERT_FALSE(QFileInfo::exists(benutzer));
    EXPECT_TRUE(SpielordnerAnlegen(TSpielordner(benutzer, basis.path())));
    EXPECT_TRUE(QFileInfo(QDir(benutzer).filePath(QStringLiteral("Spielfelder"))).isDir());
    // Again: nothing to do, still fine.
    EXPECT_TRUE(SpielordnerAnlegen(TSpielordner(benutzer, basis.path())));
    // A file where the folder should be cannot become one.
    const QString datei = QDir(basis.path()).filePath(QStringLiteral("datei"));
    DateiAnlegen(datei, QByteArray("x"));
    // The obstacle is a plain file and not a missing permission, so the call fails whoever runs
    // the test.
    EXPECT_FALSE(SpielordnerAnlegen(TSpielordner(datei, basis.path())));
}

// A user folder and a data folder, each with playfields, as an installed game sees them.
class GeteilteOrdner : public ::testing::Test {
protected:
    QTemporaryDir Benutzer;
    QTemporaryDir Daten;
    // Takes the user folder first, then the data folder. It has to stand below the two temporary
    // folders, since members are built in the order declared and it needs both paths.
    TSpielordner Ordner{Benutzer.path(), Daten.path()};
    TSpielernamenfrage Frage;
    // The score book belongs to the player, so it gets the user folder and not the data folder.
    TBestenliste Buch{Benutzer.path(), Frage, {}};

    void SetUp() override {
        ASSERT_TRUE(Benutzer.isValid());
        ASSERT_TRUE(Daten.isValid());
    }
    // Takes the folder as an argument, so that a test can put the same name into either one or
    // into both.
    static void Spielfeld(const QTemporaryDir& ordner, const QString& name, const TKopfangaben& k) {
        QDir(ordner.path()).mkpath(QStringLiteral("Spielfelder"));
        DateiAnlegen(ordner.filePath(QStringLiteral("Spielfelder/") + name), Spielfeldkopf(k));
    }
};

TEST_F(GeteilteOrdner, a_players_file_stands_before_the_bundled_one) {
    Spielfeld(Daten, "gebuendelt.spf", {.SpielfeldKennung = 1});
    Spielfeld(Daten, "beide.spf", {.SpielfeldKennung = 2});
    Spielfeld(Benutzer, "beide.spf", {.SpielfeldKennung = 3});
    Spielfeld(Benutzer, "eigen.spf", {.SpielfeldKennung = 4});
    // beide.spf lies in both folders and the user's copy is found. fehlt.spf lies in neither and
    // still yields a path, the one in the data folder, so getting a path does not mean that the
    // file exists.
    const struct {
        const char* Name;
        QString Erwartet;
    } faelle[] = {
        {"gebuendelt.spf", Daten.filePath("Spielfelder/gebuendelt.spf")},
        {"beide.spf", Benutzer.filePath("Spielfelder/beide.spf")},
        {"eigen.spf", Benutzer.filePath("Spielfelder/eigen.spf")},
        {"fehlt.spf", Daten.filePath("Spielfelder/fehlt.spf")},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(Ordner.Finden(QStringLiteral("Spielfelder"), QString::fromLatin1(fall.Name)), fall.Erwartet)
            << fall.Name;
    // For reading, the user folder comes first, which lets a player's file stand in for a bundled
    // one. No Sound folder has been made here; both paths are listed all the same.
    EXPECT_EQ(Ordner.Lesordner(QStringLiteral("Sound")),
              QStringList({Benutzer.filePath("Sound"), Daten.filePath("Sound")}));
    // With a single folder for both purposes the path appears once, so nothing is searched twice.
    EXPECT_EQ(TSpielordner(Benutzer.path()).Lesordner(QStringLiteral("Sound")),
              QStringList({Benutzer.filePath("Sound")}));
    EXPECT_EQ(Ordner.BenutzerDatei(QStringLiteral("Daten.dat")), Benutzer.filePath("Daten.dat"));

    // The check looks in both folders too: it drops fehlt.spf, which is in neither, and keeps the
    // other names in the order given.
    EXPECT_EQ(SpielfelderPruefen({"gebuendelt.spf", "beide.spf", "eigen.spf", "fehlt.spf"}, SpielfeldKennungstext,
                                 false, Ordner, Buch),
              (std::vector<std::string>{"gebuendelt.spf", "beide.spf", "eigen.spf"}));
}

// The lists offer the bundled playfields and a player's own ones together, sorted, each name once.
TEST_F(GeteilteOrdner, selection_lists_the_players_and_the_bundled_playfields) {
    Spielfeld(Daten, "02 Wald.spf", {.SpielfeldKennung = 2});
    Spielfeld(Daten, "01 Wiese.spf", {.SpielfeldKennung = 1});
    Spielfeld(Benutzer, "01 Wiese.spf", {.SpielfeldKennung = 1});
    Spielfeld(Benutzer, "Mein Garten.spf", {.SpielfeldKennung = 7});
    // A name that differs only in case is the same name, as the workshop takes it: the player's.
    Spielfeld(Daten, "03 Frühling.spf", {.SpielfeldKennung = 3});
    // Case has to be ignored for umlauts as well, not just for A to Z, or both spellings would be
    // listed.
    Spielfeld(Benutzer, "03 FRÜHLING.spf", {.SpielfeldKennung = 8});
    // A subfolder among the playfields; it must not turn up as an entry of the list.
    QDir(Benutzer.path()).mkpath(QStringLiteral("Spielfelder/Internet"));
    TSpielfeldAuswahl1 auswahl(Ordner, Buch);
    // The refresh runs without the dialog being shown. Passing false sends the names it finds to
    // the source list, which is the one read below.
    auswahl.ListenAktualisieren(false);
    std::vector<std::string> namen;
    for (int i = 0; i < auswahl.SrcList->count(); ++i)
        namen.push_back(auswahl.SrcList->item(i)->text().toStdString());
    // Six files give four names: 01 Wiese.spf is there twice, and the two spellings of 03 count as
    // one, shown as the player wrote it.
    EXPECT_EQ(namen,
              (std::vector<std::string>{"01 Wiese.spf", "02 Wald.spf", "03 FRÜHLING.spf", "Mein Garten.spf"}));
}

} // namespace
