// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Anwendung.h"

#include <gtest/gtest.h>

// Runs the tests inside one TAnwendung, offscreen unless QT_QPA_PLATFORM says otherwise, which
// must be settled before it starts.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TAnwendung anwendung(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
