// SPDX-License-Identifier: GPL-3.0-or-later
#include "highscore/Bestenliste.h"
#include "Bestenlistenhilfen.h"
#include "common/Bild.h"
#include "common/Leinwand.h"

#include <gtest/gtest.h>

namespace {

// Drives TBestenliste through its public calls and checks where a result lands: in the points
// list, in the time list of a playfield, or in a free-play list found by name. An identity number
// of 0 sends the lookup to the name or title, and another number selects a time list. The tests
// follow lists from registration through entry and clearing to LeereListenEntfernen, which drops
// the empty ones. The prompt object is handed to the book at construction, so it is declared first
// and outlives the book. The last test lets the prompt change the book in the middle of an entry.
struct TRoutingfall {
    const char* Name;
    int32_t Wert;
    int32_t Kennung;
    // Name of the free-play game; an empty string means the result belongs to none.
    std::string Freispiel;
    // Expected sizes after the call. The first two count entries in the points list and in time
    // list 7, but Kette counts free-play lists, not entries.
    size_t Punkte, Zeit, Kette;
    // How often the prompt may appear. A result that enters two lists still asks once, as in the
    // row with points 1, free-play 1 and one question.
    int Fragen;
};

TEST(Bestenliste, results_are_routed_by_identity_number_and_free_play_name) {
    const std::vector<TRoutingfall> faelle{
        {"zero changes nothing", 0, 0, "Kette", 0, 0, 0, 0},
        {"negative changes nothing", -5, 0, "Kette", 0, 0, 0, 0},
        {"points of a game", 50, 0, "", 1, 0, 0, 1},
        {"points of a free-play game enter both lists", 50, 0, "Kette", 1, 0, 1, 1},
        {"time of a known playfield", 50, 7, "", 0, 1, 0, 1},
        {"unknown playfield stops before the free-play list", 50, 9, "Kette", 0, 0, 0, 0},
    };
    for (const TRoutingfall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TTestfrage frage;
        // Prompt and book are new for each row, so the counts start at zero and no row sees the
        // entries of another.
        TBestenliste buch(frage.Frage, {});
        // Registering 7 in each row is what makes 7 known and 9 unknown, and it lets the result of
        // ZeitlisteSuchen(7) be dereferenced below.
        buch.ZeitlisteAnmelden(7, "Wiese");
        buch.ErgebnisEintragen(fall.Wert, fall.Kennung, fall.Freispiel);
        EXPECT_EQ(buch.Punkteliste().Eintraege.size(), fall.Punkte);
        EXPECT_EQ(buch.ZeitlisteSuchen(7)->Eintraege.size(), fall.Zeit);
        // No free-play list comes into being when nothing is entered into it.
        EXPECT_EQ(buch.Freispiellisten().size(), fall.Kette);
        EXPECT_EQ(frage.Gezeigt, fall.Fragen);
    }
}

TEST(Bestenliste, registration_renames_known_lists_and_appends_new_ones) {
    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    buch.ZeitlisteAnmelden(7, "Wiese");
    buch.ErgebnisEintragen(30, 7, "");
    // The same number with another name renames the list in place; the value 30 entered above has
    // to stay in it.
    buch.ZeitlisteAnmelden(7, "Weide");
    // Negative numbers are ordinary identities; only 0 is set aside for the points and free-play
    // lists.
    buch.ZeitlisteAnmelden(-4, "Wald");
    buch.FreispiellisteAnmelden("Kette");
    // Registering a name twice must leave one list, so after the next line two free-play lists
    // exist, not three.
    buch.FreispiellisteAnmelden("Kette");
    buch.FreispiellisteAnmelden("kette"); // names are case-sensitive

    ASSERT_EQ(buch.Zeitlisten().size(), 2u);
    EXPECT_EQ(buch.Zeitlisten()[0].Name, "Weide");
    EXPECT_EQ(Werte(buch.Zeitlisten()[0].Eintraege), std::vector<uint32_t>{30});
    EXPECT_EQ(buch.Zeitlisten()[1].SpielfeldKennung, -4);
    EXPECT_FALSE(buch.Zeitlisten()[1].HatEintraege());
    // The order is fixed: points first, then free-play lists, then time lists, the latter two in
    // order of registration. A renamed list keeps its place, so Weide comes before Wald.
    EXPECT_EQ(buch.Auswahltitel(),
              (std::vector<std::string>{"Punkte Bestenliste", "Kette", "kette", "Weide", "Wald"}));
}

TEST(Bestenliste, titles_name_the_free_play_list_before_a_time_list) {
    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    // This time list carries the title of the points list. The title has to resolve to 0, not to
    // 8, because the points list takes precedence.
    buch.ZeitlisteAnmelden(8, "Punkte Bestenliste");
    buch.ZeitlisteAnmelden(7, "Wiese");
    buch.ZeitlisteAnmelden(9, "Kette");
    // Two time lists share a title here; the one registered first, 7, wins over 10.
    buch.ZeitlisteAnmelden(10, "Wiese");
    buch.FreispiellisteAnmelden("Kette");
    // The 0 does not tell a points list, a free-play list and an unknown or empty title apart, so
    // a caller can't use it to test whether a title exists.
    const std::vector<std::pair<std::string, int32_t>> faelle{
        {"Punkte Bestenliste", 0}, {"Kette", 0}, {"Wiese", 7}, {"Unbekannt", 0}, {"", 0}};
    for (const auto& [titel, kennung] : faelle)
        EXPECT_EQ(buch.SpielfeldKennungVonTitel(titel), kennung) << titel;
}

TEST(Bestenliste, empty_lists_are_dropped_at_the_save_but_the_points_list_stays) {
    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    for (int32_t kennung : {1, 2, 3})
        buch.ZeitlisteAnmelden(kennung, "Feld" + std::to_string(kennung));
    buch.ErgebnisEintragen(40, 3, "");
    buch.ErgebnisEintragen(20, 1, "");
    // Goes into the points list and also creates the free-play list B, which therefore stands
    // before A and C.
    buch.ErgebnisEintragen(99, 0, "B");
    buch.FreispiellisteAnmelden("A");
    buch.FreispiellisteAnmelden("C");
    buch.ErgebnisEintragen(50, 0, "C");

    // Selecting an unknown title makes an empty free-play list; asking and clearing do too.
    EXPECT_FALSE(buch.ListeHatEintraege(0, "Neu"));
    buch.ListeLeeren(0, "Auch neu");
    EXPECT_FALSE(buch.ListeHatEintraege(2, "Feld1")); // the identity number selects, not the title
    // With a number other than 0 the title is ignored, so an empty one does no harm.
    EXPECT_TRUE(buch.ListeHatEintraege(1, ""));
    EXPECT_FALSE(buch.ListeHatEintraege(99, "Feld1"));
    // B, A and C from above, plus the two lists that asking and clearing brought into being.
    EXPECT_EQ(buch.Freispiellisten().size(), 5u);

    // Takes the 40 out of list 3. List 2 never had an entry, so only list 1 is left with one.
    buch.ListeLeeren(3, "");
    buch.ListeLeeren(0, "Punkte Bestenliste");
    buch.ListeLeeren(99, "Punkte Bestenliste"); // names no time list: nothing
    EXPECT_FALSE(buch.ListeHatEintraege(0, "Punkte Bestenliste"));
    // Drops time lists 2 and 3 and the free-play lists A, Neu and Auch neu. The survivors keep
    // their order, so B is still ahead of C.
    buch.LeereListenEntfernen();

    ASSERT_EQ(buch.Zeitlisten().size(), 1u);
    EXPECT_EQ(buch.Zeitlisten()[0].SpielfeldKennung, 1);
    ASSERT_EQ(buch.Freispiellisten().size(), 2u);
    EXPECT_EQ(buch.Freispiellisten()[0].Name, "B");
    EXPECT_EQ(buch.Freispiellisten()[1].Name, "C");
    EXPECT_FALSE(buch.Punkteliste().HatEintraege());
}

// While the name prompt is open the window repaints, and drawing an unknown title appends
// free-play lists; the list that receives the entry must survive that.
TEST(Bestenliste, the_receiving_list_survives_lists_appended_while_the_prompt_is_open) {
    TBild bild(420, 300);
    TLeinwand leinwand(bild.Bilddaten());
    TSpielernamenfrage frage;
    // The callback needs the book and the book needs the prompt, so the callback captures a
    // pointer that is set once the book exists, before the first entry.
    TBestenliste* buch = nullptr;
    int runde = 0;
    frage.Dialog = [&](const std::string&) -> std::optional<std::string> {
        // Two hundred new lists per prompt make the container grow a lot, so an entry code that
        // held on to a stale reference would be likely to show it.
        for (int i = 0; i < 200; ++i)
            buch->ListeZeichnen(leinwand, 0, "Unbekannt" + std::to_string(runde) + "-" + std::to_string(i));
        // Makes the titles of the next prompt differ from those of this one; repeated titles would
        // find the existing lists and append nothing.
        ++runde;
        return "Cleo";
    };
    TBestenliste testbuch(frage, {});
    buch = &testbuch;
    testbuch.FreispiellisteAnmelden("Kette");
    // Ten entries of 1000 fill the points list, so the 99 below can't enter it. They belong to one
    // game, so only the first one asks.
    for (int i = 0; i < 10; ++i)
        testbuch.ErgebnisEintragen(1000, 0, "");
    // Without a new game the name given above would be reused, and no prompt would be open while
    // the free-play list takes its entry.
    testbuch.NeuesSpiel();
    testbuch.ErgebnisEintragen(99, 0, "Kette"); // only the free-play list takes it, and asks

    EXPECT_EQ(runde, 2);
    // Kette plus two prompts of 200 lists each.
    EXPECT_EQ(testbuch.Freispiellisten().size(), 401u);
    ASSERT_EQ(testbuch.Freispiellisten()[0].Name, "Kette");
    EXPECT_EQ(Werte(testbuch.Freispiellisten()[0].Eintraege), std::vector<uint32_t>{99});
    EXPECT_EQ(testbuch.Freispiellisten()[0].Eintraege[0].Spieler, "Cleo");
}

} // namespace
