// SPDX-License-Identifier: GPL-3.0-or-later
// The close of the main window on its own: what closes at once, what waits for which unwinding,
// and what the close does then.
#include "app/Schliessablauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Z = TSchliessablauf::TZustand;

// A close whose actions are written down in order; Nachholen only notes the posted call, as the
// window's event loop would run it later.
struct TProtokoll {
    std::vector<std::string> Schritte;
    TSchliessablauf Ablauf{{
        .DownloadSperren = [this] { Schritte.push_back("sperren"); },
        .DialogeSchliessen = [this] { Schritte.push_back("dialoge"); },
        .Nachholen = [this] { Schritte.push_back("nachholen"); },
        .Schliessen = [this] { Schritte.push_back("schliessen"); },
        .FensterSchliessen = [this] { Schritte.push_back("fenster"); },
    }};
    int Anzahl(const std::string& schritt) const {
        return static_cast<int>(std::count(Schritte.begin(), Schritte.end(), schritt));
    }
};

constexpr TWarteart AlleArten[] = {TWarteart::Aufruf,      TWarteart::Schritt, TWarteart::Klang,
                                   TWarteart::Namensfrage, TWarteart::Meldung, TWarteart::Dialog,
                                   TWarteart::Download};

TEST(Schliessablauf, with_nothing_under_way_the_close_runs_at_once_and_only_once) {
    for (const bool ohneRueckfrage : {false, true}) {
        TProtokoll p;
        EXPECT_TRUE(p.Ablauf.Darf(TWarteart::Dialog));
        EXPECT_TRUE(p.Ablauf.Schliessen(ohneRueckfrage));
        EXPECT_EQ(p.Schritte, (std::vector<std::string>{"sperren", "schliessen"}));
        EXPECT_EQ(p.Ablauf.Zustand(), Z::Geschlossen);
        // The window's own close that follows is let through; nothing runs twice.
        EXPECT_TRUE(p.Ablauf.Schliessen(false));
        p.Ablauf.Weiter();
        EXPECT_EQ(p.Anzahl("schliessen"), 1);
        for (const TWarteart art : AlleArten)
            EXPECT_FALSE(p.Ablauf.Darf(art));
    }
}

// Each kind of wait holds the close until it has unwound; the close then runs from the posted
// call, never from inside the wait's end, and closes the window.
TEST(Schliessablauf, every_wait_holds_the_close_until_it_has_unwound) {
    for (const TWarteart art : AlleArten) {
        for (const bool ohneRueckfrage : {false, true}) {
            SCOPED_TRACE(static_cast<int>(art) * 2 + ohneRueckfrage);
            TProtokoll p;
            {
                const TWarten warten(p.Ablauf, art);
                EXPECT_FALSE(p.Ablauf.Schliessen(ohneRueckfrage));
                EXPECT_EQ(p.Ablauf.Zustand(), Z::Wartet);
                EXPECT_EQ(p.Schritte, (std::vector<std::string>{"sperren", "dialoge"}));
                // Nothing new waits for the player while the close waits.
                EXPECT_FALSE(p.Ablauf.Darf(TWarteart::Dialog));
                EXPECT_FALSE(p.Ablauf.Darf(TWarteart::Download));
                EXPECT_FALSE(p.Ablauf.Darf(TWarteart::Meldung));
                EXPECT_FALSE(p.Ablauf.Darf(TWarteart::Namensfrage));
                EXPECT_TRUE(p.Ablauf.Darf(TWarteart::Schritt));
                // A second request (the window's close box during a signal's wait) adds nothing.
                EXPECT_FALSE(p.Ablauf.Schliessen(false));
                EXPECT_EQ(p.Anzahl("schliessen"), 0);
                p.Schritte.clear();
            }
            EXPECT_EQ(p.Schritte, (std::vector<std::string>{"nachholen"}));
            EXPECT_EQ(p.Ablauf.Zustand(), Z::Wartet);
            p.Ablauf.Weiter();
            EXPECT_EQ(p.Schritte,
                      (std::vector<std::string>{"nachholen", "dialoge", "schliessen", "fenster"}));
            EXPECT_EQ(p.Ablauf.Zustand(), Z::Geschlossen);
            EXPECT_TRUE(p.Ablauf.Schliessen(false));
            EXPECT_EQ(p.Ablauf.OhneRueckfrage(), ohneRueckfrage);
        }
    }
}

// A signal while the snake's crash sound plays: the step, the sound and a message of the step's
// end nest; the close waits for the outermost to unwind, looking again (and closing dialogs that
// opened meanwhile) at each end.
TEST(Schliessablauf, nested_waits_unwind_from_the_inside_out_before_the_close) {
    TProtokoll p;
    p.Ablauf.Beginnen(TWarteart::Schritt);
    p.Ablauf.Beginnen(TWarteart::Klang);
    EXPECT_EQ(p.Ablauf.Unterwegs(), 2);
    EXPECT_FALSE(p.Ablauf.Schliessen(true));
    p.Ablauf.Beenden(TWarteart::Klang);
    p.Ablauf.Weiter();
    EXPECT_EQ(p.Anzahl("schliessen"), 0);
    // A download that the step's end would start is refused by the service; its end counts.
    p.Ablauf.Beginnen(TWarteart::Download);
    p.Ablauf.Beenden(TWarteart::Download);
    p.Ablauf.Weiter();
    p.Ablauf.Weiter();
    EXPECT_EQ(p.Anzahl("schliessen"), 0);
    EXPECT_EQ(p.Ablauf.Unterwegs(TWarteart::Schritt), 1);
    p.Ablauf.Beenden(TWarteart::Schritt);
    EXPECT_EQ(p.Anzahl("schliessen"), 0);
    p.Ablauf.Weiter();
    p.Ablauf.Weiter(); // a second posted call finds the close done
    EXPECT_EQ(p.Anzahl("schliessen"), 1);
    EXPECT_EQ(p.Anzahl("fenster"), 1);
    EXPECT_EQ(p.Anzahl("dialoge"), 5);
}

// The close itself may ask the player (the name for a result), unless a signal asked for it or
// comes while it asks: then the prompt closes and nobody is asked again.
TEST(Schliessablauf, the_close_asks_the_player_only_when_no_signal_came) {
    struct TFall {
        bool SignalZuerst;
        bool SignalWaehrend;
        bool Fragt;
        bool FragtDanach;
    };
    for (const TFall fall : {TFall{false, false, true, true}, TFall{false, true, true, false},
                             TFall{true, false, false, false}}) {
        SCOPED_TRACE(fall.SignalZuerst * 2 + fall.SignalWaehrend);
        std::vector<bool> fragt;
        std::vector<std::string> schritte;
        TSchliessablauf* selbst = nullptr;
        TSchliessablauf ablauf({
            .DownloadSperren = [&] { schritte.push_back("sperren"); },
            .DialogeSchliessen = [&] { schritte.push_back("dialoge"); },
            .Schliessen =
                [&] {
                    fragt.push_back(selbst->Darf(TWarteart::Namensfrage));
                    EXPECT_FALSE(selbst->Darf(TWarteart::Dialog));
                    if (fall.SignalWaehrend) {
                        const TWarten frage(*selbst, TWarteart::Namensfrage);
                        EXPECT_FALSE(selbst->Schliessen(true));
                        EXPECT_EQ(selbst->Zustand(), Z::Schliesst);
                    }
                    fragt.push_back(selbst->Darf(TWarteart::Meldung));
                },
        });
        selbst = &ablauf;
        EXPECT_TRUE(ablauf.Schliessen(fall.SignalZuerst));
        EXPECT_EQ(fragt, (std::vector<bool>{fall.Fragt, fall.FragtDanach}));
        EXPECT_EQ(std::count(schritte.begin(), schritte.end(), "dialoge"), fall.SignalWaehrend ? 1 : 0);
    }
}

TEST(Schliessablauf, a_posted_call_without_a_waiting_close_does_nothing) {
    TProtokoll p;
    const TWarten aufruf(p.Ablauf, TWarteart::Aufruf);
    p.Ablauf.Weiter();
    EXPECT_TRUE(p.Schritte.empty());
    EXPECT_EQ(p.Ablauf.Zustand(), Z::Offen);
    EXPECT_TRUE(p.Ablauf.Darf(TWarteart::Meldung));
}

} // namespace
