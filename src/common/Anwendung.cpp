// SPDX-License-Identifier: GPL-3.0-or-later
#include "Anwendung.h"

#include <QMessageBox>
#include <QTimer>
#include <new>

namespace {

// The receiver or the nearest object above it (a menu's window through the menu's parents) that
// wants to know, as a QObject for the lifetime of the call posted to it.
QObject* Ziel(QObject* empfaenger) {
    for (QObject* o = empfaenger; o != nullptr; o = o->parent())
        if (dynamic_cast<TSpeichermangelziel*>(o) != nullptr)
            return o;
    for (QObject* o = QApplication::activeWindow(); o != nullptr; o = o->parent())
        if (dynamic_cast<TSpeichermangelziel*>(o) != nullptr)
            return o;
    return nullptr;
}

} // namespace

bool TAnwendung::notify(QObject* empfaenger, QEvent* ereignis) {
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const std::bad_alloc&) {
        // Told from the event loop: the handler's stack is gone, and what it held with it.
        if (QObject* ziel = Ziel(empfaenger)) {
            QTimer::singleShot(0, ziel, [ziel] { dynamic_cast<TSpeichermangelziel*>(ziel)->Speichermangel(); });
        } else {
            QTimer::singleShot(0, this, [] {
                QMessageBox::warning(QApplication::activeWindow(), applicationName(),
                                     QStringLiteral("Zu wenig Speicher: der Befehl wurde nicht ausgeführt."));
            });
        }
        return false;
    }
}
