// SPDX-License-Identifier: GPL-3.0-or-later
// A close during a request that hangs: the request is cancelled at once and the game ends, for
// each request the window makes and for the close box as for a signal.
#include "Dialogbeobachter.h"
#include "Testserver.h"
#include "app/Signalwaechter.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "netz/Katalog.h"
#include "netz/Downloaddienst.h"
#include "selection/SpielfeldAuswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using TVerhalten = TTestserver::TVerhalten;

const QByteArray Katalogpfad = "/daten/zolk/spielfelder/Spielfelder.dat";

enum class TAnfrageart { Start, Auswahl, Spielfeld };

TEST(Downloadschliessen, a_close_during_any_request_cancels_it_and_ends_the_game) {
    for (const TAnfrageart anfrage : {TAnfrageart::Start, TAnfrageart::Auswahl, TAnfrageart::Spielfeld}) {
        for (const bool signal : {false, true}) {
            SCOPED_TRACE(static_cast<int>(anfrage) * 2 + signal);
            QTemporaryDir ordner;
            TTestserver server;
            const TTestserver::TAntwort haengt{200, "x", {}, TVerhalten::Stocken};
            const QByteArray katalog = TKatalog::Schreiben(
                {{11, "Nordsee", server.Adresse(QStringLiteral("/Nordsee.spf")).toStdString()}});
            // The start's fetch hangs, fails (so that A fetches again), or brings the catalogue.
            if (anfrage == TAnfrageart::Start)
                server.Anlegen(Katalogpfad, haengt);
            else if (anfrage == TAnfrageart::Spielfeld)
                server.Anlegen(Katalogpfad, katalog);
            server.Anlegen("/Nordsee.spf", haengt);

            auto fenster = std::make_unique<TForm1>(ordner.path(), std::make_unique<TStummerKlang>());
            fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
            fenster->ServerSetzen(server.HostMitPort());
            // Only the close can end a request within the test's wait.
            fenster->Downloaddienst().StilleMs = 60000;
            fenster->Downloaddienst().FristMs = 120000;
            TSignalwaechter waechter([&fenster](int) { fenster->Beenden(); });
            ASSERT_TRUE(waechter.Aktiv());
            bool lief = false;
            const auto schliessen = [&] {
                lief = fenster->Downloaddienst().Laeuft();
                if (signal)
                    std::raise(SIGTERM);
                else
                    fenster->close();
            };
            // Should a dialog open and stay, it goes after a while, so that a failure ends.
            QTimer notausgang;
            QObject::connect(&notausgang, &QTimer::timeout, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            notausgang.start(8000);

            if (anfrage == TAnfrageart::Start) {
                QTimer::singleShot(300, schliessen);
                fenster->show();
            } else {
                fenster->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
                QTest::qWait(100);
                ASSERT_FALSE(fenster->Downloaddienst().Laeuft());
                if (anfrage == TAnfrageart::Auswahl)
                    server.Anlegen(Katalogpfad, haengt);
                QTimer::singleShot(300, schliessen);
                QTest::keyClick(fenster.get(), anfrage == TAnfrageart::Auswahl ? Qt::Key_A : Qt::Key_S);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 5000));
            EXPECT_TRUE(lief);
            EXPECT_FALSE(fenster->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_FALSE(fenster->Downloaddienst().Laeuft());
            EXPECT_TRUE(QFile::exists(QDir(ordner.path()).filePath("Daten.dat")));
        }
    }
}

// Inside the open selection, ticking and unticking free play fetches the catalogue again (the
// fetch at the start failed), and the server now hangs. The main window's close ends the game
// then; the selection's own close gives up the fetch and closes the selection only.
TEST(Downloadschliessen, a_close_during_a_fetch_of_the_open_selection) {
    for (const bool hauptfenster : {true, false}) {
        SCOPED_TRACE(hauptfenster ? "main window" : "selection");
        QTemporaryDir ordner;
        TTestserver server;
        server.Anlegen(Katalogpfad, {500, "kaputt", {}});
        auto fenster = std::make_unique<TForm1>(ordner.path(), std::make_unique<TStummerKlang>());
        fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
        fenster->ServerSetzen(server.HostMitPort());
        fenster->Downloaddienst().StilleMs = 60000;
        fenster->Downloaddienst().FristMs = 120000;
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(100);
        ASSERT_EQ(fenster->Katalog(), nullptr);
        ASSERT_EQ(server.AnzahlFuer(Katalogpfad), 1);

        bool lief = false;
        TDialogbeobachter beobachter;
        beobachter.Antwort = [&](QWidget* dialog) {
            auto* auswahl = qobject_cast<TSpielfeldAuswahl1*>(dialog);
            ASSERT_NE(auswahl, nullptr);
            QTimer::singleShot(300, [&, dialog] {
                lief = fenster->Downloaddienst().Laeuft();
                if (hauptfenster)
                    fenster->close();
                else
                    dialog->close();
            });
            QTest::mouseClick(auswahl->CheckBox1, Qt::LeftButton); // free play: nothing fetched
            server.Anlegen(Katalogpfad, {200, "x", {}, TVerhalten::Stocken});
            QTest::mouseClick(auswahl->CheckBox1, Qt::LeftButton); // the fetch that hangs
        };
        beobachter.Warten();
        QTest::keyClick(fenster.get(), Qt::Key_A);
        if (hauptfenster) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 5000));
            EXPECT_FALSE(fenster->isVisible());
            EXPECT_TRUE(QFile::exists(QDir(ordner.path()).filePath("Daten.dat")));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
            EXPECT_TRUE(fenster->isVisible());
            EXPECT_NE(fenster->Spiel(), nullptr);
            EXPECT_FALSE(fenster->Downloaddienst().Gesperrt());
            fenster->close();
        }
        EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TSpielfeldAuswahl1"));
        EXPECT_TRUE(lief);
        EXPECT_FALSE(fenster->Downloaddienst().Laeuft());
        EXPECT_EQ(server.AnzahlFuer(Katalogpfad), 3); // the start, the selection's opening, free play
    }
}

} // namespace
