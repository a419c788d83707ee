// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "Testserver.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/SpielernameEingabe.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "level/Spielfelddatei.h"
#include "netz/Katalog.h"
#include "selection/SpielfeldAuswahl.h"
#include "netz/Downloaddienst.h"
#include "settings/Einstellungen.h"
#include "settings/Internet.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Spielfeldbau;
using TVerhalten = TTestserver::TVerhalten;

// The catalogue is served under this path and its requests are counted under it, so it must equal
// the path the window asks the server for.
const QByteArray Katalogpfad = "/daten/zolk/spielfelder/Spielfelder.dat";

// A playfield whose one goal lies right in front of the snake's head.
TSpielfelddaten Einfach(int32_t kennung = 4711) {
    // The goal g stands in column 5 of the middle row and the snake's cells run from column 1 to
    // column 4, so a single step to the right reaches it and no steering is needed to complete the
    // field.
    TSpielfelddaten daten = Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    daten.SpielfeldKennung = kennung;
    return daten;
}

// Every test works on its own temporary folder and its own local server, since gtest builds a new
// fixture for each one. The order matters: files and server answers are set up first and the
// window is opened afterwards, because the window reads the folder and fetches the catalogue as it
// starts. Downloads run inside the call that triggers them, so a test that wants to look at or
// break off a running download arms a timer beforehand.
class DownloadfensterTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    TTestserver Server;
    // Collects each message as "title: text", so a test can compare the exact wording or require
    // that none came.
    QStringList Meldungen;

    // Derives each address from the name, so "Nordsee" points to "/Nordsee.spf" on the test
    // server. This registers the catalogue alone; the playfield itself is served only after a call
    // to Anbieten with the same name.
    void Katalog(const std::vector<std::pair<std::string, int32_t>>& felder) {
        std::vector<TKatalogeintrag> eintraege;
        for (const auto& [name, nummer] : felder)
            eintraege.push_back({nummer, name, Adresse("/" + name + ".spf")});
        Server.Anlegen(Katalogpfad, TKatalog::Schreiben(eintraege));
    }
    std::string Adresse(const std::string& pfad) const {
        return Server.Adresse(QString::fromStdString(pfad)).toStdString();
    }
    void Anbieten(const std::string& name, const TSpielfelddaten& daten) {
        Server.Anlegen(QByteArray::fromStdString("/" + name + ".spf"), SpielfeldKodieren(daten));
    }
    // Only builds the path and creates nothing. An empty name gives the download folder itself,
    // which the tests use to create, remove or look for that folder.
    QString Internetdatei(const QString& name) const {
        return QDir(Ordner.path()).filePath(QStringLiteral("Spielfelder/Internet/") + name);
    }

    // The window with the test server's catalogue, or with the one of `server`.
    std::unique_ptr<TForm1> Fenster(const QString& server = {}) {
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        // Answers at once in place of a message box, which would otherwise wait for a click no
        // test makes. The lambda keeps a pointer to the fixture, so the window must not outlive
        // it; the tests hold their windows in local variables.
        fenster->Meldungsfenster = [this](const QString& text, const QString& titel) {
            Meldungen.append(titel + QStringLiteral(": ") + text);
            return TAntwort::OK;
        };
        // Has to come before show(), because the start of the window already fetches the catalogue
        // from this server.
        fenster->ServerSetzen(server.isEmpty() ? Server.HostMitPort() : server);
        // Tests that hold a download open on purpose raise this value, so that their own key press
        // or close ends it and not this limit.
        fenster->Downloaddienst().StilleMs = 3000;
        fenster->show();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(50); // the activation runs once the window is on the screen
        return fenster;
    }

    static QStringList Eintraege(const QListWidget* liste) {
        QStringList namen;
        for (int i = 0; i < liste->count(); ++i)
            namen.append(liste->item(i)->text());
        return namen;
    }

    // Closes the internet settings through their OK button, as a player would.
    static void InternetEinstellungen(TForm1& fenster, const std::function<void(TInternet1&)>& aendern) {
        TDialogbeobachter beobachter;
        // The ASSERT inside leaves just this lambda, so on a wrong dialog neither the change nor
        // the click on OK happens. The captured references stay valid because the observer ends
        // together with this function.
        beobachter.Antwort = [&](QWidget* w) {
            auto* dialog = qobject_cast<TInternet1*>(w);
            ASSERT_NE(dialog, nullptr);
            aendern(*dialog);
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        };
        // The observer must be waiting before the key is sent: the dialog opens and is answered
        // while keyClick is still running, and the line after it already checks what was opened.
        beobachter.Warten();
        QTest::keyClick(&fenster, Qt::Key_I);
        EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TInternet1"));
    }
};

TEST_F(DownloadfensterTest, first_start_lists_the_local_playfields_then_the_catalogue_fetched_once) {
    Schreiben(Ordner.path(), "Eins.spf", Einfach(1));
    Schreiben(Ordner.path(), "Zwei.spf", Einfach(2));
    Katalog({{"Nordsee", 11}, {"Alpen", 12}});
    auto fenster = Fenster();
    auto& auswahl = fenster->SpielfeldAuswahl1();
    // Local files come first, then the catalogue in its own order: Nordsee stays before Alpen
    // although the alphabet would swap them.
    EXPECT_EQ(Eintraege(auswahl.DstList), (QStringList{"Eins.spf", "Zwei.spf", "Nordsee", "Alpen"}));
    // The catalogue's number is known to the high score list under the title before the playfield
    // has ever been downloaded.
    EXPECT_EQ(fenster->Spiel()->Bestenliste().SpielfeldKennungVonTitel("Alpen"), 12);
    // The later counts build on this first request, so the test stops here if it is wrong.
    ASSERT_EQ(Server.AnzahlFuer(Katalogpfad), 1);

    // Showing the selection refreshes the lists from the held catalogue.
    TDialogbeobachter beobachter;
    beobachter.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_A);
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TSpielfeldAuswahl1"));
    EXPECT_EQ(Server.AnzahlFuer(Katalogpfad), 1);

    // Closing the internet settings fetches it anew; unticking takes the catalogue's playfields
    // away, ticking brings them back at the end of the play list.
    InternetEinstellungen(*fenster, [](TInternet1&) {});
    EXPECT_EQ(Server.AnzahlFuer(Katalogpfad), 2);
    InternetEinstellungen(*fenster, [](TInternet1& d) { d.CheckBox1->setChecked(false); });
    EXPECT_EQ(Eintraege(auswahl.DstList), (QStringList{"Eins.spf", "Zwei.spf"}));
    EXPECT_EQ(fenster->Katalog(), nullptr);
    // The player's own arrangement: Eins.spf is moved out of the play list. When the catalogue
    // returns, its names must be added behind Zwei.spf without bringing Eins.spf back.
    auswahl.ZielTextSetzen("Zwei.spf\r\n");
    auswahl.QuellTextSetzen("Eins.spf\r\n");
    InternetEinstellungen(*fenster, [](TInternet1& d) { d.CheckBox1->setChecked(true); });
    EXPECT_EQ(Eintraege(auswahl.DstList), (QStringList{"Zwei.spf", "Nordsee", "Alpen"}));
    // The three requests are the first start, the first OK with the box ticked and the ticking
    // again. Closing the settings with the box unticked in between made none.
    EXPECT_EQ(Server.AnzahlFuer(Katalogpfad), 3);

    // Free play consults no catalogue.
    auswahl.FreispielSetzen(true);
    EXPECT_TRUE(Eintraege(auswahl.DstList).isEmpty());
    auswahl.FreispielSetzen(false);
    // Leaving free play fills the list of available playfields with local and catalogue names
    // mixed in alphabetical order, unlike the play list above.
    EXPECT_EQ(Eintraege(auswahl.SrcList), (QStringList{"Alpen", "Eins.spf", "Nordsee", "Zwei.spf"}));
}

TEST_F(DownloadfensterTest, a_failed_or_broken_catalogue_leaves_the_game_running) {
    Schreiben(Ordner.path(), "Eins.spf", Einfach(1));
    // An error status leaves no catalogue object at all, whereas the shortened one further down
    // yields an object that reports itself incomplete.
    Server.Anlegen(Katalogpfad, {500, "kaputt", {}});
    auto fenster = Fenster();
    EXPECT_EQ(Eintraege(fenster->SpielfeldAuswahl1().DstList), QStringList{"Eins.spf"});
    EXPECT_EQ(fenster->Katalog(), nullptr); // the next refresh tries again

    // One that ends inside an entry leaves both lists as they were, names read before registered.
    Server.Anlegen(Katalogpfad, TKatalog::Schreiben({{21, "Heide", Adresse("/Heide.spf")},
                                                     {22, "Moor", Adresse("/Moor.spf")}})
                                    .chopped(4));
    // The same window fetches again here, since it holds no catalogue after the failed attempt.
    fenster->SpielfeldAuswahl1().ListenAktualisieren(true);
    EXPECT_EQ(Eintraege(fenster->SpielfeldAuswahl1().DstList), QStringList{"Eins.spf"});
    // Heide lies wholly before the cut, so its number is registered even though neither list takes
    // up its name.
    EXPECT_EQ(fenster->Spiel()->Bestenliste().SpielfeldKennungVonTitel("Heide"), 21);
    ASSERT_NE(fenster->Katalog(), nullptr);
    EXPECT_FALSE(fenster->Katalog()->Vollstaendig());
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_TRUE(fenster->Spiel()->Laeuft());
}

TEST_F(DownloadfensterTest, a_downloaded_playfield_is_played_and_later_runs_play_it_from_disk) {
    Katalog({{"Nordsee", 11}});
    Anbieten("Nordsee", Einfach(11));
    {
        auto fenster = Fenster();
        ASSERT_EQ(fenster->Spielliste(), std::vector<std::string>{"Nordsee"});
        // The download runs to its end within this key press, so the file and the running game can
        // be checked directly afterwards.
        QTest::keyClick(fenster.get(), Qt::Key_S);
        ASSERT_TRUE(fenster->Spiel()->Laeuft());
        EXPECT_TRUE(QFile::exists(Internetdatei("Nordsee.spf")));
        EXPECT_EQ(fenster->Spiel()->Level().SpielfeldKennung(), 11);

        TDialogbeobachter beobachter;
        // The finished game asks for a name for the high score list, and the answer must be
        // prepared before the game can end.
        beobachter.Antwort = NamenEingeben(QStringLiteral("Mia"));
        beobachter.Warten();
        QTest::keyClick(fenster.get(), Qt::Key_Space);
        // Waits for both conditions, because the action that follows the end of the game may still
        // be going on when the game itself no longer runs.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !fenster->Spiel()->Laeuft() && !fenster->Spiel()->AktionLaeuft(); }, 10000));
        // Completed: the goal, the time bonus and the lives bonus are in the points.
        const auto& punkte = fenster->Spiel()->Bestenliste().Punkteliste().Eintraege;
        ASSERT_EQ(punkte.size(), 1u);
        EXPECT_GT(punkte[0].Wert, 3000u);
        fenster->close();
    }
    // The window of the first run is gone at this point, so the count covers that whole run: one
    // request for one game.
    EXPECT_EQ(Server.AnzahlFuer("/Nordsee.spf"), 1);

    // The server no longer serves the file: the next run plays the one on disk.
    Server.Entfernen("/Nordsee.spf");
    auto fenster = Fenster();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_TRUE(fenster->Spiel()->Laeuft());
    EXPECT_EQ(fenster->Spiel()->Level().SpielfeldKennung(), 11);
    // Still the single request of the first run, so the second run did not even ask the server
    // before it took the file from disk.
    EXPECT_EQ(Server.AnzahlFuer("/Nordsee.spf"), 1);
}

TEST_F(DownloadfensterTest, a_playfield_the_catalogue_does_not_list_is_skipped) {
    Katalog({{"Nordsee", 11}});
    Schreiben(Ordner.path(), "Eins.spf", Einfach(1));
    auto fenster = Fenster();
    // "Fehlt" has no .spf ending and no catalogue entry, so there is neither a file nor an address
    // to load it from.
    fenster->SpielfeldAuswahl1().ZielTextSetzen("Fehlt\r\nEins.spf\r\n");
    QTest::keyClick(fenster.get(), Qt::Key_S);
    ASSERT_TRUE(fenster->Spiel()->Laeuft());
    // The skipped entry still counts as a position: the game begins with the second line of the
    // play list and therefore with level 2.
    EXPECT_EQ(fenster->Spiel()->Level().LevelNummer, 2);
    EXPECT_EQ(Server.AnzahlFuer("/Fehlt.spf"), 0);
    EXPECT_TRUE(Meldungen.isEmpty());
}

TEST_F(DownloadfensterTest, picture_list_links_reach_the_link_map_and_the_cursor) {
    Katalog({{"Bilder", 31}});
    TSpielfelddaten daten = Einfach(31);
    daten.Spielfeldart = 2;
    daten.BilderlistenAdresse = Adresse("/bilder.dat");
    Anbieten("Bilder", daten);
    TBilderliste liste;
    // The first picture is not served, so its link has no picture to click on. The second covers x
    // from 8 to 15 and y from 0 to 3 of the playfield picture, though the file behind it measures
    // just 2 by 2 pixels and has to be stretched.
    liste.Eintraege = {{"https://zolk.example/fehlt", Adresse("/fehlt.png"), 0, 0, 4, 4},
                       {"https://zolk.example/readme", Adresse("/rot.png"), 8, 0, 8, 4}};
    Server.Anlegen("/bilder.dat", liste.Schreiben());
    Server.Anlegen("/rot.png", Bildbytes(2, 2, qRgb(255, 0, 0)));
    auto fenster = Fenster();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    ASSERT_TRUE(fenster->Spiel()->Laeuft());
    const TLevel& level = fenster->Spiel()->Level();
    // A link keeps its place in this list even if its picture fails to load, so the numbers of the
    // later links do not shift.
    EXPECT_EQ(level.Verweise(), (std::vector<std::string>{"https://zolk.example/fehlt", "https://zolk.example/readme"}));
    const TRechteck a = level.Anzeige();
    // Converts picture coordinates to window coordinates. At a scale of 2, for example, the
    // picture point (10, 2) lies 20 pixels to the right of and 4 below the top left corner of the
    // display area.
    const double massstab = static_cast<double>(a.Breite()) / level.BildBreite();
    const QPoint zweites(a.Links + static_cast<int>(10 * massstab), a.Oben + static_cast<int>(2 * massstab));
    const QPoint erstes(a.Links + static_cast<int>(2 * massstab), a.Oben + static_cast<int>(2 * massstab));
    // The value is the link's place in the list counted from 1, which leaves 0 for a point without
    // a link. The point in the first entry's area gives 0 because that picture never arrived.
    EXPECT_EQ(level.VerweiswertAn(zweites.x(), zweites.y()), 2);
    EXPECT_EQ(level.VerweiswertAn(erstes.x(), erstes.y()), 0);
    QTest::mouseMove(fenster.get(), zweites);
    EXPECT_EQ(fenster->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(fenster.get(), erstes);
    EXPECT_EQ(fenster->cursor().shape(), Qt::ArrowCursor);
    // The picture was drawn over the playfield picture.
    EXPECT_EQ(static_cast<TFarbe>(level.Hintergrund().Farbwert(10, 2)), FarbeWert(255, 0, 0));
}

TEST_F(DownloadfensterTest, a_cut_picture_list_shows_the_file_error_message) {
    Katalog({{"Bilder", 31}});
    TSpielfelddaten daten = Einfach(31);
    daten.Spielfeldart = 3;
    daten.BilderlistenAdresse = Adresse("/bilder.dat");
    Anbieten("Bilder", daten);
    TBilderliste liste;
    liste.Eintraege = {{"https://zolk.example/", Adresse("/rot.png"), 0, 0, 4, 4}};
    // Two bytes are missing at the end, so the only entry is incomplete. Unlike a missing picture,
    // a broken list makes the whole playfield fail to load.
    Server.Anlegen("/bilder.dat", liste.Schreiben().chopped(2));
    auto fenster = Fenster();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_FALSE(fenster->Spiel()->Laeuft());
    // The message names the downloaded playfield's path on disk, not the address of the picture
    // list that was cut.
    EXPECT_EQ(Meldungen, QStringList{QStringLiteral("Dateifehler: Fehler beim öffnen der Datei: ") +
                                     Internetdatei("Bilder.spf")});
}

TEST_F(DownloadfensterTest, the_download_display_shows_the_connection_then_the_bytes) {
    Katalog({{"Nordsee", 11}});
    const QByteArray feld = SpielfeldKodieren(Einfach(11));
    // The body is sent in pieces of an eighth of its size, so that there is a time at which some
    // but not all bytes have arrived.
    Server.Anlegen("/Nordsee.spf", {200, feld, {}, TVerhalten::Tropfen, static_cast<int>(feld.size() / 8)});
    auto fenster = Fenster();
    // The starting values fail the checks below, so a timer that never fires cannot let the test
    // pass.
    QString text;
    uint32_t balken = 0;
    bool laeuft = false;
    // Must be armed before the key press, which does not return until the download has ended. The
    // timer runs in the event loop that is active meanwhile.
    QTimer::singleShot(450, [&] {
        text = fenster->Spiel()->Downloadtext();
        balken = fenster->Spiel()->Balkenbreite();
        laeuft = fenster->DownloadLaeuft();
    });
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_TRUE(laeuft);
    const QRegularExpressionMatch treffer =
        QRegularExpression(QStringLiteral("^(\\d+) Bytes von (\\d+) Bytes\\.$")).match(text);
    ASSERT_TRUE(treffer.hasMatch()) << text.toStdString();
    // The second number is the full size of the file, the first the bytes received so far.
    EXPECT_EQ(treffer.captured(2).toLongLong(), feld.size());
    // Strictly between 0 and 300, so the bar is neither empty nor full while the download is under
    // way.
    EXPECT_GT(balken, 0u);
    EXPECT_LT(balken, 300u);
    EXPECT_FALSE(fenster->DownloadLaeuft());
    EXPECT_TRUE(fenster->Spiel()->Laeuft());
}

TEST_F(DownloadfensterTest, keys_do_nothing_and_a_close_cancels_a_stalled_download_then_closes_as_usual) {
    Katalog({{"Nordsee", 11}});
    Server.Anlegen("/Nordsee.spf", {200, "x", {}, TVerhalten::Stocken});
    auto fenster = Fenster();
    // Both limits lie far beyond the 300 ms of the timer, so it is the close and no timeout that
    // ends the download.
    fenster->Downloaddienst().StilleMs = 60000;
    fenster->Downloaddienst().FristMs = 120000;
    QString text;
    // Starts as true, so the check below fails if the timer never gets to look.
    bool dialogOffen = true;
    QTimer::singleShot(300, [&] {
        text = fenster->Spiel()->Downloadtext();
        QTest::keyClick(fenster.get(), Qt::Key_A); // would open the selection
        QTest::mouseDClick(fenster.get(), Qt::LeftButton, {}, QPoint(600, 450)); // the About box
        dialogOffen = QApplication::activeModalWidget() != nullptr;
        // The close arrives in the middle of the download. It has to break that off first and then
        // save and shut down as it would without one.
        fenster->close();
    });
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_EQ(text, QStringLiteral("Internetverbindung aufbauen"));
    EXPECT_FALSE(dialogOffen);
    // Spiel() turning null marks the end of the shutdown. It may come after the key press has
    // returned, so the test waits for it before it looks for the saved files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 5000));
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(QFile::exists(QDir(Ordner.path()).filePath("Daten.dat")));
    EXPECT_TRUE(QFile::exists(QDir(Ordner.path()).filePath("Bestenliste.dat")));
    // An interrupted download must leave no partial file, because later runs would take it from
    // disk instead of asking the server.
    EXPECT_FALSE(QFile::exists(Internetdatei("Nordsee.spf")));
    EXPECT_TRUE(Meldungen.isEmpty());
}

TEST_F(DownloadfensterTest, a_close_during_the_first_catalogue_download_still_saves) {
    Server.Anlegen(Katalogpfad, {200, "x", {}, TVerhalten::Stocken});
    // Built by hand and not through Fenster(), which shows the window itself and leaves no chance
    // to arm the timer before the hanging fetch begins.
    auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
    fenster->ServerSetzen(Server.HostMitPort());
    fenster->Downloaddienst().StilleMs = 60000;
    QTimer::singleShot(300, [&] { fenster->close(); });
    fenster->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 5000));
    EXPECT_TRUE(QFile::exists(QDir(Ordner.path()).filePath("Daten.dat")));
    EXPECT_TRUE(QFile::exists(QDir(Ordner.path()).filePath("Bestenliste.dat")));
}

TEST_F(DownloadfensterTest, start_and_close_delete_downloaded_playfields_the_catalogue_dropped) {
    Katalog({{"Nordsee", 11}});
    Anbieten("Nordsee", Einfach(11));
    QDir().mkpath(Internetdatei(""));
    // Both files are there before the window opens. The catalogue names just Nordsee, so the start
    // has to tell the two apart.
    DateiAnlegen(Internetdatei("Nordsee.spf"), SpielfeldKodieren(Einfach(11)));
    DateiAnlegen(Internetdatei("Alt.spf"), "alt");
    {
        auto fenster = Fenster();
        EXPECT_TRUE(QFile::exists(Internetdatei("Nordsee.spf")));
        EXPECT_FALSE(QFile::exists(Internetdatei("Alt.spf")));
        // Written after the cleaning at the start, so only the one at the close can remove it.
        DateiAnlegen(Internetdatei("Neu.spf"), "neu");
        fenster->close();
    }
    EXPECT_FALSE(QFile::exists(Internetdatei("Neu.spf")));
    EXPECT_TRUE(QFile::exists(Internetdatei("Nordsee.spf")));

    // The server drops it: the next start deletes it and the empty folder.
    Katalog({});
    auto fenster = Fenster();
    EXPECT_FALSE(QDir(Internetdatei("")).exists());
}

// The server out of reach at the next start (refused, or given up by the player with Esc or by
// closing the window during the fetch): both lists keep the catalogue's playfields where the
// player put them, a new local playfield still joins, a downloaded playfield plays from disk, and
// the settings written at the close still name them all.
TEST_F(DownloadfensterTest, an_outage_keeps_the_catalogues_playfields_where_the_player_put_them) {
    enum class TAusfall { Verweigert, Esc, Schliessen };
    for (const TAusfall ausfall : {TAusfall::Verweigert, TAusfall::Esc, TAusfall::Schliessen}) {
        SCOPED_TRACE(static_cast<int>(ausfall));
        // Each outage begins with an empty folder; otherwise settings and downloads of the
        // previous round would decide the lists.
        QDir(Ordner.path()).removeRecursively();
        QDir().mkpath(Ordner.path());
        Schreiben(Ordner.path(), "Eins.spf", Einfach(1));
        Katalog({{"Nordsee", 11}, {"Alpen", 12}, {"Heide", 13}});
        Anbieten("Nordsee", Einfach(11));
        {
            auto fenster = Fenster();
            // Mixes local and catalogue names in an order the program would not produce by itself,
            // so a rebuilt list could not pass for a kept one.
            fenster->SpielfeldAuswahl1().ZielTextSetzen("Nordsee\r\nEins.spf\r\nHeide\r\n");
            fenster->SpielfeldAuswahl1().QuellTextSetzen("Alpen\r\n");
            QTest::keyClick(fenster.get(), Qt::Key_S); // downloads Nordsee and plays it
            ASSERT_TRUE(fenster->Spiel()->Laeuft());
            QTest::keyClick(fenster.get(), Qt::Key_Escape);
            fenster->close();
        }
        ASSERT_TRUE(QFile::exists(Internetdatei("Nordsee.spf")));
        // Added between the two runs, so the saved lists do not know it and the second start has
        // to append it.
        Schreiben(Ordner.path(), "Zwei.spf", Einfach(2));

        std::unique_ptr<TForm1> fenster;
        if (ausfall == TAusfall::Verweigert) {
            // Nothing listens on this port, so the connection is refused at once and Fenster() can
            // be used as usual.
            fenster = Fenster(QStringLiteral("127.0.0.1:%1").arg(FreierPort()));
        } else {
            Server.Anlegen(Katalogpfad, {200, "x", {}, TVerhalten::Stocken});
            fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
            fenster->ServerSetzen(Server.HostMitPort());
            fenster->Downloaddienst().StilleMs = 60000;
            TForm1* f = fenster.get();
            bool abgebrochen = false;
            // With the window as context object, Qt drops the call if the window is destroyed
            // before the time is up.
            QTimer::singleShot(400, f, [f, ausfall, &abgebrochen] {
                EXPECT_TRUE(f->DownloadLaeuft());
                abgebrochen = true;
                if (ausfall == TAusfall::Esc)
                    QTest::keyClick(f, Qt::Key_Escape);
                else
                    f->close();
            });
            fenster->show();
            // The lists are read, and the catalogue fetched, once the menu shows.
            ASSERT_TRUE(QTest::qWaitFor([&] { return abgebrochen && !fenster->DownloadLaeuft() &&
                                                     fenster->Katalog() == nullptr &&
                                                     fenster->SpielfeldAuswahl1().DstList->count() > 0; }, 10000));
        }
        const QStringList ziel{"Nordsee", "Eins.spf", "Heide", "Zwei.spf"};
        // After a close during the fetch the window is shutting down, so that case is judged by
        // the saved settings alone.
        if (ausfall != TAusfall::Schliessen) {
            EXPECT_EQ(Eintraege(fenster->SpielfeldAuswahl1().DstList), ziel);
            EXPECT_EQ(Eintraege(fenster->SpielfeldAuswahl1().SrcList), QStringList{"Alpen"});
            QTest::keyClick(fenster.get(), Qt::Key_S); // Nordsee from disk
            EXPECT_TRUE(fenster->Spiel()->Laeuft());
            QTest::keyClick(fenster.get(), Qt::Key_Escape);
            fenster->close();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 5000));
        const TEinstellungen gespeichert = EinstellungenLesen(Ordner.path()).Werte;
        // Zwei.spf stands at the end, and Heide is still named although it was never downloaded
        // and no catalogue confirmed it in this run.
        EXPECT_EQ(gespeichert.Spielliste, "Nordsee\r\nEins.spf\r\nHeide\r\nZwei.spf\r\n");
        EXPECT_EQ(gespeichert.Verfuegbar, "Alpen\r\n");
        EXPECT_TRUE(QFile::exists(Internetdatei("Nordsee.spf")));
    }
}

// One Esc ends the whole load it belongs to, against a server that accepts and never answers
// or trickles: a playfield whose picture list and replacement list name 256 pictures each
// (Esc while the second picture hangs), and a walk through a play list of 15 playfields (Esc
// while the first trickles). No further request follows, the game does not start, and the
// window is free.
TEST_F(DownloadfensterTest, one_esc_ends_the_whole_load_it_belongs_to) {
    enum class TLast { Bilder, Wanderung };
    for (const TLast last : {TLast::Bilder, TLast::Wanderung}) {
        SCOPED_TRACE(static_cast<int>(last));
        const TTestserver::TAntwort haengt{200, "x", {}, TVerhalten::Stocken};
        QByteArray warten; // Esc once this path was asked for
        std::vector<QByteArray> pfade;
        if (last == TLast::Bilder) {
            Katalog({{"Bilder", 31}});
            TSpielfelddaten daten = Einfach(31);
            daten.Spielfeldart = 2;
            daten.BilderlistenAdresse = Adresse("/bilder.dat");
            daten.ErsatzbilderAdresse = Adresse("/ersatz.dat");
            Anbieten("Bilder", daten);
            TBilderliste bilder;
            TErsatzbilderliste ersatz;
            for (int i = 0; i < 256; ++i) {
                const std::string bild = "/bild" + std::to_string(i) + ".png";
                const std::string ersatzbild = "/ersatz" + std::to_string(i) + ".png";
                bilder.Eintraege.push_back({"https://zolk.example/", Adresse(bild), 0, 0, 4, 4});
                ersatz.Eintraege.push_back({static_cast<int32_t>(FarbeWert(0, 0, 0)), Adresse(ersatzbild)});
                // At first every picture hangs. The first one is given a real answer after the
                // loop, so the load gets as far as the second before it stalls.
                Server.Anlegen(QByteArray::fromStdString(bild), haengt);
                Server.Anlegen(QByteArray::fromStdString(ersatzbild), haengt);
                pfade.push_back(QByteArray::fromStdString(bild));
                pfade.push_back(QByteArray::fromStdString(ersatzbild));
            }
            Server.Anlegen("/bild0.png", Bildbytes(2, 2, qRgb(255, 0, 0)));
            Server.Anlegen("/bilder.dat", bilder.Schreiben());
            Server.Anlegen("/ersatz.dat", ersatz.Schreiben());
            // The replacement list is counted as well, so a load that skips on to it after Esc
            // would show up in the sum.
            pfade.push_back("/ersatz.dat");
            warten = "/bild1.png";
        } else {
            std::vector<std::pair<std::string, int32_t>> felder;
            for (int i = 0; i < 15; ++i) {
                const std::string name = "Feld" + std::to_string(i);
                felder.emplace_back(name, 100 + i);
                const QByteArray pfad = QByteArray::fromStdString("/" + name + ".spf");
                Server.Anlegen(pfad, {200, QByteArray(200000, 't'), {}, TVerhalten::Tropfen, 2000, 100});
                pfade.push_back(pfad);
            }
            Katalog(felder);
            warten = "/Feld0.spf";
        }
        auto fenster = Fenster();
        fenster->Downloaddienst().StilleMs = 60000;
        fenster->Downloaddienst().FristMs = 120000;
        QTimer esc;
        // Looks every 20 ms whether the awaited request has arrived and the download is running.
        // The timer stops before the key is sent, so exactly one Esc is pressed, which is the
        // point of the test.
        QObject::connect(&esc, &QTimer::timeout, [&] {
            if (Server.AnzahlFuer(warten) == 1 && fenster->DownloadLaeuft()) {
                esc.stop();
                QTest::keyClick(fenster.get(), Qt::Key_Escape);
            }
        });
        esc.start(20);
        QTest::keyClick(fenster.get(), Qt::Key_S);
        EXPECT_FALSE(esc.isActive()); // Esc came
        int angefragt = 0;
        for (const QByteArray& pfad : pfade)
            angefragt += Server.AnzahlFuer(pfad);
        // With pictures the two requests are bild0 and bild1; the playfield and its picture list
        // are not in the counted paths. On the walk the single request is the one for Feld0.
        EXPECT_EQ(angefragt, last == TLast::Bilder ? 2 : 1); // the first picture came
        EXPECT_FALSE(fenster->Spiel()->Laeuft());
        EXPECT_FALSE(fenster->DownloadLaeuft());
        EXPECT_FALSE(fenster->Downloaddienst().LadungBeendet()); // no load is open any more
        // Removes a playfield that was already downloaded, so the next round does not find files
        // of this one.
        QDir(Internetdatei("")).removeRecursively();
    }
}

// A walk through playfields that each trickle just fast enough for the client's rates ends at
// the service's deadline for the whole load, not one deadline per playfield.
TEST_F(DownloadfensterTest, a_walk_through_the_play_list_ends_at_its_deadline) {
    std::vector<std::pair<std::string, int32_t>> felder;
    for (int i = 0; i < 15; ++i) {
        felder.emplace_back("Feld" + std::to_string(i), 100 + i);
        Server.Anlegen(QByteArray::fromStdString("/Feld" + std::to_string(i) + ".spf"),
                       {200, QByteArray(200000, 't'), {}, TVerhalten::Tropfen, 2000, 100});
    }
    Katalog(felder);
    auto fenster = Fenster();
    fenster->Downloaddienst().StilleMs = 60000;
    fenster->Downloaddienst().FristMs = 120000;
    // Of the three limits this is the only one short enough to take effect, so the end of the walk
    // can be put down to it.
    fenster->Downloaddienst().LadungFristMs = 1500;
    QTest::keyClick(fenster.get(), Qt::Key_S);
    int angefragt = 0;
    for (int i = 0; i < 15; ++i)
        angefragt += Server.AnzahlFuer(QByteArray::fromStdString("/Feld" + std::to_string(i) + ".spf"));
    // After the deadline the walk must not go on to Feld1. A fresh 1500 ms for each playfield
    // would let the sum rise above 1.
    EXPECT_EQ(angefragt, 1);
    EXPECT_FALSE(fenster->Spiel()->Laeuft());
    EXPECT_FALSE(fenster->DownloadLaeuft());
}

// A catalogue whole by HTTP but broken inside (cut short, a name whose length lies, more
// entries than the cap) takes nothing from the lists at a first start or a later one: the
// local playfields come, the saved play list stays and is saved again as it was.
TEST_F(DownloadfensterTest, a_catalogue_broken_inside_never_empties_the_lists) {
    const QByteArray ganz = TKatalog::Schreiben({{21, "Heide", Adresse("/Heide.spf")}, {22, "Moor", Adresse("/Moor.spf")}});
    QByteArray luegt = ganz;
    // The name also occurs in its own address, but indexOf returns the first match, which is the
    // name field.
    const qsizetype name = luegt.indexOf("Moor"); // the name; its address follows
    // Covers a name that was not found, where indexOf gives -1, and makes sure that the four bytes
    // before it exist.
    ASSERT_GT(name, 4);
    // The four bytes before the name hold its length as a little-endian number. The 4 for "Moor"
    // becomes 1073741824, far more than the data has left. Calling data() detaches the copy, so
    // ganz stays as it was.
    qToLittleEndian<int32_t>(1 << 30, luegt.data() + name - 4);
    std::vector<TKatalogeintrag> viele;
    // All entries may share one address, since the test never downloads a playfield.
    for (int i = 0; i < 20001; ++i)
        viele.push_back({1000 + i, "F" + std::to_string(i), Adresse("/f.spf")});
    const std::pair<const char*, QByteArray> kataloge[] = {
        {"cut short", ganz.chopped(4)}, {"a length that lies", luegt}, {"20 001 entries", TKatalog::Schreiben(viele)}};
    for (const auto& [fall, katalog] : kataloge) {
        for (const bool ersterStart : {true, false}) {
            SCOPED_TRACE(std::string(fall) + (ersterStart ? ", first start" : ", later start"));
            QDir(Ordner.path()).removeRecursively();
            QDir().mkpath(Ordner.path());
            Schreiben(Ordner.path(), "Eins.spf", Einfach(1));
            Schreiben(Ordner.path(), "Zwei.spf", Einfach(2));
            // A later start is imitated by writing the settings file before the window opens.
            // Nordsee and Alpen appear in none of the broken catalogues, so they would vanish if
            // the lists were matched against them.
            if (!ersterStart) {
                TEinstellungen werte;
                werte.Spielliste = "Nordsee\r\nZwei.spf\r\n";
                werte.Verfuegbar = "Eins.spf\r\nAlpen\r\n";
                QByteArray daten;
                ASSERT_TRUE(EinstellungenKodieren(werte, daten));
                DateiAnlegen(EinstellungenPfad(Ordner.path()), daten);
            }
            Server.Anlegen(Katalogpfad, katalog);
            const QString spielliste = ersterStart ? "Eins.spf\r\nZwei.spf\r\n" : "Nordsee\r\nZwei.spf\r\n";
            {
                auto fenster = Fenster();
                ASSERT_NE(fenster->Katalog(), nullptr);
                // The catalogue object exists but reports itself incomplete, which keeps the saved
                // names from being judged by it.
                EXPECT_FALSE(fenster->Katalog()->Vollstaendig());
                EXPECT_EQ(QString::fromStdString(fenster->SpielfeldAuswahl1().ZielText()), spielliste);
                fenster->close();
            }
            // Read from disk after the window has closed, so this checks what the close wrote and
            // not just what was shown.
            EXPECT_EQ(QString::fromStdString(EinstellungenLesen(Ordner.path()).Werte.Spielliste), spielliste);
        }
    }
}

// Esc gives up a playfield download that hangs; the display says so while it waits.
TEST_F(DownloadfensterTest, esc_gives_up_a_hanging_download_and_the_display_says_so) {
    Katalog({{"Nordsee", 11}});
    Server.Anlegen("/Nordsee.spf", {200, "x", {}, TVerhalten::Stocken});
    auto fenster = Fenster();
    fenster->Downloaddienst().StilleMs = 60000;
    fenster->Downloaddienst().FristMs = 120000;
    // Stays at -1 if the timer never runs, which is told apart from a display without any dark
    // pixels.
    int hinweispixel = -1;
    QTimer::singleShot(300, [&] {
        // "Esc: abbrechen" under the status text, inside the display's box.
        fenster->repaint();
        const QImage& bild = fenster->Flaeche();
        hinweispixel = 0;
        // Counts the dark pixels in a strip of 140 by 20, which is 2800 pixels. More than 20 of
        // them must be dark; the exact shape of the letters, which depends on the font, does not
        // matter.
        for (int y = 28; y < 48; ++y)
            for (int x = 10; x < 150; ++x)
                hinweispixel += qGray(bild.pixel(x, y)) < 96;
        QTest::keyClick(fenster.get(), Qt::Key_Escape);
    });
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_GT(hinweispixel, 20);
    EXPECT_FALSE(fenster->DownloadLaeuft());
    EXPECT_FALSE(QFile::exists(Internetdatei("Nordsee.spf")));
    EXPECT_TRUE(fenster->isVisible());
}

} // namespace
