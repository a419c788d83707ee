// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Padtaste.h"

class QWidget;

// A gamepad in a dialog works as the keys do: left and right move the focus (Backtab, Tab), up and
// down are the arrow keys of the focused control (a list's entries, the buttons in a row), South
// is Return (the default or focused button: OK, the name shown), East is Esc (cancel), West is
// Space (presses the focused button, switches a check box).
namespace Paddialog {

// Gives the press to the focused control of `dialog` (to the dialog when nothing in it has the
// focus) as the key's press and release. False for a pad button that does nothing in a dialog.
bool Senden(QWidget& dialog, TPadtaste taste);

} // namespace Paddialog
