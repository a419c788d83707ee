// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattmodell.h"
#include "Werkstattpruefung.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Runs the workshop's checks on a thread of their own, so an edit never waits for them (on a large
// photo they encode and decode the whole file). Each request takes a copy of the playfield; a
// request made while a check runs cancels it and waits for its end, and only the newest waits. A
// result that a newer request has overtaken is dropped.
class TPruefdienst : public QObject {
    Q_OBJECT
public:
    explicit TPruefdienst(QObject* eltern = nullptr);
    ~TPruefdienst() override;

    void Anfordern(const TWerkstattmodell& modell);
    // Whether the last result is that of the last request.
    bool Aktuell() const { return Fertig == Angefordert; }
    const std::vector<TProblem>& Ergebnis() const { return Probleme; }
    // Waits for the last request's result (tests, and before a try that needs it): the thread is
    // joined, no event is handled meanwhile.
    void Abwarten();

signals:
    void Geprueft();

private:
    // One check on the thread: its cancel flag and, when done, its result.
    struct TAuftrag {
        uint64_t Nummer = 0;
        std::atomic<bool> Abbruch{false};
        std::mutex Sperre;
        std::optional<std::vector<TProblem>> Ergebnis;
    };

    void Starten(TWerkstattmodell abbild, uint64_t nummer);
    // Takes the result of a finished check (from the posted call or after a join).
    void Abholen(std::shared_ptr<TAuftrag> auftrag);
    void Angekommen(std::vector<TProblem> probleme, uint64_t nummer);

    std::thread Arbeiter;
    std::shared_ptr<TAuftrag> Laufend;
    std::optional<TWerkstattmodell> Wartend;
    uint64_t Angefordert = 0;
    uint64_t Fertig = 0;
    std::vector<TProblem> Probleme;
};
