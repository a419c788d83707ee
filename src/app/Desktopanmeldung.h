// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How a program of the game shows itself on the desktop: its window icon from the sizes built in
// as resources (":/symbol/<symbol>-<size>.png", 16 to 256 pixels) and the name of its desktop
// entry (the AppStream component id), by which the desktop finds the menu entry and its icon.
void AmDesktopAnmelden(const QString& symbol, const QString& komponente);
