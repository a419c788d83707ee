// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks a function whose loops visit every pixel or cell and whose branches say nothing about a
// file's structure: the fuzzing build leaves it out of its coverage tracing, which otherwise costs
// most of a run's time there. Other builds are unaffected.
#if defined(__clang__)
#define ZOLK_OHNE_ABDECKUNG __attribute__((no_sanitize("coverage")))
#else
#define ZOLK_OHNE_ABDECKUNG
#endif
