// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the main screen: status panel, points and lives, running time, menu and the
// download display, compared with the texts drawn alone at their places.
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "common/Farbe.h"
#include "highscore/Spielernamenfrage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

// Draws the main screen into an in-memory window and checks it pixel by pixel. The expected text
// is not a stored picture: it is drawn alone with the same canvas class, measured, and compared
// with the window inside its own box, so the checks do not depend on the installed fonts. Lines,
// bars and erased areas are checked through single pixels. Tests that need a playfield start a
// game from a file written to the temporary folder, and usually whiten the window first so that
// old drawing cannot pass for new. The controller gets a test clock, so playing time passes
// without waiting.
class ZolkanzeigeTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    TTestfenster Fenster;
    TSpielernamenfrage Namensfrage;
    TKlangprotokoll Klang;
    TTestuhr Uhr;
    // Declared last and so destroyed first: the window, the name prompt, the sound log and the
    // clock handed to the controller all outlive it.
    std::unique_ptr<TZolk> Spiel;

    void SetUp() override {
        Spiel =
            std::make_unique<TZolk>(Ordner.path(), Fenster, Namensfrage, Klang, TBrowser(), Uhr.Funktion());
    }

    // The text drawn alone on a white canvas at (x, y) with the panel's attributes.
    static QImage Allein(int x, int y, const QString& text, TSchriftstil stil = TSchriftstil::Normal) {
        // The coordinates are those of the window, so the same pixel position can be read from
        // both images. The canvas must therefore be large enough for every place a test asks
        // about.
        QImage bild(920, 710, QImage::Format_RGB32);
        bild.fill(Qt::white);
        TLeinwand l(bild);
        l.Auffrischen();
        l.SchriftstilSetzen(stil);
        l.TextAus(x, y, text);
        return bild;
    }
    static TRechteck Textfeld(int x, int y, const QString& text, TSchriftstil stil = TSchriftstil::Normal) {
        // Only measuring happens here, so one pixel is enough. The font style has to be set before
        // measuring, since bold text is wider than normal text.
        QImage bild(1, 1, QImage::Format_RGB32);
        TLeinwand l(bild);
        l.Auffrischen();
        l.SchriftstilSetzen(stil);
        return TRechteck{x, y, x + l.TextBreite(text), y + l.TextHoehe(text)};
    }
    // Whether the canvas shows the text at (x, y) exactly as drawn alone.
    ::testing::AssertionResult TextBei(int x, int y, const QString& text,
                                       TSchriftstil stil = TSchriftstil::Normal) {
        const QImage erwartet = Allein(x, y, text, stil);
        const TRechteck r = Textfeld(x, y, text, stil);
        // The box is half-open: right and bottom edges are not compared. Background pixels between
        // the letters count as well, so leftovers of an older text inside the box are found too.
        for (int py = r.Oben; py < r.Unten; ++py)
            for (int px = r.Links; px < r.Rechts; ++px)
                if (Fenster.Bild.pixel(px, py) != erwartet.pixel(px, py))
                    return ::testing::AssertionFailure()
                           << "\"" << text.toStdString() << "\" differs at (" << px << ", " << py << ")";
        return ::testing::AssertionSuccess();
    }

    void Starten(TSpielfelddaten daten) {
        Schreiben(Ordner.path(), "Feld.spf", daten);
        Fenster.Liste = {"Feld.spf"};
        Spiel->SpielStarten();
        ASSERT_TRUE(Spiel->Laeuft());
    }
};

TEST_F(ZolkanzeigeTest, lives_are_written_in_the_locale_decimal_form) {
    // Fixed locales keep the expected separators independent of the machine the test runs on.
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const QLocale englisch(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(TZolk::LebenText(3.0, deutsch), QStringLiteral("3"));
    EXPECT_EQ(TZolk::LebenText(2.5, deutsch), QStringLiteral("2,5"));
    EXPECT_EQ(TZolk::LebenText(2.5, englisch), QStringLiteral("2.5"));
    // The sum is slightly above 0.3 in binary floating point; the text must not show the surplus
    // digits.
    EXPECT_EQ(TZolk::LebenText(0.1 + 0.2, deutsch), QStringLiteral("0,3"));
    // No grouping separator is written, although German would normally use one in thousands.
    EXPECT_EQ(TZolk::LebenText(1234.5, deutsch), QStringLiteral("1234,5"));
    EXPECT_EQ(TZolk::LebenText(-0.5, deutsch), QStringLiteral("-0,5"));
}

TEST_F(ZolkanzeigeTest, status_panel_shows_labels_and_level_values_at_their_places) {
    TSpielfelddaten daten = Plan({"....g....."}, {{1, 0}, {2, 0}, {3, 0}});
    // 3725 seconds are 62 * 60 + 5. Minutes are not carried into hours, hence 62:05 and not
    // 1:02:05.
    daten.Zeitvorgabe = 3725;
    Starten(daten);
    Fenster.Bild.fill(Qt::white);
    Spiel->FensterZeichnen();
    EXPECT_TRUE(TextBei(5, 5, QStringLiteral("Spiel:")));
    EXPECT_TRUE(TextBei(105, 5, QStringLiteral("Spielfeld Zeit:")));
    EXPECT_TRUE(TextBei(205, 5, QStringLiteral("Punkte:")));
    EXPECT_TRUE(TextBei(305, 5, QStringLiteral("Leben:")));
    EXPECT_TRUE(TextBei(405, 5, QStringLiteral("bereits gespielte Zeit:")));
    EXPECT_TRUE(TextBei(5, 20, QStringLiteral("1")));
    EXPECT_TRUE(TextBei(105, 20, QStringLiteral("62:05")));
    EXPECT_TRUE(TextBei(205, 20, QStringLiteral("0")));
    // The panel writes lives with the system locale, so the expected text is formed the same way
    // instead of being spelled out.
    EXPECT_TRUE(TextBei(305, 20, TZolk::LebenText(3.0, QLocale::system())));
    EXPECT_TRUE(TextBei(405, 20, QStringLiteral("00:00")));
    // The playfield lies in its display rectangle below the band.
    const TRechteck a = Spiel->Level().Anzeige();
    EXPECT_GE(a.Oben, 35);
    // The snake covers columns 1 to 3 and the goal column 4, so the top left corner belongs to a
    // free cell and shows the plain background.
    EXPECT_EQ(static_cast<TFarbe>(TLeinwand(Fenster.Bild).Farbwert(a.Links, a.Oben)), Hintergrundfarbe);
}

TEST_F(ZolkanzeigeTest, running_time_counts_while_the_attempt_runs) {
    Starten(Plan({"....g....."}, {{1, 0}, {2, 0}, {3, 0}}));
    Spiel->RundeStarten();
    // The clock jumps by 4530 seconds after the start of the attempt, which must read 75:30 at the
    // next drawing.
    Uhr.Weiter(75 * 60 + 30);
    Spiel->SpielzeitZeichnen(Fenster.Leinwand());
    EXPECT_TRUE(TextBei(405, 20, QStringLiteral("75:30")));
    Spiel->SpielAbbrechen();
    ASSERT_TRUE(RundeAbwarten(*Spiel));
}

// Points shrink from 12345 to -50: the old text is erased before the new one is written.
TEST_F(ZolkanzeigeTest, points_erase_the_old_text) {
    TSpielfelddaten daten = Plan({"...pp.g..."}, {{0, 0}, {1, 0}, {2, 0}});
    daten.Elemente[1].Punkte = 12345;
    // With no lives attached to the element, its cells change the points alone.
    daten.Elemente[1].Leben = 0.0;
    ASSERT_TRUE(Spiel->EinzelspielStarten(Schreiben(Ordner.path(), "Feld.spf", daten)));
    Spiel->RichtungSetzen(1);
    Spiel->SchrittAusfuehren();
    ASSERT_EQ(Spiel->Punkte(), 12345);
    const TRechteck alt = Textfeld(205, 20, QStringLiteral("12345"));
    // The element is changed in the loaded playfield between the two steps, so the second cell
    // brings 12345 - 12395 = -50. This gives a text that is shorter than the old one.
    Spiel->Level().Matrix().Elemente()[1].Punkte = -12395;
    Spiel->SchrittAusfuehren();
    ASSERT_EQ(Spiel->Punkte(), -50);
    EXPECT_TRUE(TextBei(205, 20, QStringLiteral("-50")));
    const TRechteck neu = Textfeld(205, 20, QStringLiteral("-50"));
    const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
    // Walks over the strip that only the old text covered, from the end of the new text up to and
    // including the old right edge. It must have the panel's colour again.
    for (int y = alt.Oben; y < alt.Unten; ++y)
        for (int x = neu.Rechts; x <= alt.Rechts; ++x)
            ASSERT_EQ(static_cast<TFarbe>(TLeinwand(Fenster.Bild).Farbwert(x, y)), knopf) << x << ", " << y;
}

TEST_F(ZolkanzeigeTest, menu_labels_are_centred_in_their_cells_and_lines_drawn) {
    Fenster.Bild.fill(Qt::white);
    Spiel->MenueZeichnen();
    struct TZelle {
        const char* Text;
        int Links, Oben;
    };
    // The cells are 150 pixels wide and the rows start at 270 and 300; each label sits 8 pixels
    // below the start of its row.
    const TZelle zellen[] = {{"Spiel starten (S)", 0, 278},
                             {"Spielfeldauswahl (A)", 150, 278},
                             {"Interneteinstellung (I)", 300, 278},
                             {"Bestenlisteauswahl (B)", 0, 308},
                             {"Bestenliste löschen (L)", 150, 308}};
    for (const TZelle& zelle : zellen) {
        const QString text = QString::fromUtf8(zelle.Text);
        const TRechteck feld = Textfeld(0, 0, text, TSchriftstil::Fett);
        // Integer division decides the odd pixel: a label 101 wide starts 24 pixels into its cell.
        EXPECT_TRUE(TextBei(zelle.Links + (150 - feld.Breite()) / 2, zelle.Oben, text, TSchriftstil::Fett));
    }
    const TLeinwand l(Fenster.Bild);
    const auto schwarz = [&](int x, int y) { return l.Farbwert(x, y) == 0; };
    // The horizontal lines run over the full width of 920 pixels, so both end columns are checked.
    EXPECT_TRUE(schwarz(0, 300) && schwarz(919, 300) && schwarz(0, 330) && schwarz(919, 330));
    EXPECT_TRUE(schwarz(150, 270) && schwarz(150, 329) && schwarz(300, 270) && schwarz(300, 329));
    EXPECT_TRUE(schwarz(450, 270) && schwarz(450, 299));
    EXPECT_FALSE(schwarz(450, 315)); // the second row has two cells only
    EXPECT_FALSE(schwarz(150, 269));
    EXPECT_FALSE(schwarz(150, 331));
    EXPECT_FALSE(schwarz(10, 270)); // no line on top
}

TEST_F(ZolkanzeigeTest, download_display_shows_progress_against_the_last_total) {
    const TLeinwand l(Fenster.Bild);
    const TFarbe hell = Systemfarbe(TSystemfarbe::HighlightText);
    const TFarbe balken = Systemfarbe(TSystemfarbe::Highlight);
    // If the two colours were equal, the checks at the end of the bar would prove nothing.
    ASSERT_NE(hell, balken);

    Spiel->DownloadAnzeigen(false, 0, 0, QStringLiteral("Internetverbindung aufbauen"));
    EXPECT_EQ(Spiel->Downloadtext(), QStringLiteral("Internetverbindung aufbauen"));
    Fenster.Bild.fill(Qt::white);
    Spiel->DownloadAnzeigen(true, 0, 0, QString()); // nothing done, no total: untouched
    EXPECT_EQ(Spiel->Downloadtext(), QStringLiteral("Internetverbindung aufbauen"));
    EXPECT_EQ(l.Farbwert(1, 60), 0xFFFFFF);

    Spiel->DownloadAnzeigen(true, 2500, 10000, QString());
    EXPECT_EQ(Spiel->Downloadtext(), QStringLiteral("2500 Bytes von 10000 Bytes."));
    // The bar is 300 pixels wide: 300 * 2500 / 10000 = 75, so columns 0 to 74 are filled and
    // column 75 is the first light one.
    EXPECT_EQ(Spiel->Balkenbreite(), 75u);
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(0, 50)), balken);
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(74, 69)), balken);
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(75, 60)), hell);
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(299, 60)), hell);
    EXPECT_EQ(l.Farbwert(300, 60), 0xFFFFFF);
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(1, 1)), Systemfarbe(TSystemfarbe::BtnFace));

    Spiel->DownloadAnzeigen(true, 5000, 5000, QString());
    EXPECT_EQ(Spiel->Balkenbreite(), 300u);
    Spiel->DownloadAnzeigen(true, 0, 0, QString()); // a download that announces no total
    // Without a total of its own, this download is measured against the last one known, 5000: 300
    // * 1000 / 5000 = 60.
    Spiel->DownloadAnzeigen(true, 1000, 0, QString());
    EXPECT_EQ(Spiel->Downloadtext(), QStringLiteral("1000 Bytes von 5000 Bytes."));
    EXPECT_EQ(Spiel->Balkenbreite(), 60u);
    Spiel->DownloadAnzeigen(true, 7500, 0, QString());
    EXPECT_EQ(Spiel->Balkenbreite(), 450u); // beyond the total: wider than the bar
    // The width is unsigned, so a negative count has to end at 0 and must not wrap round to a huge
    // bar.
    Spiel->DownloadAnzeigen(true, -10, 0, QString());
    EXPECT_EQ(Spiel->Balkenbreite(), 0u);

    // A paint during a download draws the display again as it was.
    Spiel->DownloadAnzeigen(true, 2500, 10000, QString());
    Fenster.Download = true;
    Fenster.Bild.fill(Qt::white);
    Spiel->FensterZeichnen();
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(74, 60)), balken);
    EXPECT_EQ(static_cast<TFarbe>(l.Farbwert(75, 60)), hell);
}

} // namespace
