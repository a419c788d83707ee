// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a gamepad tells the program: a direction taken (d-pad or left stick) or a button pressed.
// The face buttons are named by their place, so that a pad with other labels works the same:
// Sued is A on an Xbox pad and Cross on a PlayStation pad.
enum class TPadtaste { Links, Rechts, Oben, Unten, Sued, Ost, West, Nord, Start, Zurueck };
