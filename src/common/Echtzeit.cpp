// SPDX-License-Identifier: GPL-3.0-or-later
#include "Echtzeit.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString Dienst = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString Pfad = QStringLiteral("/org/freedesktop/RealtimeKit1");

// A property of the service, invalid when it does not answer.
QVariant Eigenschaft(QDBusConnection& bus, const QString& name, int wartezeit) {
    QDBusMessage ruf = QDBusMessage::createMethodCall(Dienst, Pfad, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ruf << Dienst << name;
    const QDBusMessage antwort = bus.call(ruf, QDBus::Block, wartezeit);
    if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty())
        return {};
    return antwort.arguments().constFirst().value<QDBusVariant>().variant();
}

// The soft limit's signal comes to the thread that ran too long: it drops back to ordinary
// scheduling and goes on, before the hard limit would end the process.
void Zurueckfallen(int) {
    const int fehler = errno;
    const sched_param normal{};
    sched_setscheduler(0, SCHED_OTHER, &normal);
    errno = fehler;
}

// The soft limit at half the hard one, with the handler above; false when a handler of another
// part of the program is there already.
bool RueckfallEinrichten() {
    struct sigaction bisher {};
    if (sigaction(SIGXCPU, nullptr, &bisher) != 0)
        return false;
    if (bisher.sa_handler == Zurueckfallen)
        return true;
    if (bisher.sa_handler != SIG_DFL || (bisher.sa_flags & SA_SIGINFO) != 0)
        return false;
    struct sigaction neu {};
    neu.sa_handler = Zurueckfallen;
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = SA_RESTART;
    return sigaction(SIGXCPU, &neu, nullptr) == 0;
}

} // namespace

TEchtzeit::TEchtzeit(std::function<QDBusConnection()> verbinden, int wartezeitMs)
    : Verbinden(std::move(verbinden)), Wartezeit(wartezeitMs) {}

std::shared_ptr<TEchtzeit> TEchtzeit::AmSystembus() {
    return std::make_shared<TEchtzeit>([] { return QDBusConnection::systemBus(); });
}

std::optional<TEchtzeit::TGrenzen> TEchtzeit::Grenzen(QDBusConnection& bus) {
    const std::lock_guard sperre(Sperre);
    if (!Bus)
        Bus = Verbinden();
    bus = *Bus;
    if (Gelesen)
        return Gelesene;
    Gelesen = true;
    if (!Bus->isConnected())
        return std::nullopt;
    bool prioritaetGelesen = false;
    bool zeitGelesen = false;
    const int prioritaet = Eigenschaft(*Bus, QStringLiteral("MaxRealtimePriority"), Wartezeit).toInt(&prioritaetGelesen);
    const qint64 zeit = Eigenschaft(*Bus, QStringLiteral("RTTimeUSecMax"), Wartezeit).toLongLong(&zeitGelesen);
    if (!prioritaetGelesen || !zeitGelesen || prioritaet < 1 || zeit <= 0)
        return std::nullopt;
    // The service grants only to a process whose realtime CPU time is limited to its own limit
    // at most; a lower limit than ours stays. A thread that reaches half of it without blocking
    // drops back (the soft limit's signal); the hard limit ends the process.
    if (!RueckfallEinrichten())
        return std::nullopt;
    rlimit grenze{};
    if (getrlimit(RLIMIT_RTTIME, &grenze) != 0)
        return std::nullopt;
    const auto hoechstens = static_cast<rlim_t>(zeit);
    if (grenze.rlim_max == RLIM_INFINITY || grenze.rlim_max > hoechstens)
        grenze.rlim_max = hoechstens;
    grenze.rlim_cur = std::min<rlim_t>(grenze.rlim_cur, grenze.rlim_max / 2);
    if (setrlimit(RLIMIT_RTTIME, &grenze) != 0)
        return std::nullopt;
    Gelesene = TGrenzen{prioritaet, zeit};
    return Gelesene;
}

bool TEchtzeit::ThreadAnheben() {
    QDBusConnection bus(QString{});
    const std::optional<TGrenzen> grenzen = Grenzen(bus);
    if (!grenzen)
        return false;
    QDBusMessage ruf =
        QDBusMessage::createMethodCall(Dienst, Pfad, Dienst, QStringLiteral("MakeThreadRealtimeWithPID"));
    ruf << static_cast<qulonglong>(getpid()) << static_cast<qulonglong>(gettid())
        << static_cast<uint>(grenzen->Prioritaet);
    return bus.call(ruf, QDBus::Block, Wartezeit).type() == QDBusMessage::ReplyMessage;
}

// The kernel's calls on the calling thread (pid 0): glibc's pthread functions keep a copy of the
// policy that the service's change and the signal handler's do not update.
void TEchtzeit::ThreadZuruecksetzen() {
    if (!ThreadInEchtzeit())
        return;
    const sched_param normal{};
    sched_setscheduler(0, SCHED_OTHER, &normal);
}

bool TEchtzeit::ThreadInEchtzeit() {
    // RealtimeKit adds the reset-on-fork flag to the policy.
    const int politik = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    return politik == SCHED_RR || politik == SCHED_FIFO;
}
