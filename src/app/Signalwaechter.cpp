// SPDX-License-Identifier: GPL-3.0-or-later
#include "Signalwaechter.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Signale[i] pairs with Vorher[i], the handler to put back.
constexpr std::array<int, 3> Signale{SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; -1 while no watcher lives. A signal handler can reach nothing
// but such a plain value.
volatile sig_atomic_t Schreibende = -1;
int Paar[2] = {-1, -1};
struct sigaction Vorher[Signale.size()];

extern "C" void Melden(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int alt = errno;
    const int fd = Schreibende;
    if (fd >= 0) {
        const unsigned char nummer = static_cast<unsigned char>(signal);
        // The socket does not block: when its buffer is full the byte is dropped, and the
        // interrupted thread does not hang.
        [[maybe_unused]] const ssize_t n = ::write(fd, &nummer, 1);
    }
    errno = alt;
}

} // namespace

TSignalwaechter::TSignalwaechter(std::function<void(int)> bei) : Bei(std::move(bei)) {
    // If a watcher already lives or the pair fails, Melder stays null and the destructor leaves
    // the shared state alone.
    if (Schreibende >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Paar) != 0)
        return;
    Schreibende = Paar[1];
    Melder = std::make_unique<QSocketNotifier>(Paar[0], QSocketNotifier::Read);
    QObject::connect(Melder.get(), &QSocketNotifier::activated, this, [this] { Lesen(); });
    struct sigaction aktion {};
    aktion.sa_handler = Melden;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signale.size(); ++i)
        ::sigaction(Signale[i], &aktion, &Vorher[i]);
}

TSignalwaechter::~TSignalwaechter() {
    if (!Melder)
        return;
    // Handlers go back before the descriptors close, so no late signal writes to a closed or
    // reused number.
    for (size_t i = 0; i < Signale.size(); ++i)
        ::sigaction(Signale[i], &Vorher[i], nullptr);
    Schreibende = -1;
    Melder.reset();
    ::close(Paar[0]);
    ::close(Paar[1]);
    Paar[0] = Paar[1] = -1;
}

void TSignalwaechter::Lesen() {
    unsigned char nummern[16];
    // Bytes beyond 16 make the notifier fire again; a failed read gives -1 and the loop is
    // skipped.
    const ssize_t n = ::read(Paar[0], nummern, sizeof nummern);
    for (ssize_t i = 0; i < n; ++i) {
        if (Bei)
            Bei(nummern[i]);
    }
}
