// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>

// The widget's device pixels per logical pixel, at least 1.
inline double Geraeteverhaeltnis(const QWidget& widget) {
    return std::max(1.0, widget.devicePixelRatioF());
}

// Whether the event may bring the widget a new device pixel ratio: a move to another screen, or
// (where Qt tells of it, from 6.6) a change of the screen's scale.
inline bool VerhaeltnisEreignis(const QEvent& ereignis) {
    switch (ereignis.type()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
    case QEvent::ScreenChangeInternal:
        return true;
    default:
        return false;
    }
}
