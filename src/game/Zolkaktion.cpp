// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zolkaktion.h"

#include "Zolk.h"
#include "common/Echtzeit.h"

#include <QMetaObject>
#include <chrono>

TZolkAktion::TZolkAktion(TZolk& spiel, std::shared_ptr<const TTaktwerte> werte, std::shared_ptr<TEchtzeit> echtzeit)
    : Spiel(&spiel), Werte(std::move(werte)), Echtzeit(std::move(echtzeit)) {}

// Only reached once the run is over (hand-back done, or separated and waited for); the wait
// covers the few instructions between the last hand-over and the end of run(). Taking the lock
// afterwards orders the thread's last use of the members before their destruction in terms that
// thread checkers see (QThread::wait's own ordering is invisible to them).
TZolkAktion::~TZolkAktion() {
    wait();
    const std::lock_guard sperre(Sperre);
}

void TZolkAktion::Beenden() {
    {
        std::lock_guard sperre(Sperre);
        Beendet = true;
    }
    Wecker.notify_all();
}

void TZolkAktion::Trennen() {
    Spiel = nullptr;
    {
        std::lock_guard sperre(Sperre);
        Getrennt = true;
    }
    Wecker.notify_all();
}

void TZolkAktion::Anhalten(bool angehalten) {
    {
        std::lock_guard sperre(Sperre);
        Angehalten = angehalten;
    }
    Wecker.notify_all();
}

void TZolkAktion::run() {
    // The thread only sleeps and hands over: it never runs long enough to meet the limit.
    if (Echtzeit)
        Echtzeit->ThreadAnheben();
    using Uhr = std::chrono::steady_clock;
    Uhr::time_point t0 = Uhr::now();
    bool schrittFaellig = true;
    for (;;) {
        {
            std::unique_lock sperre(Sperre);
            if (Angehalten) {
                // Held: sleep until the pause ends, then wait a whole period from there.
                Wecker.wait(sperre, [this] { return !Angehalten || Beendet || Getrennt; });
                t0 = Uhr::now();
                schrittFaellig = false;
            }
            if (Beendet || Getrennt)
                break;
        }
        if (!Werte->UhrLaeuft.load())
            break;
        if (schrittFaellig && !Uebergeben(TAuftrag::Schritt))
            return;
        schrittFaellig = true;
        // The rest of the period to the nanosecond: a sleep cut to whole milliseconds would
        // make every period up to a millisecond long. A pause cuts it short.
        const Uhr::time_point faellig = t0 + std::chrono::milliseconds(Werte->Schrittdauer.load());
        if (Uhr::now() < faellig) {
            std::unique_lock sperre(Sperre);
            Wecker.wait_until(sperre, faellig, [this] { return Beendet || Getrennt || Angehalten; });
            if (Angehalten)
                continue;
        }
        t0 = Uhr::now();
    }
    Uebergeben(TAuftrag::Rundenende);
}

bool TZolkAktion::Uebergeben(TAuftrag auftrag) {
    std::unique_lock sperre(Sperre);
    if (Getrennt)
        return false;
    Auftrag = auftrag;
    Erledigt = false;
    // Posted under the lock, so everything the hand-over carries is published before the main
    // thread takes the lock in Abholen.
    QMetaObject::invokeMethod(this, "Abholen", Qt::QueuedConnection);
    Wecker.wait(sperre, [this] { return Erledigt || Getrennt; });
    return Erledigt;
}

void TZolkAktion::Abholen() {
    TAuftrag auftrag;
    {
        std::lock_guard sperre(Sperre);
        auftrag = Auftrag;
        Auftrag = TAuftrag::Keiner;
    }
    TZolk* spiel = Spiel;
    if (spiel != nullptr) {
        if (auftrag == TAuftrag::Schritt)
            spiel->SchrittAusfuehren();
        else if (auftrag == TAuftrag::Rundenende)
            spiel->RundeBeendet();
    }
    {
        std::lock_guard sperre(Sperre);
        Erledigt = true;
    }
    Wecker.notify_all();
    // The controller has let go of the thread in RundeBeendet; it goes once its run is over.
    if (auftrag == TAuftrag::Rundenende && spiel != nullptr)
        deleteLater();
}
