// SPDX-License-Identifier: GPL-3.0-or-later
#include "Downloaddienst.h"

#include "Namensaufloesung.h"
#include "Webadresse.h"
#include "common/Ansi.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <curl/curl.h>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <linux/tcp.h>
#include <netinet/in.h>
#include <new>
#include <sys/socket.h>
#include <utility>

uint16_t Proxyport(const std::string& text) {
    unsigned wert = 0;
    const char* ende = text.data() + text.size();
    const auto [stelle, fehler] = std::from_chars(text.data(), ende, wert);
    if (text.empty() || fehler != std::errc() || stelle != ende || wert < 1 || wert > 65535)
        return 80;
    return static_cast<uint16_t>(wert);
}

bool AdresseErlaubt(const QString& adresse) {
    return !WebadresseLesen(adresse).isEmpty();
}

namespace {

bool Umleitungsstatus(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// A header's value when the line is that header (name without case), otherwise nothing.
std::optional<QByteArray> Kopfwert(const QByteArray& zeile, const char* name) {
    const qsizetype doppelpunkt = zeile.indexOf(':');
    if (doppelpunkt <= 0 || zeile.left(doppelpunkt).trimmed().compare(name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return zeile.mid(doppelpunkt + 1).trimmed();
}

// Whether a Content-Encoding value names any coding but identity (the body would not be the bytes
// that were counted).
bool FremdeKodierung(const QByteArray& wert) {
    for (const QByteArray& teil : wert.split(',')) {
        const QByteArray kodierung = teil.trimmed().toLower();
        if (!kodierung.isEmpty() && kodierung != "identity")
            return true;
    }
    return false;
}

// The bytes the kernel has received on a TCP connection, whatever reached a callback of curl.
std::optional<uint64_t> EmpfangeneBytes(curl_socket_t sockel) {
    tcp_info info{};
    socklen_t laenge = sizeof info;
    if (sockel == CURL_SOCKET_BAD || ::getsockopt(sockel, IPPROTO_TCP, TCP_INFO, &info, &laenge) != 0 ||
        laenge < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return std::nullopt;
    return info.tcpi_bytes_received;
}

struct TKopfliste {
    curl_slist* Liste = nullptr;
    ~TKopfliste() { curl_slist_free_all(Liste); }
    bool Hinzufuegen(const char* zeile) {
        curl_slist* neu = curl_slist_append(Liste, zeile);
        if (!neu)
            return false;
        Liste = neu;
        return true;
    }
};

} // namespace

// Everything one GET collects while it runs. The curl callbacks only note what comes and may
// stop the transfer; the service's callbacks are called outside of curl.
struct TDownloaddienst::TLauf {
    int64_t Hoechstens = 0;
    QElapsedTimer Uhr;
    QEventLoop* Schleife = nullptr;

    // The response whose headers are being read or were read last.
    long Status = 0;
    bool KopfFertig = false;
    std::optional<int64_t> Laenge;
    QByteArray Ort;
    // Some header of the answer, an interim one or a trailer included, named a coding other
    // than identity; no later line takes that back.
    bool FremdKodiert = false;
    int64_t Nachspann = 0;       // bytes of trailers

    QByteArray Koerper;
    bool Fertig = false;         // curl has ended the transfer
    CURLcode Ergebnis = CURLE_OK;
    bool Gescheitert = false;    // a cap, an encoding, a time or memory failed it
    bool Genug = false;          // stopped after the headers of an answer whose body is of no use

    int64_t Verbunden = -1;      // ms after the start when the connection stood
    int64_t LetztesByte = -1;
    int64_t Bytes = 0;           // of headers and bodies
    // What the connection may bring in all, and what its socket had received when the request
    // first saw it.
    int64_t RohHoechstens = 0;
    curl_socket_t Verbindung = CURL_SOCKET_BAD; // the socket curl watches for the transfer
    curl_socket_t Sockel = CURL_SOCKET_BAD;     // the one RohBasis was taken from
    uint64_t RohBasis = 0;
    // (ms, bytes until then), from the first byte on, covering the last MindestmengeMs
    std::deque<std::pair<int64_t, int64_t>> Proben;

    bool Berichtet = false;
    qsizetype Gemeldet = -1;

    void Beenden() {
        if (Schleife)
            Schleife->quit();
    }
    void Scheitern() {
        Gescheitert = true;
        Beenden();
    }
    void Empfangen(size_t n) {
        const int64_t jetzt = Uhr.elapsed();
        if (Proben.empty())
            Proben.emplace_back(jetzt, Bytes);
        if (Verbunden < 0)
            Verbunden = jetzt;
        LetztesByte = jetzt;
        Bytes += static_cast<int64_t>(n);
    }

    // The headers of one response are complete: whether its body is wanted.
    bool KopfBeurteilen(CURL* griff) {
        long code = 0;
        curl_easy_getinfo(griff, CURLINFO_RESPONSE_CODE, &code);
        if (code < 200) // an interim answer; the real one follows
            return true;
        Status = code;
        KopfFertig = true;
        if (code != 200) { // no byte of an error page or a redirect is needed
            Genug = true;
            return false;
        }
        if (FremdKodiert || (Laenge && *Laenge > Hoechstens)) {
            Gescheitert = true;
            return false;
        }
        // The whole body has its room from the start: growing it step by step would hold up to
        // twice the cap for a moment. Pages that no byte reaches take no memory.
        Koerper.reserve(static_cast<qsizetype>(Laenge ? *Laenge : Hoechstens));
        return true;
    }

    static size_t Kopfzeile(char* daten, size_t, size_t n, void* nutzer) noexcept {
        auto* lauf = static_cast<TLauf*>(nutzer);
        try {
            lauf->Empfangen(n);
            const QByteArray zeile = QByteArray(daten, static_cast<qsizetype>(n)).trimmed();
            if (const auto kodierung = Kopfwert(zeile, "Content-Encoding"); kodierung && FremdeKodierung(*kodierung))
                lauf->FremdKodiert = true;
            if (lauf->KopfFertig) {
                // Trailers after a body: their content counts for nothing, their bytes are few.
                lauf->Nachspann += static_cast<int64_t>(n);
                if ((lauf->FremdKodiert && lauf->Status == 200) || lauf->Nachspann > Nachspannhoechstens) {
                    lauf->Gescheitert = true;
                    return 0;
                }
            } else if (zeile.startsWith("HTTP/")) { // a new response begins
                lauf->Laenge.reset();
                lauf->Ort.clear();
            } else if (zeile.isEmpty()) {
                if (!lauf->KopfBeurteilen(lauf->Griff))
                    return 0;
            } else if (const auto laenge = Kopfwert(zeile, "Content-Length")) {
                int64_t wert = 0;
                const char* ende = laenge->constData() + laenge->size();
                const auto [stelle, fehler] = std::from_chars(laenge->constData(), ende, wert);
                if (laenge->isEmpty() || fehler != std::errc() || stelle != ende || wert < 0) {
                    lauf->Gescheitert = true;
                    return 0;
                }
                lauf->Laenge = wert;
            } else if (const auto ort = Kopfwert(zeile, "Location")) {
                lauf->Ort = *ort;
            }
            return n;
        } catch (...) { // no memory for a header: the download fails
            lauf->Gescheitert = true;
            return 0;
        }
    }

    // The body as it comes. A byte past the cap stops the transfer: memory stays bounded by the
    // cap whatever the server announces or sends.
    static size_t Schreiben(char* daten, size_t, size_t n, void* nutzer) noexcept {
        auto* lauf = static_cast<TLauf*>(nutzer);
        lauf->Empfangen(n);
        if (!lauf->KopfFertig || lauf->Status != 200 || lauf->Gescheitert)
            return 0;
        if (static_cast<int64_t>(n) > lauf->Hoechstens - lauf->Koerper.size()) {
            lauf->Gescheitert = true;
            return 0;
        }
        try {
            lauf->Koerper.append(daten, static_cast<qsizetype>(n));
        } catch (...) {
            lauf->Gescheitert = true;
            return 0;
        }
        return n;
    }

    // Whether the connection brought no more than the request may take, counted on its socket:
    // chunk extensions reach no callback at all.
    bool RohPruefen() noexcept {
        // curl names the transfer's socket only once it is done: the socket it asked to watch
        // for this transfer is the one.
        curl_socket_t sockel = Verbindung;
        if (sockel == CURL_SOCKET_BAD && (!Griff || curl_easy_getinfo(Griff, CURLINFO_ACTIVESOCKET, &sockel) != CURLE_OK))
            return true;
        const std::optional<uint64_t> empfangen = EmpfangeneBytes(sockel);
        if (!empfangen)
            return true;
        if (sockel != Sockel) {
            Sockel = sockel;
            RohBasis = *empfangen;
        }
        if (*empfangen - RohBasis > static_cast<uint64_t>(RohHoechstens)) {
            Gescheitert = true;
            return false;
        }
        return true;
    }

    static int Fortschritt(void* nutzer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
        return static_cast<TLauf*>(nutzer)->RohPruefen() ? 0 : 1;
    }

    static int Vorbereitet(void* nutzer, char*, char*, int, int) noexcept {
        auto* lauf = static_cast<TLauf*>(nutzer);
        lauf->Verbunden = lauf->Uhr.elapsed();
        return CURL_PREREQFUNC_OK;
    }

    // Whether the server is too slow by the service's figures; checked at short intervals.
    bool ZuLangsam(int stilleMs, int64_t mindestmenge, int mindestmengeMs, int verbindenMs) {
        const int64_t jetzt = Uhr.elapsed();
        if (Verbunden < 0)
            return jetzt >= int64_t{verbindenMs} + stilleMs; // curl's connect time-out comes first
        if (jetzt - std::max(Verbunden, LetztesByte) >= stilleMs)
            return true;
        if (Proben.empty())
            return false;
        Proben.emplace_back(jetzt, Bytes);
        // Keep the newest sample at least a window old and all after it.
        while (Proben.size() >= 2 && Proben[1].first <= jetzt - mindestmengeMs)
            Proben.pop_front();
        return Proben.front().first <= jetzt - mindestmengeMs && Bytes - Proben.front().second < mindestmenge;
    }

    CURL* Griff = nullptr;
};

// The multi handle lives as long as the service (it keeps connections for the next request).
// curl tells which sockets to watch and when to call it again; the notifiers and the timer
// belong to the service's thread.
struct TDownloaddienst::TNetz {
    TDownloaddienst& Dienst;
    CURLM* Multi = nullptr;
    QObject Wurzel; // owns the notifiers
    QTimer Uhr;
    struct TWacht {
        QSocketNotifier* Lesen = nullptr;
        QSocketNotifier* Schreiben = nullptr;
    };
    std::map<curl_socket_t, TWacht> Wachen;

    explicit TNetz(TDownloaddienst& dienst) : Dienst(dienst) {
        static std::once_flag einmal;
        std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        Multi = curl_multi_init();
        Uhr.setSingleShot(true);
        QObject::connect(&Uhr, &QTimer::timeout, &Wurzel, [this] { Antreiben(CURL_SOCKET_TIMEOUT, 0); });
        if (!Multi)
            return;
        curl_multi_setopt(Multi, CURLMOPT_SOCKETFUNCTION, &TNetz::Sockel);
        curl_multi_setopt(Multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(Multi, CURLMOPT_TIMERFUNCTION, &TNetz::Zeitgeber);
        curl_multi_setopt(Multi, CURLMOPT_TIMERDATA, this);
    }
    ~TNetz() {
        if (Multi) {
            curl_multi_setopt(Multi, CURLMOPT_SOCKETFUNCTION, nullptr);
            curl_multi_setopt(Multi, CURLMOPT_TIMERFUNCTION, nullptr);
            curl_multi_cleanup(Multi);
        }
    }

    static void Weg(QSocketNotifier*& wacht) {
        if (!wacht)
            return;
        // Possibly called from its own signal: it goes once control is back in the event loop.
        wacht->setEnabled(false);
        wacht->deleteLater();
        wacht = nullptr;
    }

    QSocketNotifier* Neu(curl_socket_t s, QSocketNotifier::Type art, int ereignis) {
        auto* wacht = new QSocketNotifier(s, art, &Wurzel);
        QObject::connect(wacht, &QSocketNotifier::activated, &Wurzel, [this, s, ereignis] { Antreiben(s, ereignis); });
        return wacht;
    }

    static int Sockel(CURL* griff, curl_socket_t s, int was, void* nutzer, void*) noexcept {
        auto* netz = static_cast<TNetz*>(nutzer);
        if (was != CURL_POLL_REMOVE && netz->Dienst.Aktiv && griff == netz->Dienst.Aktiv->Griff)
            netz->Dienst.Aktiv->Verbindung = s;
        try {
            if (was == CURL_POLL_REMOVE) {
                const auto stelle = netz->Wachen.find(s);
                if (stelle != netz->Wachen.end()) {
                    Weg(stelle->second.Lesen);
                    Weg(stelle->second.Schreiben);
                    netz->Wachen.erase(stelle);
                }
                return 0;
            }
            TWacht& wacht = netz->Wachen[s];
            const bool lesen = was == CURL_POLL_IN || was == CURL_POLL_INOUT;
            const bool schreiben = was == CURL_POLL_OUT || was == CURL_POLL_INOUT;
            if (lesen && !wacht.Lesen)
                wacht.Lesen = netz->Neu(s, QSocketNotifier::Read, CURL_CSELECT_IN);
            if (schreiben && !wacht.Schreiben)
                wacht.Schreiben = netz->Neu(s, QSocketNotifier::Write, CURL_CSELECT_OUT);
            if (wacht.Lesen)
                wacht.Lesen->setEnabled(lesen);
            if (wacht.Schreiben)
                wacht.Schreiben->setEnabled(schreiben);
            return 0;
        } catch (...) {
            if (netz->Dienst.Aktiv)
                netz->Dienst.Aktiv->Scheitern();
            return -1;
        }
    }

    static int Zeitgeber(CURLM*, long ms, void* nutzer) noexcept {
        auto* netz = static_cast<TNetz*>(nutzer);
        if (ms < 0)
            netz->Uhr.stop();
        else
            netz->Uhr.start(static_cast<int>(std::min<long>(ms, std::numeric_limits<int>::max())));
        return 0;
    }

    // An event on a socket or curl's time: curl reads and writes, then what came is reported.
    void Antreiben(curl_socket_t s, int ereignis) noexcept {
        try {
            int laufend = 0;
            curl_multi_socket_action(Multi, s, ereignis, &laufend);
            if (Dienst.Aktiv && !Dienst.Aktiv->RohPruefen())
                Dienst.Aktiv->Scheitern();
            int rest = 0;
            while (CURLMsg* nachricht = curl_multi_info_read(Multi, &rest)) {
                TLauf* lauf = Dienst.Aktiv;
                if (nachricht->msg == CURLMSG_DONE && lauf && nachricht->easy_handle == lauf->Griff) {
                    lauf->Fertig = true;
                    lauf->Ergebnis = nachricht->data.result;
                    lauf->Beenden();
                }
            }
            Dienst.Melden();
        } catch (...) {
            if (Dienst.Aktiv)
                Dienst.Aktiv->Scheitern();
        }
    }
};

// curl (and with it the TLS library) starts with the first request, not with the program.
TDownloaddienst::TDownloaddienst() = default;

void TDownloaddienst::StellenHinzufuegen(const QList<QSslCertificate>& stellen) {
    QByteArray pem;
    for (const QSslCertificate& stelle : QSslConfiguration::systemCaCertificates() + stellen)
        pem += stelle.toPem();
    Stellen = pem;
}

TDownloaddienst::~TDownloaddienst() {
    Sperren();
}

void TDownloaddienst::Sperren() {
    Zu = true;
    if (Aktiv)
        Aktiv->Beenden();
}

bool TDownloaddienst::EigeneNamensaufloesung() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // c-ares gives up a look-up at once; the threaded resolver waits for it.
    return !info || info->ares == nullptr || info->ares_num == 0;
}

TLadeklammer TDownloaddienst::LadungBeginnen() {
    if (Ladung)
        return {};
    Ladung = std::make_shared<TLadung>(LadungFristMs);
    return TLadeklammer([this] { Ladung.reset(); });
}

void TDownloaddienst::Abbrechen() {
    if (Ladung)
        Ladung->Abbrechen();
    if (Aktiv) {
        Abgebrochen = true;
        Aktiv->Beenden();
    }
}

void TDownloaddienst::Melden() {
    TLauf* lauf = Aktiv;
    if (!lauf || !Fortschritt || !lauf->KopfFertig || lauf->Status != 200 || lauf->Gescheitert || Zu || Abgebrochen)
        return;
    if (!lauf->Berichtet) {
        lauf->Berichtet = true;
        Fortschritt(0, lauf->Laenge.value_or(0), true);
    }
    // The report may have cancelled the request.
    if (!Zu && !Abgebrochen && !lauf->Gescheitert && lauf->Koerper.size() != lauf->Gemeldet) {
        lauf->Gemeldet = lauf->Koerper.size();
        Fortschritt(lauf->Gemeldet, 0, false);
    }
}

std::optional<QByteArray> TDownloaddienst::Holen(const std::string& adresse, int64_t hoechstens) {
    if (Zu || Aktiv || LadungBeendet())
        return std::nullopt;
    if (!Netz)
        Netz = std::make_unique<TNetz>(*this);
    if (!Netz->Multi)
        return std::nullopt;
    QUrl url = WebadresseLesen(AnsiZuText(adresse));
    if (url.isEmpty())
        return std::nullopt;

    Abgebrochen = false;
    if (Beginn)
        Beginn();
    std::optional<QByteArray> ergebnis;
    try {
        QDeadlineTimer frist(FristMs);
        if (Ladung && Ladung->Ende() < frist)
            frist = Ladung->Ende();
        for (int umleitung = 0; umleitung <= Umleitungen && !Zu && !Abgebrochen; ++umleitung) {
            TAbrufergebnis abruf = Abrufen(url, std::max<int64_t>(hoechstens, 0), frist);
            // A transfer stopped in its course (a cap, a cancel, a time) may leave its connection
            // with more to come: over HTTP/2 only its stream ends. No connection of the multi
            // handle serves another request.
            if (!abruf.Sauber)
                Netz = std::make_unique<TNetz>(*this);
            if (!Netz->Multi)
                break;
            if (abruf.Koerper) {
                ergebnis = std::move(abruf.Koerper);
                break;
            }
#if defined(__GLIBC__)
            // The room of a body given up goes back to the system: the allocator would keep its
            // touched pages, and the next body may be placed beside them, so that a row of
            // flooded downloads would hold a multiple of the cap.
            if (abruf.Genutzt > (int64_t{1} << 20))
                malloc_trim(0);
#endif
            // Redirects go to web addresses only, and never from https down to http.
            const QUrl ziel = url.resolved(abruf.Umleitung);
            const bool abwaerts = url.scheme().toLower() == QLatin1String("https") &&
                                  ziel.scheme().toLower() != QLatin1String("https");
            if (abruf.Umleitung.isEmpty() || !Webadresse(ziel) || abwaerts)
                break;
            url = ziel;
        }
    } catch (...) { // no memory for the request: it fails like any other
        ergebnis.reset();
    }
    if (Ende)
        Ende();
    return ergebnis;
}

TDownloaddienst::TAbrufergebnis TDownloaddienst::Abrufen(const QUrl& url, int64_t hoechstens,
                                                         const QDeadlineTimer& frist) {
    TAbrufergebnis ergebnis;
    Http2 = false;
    if (frist.hasExpired())
        return ergebnis;
    // Read at every request (not while the display was drawn: the service may be closed by then).
    const TProxyangabe proxy = Proxy ? Proxy() : TProxyangabe{};
    if (Zu || Abgebrochen)
        return ergebnis;

    TLauf lauf;
    lauf.Hoechstens = hoechstens;
    TKopfliste kopf;
    std::unique_ptr<CURL, void (*)(CURL*)> griff(curl_easy_init(), curl_easy_cleanup);
    if (!griff || !kopf.Hinzufuegen("Accept: text/html, */*") ||
        // Sizes are checked on the bytes as they come: nothing may grow after the check.
        !kopf.Hinzufuegen("Accept-Encoding: identity"))
        return ergebnis;
    lauf.Griff = griff.get();
    CURL* g = griff.get();
    const QByteArray adresse = url.toEncoded();
    QByteArray proxyadresse;
    if (!proxy.Server.empty()) {
        QByteArray server = QByteArray::fromStdString(proxy.Server);
        if (server.contains(':') && !server.startsWith('['))
            server = '[' + server + ']';
        proxyadresse = "http://" + server + ':' + QByteArray::number(Proxyport(proxy.Port));
    }
    // What guards the request must take hold (an older libcurl does not know every option).
    if (curl_easy_setopt(g, CURLOPT_URL, adresse.constData()) != CURLE_OK ||
        curl_easy_setopt(g, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(g, CURLOPT_PREREQFUNCTION, &TLauf::Vorbereitet) != CURLE_OK ||
        curl_easy_setopt(g, CURLOPT_PREREQDATA, &lauf) != CURLE_OK)
        return ergebnis;
    curl_easy_setopt(g, CURLOPT_FOLLOWLOCATION, 0L); // redirects are judged here
    curl_easy_setopt(g, CURLOPT_HTTPHEADER, kopf.Liste);
    curl_easy_setopt(g, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(g, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(g, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(g, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(g, CURLOPT_BUFFERSIZE, Lesepuffer);
    // The name is resolved apart from curl, where a cancel never waits for it; curl gets the
    // addresses. Without a name (an address as the host) there is nothing to resolve.
    TKopfliste aufgeloest;
    int64_t verbinden = std::max(VerbindenMs, 1);
    if (EigeneNamensaufloesung()) {
        QByteArray wirt;
        uint16_t port = 0;
        if (!proxyadresse.isEmpty()) {
            wirt = QByteArray::fromStdString(proxy.Server);
            if (wirt.startsWith('[') && wirt.endsWith(']'))
                wirt = wirt.mid(1, wirt.size() - 2);
            port = Proxyport(proxy.Port);
        } else {
            wirt = url.host(QUrl::FullyEncoded).toLatin1().toLower();
            port = static_cast<uint16_t>(url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80));
        }
        if (QHostAddress(QString::fromLatin1(wirt)).isNull()) {
            QElapsedTimer dauer;
            dauer.start();
            const QStringList adressen =
                NameAufloesen(wirt, std::clamp<qint64>(frist.remainingTime(), 0, verbinden), lauf);
            if (adressen.isEmpty())
                return ergebnis;
            verbinden = std::max<int64_t>(verbinden - dauer.elapsed(), 1);
            QByteArray eintrag = wirt + ':' + QByteArray::number(port) + ':';
            for (qsizetype i = 0; i < adressen.size(); ++i) {
                const QByteArray adresse = adressen[i].toLatin1();
                eintrag += (i > 0 ? "," : "") + (adresse.contains(':') ? '[' + adresse + ']' : adresse);
            }
            if (!aufgeloest.Hinzufuegen(eintrag.constData()) ||
                curl_easy_setopt(g, CURLOPT_RESOLVE, aufgeloest.Liste) != CURLE_OK)
                return ergebnis;
        }
    }
    curl_easy_setopt(g, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(verbinden));
    // Every byte the connection brings counts, also those that reach no callback.
    lauf.RohHoechstens = hoechstens > (std::numeric_limits<int64_t>::max() - Rohzuschlag) / 2
                             ? std::numeric_limits<int64_t>::max()
                             : hoechstens + hoechstens / 16 + Rohzuschlag;
    curl_easy_setopt(g, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(g, CURLOPT_XFERINFOFUNCTION, &TLauf::Fortschritt);
    curl_easy_setopt(g, CURLOPT_XFERINFODATA, &lauf);
    curl_easy_setopt(g, CURLOPT_HEADERFUNCTION, &TLauf::Kopfzeile);
    curl_easy_setopt(g, CURLOPT_HEADERDATA, &lauf);
    curl_easy_setopt(g, CURLOPT_WRITEFUNCTION, &TLauf::Schreiben);
    curl_easy_setopt(g, CURLOPT_WRITEDATA, &lauf);
    // An empty proxy also keeps the environment's proxy variables out.
    curl_easy_setopt(g, CURLOPT_PROXY, proxyadresse.constData());
    if (!proxyadresse.isEmpty())
        curl_easy_setopt(g, CURLOPT_NOPROXY, "");
    curl_easy_setopt(g, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!Stellen.isEmpty()) {
        curl_blob stellen{Stellen.data(), static_cast<size_t>(Stellen.size()), CURL_BLOB_COPY};
        if (curl_easy_setopt(g, CURLOPT_CAINFO_BLOB, &stellen) != CURLE_OK)
            return ergebnis;
    }

    QEventLoop schleife;
    lauf.Schleife = &schleife;
    lauf.Uhr.start();
    Aktiv = &lauf;
    if (curl_multi_add_handle(Netz->Multi, g) != CURLM_OK) {
        Aktiv = nullptr;
        return ergebnis;
    }
    // However this ends (an exception included), the request leaves the multi handle before
    // its handle and what its callbacks write to go.
    struct TAbmeldung {
        TDownloaddienst& Dienst;
        CURL* Griff;
        ~TAbmeldung() {
            Dienst.Aktiv = nullptr;
            curl_multi_remove_handle(Dienst.Netz->Multi, Griff);
        }
    } abmeldung{*this, g};
    QObject kontext; // ends every connection with this request
    QTimer uhr;
    uhr.setSingleShot(true);
    // Never before the deadline: a load whose time is up fetches nothing more.
    uhr.setTimerType(Qt::PreciseTimer);
    QObject::connect(&uhr, &QTimer::timeout, &kontext, [&lauf] { lauf.Scheitern(); });
    uhr.start(static_cast<int>(
        std::clamp<qint64>((frist.remainingTimeNSecs() + 999999) / 1000000, 0, std::numeric_limits<int>::max())));
    QTimer wache;
    wache.setInterval(std::clamp(std::min(StilleMs, MindestmengeMs) / 8, 5, 250));
    QObject::connect(&wache, &QTimer::timeout, &kontext, [this, &lauf] {
        try {
            if (lauf.ZuLangsam(StilleMs, Mindestmenge, MindestmengeMs, VerbindenMs))
                lauf.Scheitern();
        } catch (...) {
            lauf.Scheitern();
        }
    });
    wache.start();
    if (!lauf.Fertig && !lauf.Gescheitert && !Zu && !Abgebrochen)
        schleife.exec(QEventLoop::AllEvents);
    uhr.stop();
    wache.stop();
    Aktiv = nullptr;
    lauf.Schleife = nullptr;
    long version = 0;
    curl_easy_getinfo(g, CURLINFO_HTTP_VERSION, &version);
    Http2 = version == CURL_HTTP_VERSION_2_0;

    ergebnis.Genutzt = lauf.Koerper.size();
    ergebnis.Sauber = lauf.Fertig && lauf.Ergebnis == CURLE_OK && !lauf.Gescheitert && !Zu && !Abgebrochen;
    if (lauf.Gescheitert || Zu || Abgebrochen)
        return ergebnis;
    if (lauf.Fertig && lauf.Ergebnis == CURLE_OK && lauf.KopfFertig && lauf.Status == 200 &&
        lauf.Koerper.size() <= hoechstens && (!lauf.Laenge || *lauf.Laenge == lauf.Koerper.size())) {
        lauf.Koerper.squeeze();
        ergebnis.Koerper = std::move(lauf.Koerper);
    } else if (lauf.Genug && Umleitungsstatus(lauf.Status) && !lauf.Ort.isEmpty()) {
        ergebnis.Umleitung = QUrl::fromEncoded(lauf.Ort);
    }
    return ergebnis;
}

QStringList TDownloaddienst::NameAufloesen(const QByteArray& wirt, qint64 ms, TLauf& lauf) {
    QEventLoop schleife;
    lauf.Schleife = &schleife;
    Aktiv = &lauf;
    struct TEnde {
        TDownloaddienst& Dienst;
        TLauf& Lauf;
        ~TEnde() {
            Dienst.Aktiv = nullptr;
            Lauf.Schleife = nullptr;
        }
    } ende{*this, lauf};
    std::optional<QStringList> adressen;
    QObject kontext;
    TNamensaufloesung aufloesung(wirt.toStdString(), kontext, [&adressen, &schleife](QStringList gefunden) {
        adressen = std::move(gefunden);
        schleife.quit();
    });
    QTimer uhr;
    uhr.setSingleShot(true);
    QObject::connect(&uhr, &QTimer::timeout, &kontext, [&schleife] { schleife.quit(); });
    uhr.start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    if (!adressen && !Zu && !Abgebrochen && !LadungBeendet())
        schleife.exec(QEventLoop::AllEvents);
    if (!adressen || Zu || Abgebrochen)
        return {};
    return *adressen;
}
