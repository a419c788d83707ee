// SPDX-License-Identifier: GPL-3.0-or-later
// The tick thread: steps handed to the main thread in order, stopping, losing a life, and the
// controller going away while the thread runs, sleeps or waits for a hand-over.
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "highscore/Spielernamenfrage.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

// A corridor: the snake runs right over free cells onto the goal at the end.
TSpielfelddaten Gang(int32_t schrittdauer) {
    TSpielfelddaten d =
        Plan({"##############", "#...........g#", "##############"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    d.Schrittdauer = schrittdauer;
    return d;
}

class ZolkaktionTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    TTestfenster Fenster;
    TSpielernamenfrage Namensfrage;
    TKlangprotokoll Klang;
    std::unique_ptr<TZolk> Spiel;

    void SetUp() override {
        Spiel = std::make_unique<TZolk>(Ordner.path(), Fenster, Namensfrage, Klang, TBrowser());
    }

    void Starten(const TSpielfelddaten& daten) {
        Schreiben(Ordner.path(), "Gang.spf", daten);
        Fenster.Liste = {"Gang.spf"};
        Spiel->SpielStarten();
        ASSERT_TRUE(Spiel->Laeuft());
    }
};

TEST_F(ZolkaktionTest, steps_run_on_the_main_thread_in_tick_order_until_the_goal) {
    Starten(Gang(0));
    Spiel->RundeStarten();
    QPointer<const QObject> aktion(Spiel->AktuelleAktion());
    ASSERT_TRUE(RundeAbwarten(*Spiel));
    EXPECT_FALSE(Fenster.FremderFaden);
    // Seven free cells, one per tick and in order, then the goal completed the playfield and the
    // hand-back ended the game (the play list has one entry).
    EXPECT_EQ(Klang.Anzahl(QStringLiteral("schritt.wav")), 7);
    EXPECT_EQ(Klang.Anzahl(QStringLiteral("g.wav")), 1);
    EXPECT_EQ(Spiel->Rundenausgang(), TRundenausgang::Geschafft);
    EXPECT_EQ(Spiel->Level().Kopf(), TZolkElemente(12, 1));
    EXPECT_FALSE(Spiel->Laeuft());
    EXPECT_TRUE(aktion.isNull()); // the thread deleted itself
}

TEST_F(ZolkaktionTest, lost_life_stops_the_thread_and_the_hand_back_reloads_the_playfield) {
    TSpielfelddaten d = Plan({"......", "......", "......", ".....g"},
                             {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}});
    d.Schrittdauer = 0;
    Starten(d);
    Spiel->RundeStarten();
    Spiel->RichtungSetzen(3); // before the first tick is taken: up into the body
    ASSERT_TRUE(RundeAbwarten(*Spiel));
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 2.0);
    EXPECT_EQ(Klang.Gespielt.back(), std::pair(QStringLiteral("unfall.wav"), true));
    EXPECT_EQ(Klang.Anzahl(QStringLiteral("unfall.wav")), 1); // no further step after the collision
    EXPECT_TRUE(Spiel->Laeuft());
    EXPECT_EQ(Spiel->Level().Kopf(), TZolkElemente(1, 2));
    EXPECT_FALSE(Spiel->UhrLaeuft());
}

TEST_F(ZolkaktionTest, escape_during_an_attempt_stops_the_snake_and_ends_the_game) {
    Starten(Gang(5));
    Spiel->RundeStarten();
    while (Klang.Anzahl(QStringLiteral("schritt.wav")) < 2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Spiel->SpielAbbrechen();
    EXPECT_FALSE(Spiel->Laeuft());
    EXPECT_FALSE(Spiel->UhrLaeuft());
    const TZolkElemente kopf = Spiel->Level().Kopf();
    const size_t klaenge = Klang.Gespielt.size();
    ASSERT_TRUE(RundeAbwarten(*Spiel));
    EXPECT_EQ(Spiel->Level().Kopf(), kopf);
    EXPECT_EQ(Klang.Gespielt.size(), klaenge);
    EXPECT_FALSE(Fenster.FremderFaden);
}

// The thread has posted its first step and waits for the main thread, which never takes it.
TEST_F(ZolkaktionTest, controller_goes_while_a_step_waits_for_the_main_thread) {
    Starten(Gang(10));
    Spiel->RundeStarten();
    QThread::msleep(50);
    Spiel.reset();
    QCoreApplication::processEvents(); // the posted step must not reach the dead controller
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Klang.Gespielt.empty());
}

// After one step the thread sleeps for a long period; the stop wakes it.
TEST_F(ZolkaktionTest, controller_goes_while_the_thread_sleeps) {
    Starten(Gang(600'000));
    Spiel->RundeStarten();
    while (Klang.Gespielt.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Spiel.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(Klang.Gespielt.size(), 1u);
}

TEST_F(ZolkaktionTest, controller_goes_while_the_hand_back_is_pending) {
    TSpielfelddaten d = Gang(0);
    d.Raster = Plan({"##############", "#....g.......#", "##############"}, {}).Raster;
    Starten(d);
    Spiel->RundeStarten();
    Spiel->SchrittAusfuehren(); // completes the playfield and stops the thread
    ASSERT_EQ(Spiel->Rundenausgang(), TRundenausgang::Geschafft);
    QCoreApplication::processEvents(); // the thread's first step, now ignored
    QThread::msleep(20);               // its end-of-run hand-over is posted meanwhile
    QPointer<const QObject> aktion(Spiel->AktuelleAktion());
    ASSERT_FALSE(aktion.isNull());
    const int neuzeichnungen = Fenster.Neuzeichnungen;
    const size_t klaenge = Klang.Gespielt.size();
    Spiel.reset();
    // The destructor has waited for the thread and deleted it ...
    EXPECT_TRUE(aktion.isNull());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // ... and the pending hand-over never ran: the game end would have redrawn the window.
    EXPECT_EQ(Fenster.Neuzeichnungen, neuzeichnungen);
    EXPECT_EQ(Klang.Gespielt.size(), klaenge);
    EXPECT_FALSE(Fenster.FremderFaden);
}

} // namespace
