// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// Told when one of its event handlers (or those of its children) ran out of memory.
class TSpeichermangelziel {
public:
    virtual ~TSpeichermangelziel() = default;
    // What the handler did was given up; called from the event loop afterwards.
    virtual void Speichermangel() = 0;
};

// The application object: an allocation that fails in the handler of any event (a key, a click,
// a menu command, a timer, a posted call) ends that handler, not the program. The handler's
// receiver, or the nearest object above it, that is a TSpeichermangelziel is told afterwards;
// without one a message says that the command was not carried out.
class TAnwendung : public QApplication {
public:
    TAnwendung(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* empfaenger, QEvent* ereignis) override;
};
