// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Padtaste.h"

class QWidget;

// A gamepad in a dialog works the control in focus: the d-pad is the arrow keys of that control
// (a list's entries, a choice's values, the letters on the screen), and where the control has no
// use for a direction the focus moves on (right and down forward, left and up back). South
// presses the focused button or switches the focused check box, marks or unmarks the current
// entry of a list that takes several, opens the letters on the screen for a text field and is
// Return elsewhere (the default button); East is Esc (cancel), West is Space.
namespace Paddialog {

// Gives the press to the focused control of `dialog` (to the dialog when nothing in it has the
// focus). False for a pad button that does nothing in a dialog.
bool Senden(QWidget& dialog, TPadtaste taste);

} // namespace Paddialog
