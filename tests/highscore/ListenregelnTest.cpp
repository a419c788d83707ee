// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bestenlistenhilfen.h"
#include "highscore/Bestenliste.h"
#include "highscore/Freispielpunktzahlbestenliste.h"
#include "highscore/Punktzahlbestenliste.h"
#include "highscore/Zeitbestenliste.h"

#include <gtest/gtest.h>

namespace {

// Checks how a list ranks a new value, when it drops old ones and when the player is asked for a
// name. A table row holds a list, a new value and the expected outcome; its TArt picks the list
// class, and the template Eintragen builds that list, enters the value and returns the result for
// comparison. Old entries are named "alt" and the prompt answers with another name, so the new
// entry can be told from an old one of equal value. The last test goes through TBestenliste, where
// two lists share one answer until NeuesSpiel.
enum class TArt { Punkte, Zeit, Freispiel };

struct TFall {
    const char* Name;
    TArt Art;
    // The list before the entry, best value first. It may hold eleven entries, as a loaded file
    // can.
    std::vector<TBestenlistenDaten> Vorher;
    uint32_t Neu;
    std::vector<uint32_t> Nachher; // empty: the list stays as it was
    int NeuAn;                     // position of the new entry, -1 when it does not enter
};

// The three list classes need only share a default constructor, Eintraege and Eintragen for this
// to work on them.
template <class TListe> TListe Eintragen(const TFall& fall, TSpielernamenfrage& frage) {
    TListe liste;
    // Assigned directly, past the entry rules; that is how a list longer than ten can be set up at
    // all.
    liste.Eintraege = fall.Vorher;
    liste.Eintragen(fall.Neu, frage);
    return liste;
}

// Builds a time list with the best, smallest value first: (30, 10, 10) gives 30, 40, ... 120.
std::vector<TBestenlistenDaten> Aufsteigend(uint32_t von, uint32_t schritt, int anzahl) {
    std::vector<TBestenlistenDaten> eintraege;
    for (int i = 0; i < anzahl; ++i)
        eintraege.push_back({"alt", von + schritt * static_cast<uint32_t>(i), false});
    return eintraege;
}

// Builds a points list with the highest value first: (110, 10, 11) gives 110, 100, ... 10. The
// arithmetic is unsigned, so von must be at least schritt times (anzahl - 1), or the last values
// wrap round to huge ones.
std::vector<TBestenlistenDaten> Absteigend(uint32_t von, uint32_t schritt, int anzahl) {
    std::vector<TBestenlistenDaten> eintraege;
    for (int i = 0; i < anzahl; ++i)
        eintraege.push_back({"alt", von - schritt * static_cast<uint32_t>(i), false});
    return eintraege;
}

// The tenth entry sets the bar even when there are eleven. With 110 down to 10 the tenth is 20: a
// 20 stays out and leaves the eleven untouched, while a 21 goes to index 9 and both 20 and 10 fall
// off.
TEST(Listenregeln, values_enter_by_rank_ties_by_age_and_lists_keep_ten) {
    const auto zehnMal100 = Alteintraege({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    const std::vector<TFall> faelle{
        {"empty list takes any value", TArt::Punkte, {}, 1, {1}, 0},
        {"equal to the tenth stays out", TArt::Punkte, zehnMal100, 100, {}, -1},
        {"better than all goes first and pushes the last out",
         TArt::Punkte,
         zehnMal100,
         101,
         {101, 100, 100, 100, 100, 100, 100, 100, 100, 100},
         0},
        {"equal times go below the older ones",
         TArt::Zeit,
         Alteintraege({30, 45, 45}),
         45,
         {30, 45, 45, 45},
         3},
        {"a better time goes above them", TArt::Zeit, Alteintraege({30, 45, 45}), 44, {30, 44, 45, 45}, 1},
        {"time equal to the tenth stays out", TArt::Zeit, Aufsteigend(30, 10, 10), 120, {}, -1},
        {"time just under the tenth enters tenth",
         TArt::Zeit,
         Aufsteigend(30, 10, 10),
         119,
         {30, 40, 50, 60, 70, 80, 90, 100, 110, 119},
         9},
        {"eleven from a file: equal to the tenth stays out",
         TArt::Punkte,
         Absteigend(110, 10, 11),
         20,
         {},
         -1},
        {"eleven from a file: a qualifying value leaves ten",
         TArt::Punkte,
         Absteigend(110, 10, 11),
         21,
         {110, 100, 90, 80, 70, 60, 50, 40, 30, 21},
         9},
        {"free-play lists rank highest first", TArt::Freispiel, Alteintraege({9, 5}), 7, {9, 7, 5}, 1},
        {"values compare unsigned",
         TArt::Punkte,
         Alteintraege({0x7FFFFFFF}),
         0x80000000u,
         {0x80000000u, 0x7FFFFFFF},
         0},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // A fresh prompt for each row, so the count starts at zero and no earlier answer is
        // reused.
        TTestfrage frage;
        std::vector<TBestenlistenDaten> nachher;
        // The list class is a template argument and has to be known at compile time, hence one
        // call per kind.
        switch (fall.Art) {
        case TArt::Punkte:
            nachher = Eintragen<TPunktzahlBestenliste>(fall, frage.Frage).Eintraege;
            break;
        case TArt::Zeit:
            nachher = Eintragen<TZeitBestenliste>(fall, frage.Frage).Eintraege;
            break;
        case TArt::Freispiel:
            nachher = Eintragen<TFreispielPunktzahlBestenliste>(fall, frage.Frage).Eintraege;
            break;
        }
        if (fall.NeuAn < 0) {
            // Compares whole entries, so a changed name or mark would fail too, and eleven entries
            // must still be eleven.
            EXPECT_EQ(nachher, fall.Vorher);
            EXPECT_EQ(frage.Gezeigt, 0); // no prompt for a value that does not enter
            continue;
        }
        EXPECT_EQ(Werte(nachher), fall.Nachher);
        EXPECT_EQ(frage.Gezeigt, 1);
        for (size_t i = 0; i < nachher.size(); ++i) {
            // Values alone can't show where a tie went: in 30, 45, 45, 45 only the mark and the
            // name prove that the new 45 is the last one.
            const bool neu = static_cast<int>(i) == fall.NeuAn;
            EXPECT_EQ(nachher[i].Neu, neu) << i;
            EXPECT_EQ(nachher[i].Spieler, neu ? "Anna" : "alt") << i;
        }
    }
}

TEST(Listenregeln, one_game_asks_once_and_gives_both_entries_the_same_name) {
    TTestfrage frage("Bert");
    TBestenliste buch(frage.Frage, {});
    // The 500 is entered into the points list and into Kette, but the prompt may appear only once.
    buch.ErgebnisEintragen(500, 0, "Kette");
    ASSERT_EQ(frage.Gezeigt, 1);
    ASSERT_EQ(buch.Punkteliste().Eintraege.size(), 1u);
    // Uses at(0), which throws when the list is missing instead of reading past the end.
    ASSERT_EQ(buch.Freispiellisten().at(0).Eintraege.size(), 1u);
    for (const auto* eintrag : {&buch.Punkteliste().Eintraege[0], &buch.Freispiellisten()[0].Eintraege[0]}) {
        EXPECT_EQ(eintrag->Spieler, "Bert");
        EXPECT_TRUE(eintrag->Neu);
    }

    // The next game clears the marks and asks again.
    buch.NeuesSpiel();
    // NeuesSpiel has to reset this flag; while it is set, the last answer serves for further
    // entries.
    EXPECT_FALSE(frage.Frage.Gefragt);
    // Only the mark goes; the entries themselves stay in their lists.
    EXPECT_FALSE(buch.Punkteliste().Eintraege[0].Neu);
    EXPECT_FALSE(buch.Freispiellisten()[0].Eintraege[0].Neu);
    // A 10 ranks below the 500 but still enters, as the list has room, and so the second question
    // is due.
    buch.ErgebnisEintragen(10, 0, "");
    EXPECT_EQ(frage.Gezeigt, 2);
}

} // namespace
