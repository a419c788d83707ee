// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bestenlistenhilfen.h"
#include "Testhilfen.h"
#include "common/Bild.h"
#include "common/Leinwand.h"
#include "highscore/Bestenliste.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr TFarbe Grund = 0xFF00FF; // the window before drawing; nothing in the table uses it
constexpr int CW = 421;            // odd, so the title position shows the truncating division

struct TFenster {
    TBild Bild{CW, 330};
    TLeinwand Leinwand{Bild.Bilddaten()};
    TFenster() {
        Leinwand.Pinselfarbe = Grund;
        Leinwand.RechteckFuellen({0, 0, CW, 330});
    }
    TFarbe Pixel(int x, int y) const { return static_cast<TFarbe>(Bild.Farbwert(x, y)); }
};

int Breite(const QString& text, int punkte) {
    QImage leer(1, 1, QImage::Format_RGB32);
    TLeinwand messung(leer);
    messung.SchriftSetzen("MS Sans Serif", punkte, TSchriftstil::Fett);
    return messung.TextBreite(text);
}

// The opaque background of a text drawn at (x, y) covers exactly [x, x + w) in its top row.
void ErwarteTextbreite(const TFenster& f, int x, int y, int w) {
    EXPECT_EQ(f.Pixel(x - 1, y), Grund);
    EXPECT_NE(f.Pixel(x, y), Grund);
    EXPECT_NE(f.Pixel(x + w - 1, y), Grund);
    EXPECT_EQ(f.Pixel(x + w, y), Grund);
}

// Pixels of a value band that are coloured (the highlight and its blends with the grey button
// face) and pixels that are dark (the window text and its blends).
struct TTextpixel {
    int Bunt = 0;
    int Dunkel = 0;
};

TTextpixel Zaehlen(const TFenster& f, int oben) {
    TTextpixel zahl;
    for (int y = oben; y < oben + 20; ++y)
        for (int x = 5; x < 200; ++x) {
            const TFarbe p = f.Pixel(x, y);
            const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            zahl.Bunt += std::max({r, g, b}) - std::min({r, g, b}) > 40;
            zahl.Dunkel += std::max({r, g, b}) < 80;
        }
    return zahl;
}

TEST(Bestenlistenanzeige, table_has_its_lines_rows_and_highlighted_new_entries) {
    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    for (uint32_t wert = 10; wert >= 1; --wert)
        buch.ErgebnisEintragen(static_cast<int32_t>(wert * 1000), 0, "");
    buch.NeuesSpiel();
    buch.ErgebnisEintragen(9500, 0, ""); // new, second row
    ASSERT_TRUE(buch.Punkteliste().Eintraege[1].Neu);

    TFenster f;
    buch.ListeZeichnen(f.Leinwand, 0, "Punkte Bestenliste");

    const TFarbe schwarz = 0;
    for (int y : {30, 60, 270})
        for (int x = 0; x < CW; ++x)
            ASSERT_EQ(f.Pixel(x, y), schwarz) << x << "," << y;
    for (int y = 30; y < 270; ++y)
        ASSERT_EQ(f.Pixel(202, y), schwarz) << y;
    EXPECT_NE(f.Pixel(202, 29), schwarz);
    EXPECT_NE(f.Pixel(202, 271), schwarz);

    const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
    for (int i = 0; i < 10; ++i) { // ten entries after the new one: rows 65, 85, ..., 245
        const int unten = 65 + 20 * i + 19;
        SCOPED_TRACE(i);
        for (int x : {5, 199, 205, CW - 1})
            EXPECT_EQ(f.Pixel(x, unten), knopf) << x;
        for (int x : {4, 200, 204})
            EXPECT_EQ(f.Pixel(x, unten), Grund) << x;
    }
    EXPECT_EQ(f.Pixel(5, 265), Grund); // no eleventh row

    // The highlight is the only coloured one of the palette's three colours.
    TFenster probe;
    probe.Leinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::Highlight);
    probe.Leinwand.RechteckFuellen({5, 0, 200, 20});
    ASSERT_GT(Zaehlen(probe, 0).Bunt, 0);
    const TTextpixel neu = Zaehlen(f, 85);
    const TTextpixel alt = Zaehlen(f, 65);
    EXPECT_GT(neu.Bunt, 10);
    EXPECT_EQ(neu.Dunkel, 0);
    EXPECT_EQ(alt.Bunt, 0);
    EXPECT_GT(alt.Dunkel, 10);

    // Headings at (5, 38) and (205, 38), bold 8 pt.
    ErwarteTextbreite(f, 5, 38, Breite("Punkte", 8));
    ErwarteTextbreite(f, 205, 38, Breite("Spieler", 8));
}

TEST(Bestenlistenanzeige, eleven_entries_from_a_file_draw_every_row) {
    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    TBytes datei;
    datei.Str("Bestenliste").I32(1).I32(0).I32(0).I32(1).I32(0).I32(4);
    datei.Cod("Feld", ListennamenSchluessel).I32(11);
    for (int32_t wert = 1; wert <= 11; ++wert)
        datei.I32(0).Cod("Anna", SpielernamenSchluessel).I32(wert);
    datei.I32(0);
    ASSERT_TRUE(buch.AusDatenLaden(datei, BestenlisteKennung));

    TFenster f;
    buch.ListeZeichnen(f.Leinwand, 4, "");
    const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
    EXPECT_EQ(f.Pixel(5, 284), knopf); // the eleventh row, 265 to 284, crossed by the line at 270
    EXPECT_EQ(f.Pixel(5, 270), 0u);
    EXPECT_EQ(f.Pixel(5, 285), Grund);
}

struct TTitelfall {
    const char* Name;
    int32_t Kennung;
    std::string Titel;
    QString Ueberschrift;
    QString Wertkopf;
};

TEST(Bestenlistenanzeige, the_selected_list_chooses_title_and_heading_and_the_title_is_centred) {
    const std::vector<TTitelfall> faelle{
        {"points list", 0, "Punkte Bestenliste", "Bestenliste", "Punkte"},
        {"time list", 7, "egal", "Bestenliste Wiese", "Zeit in Sekunden"},
        {"unknown time list falls back to points", 99, "Wiese", "Bestenliste", "Punkte"},
        {"free-play list", 0, "Kette", "Bestenliste Kette", "Punkte"},
        {"unknown title makes a free-play list", 0, "K\xE4se", "Bestenliste Käse", "Punkte"},
    };
    for (const TTitelfall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TTestfrage frage;
        TBestenliste buch(frage.Frage, {});
        buch.ZeitlisteAnmelden(7, "Wiese");
        buch.FreispiellisteAnmelden("Kette");
        TFenster f;
        buch.ListeZeichnen(f.Leinwand, fall.Kennung, fall.Titel);
        const int w = Breite(fall.Ueberschrift, 14);
        ErwarteTextbreite(f, (CW - w) / 2, 3, w);
        ErwarteTextbreite(f, 5, 38, Breite(fall.Wertkopf, 8));
    }
    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    TFenster f;
    buch.ListeZeichnen(f.Leinwand, 0, "K\xE4se");
    EXPECT_EQ(buch.SpielfeldKennungVonTitel("K\xE4se"), 0);
    ASSERT_EQ(buch.Freispiellisten().size(), 1u);
    EXPECT_EQ(buch.Freispiellisten()[0].Name, "K\xE4se");
}

} // namespace
