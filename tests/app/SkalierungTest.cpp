// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the About box on scaled screens. ctest runs these at a scale factor of 1,
// 1.5 and 2 (QT_SCALE_FACTOR on a large offscreen screen) and once with two screens of the
// scales 1 and 2 (QT_SCREEN_SCALE_FACTORS).
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Testhilfen.h"
#include "app/Unit1.h"
#include "common/Farbe.h"
#include "game/Zolk.h"
#include "level/Level.h"
#include "settings/Info.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

class SkalierungTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;

    std::unique_ptr<TForm1> Fenster() {
        auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(50); // the activation runs once the window is on the screen
        return fenster;
    }
};

// The first device pixel where two images differ, or success.
::testing::AssertionResult Gleich(const QImage& ist, const QImage& soll) {
    if (ist.size() != soll.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < soll.height(); ++y)
        for (int x = 0; x < soll.width(); ++x)
            if (FarbeAusRgb(ist.pixel(x, y)) != FarbeAusRgb(soll.pixel(x, y)))
                return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// What the window shows, painted through its paint event at its device pixels.
QImage Gezeigt(TForm1& fenster) {
    return fenster.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(SkalierungTest, the_canvas_holds_the_screen_device_pixels_and_the_window_shows_them_one_to_one) {
    auto fenster = Fenster();
    const double verhaeltnis = fenster->devicePixelRatioF();
    const QByteArray faktor = qgetenv("QT_SCALE_FACTOR");
    if (!faktor.isEmpty())
        EXPECT_DOUBLE_EQ(verhaeltnis, faktor.toDouble());
    // The client size in logical pixels; the canvas has its device pixels.
    const QImage& flaeche = fenster->Flaeche();
    EXPECT_EQ(flaeche.devicePixelRatio(), verhaeltnis);
    EXPECT_EQ(flaeche.size(), Geraetegroesse(fenster->size(), verhaeltnis));
    fenster->repaint();
    EXPECT_TRUE(Gleich(Gezeigt(*fenster), flaeche));

    // The menu's lines, one logical pixel each at the device pixels.
    TLeinwand leinwand(const_cast<QImage&>(flaeche));
    const TFarbe knopf = Systemfarbe(TSystemfarbe::BtnFace);
    const QRect linie = leinwand.Geraeterechteck({500, 300, 501, 301});
    for (int y = linie.top(); y <= linie.bottom(); ++y)
        EXPECT_EQ(FarbeAusRgb(flaeche.pixel(linie.left(), y)), 0u) << y;
    EXPECT_EQ(FarbeAusRgb(flaeche.pixel(linie.left(), linie.top() - 1)), knopf);
    EXPECT_EQ(FarbeAusRgb(flaeche.pixel(linie.left(), linie.bottom() + 1)), knopf);

    // Clicks are read in logical pixels: the middle cell of the first row opens the selection.
    TDialogbeobachter beobachter;
    beobachter.Warten();
    QTest::mouseClick(fenster.get(), Qt::LeftButton, {}, QPoint(200, 285));
    QTest::qWait(80);
    EXPECT_EQ(beobachter.Geoeffnet, QStringLiteral("TSpielfeldAuswahl1"));
}

TEST_F(SkalierungTest, the_about_picture_is_drawn_at_the_device_pixels) {
    TAboutBox dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const double verhaeltnis = std::max(1.0, dialog.devicePixelRatioF());
    const QPixmap bild = dialog.Image1->pixmap();
    EXPECT_EQ(bild.devicePixelRatio(), verhaeltnis);
    EXPECT_EQ(bild.size(), Geraetegroesse(QSize(75, 51), verhaeltnis));
    EXPECT_TRUE(Gleich(bild.toImage(), TAboutBox::Produktbild(verhaeltnis)));
    // The label shows it as drawn.
    const QImage gezeigt = dialog.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(Gleich(gezeigt, TAboutBox::Produktbild(verhaeltnis)));
    dialog.close();
}

TEST_F(SkalierungTest, a_move_to_a_screen_of_another_scale_draws_the_window_anew_at_that_scale) {
    const QList<QScreen*> schirme = QGuiApplication::screens();
    if (schirme.size() < 2 || schirme[0]->devicePixelRatio() == schirme[1]->devicePixelRatio())
        GTEST_SKIP() << "needs two screens of different scales";
    auto fenster = Fenster();
    ASSERT_NE(fenster->windowHandle(), nullptr);
    for (QScreen* schirm : {schirme[1], schirme[0], schirme[1]}) {
        SCOPED_TRACE(schirm->name().toStdString());
        fenster->windowHandle()->setScreen(schirm);
        QTest::qWait(50);
        fenster->repaint();
        const double verhaeltnis = schirm->devicePixelRatio();
        ASSERT_EQ(fenster->devicePixelRatioF(), verhaeltnis);
        EXPECT_EQ(fenster->Flaeche().devicePixelRatio(), verhaeltnis);
        EXPECT_EQ(fenster->Flaeche().size(), Geraetegroesse(fenster->size(), verhaeltnis));
        EXPECT_TRUE(Gleich(Gezeigt(*fenster), fenster->Flaeche()));
        // Drawn anew, not only made: the menu's line at its place.
        const QRect linie = TLeinwand(const_cast<QImage&>(fenster->Flaeche())).Geraeterechteck({500, 300, 501, 301});
        EXPECT_EQ(FarbeAusRgb(fenster->Flaeche().pixel(linie.topLeft())), 0u);
    }
}

TEST_F(SkalierungTest, a_scale_change_during_a_game_draws_the_playfield_anew_at_that_scale) {
    const QList<QScreen*> schirme = QGuiApplication::screens();
    if (schirme.size() < 2 || schirme[0]->devicePixelRatio() == schirme[1]->devicePixelRatio())
        GTEST_SKIP() << "needs two screens of different scales";
    using namespace Spielfeldbau;
    Schreiben(Ordner.path(), "Eins.spf",
              Plan({"##########", "#........#", "#........#", "#.......g#", "##########"}, {{1, 1}, {2, 1}, {3, 1}}));
    auto fenster = Fenster();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    ASSERT_TRUE(fenster->Spiel()->Laeuft());
    for (QScreen* schirm : {schirme[1], schirme[0]}) {
        SCOPED_TRACE(schirm->name().toStdString());
        fenster->windowHandle()->setScreen(schirm);
        QTest::qWait(50);
        fenster->repaint();
        ASSERT_TRUE(fenster->Spiel()->Laeuft());
        EXPECT_EQ(fenster->Flaeche().devicePixelRatio(), schirm->devicePixelRatio());
        EXPECT_TRUE(Gleich(Gezeigt(*fenster), fenster->Flaeche()));
        // The playfield fills its display rectangle at the new ratio: a free cell's pixels and a
        // wall's, at the far corners of their cells.
        const TRechteck anzeige = fenster->Spiel()->Level().Anzeige();
        TLeinwand leinwand(const_cast<QImage&>(fenster->Flaeche()));
        const int zelle = anzeige.Breite() / 10;
        const TRechteck frei{anzeige.Links + 5 * zelle, anzeige.Oben + 2 * zelle, anzeige.Links + 6 * zelle,
                             anzeige.Oben + 3 * zelle};
        const QRect geraet = leinwand.Geraeterechteck(frei);
        for (const QPoint& ecke : {geraet.topLeft(), geraet.bottomRight()})
            EXPECT_EQ(FarbeAusRgb(fenster->Flaeche().pixel(ecke)), Hintergrundfarbe);
        const QRect mauer = leinwand.Geraeterechteck({anzeige.Links, anzeige.Oben, anzeige.Links + zelle,
                                                      anzeige.Oben + zelle});
        for (const QPoint& ecke : {mauer.topLeft(), mauer.bottomRight()})
            EXPECT_EQ(FarbeAusRgb(fenster->Flaeche().pixel(ecke)), Mauerfarbe);
    }
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
}

} // namespace
