// SPDX-License-Identifier: GPL-3.0-or-later
// What a kill must not take: results and changed settings are on disk as soon as they arise, and
// the signals of a logout or Ctrl+C close the window without waiting for the player.
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "app/Signalwaechter.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/SpielernameEingabe.h"
#include "settings/Einstellungen.h"
#include "settings/Internet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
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
    name.Antwort = [](QWidget* w) {
        auto* dialog = qobject_cast<TSpielernameEingabe1*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit1->setText(QStringLiteral("Jörg"));
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    };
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

} // namespace
