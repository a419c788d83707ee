// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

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
    // No byte for this long fails it; so does a request that takes longer than the deadline
    // altogether. At most this many redirects are followed.
    int VerbindenMs = 5000;
    int StilleMs = 20000;
    int FristMs = 120000;
    int Umleitungen = 3;
    // What the network thread may read ahead of the body taken so far.
    static constexpr qint64 Lesepuffer = 64 * 1024;

    // GET of the address; the body when the server answered 200 with at most `hoechstens` bytes
    // and the whole announced length arrived.
    std::optional<QByteArray> Holen(const std::string& adresse, int64_t hoechstens);

    // Trusts these certificate authorities beside the system's (for tests against their own).
    // Certificate checks stay as they are: an unknown issuer or a wrong host fails the request.
    void StellenHinzufuegen(const QList<QSslCertificate>& stellen);
    // Whether the last answer came over HTTP/2.
    bool UeberHttp2() const { return Http2; }

    bool Laeuft() const { return Aktiv != nullptr; }
    // Cancels the running request (the player pressed Esc): it fails like any other.
    void Abbrechen();
    // Cancels the running request and refuses every later one (the program is closing).
    void Sperren();
    bool Gesperrt() const { return Zu; }

private:
    struct TAbrufergebnis {
        std::optional<QByteArray> Koerper;
        QUrl Umleitung; // where a redirect points, relative or not
    };
    // One GET without following redirects.
    TAbrufergebnis Abrufen(const QUrl& url, int64_t hoechstens, const QDeadlineTimer& frist);

    std::unique_ptr<QNetworkAccessManager> Netz;
    QNetworkReply* Aktiv = nullptr;
    bool Zu = false;
    // The player cancelled the request under way.
    bool Abgebrochen = false;
    std::optional<QSslConfiguration> Tls;
    bool Http2 = false;
};
