// SPDX-License-Identifier: GPL-3.0-or-later
#include "Farbe.h"

#include <QGuiApplication>
#include <QPalette>

// Takes the role's colour from the active group of the application palette, read anew on each call
// so that a changed palette counts from the next one, and turns it into the red-lowest byte order.
TFarbe Systemfarbe(TSystemfarbe rolle) {
    const QPalette palette = QGuiApplication::palette();
    switch (rolle) {
    case TSystemfarbe::BtnFace:
        return FarbeAusRgb(palette.color(QPalette::Active, QPalette::Button).rgb());
    case TSystemfarbe::WindowText:
        return FarbeAusRgb(palette.color(QPalette::Active, QPalette::WindowText).rgb());
    case TSystemfarbe::Highlight:
        return FarbeAusRgb(palette.color(QPalette::Active, QPalette::Highlight).rgb());
    case TSystemfarbe::HighlightText:
        return FarbeAusRgb(palette.color(QPalette::Active, QPalette::HighlightedText).rgb());
    }
    // Reached only with a value outside the enumeration; 0 is black.
    return 0;
}
