// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own German texts (the standard buttons of message boxes, the context menus of edit
// fields, the command line's help) from the translations Qt installs (Debian:
// qt6-translations-l10n). The game speaks German whatever the system's language.
namespace Qtuebersetzung {

// Installs the translator for the application's lifetime; false when the file is missing, and
// Qt then keeps its English texts.
bool Laden(QCoreApplication& anwendung);

} // namespace Qtuebersetzung
