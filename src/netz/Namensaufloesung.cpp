// SPDX-License-Identifier: GPL-3.0-or-later
#include "Namensaufloesung.h"

#include <QHostAddress>
#include <QMetaObject>
#include <atomic>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>
#include <utility>

namespace {
// Resolves a host name on a detached thread and hands the addresses to the context's event loop in
// a queued call. The object, the thread and that call share one state, so it lives until the last
// of them lets go, and its lock settles whether an answer is delivered or abandoned. This counter
// rises before the thread starts and falls when the thread has finished or could not be started.
std::atomic<int> Laufende{0};
}

struct TNamensaufloesung::TStand {
    std::mutex Sperre;
    // Where the answer goes; null once abandoned.
    QObject* Kontext = nullptr;
    std::function<void(QStringList)> Fertig;
};

TNamensaufloesung::TNamensaufloesung(const std::string& name, QObject& kontext,
                                     std::function<void(QStringList)> fertig)
    : Stand(std::make_shared<TStand>()) {
    Stand->Kontext = &kontext;
    Stand->Fertig = std::move(fertig);
    ++Laufende;
    try {
        std::thread([stand = Stand, name] {
            QStringList adressen;
            addrinfo hinweis{};
            hinweis.ai_family = AF_UNSPEC;
            // Without a socket type, getaddrinfo may give the same address several times, once for
            // each type.
            hinweis.ai_socktype = SOCK_STREAM;
            addrinfo* liste = nullptr;
            if (::getaddrinfo(name.c_str(), nullptr, &hinweis, &liste) == 0) {
                for (const addrinfo* a = liste; a; a = a->ai_next) {
                    QHostAddress adresse(a->ai_addr);
                    if (!adresse.isNull() && !adressen.contains(adresse.toString()))
                        adressen.append(adresse.toString());
                }
                ::freeaddrinfo(liste);
            }
            {
                // Held while the call is queued, so the destructor cannot clear Kontext between
                // the test and its use.
                const std::lock_guard<std::mutex> sperre(stand->Sperre);
                // The context lives at least as long as the look-up is not abandoned.
                if (stand->Kontext)
                    QMetaObject::invokeMethod(
                        stand->Kontext,
                        [stand, adressen] {
                            std::function<void(QStringList)> fertig;
                            {
                                const std::lock_guard<std::mutex> sperre(stand->Sperre);
                                // The look-up may have been abandoned after this call was queued.
                                if (!stand->Kontext)
                                    return;
                                // Moved out and called after unlocking, since the callback may
                                // destroy the look-up, whose destructor takes this same
                                // non-recursive lock.
                                fertig = std::move(stand->Fertig);
                            }
                            if (fertig)
                                fertig(adressen);
                        },
                        Qt::QueuedConnection);
            }
            --Laufende;
        }).detach();
    } catch (...) { // no thread: the name does not resolve
        --Laufende;
        QMetaObject::invokeMethod(&kontext, [stand = Stand] {
            if (stand->Kontext && stand->Fertig)
                std::exchange(stand->Fertig, {})(QStringList());
        }, Qt::QueuedConnection);
    }
}

TNamensaufloesung::~TNamensaufloesung() {
    // This waits only for a short locked section; getaddrinfo runs without the lock.
    const std::lock_guard<std::mutex> sperre(Stand->Sperre);
    Stand->Kontext = nullptr;
    Stand->Fertig = {};
}

int TNamensaufloesung::Laufend() {
    return Laufende.load();
}
