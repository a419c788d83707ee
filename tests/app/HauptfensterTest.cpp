// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "app/Unit1.h"
#include "common/Farbe.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/Bestenlistenauswahl.h"
#include "highscore/SpielernameEingabe.h"
#include "selection/SpielfeldAuswahl.h"
#include "settings/Einstellungen.h"
#include "settings/Info.h"
#include "settings/Internet.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Spielfeldbau;

// Drives the real main window with simulated keys and clicks and checks the dialogs it opens, the
// pixels it paints and the files it leaves behind. Playfields and settings must be in the
// temporary folder before the window is shown, because it reads them while it starts up. Message
// boxes end up in a list, so they never block a test and their texts can be compared afterwards.
// Modal dialogs are answered by an observer that has to be armed before the key or click, as that
// call returns only once the dialog is closed.
class HauptfensterTest : public ::testing::Test {
protected:
    // Removed with its contents when the fixture is destroyed, which is after the test body's own
    // windows are gone, so a closing window can still write its files here.
    QTemporaryDir Ordner;

    // Returns the window shown and activated. Calling it again on the same folder, once the first
    // window is closed, stands for a restart of the program.
    std::unique_ptr<TForm1> Fenster() {
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        // Set before show(), so messages raised during the activation are recorded too. Each is
        // answered with OK and kept as "title: text", the form the later comparisons use. The
        // lambda refers to the fixture, so the window must not outlive it.
        fenster->Meldungsfenster = [this](const QString& text, const QString& titel) {
            Meldungen.append(titel + QStringLiteral(": ") + text);
            return TAntwort::OK;
        };
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(50); // the activation runs once the window is on the screen
        return fenster;
    }

    // A playfield whose one goal lies right in front of the snake's head.
    void EinfachesSpielfeld(const std::string& name) {
        // The snake fills x = 1 to 4 of the middle row, tail first, so its head at (4, 1) touches
        // the goal at x = 5 and a single step completes the playfield.
        Schreiben(Ordner.path(), name,
                  Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    }

    // In the order shown, over all windows of one test; a restart within the test does not empty
    // it.
    QStringList Meldungen;
};

TEST_F(HauptfensterTest, activation_refreshes_the_lists_and_fills_the_chooser) {
    EinfachesSpielfeld("Eins.spf");
    EinfachesSpielfeld("Zwei.spf");
    auto fenster = Fenster();
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Zolk"));
    // No settings were written, so the play list can only come from the files found in the folder.
    const std::vector<std::string> erwartet{"Eins.spf", "Zwei.spf"};
    EXPECT_EQ(fenster->Spielliste(), erwartet);
    EXPECT_EQ(fenster->Bestenlistenauswahl1().ComboBox1->itemText(0), QStringLiteral("Punkte Bestenliste"));
    EXPECT_GE(fenster->Bestenlistenauswahl1().ComboBox1->count(), 2); // the time list of the playfield
}

// The menu with the points list is painted before the playfield folder is read; a key pressed
// right after that paint, before the reading, finds the playfields all the same.
TEST_F(HauptfensterTest, a_key_pressed_before_the_playfields_are_read_finds_them) {
    EinfachesSpielfeld("Eins.spf");
    TEinstellungen werte;
    // Marks the moment the settings are applied: the event filter below waits until the window
    // knows this name.
    werte.Spielername = "Vorher";
    werte.ListenTitel = "Punkte Bestenliste";
    QByteArray daten;
    ASSERT_TRUE(EinstellungenKodieren(werte, daten));
    QFile datei(EinstellungenPfad(Ordner.path()));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write(daten), daten.size());
    datei.close();

    // Posted from the paint event of the menu (the settings applied), ahead of the reading.
    class TNachDemMalen final : public QObject {
    public:
        TNachDemMalen(TForm1& fenster, Qt::Key taste) : Fenster(fenster), Taste(taste) {}
        // No value means the paint has not come yet; an empty vector means it came while no
        // playfield was known. The test needs to tell the two apart.
        std::optional<std::vector<std::string>> ListeBeimMalen;

    protected:
        bool eventFilter(QObject* ziel, QEvent* ereignis) override {
            // Paints before the settings are applied are passed over. Once the list is stored the
            // condition fails, so only one key is posted per window.
            if (ziel == &Fenster && ereignis->type() == QEvent::Paint && !ListeBeimMalen &&
                Fenster.Namensfrage().Spielername == "Vorher") {
                ListeBeimMalen = Fenster.Spielliste();
                // The key goes out from the event loop, not from within the paint event, where a
                // modal dialog would start its own loop in the middle of painting.
                QTimer::singleShot(0, &Fenster, [this] { QTest::keyClick(&Fenster, Taste); });
            }
            // The event is only watched; the window still has to paint itself.
            return false;
        }

    private:
        TForm1& Fenster;
        Qt::Key Taste;
    };

    // This and the next helper give an empty result for a dialog of another type, so a wrong
    // dialog shows up as a failed comparison.
    const auto dialogliste = [](QWidget* w) {
        const auto* auswahl = qobject_cast<TSpielfeldAuswahl1*>(w);
        return auswahl ? auswahl->Spielliste() : std::vector<std::string>{};
    };
    const auto bestenlisten = [](QWidget* w) {
        const auto* listen = qobject_cast<TBestenlistenauswahl1*>(w);
        return listen ? listen->ComboBox1->count() : 0;
    };
    const std::vector<std::string> felder{"Eins.spf"};
    for (const Qt::Key taste : {Qt::Key_A, Qt::Key_B, Qt::Key_S}) {
        SCOPED_TRACE(taste);
        // Built by hand, because Fenster() would show the window and wait past the moment to be
        // tested before the filter could be installed.
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        TNachDemMalen beobachter(*fenster, taste);
        fenster->installEventFilter(&beobachter);
        TDialogbeobachter dialog;
        std::vector<std::string> imDialog;
        int listenImDialog = 0;
        // The contents are read while the dialog is open, then it is closed so that the key click
        // can return. For S no dialog is expected and both variables keep their initial values.
        dialog.Antwort = [&](QWidget* w) {
            imDialog = dialogliste(w);
            listenImDialog = bestenlisten(w);
            w->close();
        };
        dialog.Warten();
        fenster->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return beobachter.ListeBeimMalen.has_value(); }, 10000));
        // At this point the key has only been posted; the wait lets the key, its dialog and the
        // reading of the folder run.
        QTest::qWait(100);
        // Not read when the menu was painted.
        EXPECT_TRUE(beobachter.ListeBeimMalen->empty());
        switch (taste) {
        case Qt::Key_A:
            EXPECT_EQ(imDialog, felder);
            break;
        case Qt::Key_B:
            EXPECT_EQ(listenImDialog, 2); // the points and the playfield's time list
            break;
        default:
            // S starts nothing while the play list is empty, so a running game shows that the
            // playfields were read before the key took effect.
            EXPECT_TRUE(fenster->Spiel()->Laeuft());
            break;
        }
        // Read once: the lists hold each playfield once.
        EXPECT_EQ(fenster->Spielliste(), felder);
        EXPECT_EQ(fenster->Bestenlistenauswahl1().ComboBox1->count(), 2);
        fenster->removeEventFilter(&beobachter);
    }
}

TEST_F(HauptfensterTest, menu_screen_draws_the_table_lines_and_the_menu_grid) {
    auto fenster = Fenster();
    // The points sampled below need a picture larger than (600, 450).
    fenster->resize(700, 500);
    QTest::qWait(50);
    fenster->repaint();
    const QImage& bild = fenster->Flaeche();
    auto schwarz = [&](int x, int y) { return FarbeAusRgb(bild.pixel(x, y)) == 0; };
    const int cw = bild.width();
    // The horizontal lines span the whole width, so both ends are sampled.
    for (int y : {30, 60, 270, 300, 330}) {
        EXPECT_TRUE(schwarz(0, y)) << y;
        EXPECT_TRUE(schwarz(cw - 1, y)) << y;
    }
    // These points lie between the horizontal lines and can only hit vertical ones: y = 285 is in
    // the menu row from 270 to 300, y = 315 in the one from 300 to 330.
    EXPECT_TRUE(schwarz(202, 45));
    EXPECT_TRUE(schwarz(150, 285));
    EXPECT_TRUE(schwarz(150, 329));
    EXPECT_TRUE(schwarz(300, 315));
    EXPECT_TRUE(schwarz(450, 285));
    EXPECT_FALSE(schwarz(450, 315)); // the second row has two cells only
    EXPECT_FALSE(schwarz(75, 340));
    const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
    EXPECT_EQ(FarbeAusRgb(bild.pixel(600, 450)), knopf);
    // Menu labels in bold text between the lines.
    int dunkel = 0;
    // The area keeps clear of the lines at y = 270 and 300 and at x = 150, so dark pixels in it
    // come from the label. Each comparison adds 0 or 1, and the low limit does not depend on the
    // exact font.
    for (int y = 278; y < 295; ++y)
        for (int x = 10; x < 140; ++x)
            dunkel += qGray(bild.pixel(x, y)) < 100;
    EXPECT_GT(dunkel, 30);
}

TEST_F(HauptfensterTest, letters_open_dialogs_only_while_no_game_runs) {
    EinfachesSpielfeld("Eins.spf");
    auto fenster = Fenster();
    struct Fall {
        Qt::Key taste;
        const char* dialog;
    };
    for (const Fall& f : {Fall{Qt::Key_A, "TSpielfeldAuswahl1"}, Fall{Qt::Key_B, "TBestenlistenauswahl1"},
                          Fall{Qt::Key_I, "TInternet1"}}) {
        TDialogbeobachter beobachter;
        beobachter.Warten();
        QTest::keyClick(fenster.get(), f.taste);
        EXPECT_EQ(beobachter.Geoeffnet, QString::fromLatin1(f.dialog));
    }

    QTest::keyClick(fenster.get(), Qt::Key_S);
    ASSERT_TRUE(fenster->Spiel()->Laeuft());
    for (Qt::Key taste : {Qt::Key_A, Qt::Key_B, Qt::Key_I, Qt::Key_L, Qt::Key_S}) {
        // A dialog opened by mistake is closed again, so the key click returns and the test fails.
        TDialogbeobachter beobachter;
        beobachter.Warten();
        QTest::keyClick(fenster.get(), taste);
        // Gives a dialog that opens with a delay the time to appear before its absence is checked.
        QTest::qWait(60);
        EXPECT_EQ(beobachter.Geoeffnet, QString()) << taste;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << taste;
    }
    EXPECT_TRUE(Meldungen.isEmpty()); // L asked nothing during the game
    QTest::keyClick(fenster.get(), Qt::Key_Down);
    // Directions are numbered 1 right, 2 left, 3 up and 4 down.
    EXPECT_EQ(fenster->Spiel()->Richtung(), 4);
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
    EXPECT_FALSE(fenster->Spiel()->Laeuft());
    QTest::keyClick(fenster.get(), Qt::Key_L);
    ASSERT_EQ(Meldungen.size(), 1);
    EXPECT_EQ(Meldungen[0],
              QStringLiteral("Bestenliste löschen: Wollen Sie die Bestenliste wirklich löschen?"));
}

TEST_F(HauptfensterTest, menu_cells_answer_clicks_inside_their_strict_bounds) {
    EinfachesSpielfeld("Eins.spf");
    auto fenster = Fenster();
    struct Fall {
        QPoint punkt;
        const char* dialog; // empty: nothing opens
    };
    // The lines at x = 0, 150, 300, 450 and y = 270, 300, 330 belong to no cell, so the first five
    // points, each on a line, open nothing. The other three lie inside a cell: (200, 285) is the
    // second of the first row, (10, 315) the first of the second.
    for (const Fall& f : {Fall{{150, 285}, ""}, Fall{{10, 300}, ""}, Fall{{10, 270}, ""}, Fall{{0, 315}, ""},
                          Fall{{450, 285}, ""}, Fall{{200, 285}, "TSpielfeldAuswahl1"},
                          Fall{{400, 285}, "TInternet1"}, Fall{{10, 315}, "TBestenlistenauswahl1"}}) {
        TDialogbeobachter beobachter;
        beobachter.Warten();
        QTest::mouseClick(fenster.get(), Qt::LeftButton, {}, f.punkt);
        QTest::qWait(80);
        EXPECT_EQ(beobachter.Geoeffnet, QString::fromLatin1(f.dialog)) << f.punkt.x() << "," << f.punkt.y();
        // Several of the points border on the start cell; one counted as inside it would start a
        // game and open no dialog.
        EXPECT_FALSE(fenster->Spiel()->Laeuft());
        // A dialog the observer did not report would otherwise stay open and block the clicks that
        // follow.
        if (beobachter.Geoeffnet.isEmpty() && QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();
    }
    QTest::mouseClick(fenster.get(), Qt::LeftButton, {}, QPoint(200, 315));
    EXPECT_EQ(Meldungen.size(), 1); // "Bestenliste löschen"
    // The cells answer the right button as well. Starting the game comes last, because the menu no
    // longer answers while it runs.
    QTest::mouseClick(fenster.get(), Qt::RightButton, {}, QPoint(10, 285));
    EXPECT_TRUE(fenster->Spiel()->Laeuft());
    // During a game a click on the menu area is a link click and opens nothing.
    QTest::mouseClick(fenster.get(), Qt::LeftButton, {}, QPoint(200, 285));
    QTest::qWait(60);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HauptfensterTest, whole_game_from_start_to_game_over_asks_the_name_once) {
    EinfachesSpielfeld("Eins.spf");
    auto fenster = Fenster();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    ASSERT_TRUE(fenster->Spiel()->Laeuft());

    TDialogbeobachter beobachter;
    beobachter.Antwort = NamenEingeben(QStringLiteral("Jörg"));
    // Armed before Space, since the name is asked as soon as the short game is over.
    beobachter.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_Space);
    // One step eats the only goal; the play list is used up, so the game ends.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !fenster->Spiel()->Laeuft() && !fenster->Spiel()->AktionLaeuft(); }, 10000));
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TSpielernameEingabe1"));
    const auto& punkte = fenster->Spiel()->Bestenliste().Punkteliste().Eintraege;
    ASSERT_EQ(punkte.size(), 1u);
    // Names are held with one byte per character, F6 for "ö" as in Latin-1, unlike the text typed
    // into the dialog.
    EXPECT_EQ(punkte[0].Spieler, "J\xF6rg");
    EXPECT_GT(punkte[0].Wert, 3000u); // 10 points, the time bonus and 3000 for three lives
    EXPECT_TRUE(punkte[0].Neu);
    EXPECT_EQ(fenster->Namensfrage().Spielername, "J\xF6rg");
}

// Settings written when the bundled playfields were named without umlauts: the lists name the
// old spellings, the files on disk the new ones (UTF-8). Every name is carried over in its place.
TEST_F(HauptfensterTest, old_playfield_spellings_in_the_settings_are_carried_over_in_their_places) {
    for (const char* name : {"03 Fr\u00fchling.spf", "06 W\u00fcste.spf", "07 H\u00f6hle.spf", "Zwei.spf"})
        EinfachesSpielfeld(name);
    TEinstellungen alt;
    // Deliberately not in numerical order, so that a renamed entry that was sorted or appended
    // instead of replaced in its place would be noticed.
    alt.Spielliste = "06 Wueste.spf\r\nZwei.spf\r\n03 Fruehling.spf\r\n";
    alt.Verfuegbar = "07 Hoehle.spf\r\n";
    alt.ListenTitel = "03 Fruehling";
    ASSERT_TRUE(EinstellungenSpeichern(Ordner.path(), alt));

    auto fenster = Fenster();
    // The settings use Latin-1 bytes, FC for "ü", while the file names on disk are UTF-8; the
    // match has to work across both.
    const std::vector<std::string> erwartet{"06 W\xFCste.spf", "Zwei.spf", "03 Fr\xFChling.spf"};
    EXPECT_EQ(fenster->Spielliste(), erwartet);
    EXPECT_EQ(fenster->SpielfeldAuswahl1().QuellText(), "07 H\xF6hle.spf\r\n");
    EXPECT_EQ(fenster->ListenTitel(), "03 Fr\xFChling");
    EXPECT_TRUE(Meldungen.isEmpty());
}

TEST_F(HauptfensterTest, settings_and_high_scores_survive_a_restart) {
    EinfachesSpielfeld("Eins.spf");
    EinfachesSpielfeld("Zwei.spf");
    {
        auto fenster = Fenster();
        fenster->Namensfrage().Spielername = "Anna";
        fenster->Namensfrage().Gefragt = true;
        // Both files get a place, one to be played and one merely available. After the restart
        // "Eins.spf" must not count as newly found and slip into the play list.
        fenster->SpielfeldAuswahl1().ZielTextSetzen("Zwei.spf\r\n");
        fenster->SpielfeldAuswahl1().QuellTextSetzen("Eins.spf\r\n");
        // Not a number on purpose: the port is kept as text and has to come back unchanged.
        fenster->Internet1().ProxyportSetzen("acht");
        fenster->Bestenlistenauswahl1().ListenKennung = 4711;
        fenster->Bestenlistenauswahl1().ListenTitel = "Eins";
        fenster->Spiel()->Bestenliste().ErgebnisEintragen(1234, 0, "");
        // Closing writes both files; the block then destroys this window before the second one
        // reads them.
        fenster->close();
        EXPECT_TRUE(Meldungen.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(Ordner.filePath("Daten.dat")));
    EXPECT_TRUE(QFile::exists(Ordner.filePath("Bestenliste.dat")));

    auto fenster = Fenster();
    EXPECT_EQ(fenster->Namensfrage().Spielername, "Anna");
    EXPECT_EQ(fenster->Spielliste(), std::vector<std::string>{"Zwei.spf"});
    EXPECT_EQ(fenster->SpielfeldAuswahl1().QuellText(), "Eins.spf\r\n");
    EXPECT_EQ(fenster->Internet1().Proxyport(), "acht");
    EXPECT_EQ(fenster->ListenKennung(), 4711);
    EXPECT_EQ(fenster->ListenTitel(), "Eins");
    ASSERT_EQ(fenster->Spiel()->Bestenliste().Punkteliste().Eintraege.size(), 1u);
    EXPECT_EQ(fenster->Spiel()->Bestenliste().Punkteliste().Eintraege[0].Wert, 1234u);
}

TEST_F(HauptfensterTest, failed_settings_save_shows_the_message_and_the_close_goes_on) {
    auto fenster = Fenster();
    // Made only after the start, so that just the saving fails and not the reading.
    QDir(Ordner.path()).mkdir("Daten.dat"); // a folder where the file should go
    fenster->close();
    ASSERT_FALSE(Meldungen.isEmpty());
    EXPECT_TRUE(Meldungen[0].startsWith(QStringLiteral("Dateifehler: Fehler beim speichern der Datei: ")));
    EXPECT_TRUE(Meldungen[0].endsWith(QStringLiteral("Daten.dat")));
    // The window object still exists after close(), but its game is gone; code that runs later
    // must expect null here.
    EXPECT_EQ(fenster->Spiel(), nullptr);
    EXPECT_TRUE(QFile::exists(Ordner.filePath("Bestenliste.dat")));
}

TEST_F(HauptfensterTest, only_a_left_double_click_opens_the_about_box) {
    auto fenster = Fenster();
    struct Fall {
        Qt::MouseButton knopf;
        const char* dialog; // empty: nothing opens
    };
    for (const Fall& f : {Fall{Qt::RightButton, ""}, Fall{Qt::MiddleButton, ""}, Fall{Qt::LeftButton, "TAboutBox"}}) {
        TDialogbeobachter beobachter;
        beobachter.Warten();
        // The point lies right of and below the menu grid, so the single clicks contained in a
        // double click hit no cell.
        QTest::mouseDClick(fenster.get(), f.knopf, {}, QPoint(600, 450));
        QTest::qWait(60);
        EXPECT_EQ(beobachter.Geoeffnet, QString::fromLatin1(f.dialog)) << f.knopf;
        EXPECT_FALSE(fenster->Spiel()->Laeuft());
    }
}

} // namespace
