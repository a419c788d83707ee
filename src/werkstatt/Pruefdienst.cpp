// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pruefdienst.h"

#include <QCoreApplication>
#include <QMetaObject>

// Checks a snapshot of the model on a worker thread, one check at a time, and brings the problems
// back through a queued call. Requests made meanwhile overwrite Wartend, so only the newest waits.
// Each check carries its request's number, and a result is kept only if no newer request has come
// since.
TPruefdienst::TPruefdienst(QObject* eltern) : QObject(eltern) {}

TPruefdienst::~TPruefdienst() {
    if (Arbeiter.joinable())
        Arbeiter.join();
}

void TPruefdienst::Anfordern(const TWerkstattmodell& modell) {
    ++Angefordert;
    if (Laeuft) {
        // If requests 2 and 3 arrive during check 1, the snapshot of 2 is replaced by that of 3.
        // When 1 arrives, 3 is started and the result of 1 is dropped.
        Wartend = modell.Abbild();
        return;
    }
    Starten(modell.Abbild(), Angefordert);
}

void TPruefdienst::Starten(TWerkstattmodell abbild, uint64_t nummer) {
    // Assigning to a std::thread that is still joinable would end the program. The former worker
    // has already posted its result by now, so the wait is short.
    if (Arbeiter.joinable())
        Arbeiter.join();
    Laeuft = true;
    Arbeiter = std::thread([this, abbild = std::move(abbild), nummer]() mutable {
        std::vector<TProblem> probleme = TWerkstattpruefung::Pruefen(abbild);
        // Back on the window's thread; dropped with the service when it is gone.
        QMetaObject::invokeMethod(
            this, [this, probleme = std::move(probleme), nummer]() mutable { Angekommen(std::move(probleme), nummer); },
            Qt::QueuedConnection);
    });
}

void TPruefdienst::Angekommen(std::vector<TProblem> probleme, uint64_t nummer) {
    Laeuft = false;
    if (Wartend) {
        TWerkstattmodell naechstes = std::move(*Wartend);
        Wartend.reset();
        Starten(std::move(naechstes), Angefordert);
    }
    if (nummer != Angefordert)
        return; // overtaken by a newer request
    Fertig = nummer;
    Probleme = std::move(probleme);
    emit Geprueft();
}

void TPruefdienst::Abwarten() {
    // Events must be processed while waiting, because Angekommen reaches this thread only as a
    // queued event.
    while (!Aktuell())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}
