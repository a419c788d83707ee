// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A hostile HTTP server on 127.0.0.1 that answers every request with status 200 and a body
// without end, sent as fast as the connection takes it. It runs on a thread of its own with
// blocking sockets, so it holds no more than one block in memory whatever the client does; it
// stops by itself after a bounded amount of bytes and time.

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

class TFlutserver {
public:
    enum class TArt {
        Laenge,      // Content-Length far above any cap, then the bytes
        Stueckweise, // Transfer-Encoding: chunked, chunks of 16 KiB
        OhneLaenge,  // neither: the body would end with the connection
        EinStueck,   // Transfer-Encoding: chunked, one chunk of 7fffffffffffffff bytes
        Nachspann,   // a chunked body of 5 bytes, its last chunk, then trailer lines without end
        Erweiterung, // the size line of a chunk whose extension never ends ("5;x=aaaa...")
        Erweiterungen, // chunks of one byte, each with an extension of 16 KiB
    };

    explicit TFlutserver(TArt art);
    ~TFlutserver();
    TFlutserver(const TFlutserver&) = delete;
    TFlutserver& operator=(const TFlutserver&) = delete;

    quint16 Port() const { return Portnummer; }
    QString Adresse(const QString& pfad) const;
    // Bytes of the flood (after the headers) handed to the connections so far.
    int64_t Gesendet() const { return Menge.load(); }

private:
    void Laufen();
    void Bedienen(int verbindung);

    TArt Art;
    int Lauscher = -1;
    quint16 Portnummer = 0;
    std::atomic<bool> Halt{false};
    std::atomic<int64_t> Menge{0};
    std::thread Faden;
};

// A listening socket on 127.0.0.1 whose queue of unaccepted connections is full: a further
// connection attempt gets no answer at all, as from a host that has gone away.
class TVollerServer {
public:
    TVollerServer();
    ~TVollerServer();
    TVollerServer(const TVollerServer&) = delete;
    TVollerServer& operator=(const TVollerServer&) = delete;

    quint16 Port() const { return Portnummer; }
    QString Adresse(const QString& pfad) const;

private:
    int Lauscher = -1;
    int Wartende[4] = {-1, -1, -1, -1};
    quint16 Portnummer = 0;
};

// The process's peak resident memory in bytes since the last reset (VmHWM), and its reset.
int64_t Spitzenspeicher();
void SpitzenspeicherZuruecksetzen();
