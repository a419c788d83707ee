// SPDX-License-Identifier: GPL-3.0-or-later
#include "Flutserver.h"

#include <QFile>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Bounds of one connection: a client that never stops reading still ends the flood.
constexpr int64_t HoechstensBytes = int64_t{8} << 30;
// Whichever bound is reached first ends the flood. Both are checked between two pieces, not in the
// middle of one.
constexpr auto HoechstensDauer = std::chrono::seconds(60);

// Waits in slices of 100 ms, so a set halt flag is noticed soon even if the other side does
// nothing. False means stop: a halt, a failed poll or an error on the socket without the awaited
// event.
bool Bereit(int verbindung, short ereignis, const std::atomic<bool>& halt) {
    while (!halt.load()) {
        pollfd p{verbindung, ereignis, 0};
        const int n = ::poll(&p, 1, 100);
        if (n > 0)
            return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & ereignis) != 0;
        if (n < 0)
            return false;
    }
    return false;
}

// Sends the whole block or returns false. A send may take just part of it, so pointer and
// remaining length move on by what was accepted.
bool Senden(int verbindung, const char* daten, size_t laenge, const std::atomic<bool>& halt) {
    while (laenge > 0) {
        if (!Bereit(verbindung, POLLOUT, halt))
            return false;
        // MSG_NOSIGNAL turns a connection closed by the client into an error code; the default
        // signal would end the whole test process. MSG_DONTWAIT leaves the waiting to Bereit,
        // which watches the halt flag.
        const ssize_t n = ::send(verbindung, daten, laenge, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        daten += n;
        laenge -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

TFlutserver::TFlutserver(TArt art) : Art(art) {
    Lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back for Adresse.
    adresse.sin_port = 0;
    socklen_t laenge = sizeof adresse;
    if (Lauscher < 0 || ::bind(Lauscher, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(Lauscher, 8) != 0 || ::getsockname(Lauscher, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return;
    Portnummer = ntohs(adresse.sin_port);
    // Started last, once socket and port are set. If the setup fails, no thread exists and the
    // destructor skips the join.
    Faden = std::thread([this] { Laufen(); });
}

TFlutserver::~TFlutserver() {
    // The order matters: raise the flag, wait for the thread, and close the listening socket only
    // when the thread no longer uses it.
    Halt = true;
    if (Faden.joinable())
        Faden.join();
    if (Lauscher >= 0)
        ::close(Lauscher);
}

QString TFlutserver::Adresse(const QString& pfad) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(Portnummer) + pfad;
}

// Serves one connection at a time; another client waits in the queue until the current flood has
// ended.
void TFlutserver::Laufen() {
    while (!Halt.load()) {
        if (!Bereit(Lauscher, POLLIN, Halt))
            return;
        const int verbindung = ::accept(Lauscher, nullptr, nullptr);
        if (verbindung < 0)
            continue;
        Bedienen(verbindung);
        ::close(verbindung);
    }
}

void TFlutserver::Bedienen(int verbindung) {
    // The request up to its blank line.
    std::string anfrage;
    char puffer[4096];
    // Stops at 64 KiB even without a blank line, so a request without end cannot fill the memory
    // here.
    while (anfrage.find("\r\n\r\n") == std::string::npos && anfrage.size() < 65536) {
        if (!Bereit(verbindung, POLLIN, Halt))
            return;
        const ssize_t n = ::recv(verbindung, puffer, sizeof puffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return;
        anfrage.append(puffer, static_cast<size_t>(n));
    }
    std::string kopf = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    switch (Art) {
    case TArt::Laenge:
        // Announces 64 GiB, eight times what is sent at most, so the body never reaches its stated
        // length.
        kopf += "Content-Length: 68719476736\r\n";
        break;
    case TArt::Stueckweise:
    case TArt::EinStueck:
    case TArt::Nachspann:
    case TArt::Erweiterung:
    case TArt::Erweiterungen:
        kopf += "Transfer-Encoding: chunked\r\n";
        break;
    case TArt::OhneLaenge:
        break;
    }
    kopf += "Connection: close\r\n\r\n";
    // One chunk of the largest signed 64-bit size, or a complete body "hallo" whose trailer goes
    // on, or a chunk size line whose extension never ends because the filler has no line break.
    if (Art == TArt::EinStueck)
        kopf += "7fffffffffffffff\r\n";
    else if (Art == TArt::Nachspann)
        kopf += "5\r\nhallo\r\n0\r\n";
    else if (Art == TArt::Erweiterung)
        kopf += "5;x=";
    if (!Senden(verbindung, kopf.data(), kopf.size(), Halt))
        return;

    const std::string block(16384, 'f');
    std::string stueck = block;
    // Hexadecimal 4000 is 16384, the size of the block, so each piece is a valid chunk. With
    // Erweiterungen each chunk carries one byte of content behind about 16 KiB of extension.
    if (Art == TArt::Stueckweise)
        stueck = "4000\r\n" + block + "\r\n";
    else if (Art == TArt::Nachspann)
        stueck = "X-F-n: " + std::string(1000, 'a') + "\r\n";
    else if (Art == TArt::Erweiterungen)
        stueck = "1;x=" + block + "\r\nf\r\n";
    const auto beginn = std::chrono::steady_clock::now();
    int64_t gesendet = 0;
    while (gesendet < HoechstensBytes && std::chrono::steady_clock::now() - beginn < HoechstensDauer) {
        if (!Senden(verbindung, stueck.data(), stueck.size(), Halt))
            return;
        gesendet += static_cast<int64_t>(stueck.size());
        Menge += static_cast<int64_t>(stueck.size());
    }
}

TVollerServer::TVollerServer() {
    Lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    if (Lauscher < 0 || ::bind(Lauscher, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(Lauscher, 0) != 0 || ::getsockname(Lauscher, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return;
    // Connections nobody accepts fill the queue; the kernel then drops further requests.
    for (int& wartend : Wartende) {
        // Non-blocking, because a connect to a full queue would otherwise hang the constructor.
        // The sockets stay open until the destructor, since closing them would give up their
        // places in the queue.
        wartend = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(wartend, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    }
    Portnummer = ntohs(adresse.sin_port);
}

TVollerServer::~TVollerServer() {
    for (const int wartend : Wartende)
        if (wartend >= 0)
            ::close(wartend);
    if (Lauscher >= 0)
        ::close(Lauscher);
}

QString TVollerServer::Adresse(const QString& pfad) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(Portnummer) + pfad;
}

// Gives the peak resident memory of this process in bytes, or -1 if it cannot be read. The kernel
// states it in kB, so a value of 5120 becomes 5242880.
int64_t Spitzenspeicher() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

void SpitzenspeicherZuruecksetzen() {
    QFile aufraeumen(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 sets the recorded peak back to the current usage, so a later reading covers just
    // what happened since. If the file cannot be opened, the old peak stays.
    if (aufraeumen.open(QIODevice::WriteOnly))
        aufraeumen.write("5");
}
