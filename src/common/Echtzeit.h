// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Realtime scheduling of single threads, asked of RealtimeKit over D-Bus. RealtimeKit gives a
// thread round-robin scheduling once the process has limited its realtime CPU time
// (RLIMIT_RTTIME) to what the service allows; a thread that then runs longer than that without
// blocking ends the process. So a thread drops back before long work, and one that runs half
// that time without blocking is dropped back by the soft limit's signal (SIGXCPU, handled here
// unless the program handles it itself, when nothing is asked). Where the bus or the service is
// missing or the service refuses, nothing changes.
//
// Any thread may ask for itself: the bus is reached on first use (not at the program's start)
// and its connection is thread-safe.
class TEchtzeit {
public:
    // RealtimeKit on the bus that `verbinden` connects to on first use; a call waits at most
    // `wartezeitMs` for the answer.
    explicit TEchtzeit(std::function<QDBusConnection()> verbinden, int wartezeitMs = 1000);
    // RealtimeKit on the system bus.
    static std::shared_ptr<TEchtzeit> AmSystembus();

    // Asks for realtime scheduling of the calling thread; true when it was granted.
    bool ThreadAnheben();
    // Puts the calling thread back to ordinary scheduling (a thread may always lower itself).
    static void ThreadZuruecksetzen();
    // Whether the calling thread runs with a realtime policy.
    static bool ThreadInEchtzeit();

private:
    struct TGrenzen {
        int Prioritaet = 0;
        qint64 RechenzeitUs = 0;
    };
    // The bus and the service's limits, read once; nothing when the service does not answer.
    std::optional<TGrenzen> Grenzen(QDBusConnection& bus);

    std::function<QDBusConnection()> Verbinden;
    int Wartezeit;
    std::mutex Sperre;
    // Under Sperre.
    std::optional<QDBusConnection> Bus;
    bool Gelesen = false;
    std::optional<TGrenzen> Gelesene;
};
