// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paddialog.h"

#include "Bildschirmtastatur.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
        return TTastendruck{Qt::Key_Left, Qt::NoModifier, {}};
    case TPadtaste::Rechts:
        return TTastendruck{Qt::Key_Right, Qt::NoModifier, {}};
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

// Press and release, as a keyboard's; whether the press was taken.
bool Senden(QWidget* ziel, const TTastendruck& druck) {
    QPointer<QWidget> empfaenger = ziel;
    QKeyEvent drueckt(QEvent::KeyPress, druck.Taste, druck.Umschalter, druck.Text);
    QApplication::sendEvent(empfaenger, &drueckt);
    // The press may have closed the dialog or moved the focus: the release goes where the press
    // went, if that is still there.
    if (empfaenger) {
        QKeyEvent laesst(QEvent::KeyRelease, druck.Taste, druck.Umschalter, druck.Text);
        QApplication::sendEvent(empfaenger, &laesst);
    }
    return drueckt.isAccepted();
}

bool Richtung(TPadtaste taste) {
    return taste == TPadtaste::Links || taste == TPadtaste::Rechts || taste == TPadtaste::Oben ||
           taste == TPadtaste::Unten;
}

} // namespace

bool Paddialog::Senden(QWidget& dialog, TPadtaste taste) {
    const std::optional<TTastendruck> druck = DruckVon(taste);
    if (!druck)
        return false;
    QWidget* fokus = dialog.focusWidget();
    QWidget* ziel = fokus != nullptr && fokus->isVisible() ? fokus : &dialog;
    if (taste == TPadtaste::Sued) {
        // South works the control in focus: a button (a check box too) is pressed, a text field
        // is written with the letters on the screen; anything else takes Return.
        if (auto* knopf = qobject_cast<QAbstractButton*>(ziel); knopf != nullptr && knopf->isEnabled()) {
            knopf->click();
            return true;
        }
        // In a list that takes several entries South marks or unmarks the entry under the cursor,
        // as Ctrl+Space does: the arrows alone cannot mark a list's only entry, and Return would
        // press the dialog's default button instead.
        if (auto* liste = qobject_cast<QAbstractItemView*>(ziel);
            liste != nullptr && liste->selectionModel() != nullptr &&
            (liste->selectionMode() == QAbstractItemView::ExtendedSelection ||
             liste->selectionMode() == QAbstractItemView::MultiSelection)) {
            const QModelIndex zeile = liste->currentIndex();
            if (zeile.isValid())
                liste->selectionModel()->select(zeile, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            return true;
        }
        if (auto* feld = qobject_cast<QLineEdit*>(ziel); feld != nullptr && !feld->isReadOnly() &&
                                                          !Bildschirmtastatur::HatEigene(dialog)) {
            Bildschirmtastatur::Bearbeiten(*feld);
            return true;
        }
    }
    if (::Senden(ziel, *druck) || !Richtung(taste))
        return true;
    // A direction the control has no use for (at the end of a list, up on a button) moves the
    // focus on, back for left and up.
    const bool vor = taste == TPadtaste::Rechts || taste == TPadtaste::Unten;
    ::Senden(ziel, vor ? TTastendruck{Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}
                       : TTastendruck{Qt::Key_Backtab, Qt::ShiftModifier, {}});
    return true;
}
