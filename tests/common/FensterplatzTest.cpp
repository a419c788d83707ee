// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Fensterplatz.h"

#include <gtest/gtest.h>

// A saved place comes back only where it lies on a screen as it is now; else the window stands in
// the middle of the mouse's screen at a size that fits, never below its least size.
TEST(Fensterplatz, a_saved_place_is_kept_only_where_it_lies_on_a_screen) {
    const QSize mindestens(460, 365);
    const QRect klein(0, 0, 1024, 768);
    const QRect rechts(1024, 0, 1920, 1080);
    struct Fall {
        QRect Gespeichert;
        std::vector<QRect> Schirme;
        QRect Hier;
        QRect Erwartet;
    };
    const Fall faelle[] = {
        {{52, 14, 920, 710}, {klein}, klein, {52, 14, 920, 710}},
        // From the lower right of a larger screen: centred, as large as it was.
        {{960, 330, 920, 710}, {klein}, klein, {52, 29, 920, 710}},
        // At scale 2 the screen holds 512 x 384 logical pixels.
        {{52, 14, 920, 710}, {{0, 0, 512, 384}}, {0, 0, 512, 384}, {0, 0, 512, 384}},
        // Smaller than the least size: the least size from the screen's corner.
        {{52, 14, 920, 710}, {{0, 0, 400, 300}}, {0, 0, 400, 300}, {0, 0, 460, 365}},
        // On the second screen, which is still there.
        {{1500, 100, 920, 710}, {klein, rechts}, klein, {1500, 100, 920, 710}},
        // Across both screens: on the mouse's, without its panel.
        {{900, 10, 920, 710}, {klein, rechts}, {1024, 30, 1920, 1050}, {1024 + 500, 30 + 170, 920, 710}},
        // A screen no longer there.
        {{1500, 100, 920, 710}, {klein}, {0, 0, 1024, 740}, {52, 15, 920, 710}},
        {{-10, 0, 920, 710}, {klein}, klein, {52, 29, 920, 710}},
        {QRect(), {klein}, klein, {0, 0, 1024, 768}},
    };
    for (const Fall& f : faelle) {
        const QRect platz = Fensterplatz::Waehlen(f.Gespeichert, f.Schirme, f.Hier, mindestens);
        EXPECT_EQ(platz, f.Erwartet) << f.Gespeichert.x() << "," << f.Gespeichert.y() << " -> " << platz.x() << ","
                                     << platz.y() << " " << platz.width() << "x" << platz.height();
    }
}
