// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads through SDL's virtual pads: the reader's buttons, stick and comings and goings, and
// the real window and dialogs driven by a pad alone.
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "Virtuellespad.h"
#include "Wartenderklang.h"
#include "app/Hilfe.h"
#include "app/Unit1.h"
#include "common/Buchstabenraster.h"
#include "common/Spielpad.h"
#include "game/Klang.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/SpielernameEingabe.h"
#include "werkstatt/fenster/Probespiel.h"

#include <QApplication>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Spielfeldbau;

// A press and release as a thumb makes them: the reader looks after each, as its timer would.
void Druecken(TVirtuellesPad& pad, TSpielpad& leser, SDL_GameControllerButton knopf) {
    pad.Knopf(knopf, true);
    leser.Nachsehen();
    pad.Knopf(knopf, false);
    leser.Nachsehen();
}

// The same, read when the pad's node wakes the reader, as in the game.
void Tippen(TVirtuellesPad& pad, SDL_GameControllerButton knopf) {
    pad.Knopf(knopf, true);
    QTest::qWait(20);
    pad.Knopf(knopf, false);
    QTest::qWait(20);
}

// A reader that writes down what it is told.
struct TProtokoll {
    TSpielpad Leser;
    std::vector<TPadtaste> Tasten;
    int Entfernt = 0;

    TProtokoll() {
        Leser.VirtuellerWeckpfad = &TVirtuellesPad::Weckpfad;
        Leser.Gedrueckt = [this](TPadtaste taste) { Tasten.push_back(taste); };
        Leser.Entfernt = [this] { ++Entfernt; };
    }
};

TEST(SpielpadTest, buttons_d_pad_and_stick_of_a_pad_become_presses_once_each) {
    TProtokoll protokoll;
    ASSERT_TRUE(protokoll.Leser.Starten()) << protokoll.Leser.Fehler().toStdString();
    TVirtuellesPad pad;
    ASSERT_TRUE(pad.Angesteckt()) << SDL_GetError();
    protokoll.Leser.Nachsehen();
    ASSERT_EQ(protokoll.Leser.Anzahl(), 1);

    using enum TPadtaste;
    struct TKnopf {
        SDL_GameControllerButton Knopf;
        std::optional<TPadtaste> Taste;
    };
    const std::vector<TKnopf> knoepfe = {
        {SDL_CONTROLLER_BUTTON_A, Sued},          {SDL_CONTROLLER_BUTTON_B, Ost},
        {SDL_CONTROLLER_BUTTON_X, West},          {SDL_CONTROLLER_BUTTON_Y, Nord},
        {SDL_CONTROLLER_BUTTON_START, Start},     {SDL_CONTROLLER_BUTTON_BACK, Zurueck},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Links}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Rechts},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Oben},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Unten},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {}},
    };
    for (const TKnopf& k : knoepfe) {
        protokoll.Tasten.clear();
        Druecken(pad, protokoll.Leser, k.Knopf);
        EXPECT_EQ(protokoll.Tasten, k.Taste ? std::vector<TPadtaste>{*k.Taste} : std::vector<TPadtaste>{})
            << SDL_GameControllerGetStringForButton(k.Knopf);
    }

    // A held button says it once; a second press says it again.
    protokoll.Tasten.clear();
    pad.Knopf(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    for (int i = 0; i < 3; ++i)
        protokoll.Leser.Nachsehen();
    pad.Knopf(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    protokoll.Leser.Nachsehen();
    Druecken(pad, protokoll.Leser, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(protokoll.Tasten, (std::vector<TPadtaste>{Oben, Oben}));

    // The left stick through SDL: the dead zone, the stronger axis, once per push; the right
    // stick and the triggers steer nothing.
    struct TStick {
        int X;
        int Y;
        std::vector<TPadtaste> Genommen;
    };
    const std::vector<TStick> wege = {
        {10000, -8000, {}}, {-30000, 2000, {Links}}, {-32768, 0, {}},  {0, 0, {}},
        {6000, 31000, {Unten}}, {25000, 24000, {}}, {30000, 20000, {Rechts}}, {0, 0, {}},
    };
    protokoll.Tasten.clear();
    for (const TStick& s : wege) {
        pad.Achse(SDL_CONTROLLER_AXIS_LEFTX, s.X);
        pad.Achse(SDL_CONTROLLER_AXIS_LEFTY, s.Y);
        const size_t vorher = protokoll.Tasten.size();
        protokoll.Leser.Nachsehen();
        EXPECT_EQ(std::vector<TPadtaste>(protokoll.Tasten.begin() + static_cast<long>(vorher), protokoll.Tasten.end()),
                  s.Genommen)
            << s.X << ", " << s.Y;
    }
    protokoll.Tasten.clear();
    pad.Achse(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    pad.Achse(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    protokoll.Leser.Nachsehen();
    EXPECT_TRUE(protokoll.Tasten.empty());
}

// Without a pad nothing runs but the watch on the device folder; a pad's own node wakes the
// reader, no timer runs; any of several pads steers; a pad pulled out is told, and the last one
// going stops the watching.
TEST(SpielpadTest, pads_are_read_only_while_one_is_connected_and_any_of_several_steers) {
    TProtokoll protokoll;
    ASSERT_TRUE(protokoll.Leser.Starten());
    EXPECT_EQ(protokoll.Leser.Anzahl(), 0);
    EXPECT_FALSE(protokoll.Leser.Liest());

    auto erstes = std::make_unique<TVirtuellesPad>();
    auto zweites = std::make_unique<TVirtuellesPad>();
    protokoll.Leser.Nachsehen();
    EXPECT_EQ(protokoll.Leser.Anzahl(), 2);
    EXPECT_TRUE(protokoll.Leser.Liest());
    EXPECT_FALSE(protokoll.Leser.Abfragt());
    // Read when its node wakes the reader, without being told to look.
    zweites->Knopf(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !protokoll.Tasten.empty(); }, 1000));
    erstes->Knopf(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return protokoll.Tasten.size() == 2; }, 1000));
    EXPECT_EQ(protokoll.Tasten, (std::vector<TPadtaste>{TPadtaste::Links, TPadtaste::Rechts}));

    erstes.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return protokoll.Entfernt == 1; }, 1000));
    EXPECT_EQ(protokoll.Leser.Anzahl(), 1);
    EXPECT_TRUE(protokoll.Leser.Liest());
    zweites.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return protokoll.Entfernt == 2; }, 1000));
    EXPECT_EQ(protokoll.Leser.Anzahl(), 0);
    EXPECT_FALSE(protokoll.Leser.Liest());

    // One plugged in later is taken when the reader looks again.
    TVirtuellesPad spaeter;
    protokoll.Leser.Nachsehen();
    EXPECT_EQ(protokoll.Leser.Anzahl(), 1);
    EXPECT_TRUE(protokoll.Leser.Liest());
}

class SpielpadFensterTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;

    // Three rows of free cells, the snake (head at x = 6) in the middle one heading for the one
    // goal at its end.
    void Flur() {
        const std::string mauer(36, '#');
        const std::string frei = "#" + std::string(34, '.') + "#";
        Schreiben(Ordner.path(), "Flur.spf",
                  Plan({mauer, frei, "#" + std::string(33, '.') + "g#", frei, mauer},
                       {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
    }

    // The window shown, active, with its pad reader started (as after the first paint) and the
    // virtual pad taken.
    std::unique_ptr<TForm1> Fenster(TVirtuellesPad& pad, std::unique_ptr<TKlang> klang = {}) {
        auto fenster = std::make_unique<TForm1>(Ordner.path(), klang ? std::move(klang) : std::make_unique<TStummerKlang>());
        fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
        fenster->Spielpad().VirtuellerWeckpfad = &TVirtuellesPad::Weckpfad;
        fenster->show();
        fenster->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->Spielpad().Gestartet(); }, 2000));
        EXPECT_TRUE(pad.Angesteckt());
        fenster->Spielpad().Nachsehen();
        EXPECT_EQ(fenster->Spielpad().Anzahl(), 1);
        return fenster;
    }

    std::vector<TBestenlistenDaten> PunkteAufPlatte() const {
        TSpielernamenfrage frage;
        TBestenliste buch(frage, [](const QString&, const QString&) { return TAntwort::OK; });
        EXPECT_TRUE(buch.Laden(Ordner.filePath("Bestenliste.dat"), BestenlisteKennung));
        return buch.Punkteliste().Eintraege;
    }
};

// The pad's directions are the arrow keys' in every state: the step cannot tell them apart.
TEST_F(SpielpadFensterTest, the_pad_starts_steers_pauses_and_ends_a_game_as_the_keys_do) {
    Flur();
    TVirtuellesPad pad;
    auto fenster = Fenster(pad);
    TSpielpad& leser = fenster->Spielpad();
    // Start between games: a game with the play list, waiting for its start.
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
    TZolk& spiel = *fenster->Spiel();
    ASSERT_TRUE(spiel.Laeuft());
    ASSERT_TRUE(spiel.WartetAufStart());

    struct TRichtung {
        SDL_GameControllerButton Knopf;
        Qt::Key Taste;
    };
    const std::vector<TRichtung> richtungen = {{SDL_CONTROLLER_BUTTON_DPAD_UP, Qt::Key_Up},
                                               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Qt::Key_Left},
                                               {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Qt::Key_Down},
                                               {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Qt::Key_Right}};
    for (const TRichtung& r : richtungen) {
        QTest::keyClick(fenster.get(), r.Taste);
        const uint8_t mitTaste = spiel.Richtung();
        spiel.RichtungSetzen(0);
        Druecken(pad, leser, r.Knopf);
        EXPECT_EQ(spiel.Richtung(), mitTaste) << SDL_GameControllerGetStringForButton(r.Knopf);
    }

    // South lets the snake go; the stick turns it up into the free row.
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(spiel.AktionLaeuft());
    EXPECT_FALSE(spiel.Pausiert());
    const int y = spiel.Level().Kopf().Y();
    pad.Achse(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    leser.Nachsehen();
    pad.Achse(SDL_CONTROLLER_AXIS_LEFTY, 0);
    leser.Nachsehen();
    EXPECT_EQ(spiel.Richtung(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Level().Kopf().Y() < y; }, 2000));

    // Start and South pause and go on; no turn in a pause.
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(spiel.Pausiert());
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(spiel.Richtung(), 3);
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(spiel.Pausiert());
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(spiel.Pausiert());
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(spiel.Pausiert());

    // North switches the sound, at any time.
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_FALSE(fenster->TonAn());
    EXPECT_FALSE(spiel.Pausiert());
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(fenster->TonAn());

    // Back ends the game; South then starts the next one.
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(spiel.Laeuft());
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(spiel.Laeuft());
    EXPECT_TRUE(spiel.WartetAufStart());
}

// A turn taken on the pad just before a step, before the reader's timer came round, is the
// direction of that step, as a key pressed at the same moment would be.
TEST_F(SpielpadFensterTest, a_pad_turn_just_before_a_step_is_taken_by_that_step) {
    Flur();
    TVirtuellesPad pad;
    auto fenster = Fenster(pad);
    TSpielpad& leser = fenster->Spielpad();
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
    TZolk& spiel = *fenster->Spiel();
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(spiel.AktionLaeuft());
    const TZolkElemente kopf = spiel.Level().Kopf();
    ASSERT_EQ(spiel.Richtung(), 1);
    pad.Knopf(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    // No event is processed in between: the step itself must read the pad.
    spiel.SchrittAusfuehren();
    EXPECT_EQ(spiel.Richtung(), 3);
    EXPECT_EQ(spiel.Level().Kopf().X(), kopf.X());
    EXPECT_EQ(spiel.Level().Kopf().Y(), kopf.Y() - 1);
    pad.Knopf(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
}

// As the focus loss does; a pad plugged in again steers on.
TEST_F(SpielpadFensterTest, a_pad_pulled_out_during_an_attempt_pauses_it) {
    Flur();
    auto pad = std::make_unique<TVirtuellesPad>();
    auto fenster = Fenster(*pad);
    TSpielpad& leser = fenster->Spielpad();
    Druecken(*pad, leser, SDL_CONTROLLER_BUTTON_START);
    Druecken(*pad, leser, SDL_CONTROLLER_BUTTON_A);
    TZolk& spiel = *fenster->Spiel();
    ASSERT_TRUE(spiel.AktionLaeuft());

    pad.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return leser.Anzahl() == 0; }, 1000));
    // A removal that a step's read finds pauses from the event loop right after that step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spiel.Pausiert(); }, 1000));
    EXPECT_FALSE(leser.Liest());
    const int x = spiel.Level().Kopf().X();
    QTest::qWait(300);
    EXPECT_EQ(spiel.Level().Kopf().X(), x);

    TVirtuellesPad wieder;
    leser.Nachsehen();
    Druecken(wieder, leser, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(spiel.Pausiert());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Level().Kopf().X() > x; }, 2000));
}

// The real dialogs, driven by the pad alone: the d-pad moves over the controls, South presses the
// one in focus, East cancels. The help opens on OK every time, so the same presses always do the
// same. All is read as the pad's node wakes the reader, also while a dialog that a press opened
// runs.
TEST_F(SpielpadFensterTest, the_help_opens_on_ok_and_south_presses_the_focused_button) {
    Flur();
    TVirtuellesPad pad;
    auto fenster = Fenster(pad);
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 1000));
        std::vector<QWidget*> fokus;
        TDialogbeobachter hilfe;
        TDialogbeobachter tasten;
        hilfe.Antwort = [&](QWidget* dialog) {
            pad.Knopf(SDL_CONTROLLER_BUTTON_X, false); // the thumb leaves the button that opened it
            fokus.push_back(dialog->focusWidget());
            for (const SDL_GameControllerButton knopf : {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                         SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
                Tippen(pad, knopf);
                fokus.push_back(dialog->focusWidget());
            }
            tasten.Antwort = [&](QWidget*) { Tippen(pad, SDL_CONTROLLER_BUTTON_B); };
            tasten.Warten();
            Tippen(pad, SDL_CONTROLLER_BUTTON_A); // "Tasten …", which has the focus
        };
        hilfe.Warten();
        Tippen(pad, SDL_CONTROLLER_BUTTON_X);
        EXPECT_EQ(hilfe.Geoeffnet, QStringLiteral("THilfe"));
        const THilfe& h = fenster->Hilfe();
        EXPECT_EQ(fokus, (std::vector<QWidget*>{h.OKButton, h.TastenButton, h.OKButton, h.TastenButton}));
        EXPECT_EQ(tasten.Geoeffnet, QStringLiteral("TTastenwahl1"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The name prompt offers letters on the screen with the name given last already filled in and
// the focus on "Fertig": South takes it, East cancels ("?"), and a new name is written letter by
// letter with the d-pad and South.
TEST_F(SpielpadFensterTest, the_name_prompt_is_written_with_the_pad) {
    // One goal right in front of the head: South and one step end the game.
    Schreiben(Ordner.path(), "Eins.spf", Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    TVirtuellesPad pad;
    auto fenster = Fenster(pad);
    TSpielpad& leser = fenster->Spielpad();

    const auto bis = [&](TBuchstabenraster& raster, SDL_GameControllerButton knopf, const QString& ziel) {
        for (int i = 0; i < 20 && raster.AktuellerText() != ziel; ++i)
            Druecken(pad, leser, knopf);
        EXPECT_EQ(raster.AktuellerText(), ziel);
    };
    struct TFall {
        const char* Name;
        std::function<void(TSpielernameEingabe1&)> Eingeben;
        std::string Eingetragen;
    };
    const std::vector<TFall> faelle = {
        {"Süd nimmt den Namen", [&](TSpielernameEingabe1&) { Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A); }, "Anna"},
        {"Ost bricht ab", [&](TSpielernameEingabe1&) { Druecken(pad, leser, SDL_CONTROLLER_BUTTON_B); }, "?"},
        {"ein neuer Name",
         [&](TSpielernameEingabe1& eingabe) {
             TBuchstabenraster& raster = *eingabe.Raster;
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_LEFT, QStringLiteral("Löschen"));
             for (int i = 0; i < 4; ++i)
                 Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
             EXPECT_EQ(eingabe.Edit1->text(), QString());
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_UP, QStringLiteral("A"));
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, QStringLiteral("B"));
             Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_DOWN, QStringLiteral("b"));
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, QStringLiteral("o"));
             Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_DOWN, QStringLiteral("Leerzeichen"));
             bis(raster, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, QStringLiteral("Fertig"));
             EXPECT_EQ(eingabe.Edit1->text(), QStringLiteral("Bo"));
             Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
         },
         "Bo"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // The offscreen platform leaves no window active when a dialog closes; a window manager
        // gives the focus back to the main window.
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 1000));
        fenster->Namensfrage().Spielername = "Anna";
        QString gezeigt;
        QString fokus;
        TDialogbeobachter name;
        name.Antwort = [&](QWidget* dialog) {
            auto* eingabe = qobject_cast<TSpielernameEingabe1*>(dialog);
            ASSERT_NE(eingabe, nullptr);
            gezeigt = eingabe->Edit1->text();
            if (eingabe->focusWidget() == eingabe->Raster)
                fokus = eingabe->Raster->AktuellerText();
            fall.Eingeben(*eingabe);
        };
        name.Warten();
        Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(fenster->Spiel()->WartetAufStart());
        Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(fenster->Spiel()->AktionLaeuft());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster->Spiel()->Laeuft(); }, 5000));
        EXPECT_EQ(name.Geoeffnet, QStringLiteral("TSpielernameEingabe1"));
        EXPECT_EQ(gezeigt, QStringLiteral("Anna"));
        EXPECT_EQ(fokus, QStringLiteral("Fertig"));
        EXPECT_EQ(fenster->Namensfrage().Spielername, fall.Eingetragen);
        const auto punkte = PunkteAufPlatte();
        ASSERT_FALSE(punkte.empty());
        EXPECT_EQ(punkte.back().Spieler, fall.Eingetragen);
    }
}

// The names of the high-score file are Windows-1252: the letters on the screen offer every letter
// it holds and nothing it cannot hold.
TEST(BuchstabenrasterTest, the_letters_on_the_screen_are_those_windows_1252_holds) {
    const QString vorrat = TBuchstabenraster::Zeichenvorrat();
    for (const QChar zeichen : QStringLiteral("AZaz09ÄÖÜäöüßÀÿŠšŒœŽžŸƒªºµÐðÞþ"))
        EXPECT_TRUE(vorrat.contains(zeichen)) << QString(zeichen).toStdString();
    for (const QChar zeichen : QStringLiteral("×÷€łĆˆ "))
        EXPECT_FALSE(vorrat.contains(zeichen)) << QString(zeichen).toStdString();
    EXPECT_EQ(vorrat.size(), QSet<QChar>(vorrat.begin(), vorrat.end()).size());
}

// Between games the d-pad moves a frame over the menu's cells and South opens what it frames, so
// every menu command is in reach; Back asks before the program ends. The frame and the hints
// follow what the player uses.
TEST_F(SpielpadFensterTest, between_games_the_pad_reaches_every_menu_entry_and_ends_the_program) {
    Flur();
    TVirtuellesPad pad;
    auto fenster = Fenster(pad);
    TSpielpad& leser = fenster->Spielpad();
    TZolk& spiel = *fenster->Spiel();
    QStringList gefragt;
    TAntwort antwort = TAntwort::Abbrechen;
    fenster->Meldungsfenster = [&](const QString&, const QString& titel) {
        gefragt.append(titel);
        return antwort;
    };
    EXPECT_EQ(spiel.Menuefokuszelle(), -1);

    struct TZiel {
        SDL_GameControllerButton Weg;
        int Zelle;
        QString Dialog; // empty: a question
        // East cancels; the internet settings have no cancel, South presses their OK in focus.
        SDL_GameControllerButton Schliessen = SDL_CONTROLLER_BUTTON_B;
    };
    const std::vector<TZiel> ziele = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, QStringLiteral("TSpielfeldAuswahl1")},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2, QStringLiteral("TInternet1"), SDL_CONTROLLER_BUTTON_A},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 4, QString()},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 3, QStringLiteral("TBestenlistenauswahl1")},
    };
    for (const TZiel& ziel : ziele) {
        SCOPED_TRACE(ziel.Zelle);
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 1000));
        Druecken(pad, leser, ziel.Weg);
        EXPECT_EQ(spiel.Menuefokuszelle(), ziel.Zelle);
        TDialogbeobachter dialog;
        dialog.Antwort = [&](QWidget*) {
            // The thumb leaves the button that opened it (a virtual pad tells only its state).
            pad.Knopf(SDL_CONTROLLER_BUTTON_A, false);
            QTest::qWait(20);
            Tippen(pad, ziel.Schliessen);
        };
        if (!ziel.Dialog.isEmpty())
            dialog.Warten();
        gefragt.clear();
        Tippen(pad, SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(dialog.Geoeffnet, ziel.Dialog);
        EXPECT_EQ(gefragt, ziel.Dialog.isEmpty() ? QStringList{QStringLiteral("Bestenliste löschen")} : QStringList());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // "Spiel starten": the line over the playfield names the pad's buttons.
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 1000));
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(spiel.Menuefokuszelle(), 0);
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(spiel.WartetAufStart());
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Flur – A (unten) oder Start: los"));
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Pause – Start oder A (unten): weiter"));
    // A key that does something gives the keys back to the line, and hides the menu's frame.
    QTest::keyClick(fenster.get(), Qt::Key_Up);
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Ton aus – Pause – P oder Leertaste: weiter"));
    QTest::keyClick(fenster.get(), Qt::Key_M);
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_FALSE(spiel.Laeuft());
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(spiel.Menuefokuszelle(), -1);
    QTest::keyClick(fenster.get(), Qt::Key_M);

    // Back between games asks; only a yes ends the program.
    gefragt.clear();
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(gefragt, QStringList{QStringLiteral("Zolk beenden")});
    QTest::qWait(50);
    EXPECT_TRUE(fenster->isVisible());
    antwort = TAntwort::OK;
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fenster->isVisible(); }, 2000));
}

// A pad press while the crash sound plays in the middle of a step changes nothing then (Back does
// not end the game under the step, Start does not pause, South starts nothing); it waits, as a key
// waits in the window system's queue, and acts once the step has ended: Back ends the game, Start
// and South find the attempt ending (as Space would) and the playfield then waits for its start.
TEST_F(SpielpadFensterTest, a_pad_press_during_the_crash_sound_waits_until_the_step_has_ended) {
    // The snake eats a plain element (5 points) and then runs into its body.
    Schreiben(Ordner.path(), "Eins.spf",
              Plan({"########", "#......#", "#......#", "#p.....#", "#.....g#", "########"},
                   {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}}));
    struct TFall {
        SDL_GameControllerButton Knopf;
        bool LaeuftDanach;
    };
    for (const TFall& fall : {TFall{SDL_CONTROLLER_BUTTON_BACK, false}, TFall{SDL_CONTROLLER_BUTTON_START, true},
                              TFall{SDL_CONTROLLER_BUTTON_A, true}}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(fall.Knopf));
        TVirtuellesPad pad;
        auto klang = std::make_unique<TWartenderKlang>();
        TWartenderKlang& wartend = *klang;
        auto fenster = Fenster(pad, std::move(klang));
        fenster->Namensfrage().Dialog = [](const std::string&) { return std::optional<std::string>("Pad"); };
        TZolk& spiel = *fenster->Spiel();
        std::vector<int> imKlang;
        wartend.Mitten = [&] {
            pad.Knopf(fall.Knopf, true);
            QTimer::singleShot(60, [&] { pad.Knopf(fall.Knopf, false); });
        };
        wartend.Ende = [&] {
            imKlang = {spiel.Laeuft(), spiel.AktionLaeuft(), spiel.Pausiert(), static_cast<int>(spiel.Leben())};
        };
        QTest::keyClick(fenster.get(), Qt::Key_S);
        QTest::keyClick(fenster.get(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Punkte() == 5; }, 10000));
        QTest::keyClick(fenster.get(), Qt::Key_Up); // into the body
        ASSERT_TRUE(QTest::qWaitFor([&] { return wartend.Wartezeiten == 1 && !imKlang.empty(); }, 10000));
        // In the sound's wait nothing changed: the game runs, the attempt's step waits, no pause.
        EXPECT_EQ(imKlang, (std::vector<int>{1, 1, 0, 2}));
        // Afterwards the press acts where the game then stands.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !spiel.AktionLaeuft(); }, 2000));
        QTest::qWait(50);
        EXPECT_EQ(spiel.Laeuft(), fall.LaeuftDanach);
        EXPECT_EQ(spiel.WartetAufStart(), fall.LaeuftDanach);
        EXPECT_FALSE(spiel.AktionLaeuft());
        EXPECT_FALSE(spiel.Pausiert());
        EXPECT_EQ(wartend.Wartezeiten, 1);
    }
}

// Where SDL finds no pad (no udev, no HIDAPI, no device folder), the game runs as before: the
// reader has started, reads nothing and the keys play.
TEST(SpielpadOhneGeraeteTest, without_a_pad_the_game_runs_and_reads_nothing) {
    QTemporaryDir ordner;
    Schreiben(ordner.path(), "Eins.spf", Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    TForm1 fenster(ordner.path(), std::make_unique<TStummerKlang>());
    fenster.Namensfrage().Dialog = [](const std::string&) { return std::optional<std::string>("Test"); };
    fenster.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.Spielpad().Gestartet(); }, 2000))
        << fenster.Spielpad().Fehler().toStdString();
    EXPECT_EQ(fenster.Spielpad().Anzahl(), 0);
    EXPECT_FALSE(fenster.Spielpad().Liest());
    QTest::keyClick(&fenster, Qt::Key_S);
    QTest::keyClick(&fenster, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster.Spiel()->Laeuft(); }, 5000));
    EXPECT_FALSE(fenster.Spielpad().Liest());
}

// The workshop's try takes the pad as the game does: South starts, the d-pad steers, Back goes
// back to editing.
TEST(SpielpadProbespielTest, the_workshops_try_takes_the_pad) {
    TVirtuellesPad pad;
    TProbespiel probe(QString(), std::make_unique<TStummerKlang>());
    probe.Spielpad()->VirtuellerWeckpfad = &TVirtuellesPad::Weckpfad;
    probe.resize(920, 710);
    probe.show();
    probe.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&probe));
    const std::string mauer(36, '#');
    const std::string frei = "#" + std::string(34, '.') + "#";
    QString fehler;
    ASSERT_TRUE(probe.Starten(Plan({mauer, frei, "#" + std::string(33, '.') + "g#", frei, mauer},
                                   {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}),
                              fehler))
        << fehler.toStdString();
    ASSERT_NE(probe.Spielpad(), nullptr);
    TSpielpad& leser = *probe.Spielpad();
    leser.Nachsehen();
    ASSERT_EQ(leser.Anzahl(), 1);
    bool zurueck = false;
    QObject::connect(&probe, &TProbespiel::Zurueck, [&] { zurueck = true; });

    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(probe.Spiel()->AktionLaeuft());
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(probe.Spiel()->Richtung(), 4);
    Druecken(pad, leser, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(probe.Spiel()->Pausiert());
    pad.Abziehen();
    leser.Nachsehen();
    EXPECT_TRUE(probe.Spiel()->Pausiert());
    TVirtuellesPad zweites;
    leser.Nachsehen();
    Druecken(zweites, leser, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(zurueck);
    EXPECT_FALSE(probe.Spiel()->Laeuft());
    // Back at editing the pad is not read: a press reaches nothing.
    EXPECT_TRUE(leser.Ruht());
    EXPECT_FALSE(leser.Liest());
    EXPECT_FALSE(leser.Abfragt());
    bool gedrueckt = false;
    leser.Gedrueckt = [&](TPadtaste) { gedrueckt = true; };
    Tippen(zweites, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(gedrueckt);
}

} // namespace
