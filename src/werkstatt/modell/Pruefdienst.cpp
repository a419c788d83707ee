// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pruefdienst.h"

#include <QMetaObject>

// Runs one check at a time on a worker thread and brings its result back to the service's own
// thread. Anfordern starts a check, or cancels the running one and parks the newest model. The
// worker posts Abholen, which hands the result to Angekommen; that starts a parked model before it
// decides whether the result counts. Laufend, Wartend and the counters need no lock, as the worker
// writes only to its TAuftrag.
TPruefdienst::TPruefdienst(QObject* eltern) : QObject(eltern) {}

// The worker uses this object to post its result, so it has to end before the members go.
TPruefdienst::~TPruefdienst() {
    if (Laufend)
        Laufend->Abbruch = true;
    if (Arbeiter.joinable())
        Arbeiter.join();
}

void TPruefdienst::Anfordern(const TWerkstattmodell& modell) {
    ++Angefordert;
    if (Laufend) {
        // Overtaken: the check under way stops early, the newest waits for its end.
        Laufend->Abbruch = true;
        Wartend = modell.Abbild();
        return;
    }
    Starten(modell.Abbild(), Angefordert);
}

void TPruefdienst::Starten(TWerkstattmodell abbild, uint64_t nummer) {
    // A finished thread stays joinable until joined, and assigning to a joinable std::thread ends
    // the program.
    if (Arbeiter.joinable())
        Arbeiter.join();
    auto auftrag = std::make_shared<TAuftrag>();
    auftrag->Nummer = nummer;
    Laufend = auftrag;
    Arbeiter = std::thread([this, abbild = std::move(abbild), auftrag]() mutable {
        std::vector<TProblem> probleme = TWerkstattpruefung::Pruefen(abbild, &auftrag->Abbruch);
        {
            const std::lock_guard sperre(auftrag->Sperre);
            auftrag->Ergebnis = std::move(probleme);
        }
        // Back on the window's thread; dropped with the service when it is gone.
        QMetaObject::invokeMethod(this, [this, auftrag] { Abholen(auftrag); }, Qt::QueuedConnection);
    });
}

void TPruefdienst::Abholen(std::shared_ptr<TAuftrag> auftrag) {
    if (auftrag != Laufend)
        return; // taken already (after a join)
    std::vector<TProblem> probleme;
    {
        const std::lock_guard sperre(auftrag->Sperre);
        if (!auftrag->Ergebnis)
            return;
        probleme = std::move(*auftrag->Ergebnis);
    }
    Laufend.reset();
    // A cancelled check may hold an incomplete list; its number 0 never equals Angefordert, which
    // is at least 1 here.
    Angekommen(std::move(probleme), auftrag->Abbruch ? 0 : auftrag->Nummer);
}

void TPruefdienst::Angekommen(std::vector<TProblem> probleme, uint64_t nummer) {
    // With request 1 running, requests 2 and 3 leave only the model of 3 parked, so Angefordert is
    // its number.
    if (Wartend) {
        TWerkstattmodell naechstes = std::move(*Wartend);
        Wartend.reset();
        Starten(std::move(naechstes), Angefordert);
    }
    if (nummer != Angefordert)
        return; // overtaken by a newer request, or cancelled
    Fertig = nummer;
    Probleme = std::move(probleme);
    emit Geprueft();
}

void TPruefdienst::Abwarten() {
    // Abholen may start a parked check, hence the loop; the call the worker posted later finds
    // Laufend changed and returns.
    while (!Aktuell() && Laufend) {
        if (Arbeiter.joinable())
            Arbeiter.join();
        Abholen(Laufend);
    }
}
