// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paddialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

struct TTastendruck {
    Qt::Key Taste;
    Qt::KeyboardModifiers Umschalter = Qt::NoModifier;
    QString Text;
};

std::optional<TTastendruck> DruckVon(TPadtaste taste) {
    switch (taste) {
    case TPadtaste::Links:
        return TTastendruck{Qt::Key_Backtab, Qt::ShiftModifier, {}};
    case TPadtaste::Rechts:
        return TTastendruck{Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
    case TPadtaste::Oben:
        return TTastendruck{Qt::Key_Up, Qt::NoModifier, {}};
    case TPadtaste::Unten:
        return TTastendruck{Qt::Key_Down, Qt::NoModifier, {}};
    case TPadtaste::Sued:
        return TTastendruck{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
    case TPadtaste::Ost:
        return TTastendruck{Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
    case TPadtaste::West:
        return TTastendruck{Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")};
    case TPadtaste::Nord:
    case TPadtaste::Start:
    case TPadtaste::Zurueck:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool Paddialog::Senden(QWidget& dialog, TPadtaste taste) {
    const std::optional<TTastendruck> druck = DruckVon(taste);
    if (!druck)
        return false;
    QWidget* fokus = dialog.focusWidget();
    QPointer<QWidget> ziel = fokus != nullptr && fokus->isVisible() ? fokus : &dialog;
    QKeyEvent drueckt(QEvent::KeyPress, druck->Taste, druck->Umschalter, druck->Text);
    QApplication::sendEvent(ziel, &drueckt);
    // The press may have closed the dialog or moved the focus: the release goes where the press went,
    // if that is still there, as a keyboard's would.
    if (ziel) {
        QKeyEvent laesst(QEvent::KeyRelease, druck->Taste, druck->Umschalter, druck->Text);
        QApplication::sendEvent(ziel, &laesst);
    }
    return true;
}
