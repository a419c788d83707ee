// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen drawn on canvases of 1, 1.5 and 2 device pixels per logical pixel: the layout
// stays in logical pixels, fills and lines cover exactly the device pixels of their logical ones,
// texts are set at the device resolution and the playfield keeps the detail of its picture.
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "common/Farbe.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using namespace Spielfeldbau;

constexpr double Verhaeltnisse[] = {1.0, 1.5, 2.0};

// The menu screen, the high-score table above the menu, on a 920 x 710 canvas of the ratio.
QImage Menuebild(double verhaeltnis) {
    TTestspiel t(QSize(920, 710), verhaeltnis);
    GanzNeu(t.Fenster, *t.Spiel);
    return t.Fenster.Bild;
}

TFarbe Farbe(const QImage& bild, int x, int y) {
    return FarbeAusRgb(bild.pixel(x, y));
}

// The logical pixel's 3 x 3 neighbourhood has one colour.
bool Einfarbig(const QImage& bild, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, bild.width() - 1);
            const int ny = std::clamp(y + dy, 0, bild.height() - 1);
            if (bild.pixel(nx, ny) != bild.pixel(x, y))
                return false;
        }
    return true;
}

// Every device pixel of the logical one has the colour; the first that does not, or success.
::testing::AssertionResult GeraetepixelSind(const QImage& bild, int x, int y, TFarbe farbe) {
    const QRect punkt = TLeinwand(const_cast<QImage&>(bild)).Geraeterechteck({x, y, x + 1, y + 1});
    for (int py = punkt.top(); py <= punkt.bottom(); ++py)
        for (int px = punkt.left(); px <= punkt.right(); ++px)
            if (Farbe(bild, px, py) != farbe)
                return ::testing::AssertionFailure() << "logical (" << x << ", " << y << "), device (" << px
                                                     << ", " << py << ") has " << Farbe(bild, px, py)
                                                     << " instead of " << farbe;
    return ::testing::AssertionSuccess();
}

TEST(Geraetepixel, menu_and_table_keep_their_logical_layout_and_lines_stay_one_logical_pixel_sharp) {
    const QImage einfach = Menuebild(1.0);
    const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
    // The table's and the menu's lines: y or x, from, to.
    struct TLinie {
        bool Waagrecht;
        int Lage;
        int Von;
        int Bis;
    };
    constexpr TLinie Linien[] = {{true, 30, 0, 920},    {true, 60, 0, 920},     {true, 270, 0, 920},
                                 {true, 300, 0, 920},   {true, 330, 0, 920},    {false, 202, 30, 270},
                                 {false, 150, 270, 330}, {false, 300, 270, 330}, {false, 450, 270, 300}};
    for (const double verhaeltnis : Verhaeltnisse) {
        SCOPED_TRACE("ratio " + std::to_string(verhaeltnis));
        const QImage bild = Menuebild(verhaeltnis);
        ASSERT_EQ(bild.size(), Geraetegroesse(QSize(920, 710), verhaeltnis));
        if (verhaeltnis == 1.0)
            EXPECT_EQ(bild, einfach);
        // Wherever the plain drawing is of one colour, so are all device pixels there: every fill
        // and every place stays where it was.
        int geprueft = 0;
        for (int y = 0; y < 710; ++y)
            for (int x = 0; x < 920; ++x)
                if (Einfarbig(einfach, x, y)) {
                    ASSERT_TRUE(GeraetepixelSind(bild, x, y, Farbe(einfach, x, y)));
                    ++geprueft;
                }
        EXPECT_GT(geprueft, 920 * 710 / 2);
        // Each line covers the device pixels of its logical pixels and no more: beside it, where
        // the plain drawing has background, lies background, no grey fringe.
        for (const TLinie& linie : Linien)
            for (int i = linie.Von; i < linie.Bis; ++i) {
                const int x = linie.Waagrecht ? i : linie.Lage;
                const int y = linie.Waagrecht ? linie.Lage : i;
                ASSERT_TRUE(GeraetepixelSind(bild, x, y, 0));
                for (const int seite : {-1, 1}) {
                    // The neighbour across the line and the one beyond it.
                    const int dx = linie.Waagrecht ? 0 : seite;
                    const int dy = linie.Waagrecht ? seite : 0;
                    if (Farbe(einfach, x + dx, y + dy) == knopf && Farbe(einfach, x + 2 * dx, y + 2 * dy) == knopf)
                        ASSERT_TRUE(GeraetepixelSind(bild, x + dx, y + dy, knopf));
                }
            }
    }
}

// How the pixels of a text's box split between the text colour (ink), the background and the
// grey between them.
struct TTinte {
    int Voll = 0;
    int Grau = 0;
    double Grauanteil() const { return Voll + Grau == 0 ? 1.0 : static_cast<double>(Grau) / (Voll + Grau); }
};

TTinte Tinte(const QImage& bild, const QRect& feld) {
    const int hintergrund = qGray(RgbAusFarbe(Systemfarbe(TSystemfarbe::BtnFace)));
    const int schrift = qGray(RgbAusFarbe(Systemfarbe(TSystemfarbe::WindowText)));
    const int spanne = std::abs(hintergrund - schrift);
    TTinte tinte;
    for (int y = feld.top(); y <= feld.bottom(); ++y)
        for (int x = feld.left(); x <= feld.right(); ++x) {
            const int grau = qGray(bild.pixel(x, y));
            if (std::abs(grau - schrift) * 10 <= spanne)
                ++tinte.Voll;
            else if (std::abs(grau - hintergrund) * 10 > spanne)
                ++tinte.Grau;
        }
    return tinte;
}

TEST(Geraetepixel, texts_at_twice_the_pixels_are_set_at_device_resolution_not_enlarged) {
    const QImage einfach = Menuebild(1.0);
    const QImage doppelt = Menuebild(2.0);
    // The window system's enlargement of a plain drawing, for comparison.
    const QImage verschwommen =
        einfach.scaled(einfach.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    struct TText {
        const char* Text;
        int Links; // of the cell the text is centred in; -1: left-aligned at Mitte
        int Mitte;
        int Oben;
        int Punkte;
    };
    QImage messbild(1, 1, QImage::Format_RGB32);
    TLeinwand masse(messbild);
    const TText Texte[] = {{"Spiel starten (S)", 0, 150, 278, 8},
                           {"Bestenliste l\xc3\xb6schen (L)", 150, 150, 308, 8},
                           {"Punkte Bestenliste", 0, 920, 3, 14}};
    for (const TText& fall : Texte) {
        SCOPED_TRACE(fall.Text);
        const QString text = QString::fromUtf8(fall.Text);
        masse.SchriftSetzen(QStringLiteral("MS Sans Serif"), fall.Punkte, TSchriftstil::Fett);
        const int breite = masse.TextBreite(text);
        const QRect feld(fall.Links + (fall.Mitte - breite) / 2, fall.Oben, breite, masse.TextHoehe(text));
        const QRect feld2(feld.topLeft() * 2, feld.size() * 2);

        const TTinte klein = Tinte(einfach, feld);
        const TTinte scharf = Tinte(doppelt, feld2);
        const TTinte unscharf = Tinte(verschwommen, feld2);
        ASSERT_GT(klein.Voll, 20);
        // The glyphs cover about four times the pixels, as solid ink, with an antialiasing edge
        // no wider than at one pixel per pixel; the enlarged drawing is mostly grey.
        EXPECT_GT(scharf.Voll, 3 * klein.Voll);
        EXPECT_LE(scharf.Grauanteil(), klein.Grauanteil());
        EXPECT_LT(scharf.Grauanteil(), unscharf.Grauanteil() * 0.8);
        // Set at the device resolution, not each pixel doubled: many 2 x 2 blocks hold two values.
        int gemischt = 0;
        for (int y = feld2.top(); y < feld2.bottom(); y += 2)
            for (int x = feld2.left(); x < feld2.right(); x += 2)
                gemischt += doppelt.pixel(x, y) != doppelt.pixel(x + 1, y) ||
                            doppelt.pixel(x, y) != doppelt.pixel(x, y + 1) ||
                            doppelt.pixel(x, y) != doppelt.pixel(x + 1, y + 1);
        EXPECT_GT(gemischt, klein.Voll / 2);
    }
}

// A playfield of 64 x 32 cells, 256 x 128 pixels, each pixel column of its own colour.
TSpielfelddaten Streifenfeld() {
    std::vector<std::string> zeilen(32, std::string(64, '.'));
    zeilen[31][63] = 'g';
    TSpielfelddaten daten = Plan(zeilen, {{0, 0}, {1, 0}, {2, 0}});
    TBildeintrag& bild = daten.Spielfeldbild;
    for (int x = 0; x < bild.Breite; ++x) {
        const TFarbe farbe = FarbeWert(static_cast<uint8_t>(x), 100, 40);
        bild.Rechtecke.push_back({static_cast<int32_t>(farbe), x, 0, x + 1, bild.Hoehe});
        for (int y = 0; y < bild.Hoehe; ++y)
            bild.Bild.FarbwertSetzen(x, y, farbe);
    }
    return daten;
}

TEST(Geraetepixel, the_playfield_is_stretched_straight_to_device_pixels_and_keeps_its_detail) {
    for (const double verhaeltnis : Verhaeltnisse) {
        SCOPED_TRACE("ratio " + std::to_string(verhaeltnis));
        // 200 x 120 logical: the 256 x 128 picture shrinks to 170 x 85 logical pixels.
        TTestspiel t(QSize(200, 120), verhaeltnis);
        TTestfenster& fenster = t.Fenster;
        TZolk& spiel = *t.Spiel;
        ASSERT_TRUE(spiel.EinzelspielStarten(Schreiben(t.Ordner.path(), "Feld.spf", Streifenfeld())));
        ASSERT_EQ(spiel.Level().Anzeige(), (TRechteck{15, 35, 185, 120}));
        GanzNeu(fenster, spiel);

        // A device row through the middle of the picture, far from the snake and the goal.
        const QRect anzeige = fenster.Flaeche.Geraeterechteck(spiel.Level().Anzeige());
        const int y = anzeige.top() + anzeige.height() / 2;
        std::set<int> spalten;
        for (int x = anzeige.left(); x <= anzeige.right(); ++x) {
            const QRgb p = fenster.Bild.pixel(x, y);
            ASSERT_EQ(qGreen(p), 100) << x;
            ASSERT_EQ(qBlue(p), 40) << x;
            // The nearest source column of the device pixel's centre.
            const double mitte = (x - anzeige.left() + 0.5) * 256.0 / anzeige.width();
            EXPECT_LE(std::abs(qRed(p) + 0.5 - mitte), 1.0) << x;
            spalten.insert(qRed(p));
        }
        // Every source column the device width has room for shows.
        EXPECT_EQ(static_cast<int>(spalten.size()), std::min(256, anzeige.width()));
        if (verhaeltnis == 2.0)
            EXPECT_EQ(spalten.size(), 256u);
    }
}

} // namespace
