// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

// A host name resolved on a thread of its own that nobody ever waits for. A name server that
// never answers holds that thread for its own time-out, but neither a cancel nor the end of the
// program waits for it: the look-up is abandoned, its answer goes nowhere. (libcurl's threaded
// resolver and Qt's look-up pool both wait for a running look-up when they are cleaned up.)
class TNamensaufloesung {
public:
    // Starts resolving `name`; `fertig` gets the addresses in the order the system gives them
    // (empty when the name does not resolve), called on the thread of `kontext` through its event
    // loop, unless the look-up was abandoned by then. `kontext` outlives this object.
    TNamensaufloesung(const std::string& name, QObject& kontext, std::function<void(QStringList)> fertig);
    // Abandons the look-up.
    ~TNamensaufloesung();
    TNamensaufloesung(const TNamensaufloesung&) = delete;
    TNamensaufloesung& operator=(const TNamensaufloesung&) = delete;

    // How many look-ups still run, abandoned ones included (for tests).
    static int Laufend();

private:
    struct TStand;
    std::shared_ptr<TStand> Stand;
};
