// SPDX-License-Identifier: GPL-3.0-or-later
// The one way from keys and pad presses to the game's commands, as the window and the workshop's
// try both take it.
#include "game/Eingabeweg.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using enum TBefehl;
using E = TEingabeweg::TEingabe;

constexpr std::array<TEingabelage, 6> Lagen = {TEingabelage::Menue,    TEingabelage::Wartet,
                                               TEingabelage::Laeuft,   TEingabelage::Pausiert,
                                               TEingabelage::Schritt,  TEingabelage::Klang};

struct TZeile {
    std::string Name;
    E Eingabe;
    // Menu, waiting for the start, running, paused, step under way, sound wait.
    std::array<TBefehl, 6> Befehle;
};

// Every input in every state: a step or a sound wait under way refuses all, a pause refuses the
// directions, the letters of the menu act only between games, an own key on such a letter steers
// only during a game, and between games the pad's d-pad and South work the menu's focus.
TEST(EingabewegTest, keys_own_keys_and_pad_presses_become_commands_or_are_refused_in_every_state) {
    TEingabeweg weg;
    weg.Tasten = {'J', 'L', 'I', '8', 'Q'}; // left, right (a menu letter), up (one too), down, pause
    const std::vector<TZeile> tabelle = {
        {"Esc", Tastencode::Esc, {Keiner, SpielAbbrechen, SpielAbbrechen, SpielAbbrechen, Keiner, Keiner}},
        {"Leertaste", Tastencode::Leer, {Keiner, RundeStarten, PauseUmschalten, PauseUmschalten, Keiner, Keiner}},
        {"P", 'P', {Keiner, Keiner, PauseUmschalten, PauseUmschalten, Keiner, Keiner}},
        {"Pause", Tastencode::Pause, {Keiner, Keiner, PauseUmschalten, PauseUmschalten, Keiner, Keiner}},
        {"F1", Tastencode::F1, {Hilfe, Hilfe, Hilfe, Hilfe, Keiner, Keiner}},
        {"M", 'M', {Ton, Ton, Ton, Ton, Keiner, Keiner}},
        {"links", Tastencode::Links, {Links, Links, Links, Keiner, Keiner, Keiner}},
        {"rechts", Tastencode::Rechts, {Rechts, Rechts, Rechts, Keiner, Keiner, Keiner}},
        {"oben", Tastencode::Oben, {Oben, Oben, Oben, Keiner, Keiner, Keiner}},
        {"unten", Tastencode::Unten, {Unten, Unten, Unten, Keiner, Keiner, Keiner}},
        {"S", 'S', {SpielStarten, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {"A", 'A', {Spielfeldauswahl, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {"B", 'B', {Bestenlistenauswahl, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {"H", 'H', {Hilfe, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {"T", 'T', {Tastenwahl, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {"X (nichts)", 'X', {Keiner, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {"eigene J (links)", 'J', {Links, Links, Links, Keiner, Keiner, Keiner}},
        {"eigene L (rechts)", 'L', {BestenlisteLoeschen, Rechts, Rechts, Keiner, Keiner, Keiner}},
        {"eigene I (oben)", 'I', {Interneteinstellung, Oben, Oben, Keiner, Keiner, Keiner}},
        {"eigene 8 (unten)", '8', {Unten, Unten, Unten, Keiner, Keiner, Keiner}},
        {"eigene Q (Pause)", 'Q', {Keiner, Keiner, PauseUmschalten, PauseUmschalten, Keiner, Keiner}},
        {"Pad links", TPadtaste::Links, {FokusLinks, Links, Links, Keiner, Keiner, Keiner}},
        {"Pad rechts", TPadtaste::Rechts, {FokusRechts, Rechts, Rechts, Keiner, Keiner, Keiner}},
        {"Pad oben", TPadtaste::Oben, {FokusOben, Oben, Oben, Keiner, Keiner, Keiner}},
        {"Pad unten", TPadtaste::Unten, {FokusUnten, Unten, Unten, Keiner, Keiner, Keiner}},
        {"Pad Süd", TPadtaste::Sued, {FokusWaehlen, RundeStarten, PauseUmschalten, PauseUmschalten, Keiner, Keiner}},
        {"Pad Start", TPadtaste::Start, {SpielStarten, RundeStarten, PauseUmschalten, PauseUmschalten, Keiner, Keiner}},
        {"Pad Back", TPadtaste::Zurueck, {Beenden, SpielAbbrechen, SpielAbbrechen, SpielAbbrechen, Keiner, Keiner}},
        {"Pad Nord", TPadtaste::Nord, {Ton, Ton, Ton, Ton, Keiner, Keiner}},
        {"Pad West", TPadtaste::West, {Hilfe, Hilfe, Hilfe, Hilfe, Keiner, Keiner}},
        {"Pad Ost", TPadtaste::Ost, {Keiner, Keiner, Keiner, Keiner, Keiner, Keiner}},
    };
    for (const TZeile& zeile : tabelle)
        for (size_t i = 0; i < Lagen.size(); ++i)
            EXPECT_EQ(weg.Befehl(zeile.Eingabe, Lagen[i]), zeile.Befehle[i]) << zeile.Name << " in Lage " << i;
}

// The waits nest (a sound inside a step); input is free again, and said to be, only when the
// last has ended.
TEST(EingabewegTest, input_is_refused_until_the_last_step_or_sound_wait_has_ended) {
    TEingabeweg weg;
    int frei = 0;
    weg.Frei = [&] { ++frei; };
    EXPECT_EQ(weg.Lage(nullptr), TEingabelage::Menue);
    weg.SchrittBeginnt();
    EXPECT_EQ(weg.Lage(nullptr), TEingabelage::Schritt);
    {
        const TKlangwarten klang(weg);
        EXPECT_EQ(weg.Lage(nullptr), TEingabelage::Klang);
        EXPECT_EQ(weg.Nehmen(TPadtaste::Start, nullptr), Keiner);
    }
    EXPECT_EQ(frei, 0);
    EXPECT_TRUE(weg.Beschaeftigt());
    weg.SchrittEndet();
    EXPECT_EQ(frei, 1);
    EXPECT_FALSE(weg.Beschaeftigt());
    EXPECT_EQ(weg.Nehmen(TPadtaste::Start, nullptr), SpielStarten);
}

// The hints name what is in the player's hands: the pad's buttons after a pad press, the keys
// (own pause key included) after a key that did something; a key that does nothing changes
// nothing.
TEST(EingabewegTest, the_hints_name_the_pads_buttons_or_the_keys_in_use) {
    TEingabeweg weg;
    EXPECT_EQ(weg.Hinweistasten().Los, QStringLiteral("Leertaste"));
    EXPECT_EQ(weg.Hinweistasten().Weiter, QStringLiteral("P oder Leertaste"));
    weg.Tasten[EigeneTastePause] = 'Q';
    EXPECT_EQ(weg.Hinweistasten().Weiter, QStringLiteral("P, Q oder Leertaste"));
    weg.Nehmen(TPadtaste::Ost, nullptr);
    EXPECT_TRUE(weg.PadZuletzt());
    EXPECT_EQ(weg.Hinweistasten().Los, QStringLiteral("A (unten) oder Start"));
    EXPECT_EQ(weg.Hinweistasten().Weiter, QStringLiteral("Start oder A (unten)"));
    weg.Nehmen('X', nullptr);
    EXPECT_TRUE(weg.PadZuletzt());
    weg.Nehmen('S', nullptr);
    EXPECT_FALSE(weg.PadZuletzt());
    weg.Nehmen(TPadtaste::Sued, nullptr);
    weg.MausBenutzt();
    EXPECT_FALSE(weg.PadZuletzt());
}

// The focus goes over the menu's two rows as they stand on the screen and stops at the edges.
TEST(EingabewegTest, the_menu_focus_moves_over_the_cells_as_they_stand) {
    struct TSchritt {
        int Von;
        TBefehl Richtung;
        int Nach;
    };
    const std::vector<TSchritt> schritte = {
        {0, FokusRechts, 1}, {1, FokusRechts, 2}, {2, FokusRechts, 2}, {2, FokusLinks, 1}, {0, FokusLinks, 0},
        {0, FokusUnten, 3},  {1, FokusUnten, 4},  {2, FokusUnten, 4},  {3, FokusOben, 0},  {4, FokusOben, 1},
        {3, FokusRechts, 4}, {4, FokusRechts, 4}, {3, FokusUnten, 3},  {0, FokusOben, 0},  {-1, FokusRechts, 0},
    };
    for (const TSchritt& s : schritte)
        EXPECT_EQ(TEingabeweg::FokusBewegen(s.Von, s.Richtung), s.Nach) << s.Von;
    const std::vector<TBefehl> befehle = {SpielStarten, Spielfeldauswahl, Interneteinstellung, Bestenlistenauswahl,
                                          BestenlisteLoeschen};
    for (int i = 0; i < TEingabeweg::Menuezellen; ++i)
        EXPECT_EQ(TEingabeweg::Menuebefehl(i), befehle[static_cast<size_t>(i)]);
}

} // namespace
