// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's own row copies against the painter they stand in for: a stretched copy (whole or
// cut to parts) and a prepared picture give the painter's pixels, bit for bit, at many sizes and
// places, part outside the target included.
#include "common/Leinwand.h"
#include "common/Zeichenvorlage.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A picture whose every pixel differs from its neighbours, so that any step off shows.
QImage Muster(int breite, int hoehe, uint32_t saat) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    QRandomGenerator zufall(saat);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x)
            bild.setPixel(x, y, 0xFF000000u | zufall.generate());
    return bild;
}

struct TFall {
    QRect Ziel;
    QRect Quelle;
};

// Enlarged, reduced and uneven copies, in the window's shape and beyond its edges.
std::vector<TFall> Faelle() {
    std::vector<TFall> faelle = {
        {{0, 35, 920, 675}, {0, 0, 1600, 1200}}, // a large playfield picture into the window
        {{10, 40, 900, 640}, {0, 0, 40, 30}},    // a small one enlarged
        {{0, 35, 1920, 1045}, {0, 0, 1600, 1200}},
        {{-30, 20, 500, 300}, {3, 7, 97, 55}},
        {{100, -50, 333, 777}, {0, 0, 13, 1}},
        {{5, 5, 7, 900}, {10, 10, 1, 120}},
        {{600, 300, 800, 600}, {0, 0, 640, 480}},
    };
    QRandomGenerator zufall(4711);
    for (int i = 0; i < 40; ++i) {
        const int qb = 1 + zufall.bounded(300);
        const int qh = 1 + zufall.bounded(300);
        faelle.push_back({{zufall.bounded(-100, 700), zufall.bounded(-100, 500), 1 + zufall.bounded(1200),
                           1 + zufall.bounded(900)},
                          {zufall.bounded(300 - qb + 1), zufall.bounded(300 - qh + 1), qb, qh}});
    }
    return faelle;
}

TRechteck Rechteck(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TEST(Leinwandkopie, stretched_copies_give_the_painters_pixels) {
    const QImage quelle = Muster(1600, 1200, 1);
    const QImage leer = Muster(1000, 800, 2);
    for (const TFall& fall : Faelle()) {
        SCOPED_TRACE(testing::Message() << "Ziel " << fall.Ziel.x() << "," << fall.Ziel.y() << " " << fall.Ziel.width()
                                        << "x" << fall.Ziel.height() << " Quelle " << fall.Quelle.x() << ","
                                        << fall.Quelle.y() << " " << fall.Quelle.width() << "x"
                                        << fall.Quelle.height());
        QImage erwartet = leer.copy();
        {
            QPainter maler(&erwartet);
            maler.drawImage(fall.Ziel, quelle, fall.Quelle);
        }
        QImage bild = leer.copy();
        TLeinwand(bild).Kopieren(Rechteck(fall.Ziel), quelle, Rechteck(fall.Quelle));
        EXPECT_TRUE(bild == erwartet);

        // Parts: cells of the target and strips along its edges, each as the painter clipped to it.
        std::vector<TRechteck> teile;
        QRandomGenerator zufall(static_cast<quint32>(fall.Ziel.width() * 7 + fall.Quelle.height()));
        for (int i = 0; i < 12; ++i)
            teile.push_back(Rechteck(QRect(fall.Ziel.x() + zufall.bounded(-20, std::max(1, fall.Ziel.width())),
                                           fall.Ziel.y() + zufall.bounded(-20, std::max(1, fall.Ziel.height())),
                                           1 + zufall.bounded(60), 1 + zufall.bounded(60))));
        teile.push_back(Rechteck(QRect(fall.Ziel.x(), fall.Ziel.y(), fall.Ziel.width(), 1)));
        teile.push_back(Rechteck(QRect(fall.Ziel.right(), fall.Ziel.y(), 1, fall.Ziel.height())));
        QImage erwartetTeile = leer.copy();
        {
            QPainter maler(&erwartetTeile);
            for (const TRechteck& teil : teile) {
                maler.setClipRect(teil.Qt() & fall.Ziel & erwartetTeile.rect());
                if (!(teil.Qt() & fall.Ziel & erwartetTeile.rect()).isEmpty())
                    maler.drawImage(fall.Ziel, quelle, fall.Quelle);
            }
        }
        QImage bildTeile = leer.copy();
        TLeinwand(bildTeile).KopierenBeschnitten(Rechteck(fall.Ziel), quelle, Rechteck(fall.Quelle), teile);
        EXPECT_TRUE(bildTeile == erwartetTeile);
    }
}

// A keyed picture (as the snake's head and body are) and one with partly transparent pixels,
// drawn at places inside, across every edge and wholly outside.
TEST(Leinwandkopie, prepared_pictures_draw_as_the_picture_itself) {
    QImage geschluesselt(40, 40, QImage::Format_ARGB32);
    QImage halb(37, 23, QImage::Format_ARGB32);
    QRandomGenerator zufall(99);
    for (QImage* bild : {&geschluesselt, &halb})
        for (int y = 0; y < bild->height(); ++y)
            for (int x = 0; x < bild->width(); ++x) {
                const uint32_t farbe = zufall.generate() & 0x00FFFFFFu;
                const int wahl = zufall.bounded(3);
                const uint32_t alpha = wahl == 0 ? 0 : wahl == 1 || bild == &geschluesselt ? 255 : zufall.bounded(1, 255);
                bild->setPixel(x, y, (alpha << 24) | farbe);
            }
    const QImage grund = Muster(200, 150, 5);
    for (const QImage* bild : {&geschluesselt, &halb}) {
        const TZeichenvorlage vorlage(*bild);
        for (const QPoint ort : {QPoint(10, 10), QPoint(-15, 3), QPoint(180, 140), QPoint(-39, -22), QPoint(199, 149),
                                 QPoint(500, 20), QPoint(-2000000000, 5), QPoint(2000000000, 2000000000)}) {
            SCOPED_TRACE(testing::Message() << ort.x() << "," << ort.y());
            QImage erwartet = grund.copy();
            TLeinwand(erwartet).VorlageZeichnen(ort.x(), ort.y(), *bild);
            QImage gezeichnet = grund.copy();
            TLeinwand(gezeichnet).VorlageZeichnen(ort.x(), ort.y(), vorlage);
            EXPECT_TRUE(gezeichnet == erwartet);
        }
    }
}

} // namespace
