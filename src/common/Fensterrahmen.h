// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

// The outer bounds of a top-level window, frame included, as the settings file and the window's
// placement speak of them. Under a window manager the frame is known only once the manager has
// taken the window in; until then the outer size would be taken for the client size.
namespace Fensterrahmen {

// Whether the platform puts a frame around windows that is told after the window is shown
// (false for the offscreen and minimal platforms, which have no frames).
bool RahmenZuErwarten();

// How long the window waits for its frame at most before it goes on without one (a window
// manager that draws no frame never tells one).
inline constexpr int HoechsteWartezeitMs = 1000;

// The frame around the client area: left, top, right and bottom widths; all 0 while none is known
// (also while the platform tells a frame that does not enclose the client, or one with nothing
// left of and above it).
QMargins Rahmen(const QWidget& fenster);
bool RahmenBekannt(const QWidget& fenster);

// Runs `danach` once the frame of the shown window is known, or at once where no frame is to be
// expected, or after the longest wait. Runs from the event loop in every case.
void RahmenAbwarten(QWidget& fenster, std::function<void()> danach);

// The client size that gives the outer size with the current frame (never below 1 x 1).
QSize ClientGroesse(const QWidget& fenster, QSize aussen);

// Sets the smallest outer size: the client minimum is the outer one less the frame.
void AussenMindestgroesseSetzen(QWidget& fenster, QSize aussen);

// Gives the window the outer bounds: the frame's top-left corner at aussen.topLeft() and the
// outer size aussen.size().
void AussenGeometrieSetzen(QWidget& fenster, const QRect& aussen);

} // namespace Fensterrahmen
