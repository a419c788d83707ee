// SPDX-License-Identifier: GPL-3.0-or-later
// Pausing a running attempt, the line that says how to go on, and the help, on the real window.
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "app/Hilfe.h"
#include "app/Unit1.h"
#include "common/Farbe.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/Zeitbestenliste.h"
#include "settings/Einstellungen.h"
#include "settings/Tastenwahl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Spielfeldbau;

constexpr double Sekunde = 1.0 / 86400.0;

class PauseTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    // The game's clock, in days as the game counts; the test moves it.
    double Jetzt = 46000.0;

    // Three rows of free cells, the snake (head at x = 6) in the middle one heading for the one
    // goal at its end: about three seconds of steps.
    void Flur() {
        const std::string mauer(36, '#');
        const std::string frei = "#" + std::string(34, '.') + "#";
        Schreiben(Ordner.path(), "Flur.spf",
                  Plan({mauer, frei, "#" + std::string(33, '.') + "g#", frei, mauer},
                       {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
    }

    std::unique_ptr<TForm1> Fenster(std::unique_ptr<TKlang> klang = std::make_unique<TStummerKlang>()) {
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::move(klang), [this] { return Jetzt; });
        fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
        fenster->Namensfrage().Dialog = [](const std::string&) { return std::optional<std::string>("Test"); };
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(50);
        return fenster;
    }

    // Game started and its first attempt running.
    std::unique_ptr<TForm1> LaufendesSpiel(std::unique_ptr<TKlang> klang = std::make_unique<TStummerKlang>()) {
        Flur();
        auto fenster = Fenster(std::move(klang));
        QTest::keyClick(fenster.get(), Qt::Key_S);
        EXPECT_TRUE(fenster->Spiel()->WartetAufStart());
        QTest::keyClick(fenster.get(), Qt::Key_Space);
        EXPECT_TRUE(fenster->Spiel()->AktionLaeuft());
        return fenster;
    }

    static int KopfX(TForm1& fenster) { return fenster.Spiel()->Level().Kopf().X(); }

    // Pixels of the panel colour over the playfield: the line's box (the playfield has none).
    static int Kastenpixel(TForm1& fenster) {
        fenster.repaint();
        const TRechteck feld = fenster.Spiel()->Level().Anzeige();
        const QImage& bild = fenster.Flaeche();
        const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
        int anzahl = 0;
        for (int y = std::max(feld.Oben, 0); y < std::min(feld.Unten, bild.height()); ++y)
            for (int x = std::max(feld.Links, 0); x < std::min(feld.Rechts, bild.width()); ++x)
                anzahl += FarbeAusRgb(bild.pixel(x, y)) == knopf;
        return anzahl;
    }
};

// Records the files it is asked to play.
class TKlangprotokoll final : public TKlang {
public:
    explicit TKlangprotokoll(std::shared_ptr<std::vector<QString>> gespielt) : Gespielt(std::move(gespielt)) {}
    void Abspielen(const QString& pfad, bool) override { Gespielt->push_back(pfad); }

private:
    std::shared_ptr<std::vector<QString>> Gespielt;
};

TEST_F(PauseTest, m_switches_every_sound_off_and_on_says_so_and_is_kept_beside_the_settings) {
    Fenster()->close(); // writes "Daten.dat"
    const QByteArray daten = DateiInhalt(Ordner.filePath("Daten.dat"));
    ASSERT_FALSE(daten.isEmpty());
    auto gespielt = std::make_shared<std::vector<QString>>();
    auto fenster = LaufendesSpiel(std::make_unique<TKlangprotokoll>(gespielt));
    TZolk& spiel = *fenster->Spiel();
    // Each step plays its sound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gespielt->size() >= 2; }, 2000));

    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_FALSE(fenster->TonAn());
    EXPECT_TRUE(spiel.AktionLaeuft());
    EXPECT_FALSE(spiel.Pausiert());
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Ton aus"));
    EXPECT_GT(Kastenpixel(*fenster), 0);
    EXPECT_EQ(DateiInhalt(Ordner.filePath("Eigenes.ini")), EigeneEinstellungenKodieren({false, {}}));
    const size_t stumm = gespielt->size();
    const int kopf = KopfX(*fenster);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KopfX(*fenster) > kopf + 2; }, 2000));
    EXPECT_EQ(gespielt->size(), stumm);
    // The word goes after a moment; the game ran on meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Hinweistext().isEmpty(); }, 3000));

    // In a pause too, in front of the line that says how to go on.
    QTest::keyClick(fenster.get(), Qt::Key_P);
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_TRUE(fenster->TonAn());
    EXPECT_TRUE(spiel.Pausiert());
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Ton an – Pause – P oder Leertaste: weiter"));
    QTest::keyClick(fenster.get(), Qt::Key_P);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gespielt->size() > stumm; }, 2000));
    EXPECT_EQ(DateiInhalt(Ordner.filePath("Eigenes.ini")), EigeneEinstellungenKodieren({true, {}}));

    // Off again, and kept after a restart; "Daten.dat" holds the same bytes throughout.
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(DateiInhalt(Ordner.filePath("Daten.dat")), daten);
    fenster->close();
    fenster.reset();
    auto wieder = Fenster();
    EXPECT_FALSE(wieder->TonAn());
    // On the menu, M says so as well.
    QTest::keyClick(wieder.get(), Qt::Key_M);
    EXPECT_TRUE(wieder->TonAn());
    EXPECT_EQ(wieder->Spiel()->Hinweistext(), QStringLiteral("Ton an"));
}

TEST_F(PauseTest, a_broken_own_settings_file_means_sound_on_and_is_replaced_when_switched) {
    DateiAnlegen(Ordner.filePath("Eigenes.ini"), QByteArray("\xFF\x00[Ton\nAn=false", 15));
    auto fenster = Fenster();
    EXPECT_TRUE(fenster->TonAn());
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(DateiInhalt(Ordner.filePath("Eigenes.ini")), EigeneEinstellungenKodieren({false, {}}));
}

// W A S D steer during a game although A and S are commands: those work only between games,
// when nothing steers.
TEST_F(PauseTest, own_keys_steer_and_pause_beside_the_arrows_and_p) {
    ASSERT_TRUE(EigeneEinstellungenSpeichern(Ordner.path(), {true, {'A', 'D', 'W', 'S', 'R'}}));
    auto fenster = LaufendesSpiel();
    TZolk& spiel = *fenster->Spiel();
    const auto kopfY = [&] { return spiel.Level().Kopf().Y(); };
    // R pauses and goes on, as P does.
    QTest::keyClick(fenster.get(), Qt::Key_R);
    EXPECT_TRUE(spiel.Pausiert());
    QTest::keyClick(fenster.get(), Qt::Key_W);
    EXPECT_EQ(spiel.Richtung(), 1); // no turn in a pause
    QTest::keyClick(fenster.get(), Qt::Key_R);
    EXPECT_FALSE(spiel.Pausiert());
    // W turns up into the free row above, D right again.
    const int y = kopfY();
    QTest::keyClick(fenster.get(), Qt::Key_W);
    EXPECT_EQ(spiel.Richtung(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kopfY() < y; }, 2000));
    QTest::keyClick(fenster.get(), Qt::Key_D);
    EXPECT_EQ(spiel.Richtung(), 1);
    const int x = KopfX(*fenster);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KopfX(*fenster) > x; }, 2000));
    EXPECT_EQ(kopfY(), y - 1);
    // S and A steer and open nothing while the game runs.
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_EQ(spiel.Richtung(), 4);
    QTest::keyClick(fenster.get(), Qt::Key_A);
    EXPECT_EQ(spiel.Richtung(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The arrows and P still work.
    QTest::keyClick(fenster.get(), Qt::Key_Right);
    EXPECT_EQ(spiel.Richtung(), 1);
    QTest::keyClick(fenster.get(), Qt::Key_P);
    EXPECT_TRUE(spiel.Pausiert());
    // The help names the keys in force.
    const QString text = THilfe::Text(fenster->Tastenwahl1().Tasten);
    EXPECT_TRUE(text.contains(QStringLiteral("Pfeiltasten, A, D, W, S"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P, Pause, R"))) << text.toStdString();
    // Between games A opens the selection again.
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
    ASSERT_FALSE(spiel.Laeuft());
    TDialogbeobachter beobachter;
    beobachter.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_A);
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TSpielfeldAuswahl1"));
}

TEST_F(PauseTest, t_opens_the_keys_dialog_between_games_which_refuses_commands_and_doubles) {
    auto fenster = Fenster();
    fenster->close();
    const QByteArray daten = DateiInhalt(Ordner.filePath("Daten.dat"));
    fenster = Fenster();
    TTastenwahl1& wahl = fenster->Tastenwahl1();
    const auto eintragen = [&](const char* tasten) {
        for (int i = 0; i < EigeneTastenzahl; ++i) {
            wahl.Felder[i]->clear();
            if (tasten[i] != '.')
                QTest::keyClicks(wahl.Felder[i], QString(QChar(tasten[i])));
        }
    };
    std::vector<QString> gruende;
    TDialogbeobachter beobachter;
    beobachter.Antwort = [&](QWidget*) {
        // Typed small, taken as capitals; a key of a command and one twice are refused.
        for (const char* tasten : {"mdwx.", "qewxp", "qqwx.", "qewxr"}) {
            eintragen(tasten);
            QTest::mouseClick(wahl.OKBtn, Qt::LeftButton);
            gruende.push_back(wahl.isVisible() ? wahl.Grund->text() : QString());
        }
    };
    beobachter.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_T);
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TTastenwahl1"));
    EXPECT_EQ(gruende, (std::vector<QString>{QStringLiteral("M gehört schon zu „Ton aus und an“."),
                                             QStringLiteral("P gehört schon zu „Pause“."),
                                             QStringLiteral("Q ist zweimal gewählt."), QString()}));
    EXPECT_EQ(wahl.Tasten, (TEigeneTasten{'Q', 'E', 'W', 'X', 'R'}));
    EXPECT_EQ(EigeneEinstellungenLesen(Ordner.path()).Tasten, wahl.Tasten);
    EXPECT_EQ(DateiInhalt(Ordner.filePath("Daten.dat")), daten);

    // Abbrechen keeps them; the help shows them and leads to the dialog too.
    TDialogbeobachter hilfe;
    hilfe.Antwort = [&](QWidget* dialog) {
        auto* h = qobject_cast<THilfe*>(dialog);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->Inhalt->text().contains(QStringLiteral("Pfeiltasten, Q, E, W, X")));
        beobachter.Geoeffnet.clear();
        beobachter.Antwort = [&](QWidget*) {
            eintragen("ijkl.");
            QTest::mouseClick(wahl.CancelBtn, Qt::LeftButton);
        };
        beobachter.Warten();
        QTest::mouseClick(h->TastenButton, Qt::LeftButton);
    };
    hilfe.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_F1);
    EXPECT_EQ(hilfe.Geoeffnet, QStringLiteral("THilfe"));
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TTastenwahl1"));
    EXPECT_EQ(wahl.Tasten, (TEigeneTasten{'Q', 'E', 'W', 'X', 'R'}));

    // Kept for the next run.
    fenster->close();
    fenster = Fenster();
    EXPECT_EQ(fenster->Tastenwahl1().Tasten, (TEigeneTasten{'Q', 'E', 'W', 'X', 'R'}));
}

TEST_F(PauseTest, a_download_under_an_old_name_carries_the_new_one_after_the_settings_are_read) {
    TEinstellungen werte;
    werte.Spielliste = "Gewaechshaus\r\n";
    ASSERT_TRUE(EinstellungenSpeichern(Ordner.path(), werte));
    ASSERT_TRUE(QDir(Ordner.path()).mkpath("Spielfelder/Internet"));
    DateiAnlegen(Ordner.filePath("Spielfelder/Internet/Gewaechshaus.spf"), "heruntergeladen");
    auto fenster = Fenster();
    const QString neu = Ordner.filePath("Spielfelder/Internet/Gewächshaus.spf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(neu); }, 2000));
    EXPECT_FALSE(QFileInfo::exists(Ordner.filePath("Spielfelder/Internet/Gewaechshaus.spf")));
    EXPECT_EQ(DateiInhalt(neu), QByteArray("heruntergeladen"));
}

TEST_F(PauseTest, each_pause_key_holds_the_snake_and_goes_on) {
    auto fenster = LaufendesSpiel();
    TZolk& spiel = *fenster->Spiel();
    for (Qt::Key taste : {Qt::Key_P, Qt::Key_Pause, Qt::Key_Space}) {
        const int vorher = KopfX(*fenster);
        ASSERT_TRUE(QTest::qWaitFor([&] { return KopfX(*fenster) > vorher; }, 2000)) << taste;
        QTest::keyClick(fenster.get(), taste);
        ASSERT_TRUE(spiel.Pausiert()) << taste;
        const int angehalten = KopfX(*fenster);
        QTest::qWait(450); // more than four step periods
        EXPECT_EQ(KopfX(*fenster), angehalten) << taste;
        // Arrow keys change nothing during a pause.
        QTest::keyClick(fenster.get(), Qt::Key_Up);
        EXPECT_EQ(spiel.Richtung(), 1) << taste;
        QTest::keyClick(fenster.get(), taste);
        EXPECT_FALSE(spiel.Pausiert()) << taste;
        EXPECT_TRUE(QTest::qWaitFor([&] { return KopfX(*fenster) > angehalten; }, 2000)) << taste;
    }
    EXPECT_TRUE(spiel.Laeuft());
}

// The line of a pause names the keys that end it: an own pause key too, from the start and once
// it is chosen in the dialog.
TEST_F(PauseTest, the_pause_line_names_the_own_pause_key) {
    ASSERT_TRUE(EigeneEinstellungenSpeichern(Ordner.path(), {true, {0, 0, 0, 0, 'R'}}));
    auto fenster = LaufendesSpiel();
    TZolk& spiel = *fenster->Spiel();
    QTest::keyClick(fenster.get(), Qt::Key_R);
    ASSERT_TRUE(spiel.Pausiert());
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Pause – P, R oder Leertaste: weiter"));

    TTastenwahl1& wahl = fenster->Tastenwahl1();
    TDialogbeobachter beobachter;
    beobachter.Antwort = [&](QWidget*) {
        wahl.Felder[EigeneTastePause]->clear();
        QTest::keyClicks(wahl.Felder[EigeneTastePause], QStringLiteral("z"));
        QTest::mouseClick(wahl.OKBtn, Qt::LeftButton);
    };
    beobachter.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spiel.AktionLaeuft(); }, 2000));
    QTest::keyClick(fenster.get(), Qt::Key_T);
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TTastenwahl1"));
    QTest::keyClick(fenster.get(), Qt::Key_S);
    QTest::keyClick(fenster.get(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.AktionLaeuft(); }, 2000));
    QTest::keyClick(fenster.get(), Qt::Key_Z);
    ASSERT_TRUE(spiel.Pausiert());
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Pause – P, Z oder Leertaste: weiter"));
}

TEST_F(PauseTest, the_clock_stands_still_in_a_pause_and_the_time_counts_only_play) {
    auto fenster = LaufendesSpiel();
    TZolk& spiel = *fenster->Spiel();
    Jetzt += 3 * Sekunde;
    QTest::keyClick(fenster.get(), Qt::Key_P);
    Jetzt += 100 * Sekunde;
    EXPECT_EQ(spiel.Spielzeittext(), QStringLiteral("00:03"));
    QTest::keyClick(fenster.get(), Qt::Key_P);
    Jetzt += 2 * Sekunde;
    EXPECT_EQ(spiel.Spielzeittext(), QStringLiteral("00:05"));
    // The goal at the corridor's end completes the playfield; the play list is then used up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spiel.Laeuft() && !spiel.AktionLaeuft(); }, 10000));
    const TZeitBestenliste* zeiten = nullptr;
    for (const TZeitBestenliste& liste : spiel.Bestenliste().Zeitlisten())
        if (liste.SpielfeldKennung == 4711)
            zeiten = &liste;
    ASSERT_NE(zeiten, nullptr);
    ASSERT_EQ(zeiten->Eintraege.size(), 1u);
    EXPECT_EQ(zeiten->Eintraege[0].Wert, 5u);
    // The bonus counts the same 5 seconds: 10 points, 55 s under the target at 10 each, 3000
    // for three lives.
    EXPECT_EQ(spiel.Bestenliste().Punkteliste().Eintraege.at(0).Wert, 10u + 550u + 3000u);
}

TEST_F(PauseTest, the_game_pauses_when_the_window_goes_to_the_background) {
    auto fenster = LaufendesSpiel();
    TZolk& spiel = *fenster->Spiel();

    // Focus to another window.
    QWidget anderes;
    anderes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anderes));
    anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Pausiert(); }, 2000));
    anderes.close();
    fenster->activateWindow();
    QTest::qWait(50);
    EXPECT_TRUE(spiel.Pausiert()); // coming back does not go on by itself
    QTest::keyClick(fenster.get(), Qt::Key_Space);
    EXPECT_FALSE(spiel.Pausiert());

    // Minimised.
    fenster->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Pausiert(); }, 2000));
    fenster->showNormal();
    QTest::keyClick(fenster.get(), Qt::Key_P);
    EXPECT_FALSE(spiel.Pausiert());
}

TEST_F(PauseTest, a_dialog_over_the_game_pauses_it_and_esc_ends_the_game_from_the_pause) {
    auto fenster = LaufendesSpiel();
    TZolk& spiel = *fenster->Spiel();
    struct Fall {
        std::function<void()> oeffnen;
        const char* dialog;
    };
    const Fall faelle[] = {
        {[&] { QTest::mouseDClick(fenster.get(), Qt::LeftButton, {}, QPoint(600, 450)); }, "TAboutBox"},
        {[&] { QTest::keyClick(fenster.get(), Qt::Key_F1); }, "THilfe"},
    };
    for (const Fall& f : faelle) {
        ASSERT_FALSE(spiel.Pausiert());
        int kopfImDialog = -1;
        TDialogbeobachter beobachter;
        beobachter.Antwort = [&](QWidget* w) {
            kopfImDialog = KopfX(*fenster);
            QTest::qWait(350);
            EXPECT_EQ(KopfX(*fenster), kopfImDialog); // no step while the dialog is open
            w->close();
        };
        beobachter.Warten();
        f.oeffnen();
        EXPECT_EQ(beobachter.Geoeffnet, QString::fromLatin1(f.dialog));
        EXPECT_TRUE(spiel.Pausiert()) << f.dialog;
        QTest::keyClick(fenster.get(), Qt::Key_P);
    }
    QTest::keyClick(fenster.get(), Qt::Key_P);
    ASSERT_TRUE(spiel.Pausiert());
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
    EXPECT_FALSE(spiel.Laeuft());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !spiel.AktionLaeuft(); }, 2000));
    EXPECT_FALSE(spiel.Pausiert());
}

TEST_F(PauseTest, a_line_over_the_playfield_says_how_to_go_on_until_the_first_step) {
    Flur();
    auto fenster = Fenster();
    EXPECT_EQ(fenster->Spiel()->Hinweistext(), QString());
    QTest::keyClick(fenster.get(), Qt::Key_S);
    TZolk& spiel = *fenster->Spiel();
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Flur – Leertaste: los"));
    const int start = Kastenpixel(*fenster);
    EXPECT_GT(start, 500);

    QTest::keyClick(fenster.get(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KopfX(*fenster) > 6; }, 2000));
    EXPECT_EQ(Kastenpixel(*fenster), 0);

    QTest::keyClick(fenster.get(), Qt::Key_P);
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Pause – P oder Leertaste: weiter"));
    const int pause = Kastenpixel(*fenster);
    EXPECT_GT(pause, start); // the longer line
    QTest::keyClick(fenster.get(), Qt::Key_P);
    EXPECT_EQ(Kastenpixel(*fenster), 0);

    // A lost life waits for the start again, with the line: down, left, up bites the body.
    const int x = KopfX(*fenster);
    QTest::keyClick(fenster.get(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spiel.Level().Kopf().Y() == 3; }, 2000));
    QTest::keyClick(fenster.get(), Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KopfX(*fenster) < x; }, 2000));
    QTest::keyClick(fenster.get(), Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spiel.AktionLaeuft(); }, 2000));
    EXPECT_TRUE(spiel.Laeuft());
    EXPECT_LT(spiel.Leben(), 3.0);
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Ein Leben verloren – Flur – Leertaste: los"));
    EXPECT_GT(Kastenpixel(*fenster), start); // the longer line, where the start line stood

    // Until the next Space.
    QTest::keyClick(fenster.get(), Qt::Key_Space);
    EXPECT_EQ(spiel.Hinweistext(), QString());
    EXPECT_EQ(Kastenpixel(*fenster), 0);
}

TEST_F(PauseTest, after_a_completed_playfield_the_line_tells_the_bonus_and_names_the_next) {
    Flur();
    // The second playfield of the play list.
    QFile::copy(Ordner.path() + QStringLiteral("/Spielfelder/Flur.spf"),
                Ordner.path() + QStringLiteral("/Spielfelder/Gang.spf"));
    auto fenster = Fenster();
    TZolk& spiel = *fenster->Spiel();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_EQ(spiel.Hinweistext(), QStringLiteral("Flur – Leertaste: los"));
    QTest::keyClick(fenster.get(), Qt::Key_Space);
    Jetzt += 4 * Sekunde;
    // The goal at the corridor's end: 10 points, then the bonus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spiel.AktionLaeuft() && spiel.WartetAufStart(); }, 10000));
    const int32_t bonus = spiel.Punkte() - 10;
    EXPECT_EQ(bonus, 56 * 10 + 3000); // 56 s under the target at 10 each, 1000 for each life
    EXPECT_EQ(spiel.Hinweistext(),
              QStringLiteral("Flur geschafft, Bonus %1 Punkte – Gang – Leertaste: los").arg(bonus));
    EXPECT_GT(Kastenpixel(*fenster), 500);

    QTest::keyClick(fenster.get(), Qt::Key_Space);
    EXPECT_EQ(spiel.Hinweistext(), QString());
    EXPECT_EQ(Kastenpixel(*fenster), 0);
}

TEST_F(PauseTest, s_with_an_empty_play_list_starts_nothing_and_draws_no_line) {
    auto fenster = Fenster();
    const QImage vorher = fenster->Flaeche();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_FALSE(fenster->Spiel()->Laeuft());
    EXPECT_EQ(fenster->Spiel()->Hinweistext(), QString());
    fenster->repaint();
    EXPECT_EQ(fenster->Flaeche(), vorher);
}

TEST(Spielfeldname, drops_folder_ending_and_the_ordering_number) {
    const std::pair<const char*, const char*> faelle[] = {
        {"09 Sumpf", "Sumpf"},          {"09 Sumpf.spf", "Sumpf"},   {"Internet/Winter.spf", "Winter"},
        {"Winter", "Winter"},           {"2048", "2048"},            {"12 ", "12 "},
        {"3D Labyrinth", "3D Labyrinth"}, {"01 Wiese 2", "Wiese 2"}, {"", ""}};
    for (const auto& [datei, name] : faelle)
        EXPECT_EQ(TZolk::Spielfeldname(datei), QString::fromUtf8(name)) << datei;
}

TEST_F(PauseTest, f1_and_h_open_the_help_and_h_and_t_only_while_no_game_runs) {
    Flur();
    auto fenster = Fenster();
    for (Qt::Key taste : {Qt::Key_F1, Qt::Key_H}) {
        TDialogbeobachter beobachter;
        beobachter.Warten();
        QTest::keyClick(fenster.get(), taste);
        EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("THilfe")) << taste;
    }
    QTest::keyClick(fenster.get(), Qt::Key_S);
    ASSERT_TRUE(fenster->Spiel()->Laeuft());
    // Neither H nor T (the own keys) while a game runs.
    for (Qt::Key taste : {Qt::Key_H, Qt::Key_T}) {
        TDialogbeobachter beobachter;
        beobachter.Warten();
        QTest::keyClick(fenster.get(), taste);
        QTest::qWait(60);
        EXPECT_EQ(beobachter.Geoeffnet, QString()) << taste;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << taste;
    }

    // Every key the window answers is named in the help.
    const QString text = THilfe::Text();
    for (const char* name : {"S", "A", "I", "B", "L", "H, F1", "Leertaste", "P, Pause", "Pfeiltasten", "Esc",
                             "Doppelklick", "Menüfeld", "Schild", "Ziele", "wiederkehrende"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
}

} // namespace
