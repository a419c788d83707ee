// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a closed terminal) into a
// call on the main thread: the handler only writes a byte to a socket pair that the event loop
// watches. One watcher at a time; its end puts the earlier handlers back.
class TSignalwaechter : public QObject {
public:
    explicit TSignalwaechter(std::function<void(int signal)> bei);
    ~TSignalwaechter() override;
    TSignalwaechter(const TSignalwaechter&) = delete;
    TSignalwaechter& operator=(const TSignalwaechter&) = delete;

    // The handlers are in place.
    bool Aktiv() const { return Melder != nullptr; }

private:
    void Lesen();

    std::function<void(int)> Bei;
    std::unique_ptr<QSocketNotifier> Melder;
};
