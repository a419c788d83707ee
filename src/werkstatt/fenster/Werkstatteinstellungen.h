// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

// The workshop's settings (window, view, recent files, questions answered): one place that names
// them, so every part of the workshop reads and writes the same.
namespace Werkstatteinstellungen {

inline QSettings Oeffnen() {
    return QSettings(QStringLiteral("Zolk"), QStringLiteral("Zolk Werkstatt"));
}

} // namespace Werkstatteinstellungen
