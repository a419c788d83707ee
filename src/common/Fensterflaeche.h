// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class QPainter;
class QRegion;
class QWidget;

// The surface a window of the game draws everything on: the window's client size in logical
// pixels, held in the device pixels of its screen (its devicePixelRatio says how many per logical
// pixel), filled with the background colour.
QImage FensterflaecheAnlegen(const QWidget& fenster);

// Shows the rectangles of `bereich` of the surface through the window's painter: at a ratio of 1
// as they are, otherwise each widened to whole device pixels (and one more on each side for the
// window's own rounding of its region) and copied one to one.
void FensterflaecheZeigen(QPainter& maler, const QImage& flaeche, const QRegion& bereich);
