// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class TEchtzeit;
class TZolk;

// The two values of the controller that the tick thread reads between ticks.
struct TTaktwerte {
    std::atomic<bool> UhrLaeuft{false};
    std::atomic<uint32_t> Schrittdauer{0};
};

// The tick thread of one attempt. Once per step period it has the controller's SchrittAusfuehren
// run on the main thread and waits for it; the period runs from the start of one step to the
// start of the next. A pause holds the ticks. When its loop ends it has RundeBeendet run on the main thread the same way
// and then deletes itself. The thread touches no game state: it reads only the shared tick values.
//
// Construct it on the main thread (it is created suspended), then start() it. Beenden() stops the
// loop and wakes a sleeping thread; Trennen() (for a controller that goes) also releases a thread
// that waits for a hand-over, which then never reaches the controller.
class TZolkAktion : public QThread {
    Q_OBJECT

public:
    // With `echtzeit` set the thread asks for realtime scheduling for its run.
    TZolkAktion(TZolk& spiel, std::shared_ptr<const TTaktwerte> werte, std::shared_ptr<TEchtzeit> echtzeit = nullptr);
    ~TZolkAktion() override;

    // The terminated flag: the loop ends at its next test, a sleep ends at once.
    void Beenden();
    // Main thread only: no hand-over reaches the controller any more and the thread no longer
    // waits for one. The controller then waits for the thread and deletes it.
    void Trennen();
    // Holds the ticks (a pause) or lets them go on. While held the thread sleeps; after the
    // hold the next step comes one whole period later.
    void Anhalten(bool angehalten);

protected:
    void run() override;

private:
    enum class TAuftrag { Keiner, Schritt, Rundenende };

    // Worker: has the job run on the main thread and waits for it; false when separated.
    bool Uebergeben(TAuftrag auftrag);
    // Main thread: runs the job handed over.
    Q_INVOKABLE void Abholen();

    TZolk* Spiel; // main thread only
    const std::shared_ptr<const TTaktwerte> Werte;
    const std::shared_ptr<TEchtzeit> Echtzeit;

    std::mutex Sperre;
    std::condition_variable Wecker;
    // Under Sperre.
    bool Beendet = false;
    bool Getrennt = false;
    bool Angehalten = false;
    TAuftrag Auftrag = TAuftrag::Keiner;
    bool Erledigt = false;
};
