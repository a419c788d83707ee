// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// Where a window saved at its last run comes back: a place from a larger screen, another scale or
// a screen no longer there would put it off the edges.
namespace Fensterplatz {

// The saved outer bounds where they lie wholly on one of the screens (their geometries, in the
// logical pixels of the current scale); else the saved size cut to the free area of the screen
// that holds the mouse (`hier`, without panels), never below the window's least outer size,
// centred there.
QRect Waehlen(const QRect& gespeichert, const std::vector<QRect>& schirme, const QRect& hier, QSize mindestens);

} // namespace Fensterplatz
