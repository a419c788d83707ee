// SPDX-License-Identifier: GPL-3.0-or-later
// The left stick as four direction keys: dead zone, the stronger axis, once per push.
#include "common/Padrichtung.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Leads a TPadrichtung along paths of stick positions and compares the direction each call reports
// with the expected one. The object remembers the direction held, so a position's result depends
// on those before it, and the steps of a path must stay in order. Positive X is right and positive
// Y is down.
struct TStellung {
    int X;
    int Y;
    std::optional<TPadtaste> Genommen;
};

struct TFall {
    std::string Was;
    std::vector<TStellung> Weg;
};

// Expected both at rest and while a direction already reported is still held.
constexpr std::optional<TPadtaste> Nichts = std::nullopt;
// The axes are not symmetric: the negative side reaches -32768, which the paths use as well.
constexpr int Voll = 32767;

TEST(PadrichtungTest, stick_takes_the_stronger_axis_once_per_push_outside_the_dead_zone) {
    using enum TPadtaste;
    // A push starts at 16000 and ends below 12000, so -12000 still holds and -11999 releases. The
    // dead zone goes by axis, not distance: (-15000, 15000) is about 21213 from the middle and
    // still gives nothing. Near the diagonal, a lead of 3000 (24000 against 27000) keeps the old
    // direction, and one of 5000 (22000 against 27000) changes it.
    const std::vector<TFall> faelle = {
        {"the dead zone says nothing, on either axis and on the diagonal",
         {{0, 0, Nichts}, {15999, 0, Nichts}, {0, -15999, Nichts}, {-15000, 15000, Nichts}}},
        {"out of the dead zone the four directions; back to the middle between them",
         {{-16000, 0, Links}, {0, 0, Nichts}, {Voll, 0, Rechts}, {0, 0, Nichts}, {0, -32768, Oben}, {0, 0, Nichts},
          {0, Voll, Unten}}},
        {"held, the stick repeats nothing, also when it wobbles or eases off above rest",
         {{-30000, 0, Links}, {-32768, 0, Nichts}, {-25000, 3000, Nichts}, {-12000, 0, Nichts}, {-30000, 0, Nichts}}},
        {"below rest the push is over: the same direction again counts again",
         {{-30000, 0, Links}, {-11999, 0, Nichts}, {-30000, 0, Links}}},
        {"the stronger axis decides a push",
         {{20000, -25000, Oben}, {0, 0, Nichts}, {-25000, 20000, Links}, {0, 0, Nichts}, {20000, 25000, Unten}}},
        {"an exact diagonal from the middle goes across",
         {{20000, 20000, Rechts}, {0, 0, Nichts}, {-20000, -20000, Links}}},
        {"near the diagonal the direction held stays until the other axis is clearly stronger",
         {{25000, 0, Rechts}, {25000, 25000, Nichts}, {24000, 27000, Nichts}, {22000, 27000, Unten},
          {25000, 27000, Nichts}, {30000, 25000, Rechts}}},
        {"turned without passing the middle, the new direction is taken at once",
         {{0, -30000, Oben}, {30000, 0, Rechts}, {0, 30000, Unten}, {-30000, 0, Links}}},
    };
    for (const TFall& fall : faelle) {
        // A new object for each path, so that no direction held at the end of one carries over
        // into the next.
        TPadrichtung stick;
        for (size_t i = 0; i < fall.Weg.size(); ++i) {
            const TStellung& s = fall.Weg[i];
            EXPECT_EQ(stick.Stellung(s.X, s.Y), s.Genommen) << fall.Was << ", position " << i;
        }
    }
}

} // namespace
