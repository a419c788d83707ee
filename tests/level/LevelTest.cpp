// SPDX-License-Identifier: GPL-3.0-or-later
#include "level/Level.h"
#include "Spielfeldbau.h"
#include "Testhilfen.h"
#include "common/Leinwand.h"
#include "level/Spielfelddatei.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

// The controller side of the level: the direction byte, the heading from neck to head, and
// counters for the status drawing.
class TSteuerung final : public TLevelsteuerung {
public:
    // The level holds a reference to this controller, so the controller is built first and gets
    // its pointer back later, in SetUp. Startrichtung dereferences it, so it must be set before a
    // level asks for its heading.
    const TLevel* Level = nullptr;
    // The byte as last stored by RichtungSetzen. The orientation test ties the values to headings:
    // 1 right, 2 left, 3 up, 4 down.
    uint8_t Code = 0;
    int Levelwerte = 0;
    int Punkte = 0;

    uint8_t Richtung() const override { return Code; }
    void RichtungSetzen(uint8_t richtung) override { Code = richtung; }
    // Asks the level itself for the heading, so the tests see the value derived from the loaded
    // start cells and not a fixed one.
    uint8_t Startrichtung() const override { return Level->RichtungVomHals(); }
    void LevelwerteZeichnen(TLeinwand&) override { ++Levelwerte; }
    void PunkteZeichnen(TLeinwand&) override { ++Punkte; }
};

// Fetches nothing over a network: records what it was asked and, for a picture list, links the
// rectangle (2, 2)-(8, 6) of the picture to "https://example.org/".
class TNetzAttrappe final : public THerunterlader {
public:
    // Borrowed log of the requested names; while it is null, requests are answered but not
    // recorded.
    std::vector<std::string>* Spielfelder = nullptr;

    // Reports failure each time, so a playfield that is missing on disk stays missing after the
    // request.
    bool SpielfeldHolen(const std::string& name, const QString&) override {
        if (Spielfelder)
            Spielfelder->push_back(name);
        return false;
    }
    // Map values count from 1 because 0 means "no link": the value 1 painted here belongs to the
    // first entry of the list, index 0. The loops exclude the right and lower edge, so columns 2
    // to 7 and rows 2 to 5 carry the link.
    TBilderstand BilderHolen(const std::string&, TBild&, TBild& karte,
                             std::vector<std::string>& verweise) override {
        verweise.push_back("https://example.org/");
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 8; ++x)
                karte.FarbwertSetzen(x, y, 1);
        return TBilderstand::Bereit;
    }
};

// GoogleTest builds a new fixture for every test, so each one starts with an empty folder, an
// unloaded level and no messages. The member order matters: Level comes last because its
// constructor uses the folder path and the controller, and its callback writes to Meldungen.
// Destruction runs in reverse, so these outlive the level.
class LevelTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    // Must be declared before Fenster, which is built on it. Tests read drawn pixels back from
    // this image.
    QImage Fensterbild{920, 710, QImage::Format_RGB32};
    TLeinwand Fenster{Fensterbild};
    TSteuerung Steuerung;
    std::vector<QString> Meldungen;
    // Stands in for the message box: it keeps the text, drops the second string and answers OK at
    // once, so that no test waits for a user. Tests judge from Meldungen whether a refusal was
    // loud or quiet.
    TLevel Level{Ordner.path(), Steuerung, [this](const QString& text, const QString&) {
                     Meldungen.push_back(text);
                     return TAntwort::OK;
                 }};

    void SetUp() override { Steuerung.Level = &Level; }

    // Takes the whole route through a real file: encode and write, read back, then show. A refused
    // file returns false before LevelZeigen, which lets tests check what the earlier load left
    // behind. Calling it again reuses the same Level, so state carries over between loads on
    // purpose.
    bool Laden(const TSpielfelddaten& daten, const std::string& name = "Feld.spf") {
        const QString pfad = Schreiben(Ordner.path(), name, daten);
        if (!Level.SpielfeldLesen(pfad, SpielfeldKennungstext, Fenster))
            return false;
        Level.LevelZeigen(Fenster, QSize(920, 710));
        return true;
    }

    // Coordinates are pixels of the working surface, not cells. The cast turns the signed value of
    // Farbwert into the type of the colour constants.
    TFarbe Arbeitspixel(int x, int y) const {
        return static_cast<TFarbe>(Level.Arbeitsflaeche().Farbwert(x, y));
    }
};

// Ten columns by six rows of free cells, which at 4 pixels per cell gives a picture of 40 x 24.
// Several expected numbers below rest on this size.
const std::vector<std::string> Wiese = {
    "..........", "..........", "..........", "..........", "..........", "..........",
};

TEST_F(LevelTest, snake_stands_on_its_start_cells_facing_from_neck_to_head) {
    ASSERT_TRUE(Laden(Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}})));
    EXPECT_EQ(Level.Schwanzspur(), TZolkElemente(1, 2)); // only orients the tail
    // Four start cells split into the tail trace (1, 2), two body cells and the head; the last
    // body cell is the neck.
    ASSERT_EQ(Level.Koerper().size(), 2u);
    EXPECT_EQ(Level.Koerper()[0], TZolkElemente(2, 2));
    EXPECT_EQ(Level.Hals(), TZolkElemente(3, 2));
    EXPECT_EQ(Level.Kopf(), TZolkElemente(4, 2));
    EXPECT_EQ(Steuerung.Code, 1);
    // Column 1 must read as free: the first start cell gives the tail its direction but is not
    // occupied. Only columns 2 to 4 belong to the snake.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Level.Matrix().Wert(x, 2), x >= 2 && x <= 4 ? ZelleZolk : ZelleFrei) << x;
    EXPECT_EQ(Steuerung.Levelwerte, 1);
    EXPECT_EQ(Level.SpielfeldKennung(), 4711);
    EXPECT_EQ(Level.Zellgroesse(), static_cast<uint32_t>(Zelle));
    EXPECT_EQ(Level.Quellbereich(), (TRechteck{0, 0, 10 * Zelle, 6 * Zelle}));
}

// The head and body pictures face right as stored; the nose column tells the orientation on the
// working surface.
TEST_F(LevelTest, head_and_body_pictures_turn_with_the_snake) {
    struct TFall {
        const char* Name;
        std::vector<TZolkElemente> Start;
        uint8_t Richtung;
        // Offsets are pixels within one cell, so the same pair serves for head and body.
        int NaseX, NaseY; // a pixel of the nose inside the cell, and one that is not nose
        int AndersX, AndersY;
    };
    // The last pixel column or row of a cell, 3 for cells of 4 pixels.
    const int r = Zelle - 1;
    // The stored nose is the right column. Facing left it moves to column 0, facing down to row 3,
    // facing up to row 0. The other coordinate is kept at 1 so that no probe hits a corner, where
    // the transparent pixel lies whichever way the picture is turned.
    const TFall faelle[] = {
        {"right", {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, 1, r, 1, 0, 1},
        {"left", {{8, 3}, {7, 3}, {6, 3}, {5, 3}}, 2, 0, 1, r, 1},
        {"down", {{4, 0}, {4, 1}, {4, 2}, {4, 3}}, 4, 1, r, 1, 0},
        {"up", {{4, 5}, {4, 4}, {4, 3}, {4, 2}}, 3, 1, 0, 1, r},
    };
    // The cases load into one level in turn, so each also shows that the heading and pictures of
    // the case before are replaced.
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        ASSERT_TRUE(Laden(Plan(Wiese, fall.Start)));
        EXPECT_EQ(Steuerung.Code, fall.Richtung);
        const TZolkElemente kopf = fall.Start.back();
        // Start[1] is the first cell that is drawn as body; Start[0] is only the tail trace and
        // would show the playfield.
        const TZolkElemente koerper = fall.Start[1];
        const auto pixel = [&](TZolkElemente zelle, int dx, int dy) {
            return Arbeitspixel(zelle.X() * Zelle + dx, zelle.Y() * Zelle + dy);
        };
        EXPECT_EQ(pixel(kopf, fall.NaseX, fall.NaseY), Kopfnase);
        EXPECT_EQ(pixel(kopf, fall.AndersX, fall.AndersY), Kopffarbe);
        EXPECT_EQ(pixel(koerper, fall.NaseX, fall.NaseY), Koerpernase);
        EXPECT_EQ(pixel(koerper, fall.AndersX, fall.AndersY), Koerperfarbe);
    }
}

TEST_F(LevelTest, transparent_colour_of_the_head_shows_the_playfield) {
    ASSERT_TRUE(Laden(Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}})));
    // Pixel (16, 8) is the top-left corner of the head cell, which the head picture leaves
    // transparent. Its neighbour (17, 8) is opaque, which proves that the head was drawn there at
    // all.
    EXPECT_EQ(Arbeitspixel(4 * Zelle, 2 * Zelle), Hintergrundfarbe);
    EXPECT_EQ(Arbeitspixel(4 * Zelle + 1, 2 * Zelle), Kopffarbe);
}

TEST_F(LevelTest, elements_are_drawn_on_the_element_surface_and_counted) {
    // The grid holds two goals, one plain, one recurring element and one code without a kind,
    // which explains the 2 goals and 5 positions expected below.
    ASSERT_TRUE(Laden(Plan({"g.p.", "r.gx", "...."}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}})));
    EXPECT_EQ(Level.Matrix().Zielanzahl, 2);
    EXPECT_EQ(Level.Matrix().Elementpositionen().size(), 5u); // the code without a kind is listed too
    EXPECT_EQ(Level.Elementflaeche().Farbwert(0, 0), static_cast<int32_t>(Zielfarbe));
    EXPECT_EQ(Level.Elementflaeche().Farbwert(2 * Zelle + 1, 1), static_cast<int32_t>(Einfachfarbe));
    // Cell (3, 1) holds the code without a kind. It is listed as a position but has no picture, so
    // the background shows at pixel (13, 5).
    EXPECT_EQ(Level.Elementflaeche().Farbwert(3 * Zelle + 1, Zelle + 1),
              static_cast<int32_t>(Hintergrundfarbe));
    // Cell (0, 0) holds a goal, yet the background surface stays bare: elements go to their own
    // surface and leave this one untouched.
    EXPECT_EQ(Level.Hintergrund().Farbwert(0, 0), static_cast<int32_t>(Hintergrundfarbe));
}

TEST_F(LevelTest, refused_files_leave_the_level_as_it_was) {
    ASSERT_TRUE(Laden(Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}})));
    const TSpielfelddaten gut = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    QByteArray bytes = SpielfeldKodieren(gut);

    struct TFall {
        const char* Name;
        QByteArray Inhalt;
        // Whether the refusal is announced; the grid of width 0 is the one case here that is
        // refused without a message.
        bool Meldung;
    };
    QByteArray kennung = bytes;
    kennung[5] = 'z'; // "ZolkSpielfeld" with a lower-case letter
    QByteArray version = bytes;
    version[18] = 3;
    // Replacing the whole entry removes the grid while the rest of the playfield stays valid, so
    // the refusal can be put down to the grid alone.
    TSpielfelddaten leer = gut;
    leer.Raster = TBildeintrag{};
    TSpielfelddaten zweiStart = gut;
    // Two cells are one short of the minimum of three: tail trace, neck and head.
    zweiStart.Startpositionen = {{1, 2}, {2, 2}};
    const TFall faelle[] = {
        {"wrong tag", kennung, true},
        {"version 3", version, true},
        {"file ends early", bytes.left(bytes.size() / 2), true},
        {"grid of width 0", SpielfeldKodieren(leer), false},
        {"two start cells", SpielfeldKodieren(zweiStart), true},
    };
    // The good level is loaded once, before the loop, so it has to survive all refusals in a row
    // and not just one.
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Meldungen.clear();
        const QString pfad = QDir(Ordner.path()).filePath(QStringLiteral("Spielfelder/Kaputt.spf"));
        DateiAnlegen(pfad, fall.Inhalt);
        EXPECT_FALSE(Level.SpielfeldLesen(pfad, SpielfeldKennungstext, Fenster));
        ASSERT_EQ(Meldungen.size(), fall.Meldung ? 1u : 0u);
        if (fall.Meldung)
            EXPECT_EQ(Meldungen[0],
                      QStringLiteral("Fehler beim öffnen der Datei: ") + QDir::toNativeSeparators(pfad));
        EXPECT_EQ(Level.Kopf(), TZolkElemente(4, 2));
        EXPECT_EQ(Level.Matrix().Wert(3, 2), ZelleZolk);
    }
    Meldungen.clear();
    // A file that does not exist is refused without a message, unlike a file that exists but
    // cannot be read as a playfield.
    EXPECT_FALSE(
        Level.SpielfeldLesen(Ordner.path() + QStringLiteral("/fehlt.spf"), SpielfeldKennungstext, Fenster));
    EXPECT_TRUE(Meldungen.empty());
}

// Only fewer than three start cells are refused; cells outside the grid are placed as they are
// and every cell access is bounds-checked.
TEST_F(LevelTest, start_cells_outside_the_grid_load_and_the_snake_stands_there) {
    struct Fall {
        const char* name;
        std::vector<TZolkElemente> start;
    };
    // The extreme values guard the arithmetic on cells: multiplying INT32_MAX by the cell size,
    // for example, would overflow an int. In the first case (8, 2) and (9, 2) are marked and the
    // head at (10, 2) is just past the last column.
    const Fall faelle[] = {
        {"head right of the grid", {{7, 2}, {8, 2}, {9, 2}, {10, 2}}},
        {"all far outside", {{-5, -5}, {-4, -5}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}}},
        {"tail above the grid", {{3, -2}, {3, -1}, {3, 0}, {3, 1}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Meldungen.clear();
        ASSERT_TRUE(Laden(Plan(Wiese, fall.start)));
        EXPECT_TRUE(Meldungen.empty());
        EXPECT_EQ(Level.Kopf(), fall.start.back());
        EXPECT_EQ(Level.Koerper().size(), fall.start.size() - 2);
        // Outside the 10 x 6 grid a read yields -1, inside it the snake's mark. The first start
        // cell is left out of the inside check because it is not occupied.
        for (const TZolkElemente& zelle : fall.start) {
            const bool drinnen = zelle.X() >= 0 && zelle.X() < 10 && zelle.Y() >= 0 && zelle.Y() < 6;
            if (!drinnen)
                EXPECT_EQ(Level.Matrix().Wert(zelle.X(), zelle.Y()), -1);
            else if (!(zelle == fall.start.front()))
                EXPECT_EQ(Level.Matrix().Wert(zelle.X(), zelle.Y()), ZelleZolk);
        }
        // No result is compared here: redrawing a snake that lies partly or wholly outside merely
        // has to get through.
        Level.FlaecheErneuern();
        Level.Zeichnen(Fenster);
    }
}

// A grid of columns but no rows loads: every cell lies outside it.
TEST_F(LevelTest, a_grid_of_height_zero_loads_with_its_columns) {
    TSpielfelddaten d = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    d.Raster = TBildeintrag{};
    d.Raster.Breite = 10;
    d.Raster.Hoehe = 0;
    ASSERT_TRUE(Laden(d));
    EXPECT_EQ(Level.Matrix().Breite(), 10);
    EXPECT_EQ(Level.Matrix().Hoehe(), 0);
    EXPECT_EQ(Level.Matrix().Wert(1, 0), -1);
    // The cell size comes from the width, 40 pixels over 10 columns, so it is still 4 although
    // there are no rows to divide by.
    EXPECT_EQ(Level.Zellgroesse(), static_cast<uint32_t>(d.Spielfeldbild.Bild.Breite() / 10));
    EXPECT_EQ(Level.Matrix().Zielanzahl, 0);
}

TEST_F(LevelTest, successor_check_refuses_another_identity_quietly_in_free_play) {
    TSpielfelddaten erstes = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    erstes.HatNachfolger = true;
    erstes.NachfolgerDatei = "Zwei.spf";
    erstes.NachfolgerKennung = 2;
    erstes.FreispielListe = "Kette";
    // Set before the loads, because the test is about how a mismatch is handled in free play.
    Level.Freispiel = true;
    ASSERT_TRUE(Laden(erstes));
    EXPECT_EQ(Level.FreispielListe(), "Kette");

    TSpielfelddaten fremd = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    fremd.SpielfeldKennung = 3;
    // The name matches the announced successor but the identity is 3 instead of 2, so the file is
    // refused and the level keeps identity 4711.
    EXPECT_FALSE(Laden(fremd, "Zwei.spf"));
    EXPECT_TRUE(Meldungen.empty());
    EXPECT_EQ(Level.SpielfeldKennung(), 4711);
    EXPECT_EQ(Level.FreispielListe(), ""); // emptied by every read; the chain puts it back

    // Same name, now with the announced identity 2: it was the identity alone that blocked the
    // load.
    fremd.SpielfeldKennung = 2;
    EXPECT_TRUE(Laden(fremd, "Zwei.spf"));
}

// The first file names the second as successor, and every identity involved is 4711, so the
// successor check has nothing to object to. The second file sets no successor of its own; the
// values expected at the end are therefore those left from the first load.
TEST_F(LevelTest, version_0_file_keeps_the_successor_fields) {
    TSpielfelddaten erstes = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    erstes.HatNachfolger = true;
    erstes.NachfolgerDatei = "Alt.spf";
    erstes.NachfolgerKennung = 4711;
    ASSERT_TRUE(Laden(erstes));

    TSpielfelddaten alt = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    alt.Version = 0;
    alt.Spielfeldart = 0;
    alt.SpielfeldKennung = 4711;
    ASSERT_TRUE(Laden(alt, "Alt.spf"));
    EXPECT_TRUE(Level.HatNachfolger);
    EXPECT_EQ(Level.NachfolgerDatei(), "Alt.spf");
    EXPECT_EQ(Level.NachfolgerKennung(), 4711);
}

TEST_F(LevelTest, playfield_path_names_only_files_in_the_playfield_folders) {
    std::vector<std::string> geholt;
    auto netz = std::make_unique<TNetzAttrappe>();
    // Has to happen before the move below, after which netz no longer points to the downloader.
    netz->Spielfelder = &geholt;
    Level.HerunterladerSetzen(std::move(netz));
    const QDir ordner(Ordner.path());
    // A name ending in .spf maps straight to the playfield folder. The file does not exist here,
    // yet no download is asked for, as the log below shows.
    EXPECT_EQ(Level.SpielfeldPfad("Wiese.spf"), ordner.filePath(QStringLiteral("Spielfelder/Wiese.spf")));
    // Without the ending the name belongs to the Internet folder and .spf is added. The path is
    // returned even though the download fails.
    EXPECT_EQ(Level.SpielfeldPfad("Wiese"),
              ordner.filePath(QStringLiteral("Spielfelder/Internet/Wiese.spf")));
    EXPECT_EQ(geholt, std::vector<std::string>{"Wiese"}); // missing on disk: fetched first
    // Empty names, parent folders, both kinds of slash and a drive prefix all yield an empty path,
    // so a name taken from a file cannot lead out of the playfield folders.
    for (const std::string name :
         {"", "..", "../Wiese.spf", "a/b.spf", "a\\b.spf", "C:Wiese.spf", "/etc/passwd"})
        EXPECT_TRUE(Level.SpielfeldPfad(name).isEmpty()) << name;
}

TEST_F(LevelTest, play_list_skips_entries_that_do_not_load) {
    const TSpielfelddaten gut = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    Schreiben(Ordner.path(), "Eins.spf", gut);
    QByteArray kaputt = SpielfeldKodieren(gut);
    kaputt[5] = 'z';
    DateiAnlegen(QDir(Ordner.path()).filePath(QStringLiteral("Spielfelder/Zwei.spf")), kaputt);
    TSpielfelddaten drittes = gut;
    // Differs from the 4711 of the first file, so the check below can tell which of the two was
    // loaded.
    drittes.SpielfeldKennung = 3;
    Schreiben(Ordner.path(), "Drei.spf", drittes);
    const std::vector<std::string> liste{"Eins.spf", "Zwei.spf", "Fehlt.spf", "Drei.spf"};
    TLadegedaechtnis gedaechtnis;

    ASSERT_TRUE(Level.LevelLaden(Fenster, liste, QSize(920, 710), gedaechtnis));
    EXPECT_EQ(Level.LevelNummer, 1);
    // LevelNummer counts from 1. Starting at 2, the load passes over the damaged second and the
    // missing third entry and leaves the number at 4, the entry that did load.
    Level.LevelNummer = 2;
    ASSERT_TRUE(Level.LevelLaden(Fenster, liste, QSize(920, 710), gedaechtnis));
    EXPECT_EQ(Level.LevelNummer, 4);
    EXPECT_EQ(Level.SpielfeldKennung(), 3);
    EXPECT_EQ(Meldungen.size(), 1u); // the wrong tag; the missing file is quiet
    EXPECT_EQ(gedaechtnis.LetzteNummer, 4);
    EXPECT_EQ(gedaechtnis.LetzteDatei, "Drei.spf");
    EXPECT_EQ(gedaechtnis.LetzteKennung, 3);
    // One past the end of a list of four: nothing is left to try, so the load fails.
    Level.LevelNummer = 5;
    EXPECT_FALSE(Level.LevelLaden(Fenster, liste, QSize(920, 710), gedaechtnis));
}

TEST_F(LevelTest, picture_list_address_without_network_fails_the_load) {
    TSpielfelddaten daten = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    daten.Spielfeldart = 2;
    daten.BilderlistenAdresse = "http://example.org/bilder.dat";
    // No downloader has been set, so the pictures cannot be fetched and the read fails, without a
    // message.
    EXPECT_FALSE(Laden(daten));
    EXPECT_TRUE(Meldungen.empty());

    TBild bild(12, 8);
    // An empty address counts as nothing to fetch: the result is Bereit, with a link map of the
    // picture's size filled with 0 and no links.
    EXPECT_EQ(Level.BilderLaden("", bild), TBilderstand::Bereit);
    EXPECT_EQ(Level.Verweiskarte().Breite(), 12);
    EXPECT_EQ(Level.Verweiskarte().Hoehe(), 8);
    EXPECT_EQ(Level.Verweiskarte().Farbwert(5, 5), 0);
    EXPECT_TRUE(Level.Verweise().empty());
}

// A picture 40 x 30 in client areas of several sizes (35 pixels of the height are the status band).
TEST_F(LevelTest, display_rectangle_scales_by_whole_factors_or_shrinks) {
    // Eight rows of ten cells give a picture of 40 x 32 pixels.
    ASSERT_TRUE(Laden(Plan({"..........", "..........", "..........", "..........", "..........",
                            "..........", "..........", ".........."},
                           {{1, 2}, {2, 2}, {3, 2}, {4, 2}})));
    ASSERT_EQ(Level.BildBreite(), 40u);
    ASSERT_EQ(Level.BildHoehe(), 32u);
    struct TFall {
        QSize Client;
        TRechteck Erwartet;
    };
    // The height left for the picture is the client height minus 35. For 100 x 115 that is 100 x
    // 80: the factor 2.5 is cut to 2, the picture becomes 80 x 64, and centring puts it at 10 and
    // 35 + 8 = 43. Below 1 the factor stays fractional, since cutting it would give 0: for 30 x 91
    // it is 0.75, the size 30 x 24 and the top 35 + 16 = 51.
    const TFall faelle[] = {
        {{40, 67}, {0, 35, 40, 67}},     // exact fit, right below the band
        {{100, 115}, {10, 43, 90, 107}}, // 2.5 times: scale 2, centred
        {{20, 67}, {0, 43, 20, 59}},     // narrower: real factor 0.5
        {{30, 91}, {0, 51, 30, 75}},     // narrower: real factor 0.75
    };
    for (const TFall& fall : faelle) {
        Level.AnzeigeBerechnen(fall.Client);
        EXPECT_EQ(Level.Anzeige(), fall.Erwartet) << fall.Client.width() << "x" << fall.Client.height();
    }
}

TEST_F(LevelTest, window_point_maps_to_the_link_under_it) {
    // Must come before the load, which fetches the picture list of a kind 2 playfield.
    Level.HerunterladerSetzen(std::make_unique<TNetzAttrappe>());
    TSpielfelddaten daten = Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    daten.Spielfeldart = 2;
    daten.BilderlistenAdresse = "http://example.org/bilder.dat";
    ASSERT_TRUE(Laden(daten));
    Level.AnzeigeBerechnen(QSize(100, 35 + 60)); // 40 x 24 picture at scale 2
    const int l = Level.AnzeigeLinks();
    const int o = Level.AnzeigeOben();
    // 40 x 24 doubled is 80 x 48 within 100 x 60, which leaves margins of 10 and 6; the top is 35
    // + 6 = 41.
    ASSERT_EQ(Level.Anzeige(), (TRechteck{10, 41, 90, 89}));
    EXPECT_EQ(Level.VerweiswertAn(l + 4, o + 4), 1);   // picture (2, 2)
    // Window offsets are divided by the scale: 15 / 2 gives column 7 and 11 / 2 row 5, the last
    // linked pixel. Offset 16 already gives column 8, past the link.
    EXPECT_EQ(Level.VerweiswertAn(l + 15, o + 11), 1); // picture (7, 5)
    EXPECT_EQ(Level.VerweiswertAn(l + 16, o + 4), 0);  // picture (8, 2)
    EXPECT_EQ(Level.VerweiswertAn(l - 1, o + 4), 0);   // outside the display
    // The index counts from 0, while the map value for the same link is 1. An index outside the
    // list yields an empty string.
    EXPECT_EQ(Level.Verweis(0), "https://example.org/");
    EXPECT_EQ(Level.Verweis(1), ""); // the number of targets
    EXPECT_EQ(Level.Verweis(-1), "");
    Level.VerweiskarteLeeren();
    EXPECT_EQ(Level.VerweiswertAn(l + 4, o + 4), 0);
}

TEST_F(LevelTest, drawing_copies_the_working_surface_into_the_display_rectangle) {
    ASSERT_TRUE(Laden(Plan(Wiese, {{1, 2}, {2, 2}, {3, 2}, {4, 2}})));
    // Black reads back as 0, so a pixel that drawing did not touch can be told from the green
    // background.
    Fensterbild.fill(Qt::black);
    Level.AnzeigeBerechnen(QSize(100, 35 + 60));
    Level.Zeichnen(Fenster);
    EXPECT_EQ(Steuerung.Punkte, 1);
    const TRechteck a = Level.Anzeige();
    // A second canvas on the same image, used to read the pixels back. The nose probe falls on
    // window pixel (10 + 2 * 19, 41 + 2 * 9) = (48, 59).
    TLeinwand fenster(Fensterbild);
    // Head cell (4, 2) at scale 2: the nose column is the last two pixel columns of the cell.
    EXPECT_EQ(
        static_cast<TFarbe>(fenster.Farbwert(a.Links + 2 * (4 * Zelle + 3), a.Oben + 2 * (2 * Zelle + 1))),
        Kopfnase);
    EXPECT_EQ(static_cast<TFarbe>(fenster.Farbwert(a.Links, a.Oben)), Hintergrundfarbe);
    // The column just left of the display rectangle must still be black: drawing stays within its
    // edge.
    EXPECT_EQ(fenster.Farbwert(a.Links - 1, a.Oben), 0);
}

} // namespace
