// SPDX-License-Identifier: GPL-3.0-or-later
// What a kill must not take: results and changed settings are on disk as soon as they arise, and
// the signals of a logout or Ctrl+C close the window without waiting for the player.
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "Wartenderklang.h"
#include "app/Signalwaechter.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/SpielernameEingabe.h"
#include "settings/Einstellungen.h"
#include "settings/Internet.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using namespace Spielfeldbau;

class BeendenTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;

    void SetUp() override {
        // One goal right in front of the head: Space and one step end the game.
        Schreiben(Ordner.path(), "Eins.spf", Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    }

    std::unique_ptr<TForm1> Fenster() {
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(50);
        return fenster;
    }

    // The high-score file as it lies on disk, read by a book that writes nothing.
    std::vector<TBestenlistenDaten> PunkteAufPlatte() const {
        TSpielernamenfrage frage;
        TBestenliste buch(frage, [](const QString&, const QString&) { return TAntwort::OK; });
        EXPECT_TRUE(buch.Laden(Ordner.filePath("Bestenliste.dat"), BestenlisteKennung));
        return buch.Punkteliste().Eintraege;
    }
    TEinstellungen EinstellungenAufPlatte() const {
        const TEinstellungenLesung lesung = EinstellungenLesen(Ordner.path());
        EXPECT_TRUE(lesung.Gelesen);
        return lesung.Werte;
    }

    static void SpielBisZumEnde(TForm1& fenster) {
        QTest::keyClick(&fenster, Qt::Key_S);
        QTest::keyClick(&fenster, Qt::Key_Space);
    }
};

TEST_F(BeendenTest, results_and_changed_settings_are_on_disk_as_soon_as_they_arise) {
    auto fenster = Fenster();
    TDialogbeobachter name;
    name.Antwort = NamenEingeben(QStringLiteral("Jörg"));
    name.Warten();
    SpielBisZumEnde(*fenster);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster->Spiel()->Laeuft() && !fenster->Spiel()->AktionLaeuft(); }, 10000));
    QTest::qWait(20);
    // The window is still open: nothing has been closed, and yet both files hold the game.
    const auto punkte = PunkteAufPlatte();
    ASSERT_EQ(punkte.size(), 1u);
    EXPECT_EQ(punkte[0].Spieler, "J\xF6rg");
    EXPECT_EQ(EinstellungenAufPlatte().Spielername, "J\xF6rg");

    // A dialog that changes a setting writes the settings when it closes.
    TDialogbeobachter internet;
    internet.Antwort = [](QWidget* w) {
        auto* dialog = qobject_cast<TInternet1*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->ProxyserverSetzen("proxy.zolk.test");
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    };
    internet.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_I);
    EXPECT_EQ(EinstellungenAufPlatte().Proxyserver, "proxy.zolk.test");

    // Emptying the list shown is written at once too.
    QTest::keyClick(fenster.get(), Qt::Key_L);
    EXPECT_TRUE(PunkteAufPlatte().empty());

    // A session manager's request to save writes what no dialog wrote.
    fenster->Namensfrage().Spielername = "Berta";
    fenster->Sichern();
    EXPECT_EQ(EinstellungenAufPlatte().Spielername, "Berta");
    EXPECT_TRUE(fenster->isVisible());
}

// The signal comes while the name prompt of a finished game waits for the player: the prompt
// closes as its frame would, the result goes in under the name given last, and the window closes
// and writes both files.
TEST_F(BeendenTest, a_signal_closes_the_window_without_waiting_for_the_player) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(Ordner.filePath("Bestenliste.dat"));
        QFile::remove(Ordner.filePath("Daten.dat"));
        auto fenster = Fenster();
        fenster->Namensfrage().Spielername = "Anna";
        TSignalwaechter waechter([&fenster](int) { fenster->Beenden(); });
        ASSERT_TRUE(waechter.Aktiv());
        TDialogbeobachter name;
        name.Antwort = [signal](QWidget*) { std::raise(signal); };
        name.Warten();
        SpielBisZumEnde(*fenster);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 10000));
        EXPECT_EQ(name.Geoeffnet, QStringLiteral("TSpielernameEingabe1"));
        EXPECT_FALSE(fenster->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const auto punkte = PunkteAufPlatte();
        ASSERT_EQ(punkte.size(), 1u);
        EXPECT_EQ(punkte[0].Spieler, "Anna");
        EXPECT_EQ(EinstellungenAufPlatte().Spielername, "Anna");
    }
}

// The snake eats a plain element (5 points) and then runs into its body; while the crash sound
// plays, each signal and the window's close box ask the program to end. The step that waits on
// the sound ends first, then the game ends as a close does: the result is in the book under the
// name given last (or the one typed at the close box's prompt), and both files are written.
TEST_F(BeendenTest, a_close_during_the_crash_sound_waits_for_the_step_and_keeps_the_result) {
    Schreiben(Ordner.path(), "Eins.spf",
              Plan({"########", "#......#", "#......#", "#p.....#", "#.....g#", "########"},
                   {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}}));
    struct TFall {
        const char* Name;
        int Signal; // 0: the window's close box
    };
    for (const TFall fall : {TFall{"TERM", SIGTERM}, TFall{"INT", SIGINT}, TFall{"HUP", SIGHUP}, TFall{"Fenster", 0}}) {
        SCOPED_TRACE(fall.Name);
        QFile::remove(Ordner.filePath("Bestenliste.dat"));
        QFile::remove(Ordner.filePath("Daten.dat"));
        auto klang = std::make_unique<TWartenderKlang>();
        TWartenderKlang& wartend = *klang;
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::move(klang));
        fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(50);
        fenster->Namensfrage().Spielername = "Anna";
        // After the wait the step goes on: the game's controller must still be there for it.
        bool spielUeberlebt = true;
        wartend.Ende = [&] { spielUeberlebt = spielUeberlebt && fenster->Spiel() != nullptr; };
        TSignalwaechter waechter([&fenster](int) { fenster->Beenden(); });
        ASSERT_TRUE(waechter.Aktiv());
        wartend.Mitten = [&] {
            if (fall.Signal != 0)
                std::raise(fall.Signal);
            else
                fenster->close();
        };
        // The close box's close asks for the name as every close does.
        TDialogbeobachter name;
        name.Antwort = NamenEingeben(QStringLiteral("Berta"));
        if (fall.Signal == 0)
            name.Warten();

        QTest::keyClick(fenster.get(), Qt::Key_S);
        QTest::keyClick(fenster.get(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() && fenster->Spiel()->Punkte() == 5; }, 10000));
        QTest::keyClick(fenster.get(), Qt::Key_Up); // into the body
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 10000));
        EXPECT_EQ(wartend.Wartezeiten, 1);
        EXPECT_TRUE(spielUeberlebt);
        EXPECT_FALSE(fenster->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const auto punkte = PunkteAufPlatte();
        ASSERT_EQ(punkte.size(), 1u);
        EXPECT_EQ(punkte[0].Wert, 5u);
        EXPECT_EQ(punkte[0].Spieler, fall.Signal != 0 ? "Anna" : "Berta");
        EXPECT_EQ(EinstellungenAufPlatte().Spielername, fall.Signal != 0 ? "Anna" : "Berta");
    }
}

} // namespace
