// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Ladung.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>


// The proxy as the internet settings hold it: server and port as typed.
struct TProxyangabe {
    std::string Server;
    std::string Port;
};

// The port a proxy port text means: a decimal number from 1 to 65535, otherwise 80.
uint16_t Proxyport(const std::string& text);

// Whether the game fetches from an address at all: http or https with a host, written as people
// write addresses (see WebadresseLesen).
bool AdresseErlaubt(const QString& adresse);

// The one HTTP client of the program. A request blocks its caller while the window's event loop
// keeps running (painting, timers, sockets); one request runs at a time. Only a complete body of
// status 200 counts; every failure gives no data and says nothing.
class TDownloaddienst {
public:
    TDownloaddienst();
    ~TDownloaddienst();
    TDownloaddienst(const TDownloaddienst&) = delete;
    TDownloaddienst& operator=(const TDownloaddienst&) = delete;

    // Read at every request.
    std::function<TProxyangabe()> Proxy;
    // Before a request: a download begins.
    std::function<void()> Beginn;
    // Progress of the body: the first report of a request carries the announced length
    // (0 when none was announced) with 0 bytes done; later ones the bytes so far.
    std::function<void(int64_t erledigt, int64_t gesamt, bool erster)> Fortschritt;
    // After a request, whatever its outcome.
    std::function<void()> Ende;

    // A connection (with its proxy and encryption) not made within this time fails the request.
    // No byte for StilleMs once the connection is made fails it; after the first byte, so does
    // less than Mindestmenge bytes in any MindestmengeMs; and a request that takes longer than
    // the deadline altogether. A slow server holds the player for seconds, not minutes. At most
    // this many redirects are followed.
    int VerbindenMs = 5000;
    int StilleMs = 8000;
    int64_t Mindestmenge = 1024;
    int MindestmengeMs = 8000;
    int FristMs = 120000;
    int Umleitungen = 3;
    // A load (a walk through the play list with its playfields and pictures, say) that takes
    // longer than this altogether fails: its requests still under way and all later ones.
    int LadungFristMs = 180000;
    // Trailers after a body take at most this many bytes.
    static constexpr int64_t Nachspannhoechstens = 8 * 1024;
    // The bytes the connection may bring beside the body's own (headers, chunk sizes and their
    // extensions, trailers, encryption) for a body of the cap: a sixteenth of it and this.
    static constexpr int64_t Rohzuschlag = 64 * 1024;
    // What one read from the connection takes at most. curl reads up to 100 of these before it
    // returns to the event loop: with 16 KiB a flood holds the loop for a few milliseconds.
    static constexpr long Lesepuffer = 16 * 1024;

    // GET of the address; the body when the server answered 200 with at most `hoechstens` bytes
    // and the whole announced length arrived.
    std::optional<QByteArray> Holen(const std::string& adresse, int64_t hoechstens);

    // Trusts these certificate authorities beside the system's (for tests against their own).
    // Certificate checks stay as they are: an unknown issuer or a wrong host fails the request.
    void StellenHinzufuegen(const QList<QSslCertificate>& stellen);
    // Whether the host names are resolved apart from libcurl: its threaded resolver, the only
    // one of Debian's libcurl, waits for a look-up under way when a transfer is cleaned up.
    static bool EigeneNamensaufloesung();
    // Whether the last answer came over HTTP/2.
    bool UeberHttp2() const { return Http2; }

    // Opens a load unless one is open: every request until the returned guard goes belongs to it
    // (a nested load belongs to the outer one). Without a load, each request is one of its own.
    TLadeklammer LadungBeginnen();
    // The open load was cancelled or ran out of time: its loops fetch nothing more.
    bool LadungBeendet() const { return Ladung && Ladung->Beendet(); }

    bool Laeuft() const { return Aktiv != nullptr; }
    // Cancels the running request and the load it belongs to (the player pressed Esc): it fails
    // like any other, the waiting Holen returns at once, and the load fetches nothing more.
    void Abbrechen();
    // Cancels the running request at once and refuses every later one (the program is closing).
    void Sperren();
    bool Gesperrt() const { return Zu; }

private:
    struct TAbrufergebnis {
        std::optional<QByteArray> Koerper;
        QUrl Umleitung; // where a redirect points, relative or not
        int64_t Genutzt = 0; // bytes of the body held while it came
        // The transfer ended as HTTP meant it to: its connection may serve the next request.
        bool Sauber = true;
    };
    // One GET without following redirects.
    TAbrufergebnis Abrufen(const QUrl& url, int64_t hoechstens, const QDeadlineTimer& frist);

    // Reports the body that came so far (called outside of curl).
    void Melden();

    // libcurl's multi handle with the socket notifiers and the timer that drive it from the
    // event loop of the thread the service lives on.
    struct TNetz;
    // One GET under way: what the curl callbacks collect.
    struct TLauf;
    // The addresses of a host name, waiting at most `ms` while the event loop runs; none when
    // the name does not resolve in time or the request was cancelled meanwhile.
    QStringList NameAufloesen(const QByteArray& wirt, qint64 ms, TLauf& lauf);

    std::unique_ptr<TNetz> Netz; // made by the first request
    TLauf* Aktiv = nullptr;
    bool Zu = false;
    std::shared_ptr<TLadung> Ladung;
    // The player cancelled the request under way.
    bool Abgebrochen = false;
    // The system's certificate authorities and the added ones in PEM; empty: the system's alone.
    QByteArray Stellen;
    bool Http2 = false;
};
