// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fensterplatz.h"

#include <algorithm>

namespace Fensterplatz {

QRect Waehlen(const QRect& gespeichert, const std::vector<QRect>& schirme, const QRect& hier, QSize mindestens) {
    if (gespeichert.isValid() &&
        std::any_of(schirme.begin(), schirme.end(), [&](const QRect& s) { return s.contains(gespeichert); }))
        return gespeichert;
    const QSize groesse = (gespeichert.isValid() ? gespeichert.size() : hier.size())
                              .boundedTo(hier.size())
                              .expandedTo(mindestens);
    // A window larger than the screen keeps its top-left corner on it.
    const int x = hier.x() + std::max(0, (hier.width() - groesse.width()) / 2);
    const int y = hier.y() + std::max(0, (hier.height() - groesse.height()) / 2);
    return QRect(QPoint(x, y), groesse);
}

} // namespace Fensterplatz
