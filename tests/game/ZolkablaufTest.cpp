// SPDX-License-Identifier: GPL-3.0-or-later
// The course of a game through the controller: start, attempts with their tick thread, lost
// lives, completed playfields, free-play chains, game over, and the window commands.
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "highscore/Spielernamenfrage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

// Plays whole games against the controller and checks which playfield, life count, score and
// high-score list each outcome leaves behind. The small playfields built here settle an attempt
// with one step: one is completed at once, the other costs a life at once. A test writes them to
// the temporary folder and names them in the window's play list before it starts the game, which
// loads them by name. Attempts go through one helper that runs the steps itself and then waits for
// the tick thread's hand-back, after which the next playfield, the reload or the game end can be
// checked. Links, list deletion and the list chooser are tested without playing a step.
const std::vector<std::string> Reihe = {
    "..........",
    "..........",
    "..........",
    "..........",
};

// The goal right in front of the head: the first step completes the playfield.
TSpielfelddaten Sofortziel(int32_t kennung) {
    // Rows are indexed first, so [2][5] is cell (5, 2), whereas the snake's cells are written (x,
    // y) with the head last. From the head at (4, 2), direction 1 leads straight onto the goal.
    std::vector<std::string> zeilen = Reihe;
    zeilen[2][5] = 'g';
    TSpielfelddaten d = Plan(zeilen, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    d.SpielfeldKennung = kennung;
    return d;
}

// A coiled snake whose head (1, 2) runs into its body when it goes up; a goal keeps it open.
TSpielfelddaten Knoten(int32_t kennung) {
    std::vector<std::string> zeilen = Reihe;
    zeilen[3][9] = 'g';
    // The cells run from tail to head. The cell above the head, (1, 1), is the third from the
    // tail, so it is still occupied even if the tail moves on in the same step, and direction 3
    // always collides.
    TSpielfelddaten d = Plan(zeilen, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}});
    d.SpielfeldKennung = kennung;
    return d;
}

TSpielfelddaten MitNachfolger(TSpielfelddaten d, const std::string& datei, int32_t kennung) {
    // The link holds both a file name and the identity expected in that file. A test that wants an
    // unbroken chain must make the two agree; a mismatch ends the game.
    d.HatNachfolger = true;
    d.NachfolgerDatei = datei;
    d.NachfolgerKennung = kennung;
    d.FreispielListe = "Kette";
    return d;
}

// Links the picture cells (4i, 0)..(4i+3, 3) to the i-th target; fetches nothing else.
class TLinknetz final : public THerunterlader {
public:
    std::vector<std::string> Ziele;
    TBilderstand BilderHolen(const std::string&, TBild&, TBild& karte,
                             std::vector<std::string>& verweise) override {
        verweise = Ziele;
        // Target i gets map colour i + 1, so columns 0 to 3 carry 1, columns 4 to 7 carry 2, and
        // so on. Seven targets fill columns 0 to 27, which leaves column 30 free for the check
        // beside the links.
        for (size_t i = 0; i < Ziele.size(); ++i)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    karte.FarbwertSetzen(static_cast<int>(4 * i) + x, y, static_cast<TFarbe>(i + 1));
        return TBilderstand::Bereit;
    }
};

class ZolkablaufTest : public TZolkTestbasis {
protected:
    void Ablegen(const std::string& name, const TSpielfelddaten& daten) {
        Schreiben(Ordner.path(), name, daten);
    }

    // One attempt: the steps are run here in the given directions, then the thread's hand-back.
    void Versuch(std::initializer_list<uint8_t> richtungen) {
        // The tick thread only posts its steps to the main thread, and no events are processed
        // until RundeAbwarten. The steps below therefore come first and decide the attempt,
        // whatever the thread's timing.
        Spiel->RundeStarten();
        ASSERT_TRUE(Spiel->AktionLaeuft());
        for (uint8_t richtung : richtungen) {
            Spiel->RichtungSetzen(richtung);
            Spiel->SchrittAusfuehren();
        }
        // A fatal assertion in a helper returns from the helper only; the calling test goes on
        // with its own checks.
        ASSERT_TRUE(RundeAbwarten(*Spiel));
    }
};

TEST_F(ZolkablaufTest, game_start_with_an_empty_play_list_changes_nothing) {
    Spiel->SpielStarten();
    EXPECT_FALSE(Spiel->Laeuft());
    EXPECT_EQ(Fenster.Neuzeichnungen, 0);
    EXPECT_EQ(Spiel->Punkte(), 0);
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 3.0);
    Spiel->RundeStarten(); // Space without a game
    EXPECT_FALSE(Spiel->AktionLaeuft());
    Spiel->SpielAbbrechen(); // Esc without a game
    EXPECT_EQ(Fenster.Neuzeichnungen, 0);
}

TEST_F(ZolkablaufTest, lost_life_loads_the_same_playfield_again_until_no_life_is_left) {
    Ablegen("Eins.spf", Knoten(1));
    // The second playfield is there to show a wrong advance: if a lost life moved on in the play
    // list, the identity would become 2 instead of staying 1.
    Ablegen("Zwei.spf", Sofortziel(2));
    Fenster.Liste = {"Eins.spf", "Zwei.spf"};
    Spiel->SpielStarten();
    ASSERT_TRUE(Spiel->Laeuft());
    EXPECT_EQ(Spiel->Level().SpielfeldKennung(), 1);
    // The game starts with three lives. Two collisions leave 2 and then 1 with the playfield
    // reloaded; the third, after the loop, leaves 0 and ends the game.
    for (double leben : {2.0, 1.0}) {
        Versuch({3});
        EXPECT_DOUBLE_EQ(Spiel->Leben(), leben);
        EXPECT_TRUE(Spiel->Laeuft());
        EXPECT_EQ(Spiel->Level().LevelNummer, 1);
        EXPECT_EQ(Spiel->Level().SpielfeldKennung(), 1);
        EXPECT_EQ(Spiel->Level().Kopf(), TZolkElemente(1, 2)); // back on the start cells
        EXPECT_EQ(Spiel->Level().Matrix().Wert(1, 1), ZelleZolk);
        // The last two start cells lead from (2, 2) to (1, 2), and the direction belonging to them
        // is 2. Finding it again shows that the 3 set for the failed attempt did not survive the
        // reload.
        EXPECT_EQ(Spiel->Richtung(), 2);
    }
    Versuch({3});
    EXPECT_DOUBLE_EQ(Spiel->Leben(), 0.0);
    EXPECT_FALSE(Spiel->Laeuft());
}

TEST_F(ZolkablaufTest, completed_playfield_leads_to_the_next_and_the_last_ends_the_game) {
    Ablegen("Eins.spf", Sofortziel(1));
    Ablegen("Zwei.spf", Sofortziel(2));
    Fenster.Liste = {"Eins.spf", "Zwei.spf"};
    Spiel->SpielStarten();
    // Taken after the start, so that only redraws caused by the change of playfield count.
    const int neuzeichnungen = Fenster.Neuzeichnungen;
    Versuch({1});
    EXPECT_TRUE(Spiel->Laeuft());
    EXPECT_EQ(Spiel->Level().LevelNummer, 2);
    EXPECT_EQ(Spiel->Level().SpielfeldKennung(), 2);
    EXPECT_GT(Fenster.Neuzeichnungen, neuzeichnungen);
    const int32_t nachEins = Spiel->Punkte();
    EXPECT_EQ(nachEins, 10 + 600 + 3000);

    Versuch({1});
    EXPECT_FALSE(Spiel->Laeuft());
    // Both playfields are worth the same 3610 points, so the score carried over must end at 7220,
    // and that total is entered once, at the game end.
    EXPECT_EQ(Spiel->Punkte(), 2 * nachEins);
    const auto& punkte = Spiel->Bestenliste().Punkteliste().Eintraege;
    ASSERT_EQ(punkte.size(), 1u);
    EXPECT_EQ(punkte[0].Wert, static_cast<uint32_t>(2 * nachEins));
    EXPECT_EQ(punkte[0].Spieler, "Tester");
}

TEST_F(ZolkablaufTest, free_play_follows_the_chain_and_a_lost_life_reloads_the_chain_member) {
    Ablegen("Eins.spf", MitNachfolger(Sofortziel(1), "Zwei.spf", 2));
    Ablegen("Zwei.spf", MitNachfolger(Sofortziel(2), "Drei.spf", 3));
    // Vier.spf is never written. That does no harm because Drei.spf is not completed here; only
    // its link to the successor is checked.
    Ablegen("Drei.spf", MitNachfolger(Knoten(3), "Vier.spf", 4));
    Fenster.Liste = {"Eins.spf"};
    Fenster.FreispielGesetzt = true;
    Spiel->SpielStarten();
    Versuch({1});
    EXPECT_EQ(Spiel->Level().SpielfeldKennung(), 2);
    Versuch({1});
    EXPECT_EQ(Spiel->Level().SpielfeldKennung(), 3);
    EXPECT_EQ(Spiel->Level().LevelNummer, 3);

    Versuch({3}); // a life lost on the third member
    EXPECT_TRUE(Spiel->Laeuft());
    // The play list names Eins.spf alone, so a reload that went by the list would bring back
    // identity 1 here.
    EXPECT_EQ(Spiel->Level().SpielfeldKennung(), 3);
    EXPECT_EQ(Spiel->Level().LevelNummer, 3);
    EXPECT_EQ(Spiel->Level().NachfolgerDatei(), "Vier.spf");

    Spiel->SpielAbbrechen(); // Esc: the result goes to the chain's free-play list too
    EXPECT_FALSE(Spiel->Laeuft());
    ASSERT_EQ(Spiel->Bestenliste().Freispiellisten().size(), 1u);
    EXPECT_EQ(Spiel->Bestenliste().Freispiellisten()[0].Name, "Kette");
}

TEST_F(ZolkablaufTest, free_play_ends_when_the_successor_carries_another_identity) {
    Ablegen("Eins.spf", MitNachfolger(Sofortziel(1), "Zwei.spf", 2));
    // Eins.spf announces identity 2 but the file holds 99. The game ends without a message, and
    // the result still goes to a free-play list, which only Eins.spf names.
    Ablegen("Zwei.spf", Sofortziel(99));
    Fenster.Liste = {"Eins.spf"};
    Fenster.FreispielGesetzt = true;
    Spiel->SpielStarten();
    Versuch({1});
    EXPECT_FALSE(Spiel->Laeuft());
    EXPECT_TRUE(Fenster.Meldungen.empty());
    ASSERT_EQ(Spiel->Bestenliste().Freispiellisten().size(), 1u); // the list of the member played last
}

TEST_F(ZolkablaufTest, space_during_an_attempt_starts_no_second_thread) {
    Ablegen("Eins.spf", Knoten(1));
    Fenster.Liste = {"Eins.spf"};
    Spiel->SpielStarten();
    Spiel->RundeStarten();
    // Comparing the pointer before and after the second start shows that the running action was
    // neither replaced nor restarted.
    const TZolkAktion* erste = Spiel->AktuelleAktion();
    Spiel->RundeStarten();
    EXPECT_EQ(Spiel->AktuelleAktion(), erste);
    Spiel->SpielAbbrechen();
    // The hand-back is awaited so that the attempt is over before the fixture is torn down.
    ASSERT_TRUE(RundeAbwarten(*Spiel));
}

TEST_F(ZolkablaufTest, links_open_only_web_addresses_and_vanish_at_game_over) {
    auto netz = std::make_unique<TLinknetz>();
    netz->Ziele = {
        "https://example.org/a", "http://example.org/b",     "file:///etc/passwd", "javascript:alert(1)", "",
        "C:\\Windows\\calc.exe", "  https://example.org/c  "};
    Spiel->Level().HerunterladerSetzen(std::move(netz));
    TSpielfelddaten daten = Sofortziel(1);
    daten.Raster.Rechtecke.push_back({CodeZiel, 9, 0, 10, 1});
    daten.Spielfeldart = 2;
    daten.BilderlistenAdresse = "http://example.org/bilder.dat";
    Ablegen("Eins.spf", daten);
    Fenster.Liste = {"Eins.spf"};
    Spiel->SpielStarten();
    ASSERT_TRUE(Spiel->Laeuft());
    Spiel->GroesseAnpassen();
    const TRechteck a = Spiel->Level().Anzeige();
    const int k = a.Breite() / static_cast<int>(Spiel->Level().BildBreite());
    ASSERT_GE(k, 1);
    for (int i = 0; i < 7; ++i) {
        // Aims at the middle of block i: for i = 2 this is picture column 10, and k turns picture
        // cells into screen pixels.
        const int x = a.Links + k * (4 * i + 2);
        const int y = a.Oben + k * 2;
        EXPECT_EQ(Spiel->CursorBestimmen(x, y), TCursorart::Hand) << i;
        Spiel->LinkOeffnen(x, y);
    }
    // All seven blocks show the hand, yet only the http and https targets are opened. The spaces
    // around the last one are trimmed, and the order is that of the clicks.
    EXPECT_EQ(Geoeffnet, (std::vector<QUrl>{QUrl("https://example.org/a"), QUrl("http://example.org/b"),
                                            QUrl("https://example.org/c")}));
    EXPECT_EQ(Spiel->CursorBestimmen(a.Links + k * 30, a.Oben + k * 2), TCursorart::Standard);
    EXPECT_EQ(Spiel->CursorBestimmen(a.Links - 1, a.Oben), TCursorart::Standard);

    Spiel->SpielAbbrechen();
    // Emptied so that the final check sees only what the click after the game end opens.
    Geoeffnet.clear();
    EXPECT_EQ(Spiel->CursorBestimmen(a.Links + k * 2, a.Oben + k * 2), TCursorart::Standard);
    Spiel->LinkOeffnen(a.Links + k * 2, a.Oben + k * 2);
    EXPECT_TRUE(Geoeffnet.empty());
}

TEST_F(ZolkablaufTest, deleting_a_high_score_list_asks_first) {
    Spiel->Bestenliste().NeuesSpiel();
    Spiel->Bestenliste().ErgebnisEintragen(500, 0, "");
    Fenster.Kennung = 0;
    Fenster.Titel = "Punkte Bestenliste";
    Fenster.Antwort = TAntwort::Abbrechen;
    Spiel->BestenlisteLoeschen();
    ASSERT_EQ(Fenster.Meldungen.size(), 1u);
    EXPECT_EQ(Fenster.Meldungen[0].first, QStringLiteral("Wollen Sie die Bestenliste wirklich löschen?"));
    EXPECT_EQ(Fenster.Meldungen[0].second, QStringLiteral("Bestenliste löschen"));
    // Cancelling must leave the entry and cause no redraw; the same call answered with OK then
    // empties the list and redraws exactly once.
    EXPECT_EQ(Spiel->Bestenliste().Punkteliste().Eintraege.size(), 1u);
    EXPECT_EQ(Fenster.Neuzeichnungen, 0);

    Fenster.Antwort = TAntwort::OK;
    Spiel->BestenlisteLoeschen();
    EXPECT_TRUE(Spiel->Bestenliste().Punkteliste().Eintraege.empty());
    EXPECT_EQ(Fenster.Neuzeichnungen, 1);
}

TEST_F(ZolkablaufTest, list_chooser_gets_the_book_titles_and_their_numbers) {
    Spiel->ZeitlisteAnmelden(4711, "Wiese");
    const std::vector<std::string> titel = Spiel->ListenauswahlAktualisieren();
    ASSERT_EQ(titel, Spiel->Bestenliste().Auswahltitel());
    // Without this check an empty chooser would let the loop below pass without comparing a single
    // number.
    ASSERT_FALSE(titel.empty());
    for (const std::string& t : titel)
        EXPECT_EQ(Spiel->ListenNummer(t), Spiel->Bestenliste().SpielfeldKennungVonTitel(t));
}

} // namespace
