// SPDX-License-Identifier: GPL-3.0-or-later
#include "Downloaddienst.h"

#include "common/Ansi.h"
#include "common/Webadresse.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <limits>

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

TDownloaddienst::TDownloaddienst() : Netz(std::make_unique<QNetworkAccessManager>()) {
    // No cookies, no cache, no stored credentials: every request stands alone.
    Netz->setCookieJar(nullptr);
    Netz->setAutoDeleteReplies(false);
}

void TDownloaddienst::StellenHinzufuegen(const QList<QSslCertificate>& stellen) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + stellen);
    Tls = tls;
}

TDownloaddienst::~TDownloaddienst() {
    Sperren();
}

void TDownloaddienst::Sperren() {
    Zu = true;
    if (Aktiv)
        Aktiv->abort();
}

void TDownloaddienst::Abbrechen() {
    if (Aktiv) {
        Abgebrochen = true;
        Aktiv->abort();
    }
}

std::optional<QByteArray> TDownloaddienst::Holen(const std::string& adresse, int64_t hoechstens) {
    if (Zu || Aktiv)
        return std::nullopt;
    QUrl url = WebadresseLesen(AnsiZuText(adresse));
    if (url.isEmpty())
        return std::nullopt;

    Abgebrochen = false;
    if (Beginn)
        Beginn();
    std::optional<QByteArray> ergebnis;
    if (!Zu) { // not closed while the display was drawn
        const TProxyangabe proxy = Proxy ? Proxy() : TProxyangabe{};
        if (proxy.Server.empty())
            Netz->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        else
            Netz->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, AnsiZuText(proxy.Server), Proxyport(proxy.Port)));
        QDeadlineTimer frist(FristMs);
        for (int umleitung = 0; umleitung <= Umleitungen && !Zu && !Abgebrochen; ++umleitung) {
            const TAbrufergebnis abruf = Abrufen(url, hoechstens, frist);
            if (abruf.Koerper) {
                ergebnis = abruf.Koerper;
                break;
            }
            // Redirects go to web addresses only, and never from https down to http.
            const QUrl ziel = url.resolved(abruf.Umleitung);
            const bool abwaerts = url.scheme().toLower() == QLatin1String("https") &&
                                  ziel.scheme().toLower() != QLatin1String("https");
            if (abruf.Umleitung.isEmpty() || !Webadresse(ziel) || abwaerts)
                break;
            url = ziel;
        }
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
    QNetworkRequest anfrage(url);
    anfrage.setRawHeader("Accept", "text/html, */*");
    anfrage.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // Sizes are checked on the bytes as they come: nothing may grow after the check.
    anfrage.setRawHeader("Accept-Encoding", "identity");
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    anfrage.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    anfrage.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    anfrage.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    anfrage.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    anfrage.setTransferTimeout(StilleMs);
    if (Tls)
        anfrage.setSslConfiguration(*Tls);

    std::unique_ptr<QNetworkReply> antwort(Netz->get(anfrage));
    QNetworkReply* r = antwort.get();
    // The network thread reads no further ahead than this; without a bound it takes whatever a
    // fast server sends while the window's thread is busy.
    r->setReadBufferSize(Lesepuffer);
    Aktiv = r;
    // The whole body has its room from the start: growing it step by step would hold up to
    // twice the cap for a moment. Pages that no byte reaches take no memory.
    QByteArray koerper;
    koerper.reserve(static_cast<qsizetype>(std::min<int64_t>(hoechstens, std::numeric_limits<qsizetype>::max() - 1) + 1));
    bool fehlgeschlagen = false;
    bool berichtet = false;

    auto status = [r] { return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto scheitern = [&] {
        fehlgeschlagen = true;
        r->abort();
    };

    QObject kontext; // ends every connection with this request
    QObject::connect(r, &QNetworkReply::metaDataChanged, &kontext, [&] {
        const int code = status();
        if (code != 200)
            return; // interim answers and redirects are judged at the end
        const QByteArray kodierung = r->rawHeader("Content-Encoding").trimmed().toLower();
        const QVariant laenge = r->header(QNetworkRequest::ContentLengthHeader);
        if ((!kodierung.isEmpty() && kodierung != "identity") || (laenge.isValid() && laenge.toLongLong() > hoechstens))
            scheitern();
    });
    QObject::connect(r, &QNetworkReply::readyRead, &kontext, [&] {
        if (fehlgeschlagen)
            return;
        if (status() != 200) { // no byte of an error page or a redirect is kept
            r->skip(r->bytesAvailable());
            return;
        }
        koerper.append(r->read(hoechstens + 1 - koerper.size()));
        if (koerper.size() > hoechstens)
            scheitern();
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, &kontext, [&](qint64 erhalten, qint64 gesamt) {
        if (fehlgeschlagen || status() != 200 || !Fortschritt)
            return;
        if (!berichtet) {
            berichtet = true;
            Fortschritt(0, std::max<qint64>(gesamt, 0), true);
        }
        Fortschritt(erhalten, 0, false);
    });

    QTimer uhr;
    uhr.setSingleShot(true);
    QObject::connect(&uhr, &QTimer::timeout, &kontext, scheitern);
    uhr.start(std::max<qint64>(frist.remainingTime(), 0));
    // The connection counts as made once the request has gone out.
    QTimer verbinden;
    verbinden.setSingleShot(true);
    QObject::connect(&verbinden, &QTimer::timeout, &kontext, scheitern);
    QObject::connect(r, &QNetworkReply::requestSent, &verbinden, &QTimer::stop);
    QObject::connect(r, &QNetworkReply::metaDataChanged, &verbinden, &QTimer::stop);
    verbinden.start(VerbindenMs);

    if (!r->isFinished()) {
        QEventLoop schleife;
        QObject::connect(r, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
        schleife.exec(QEventLoop::AllEvents);
    }
    uhr.stop();
    verbinden.stop();
    Aktiv = nullptr;
    Http2 = r->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();

    const int code = status();
    const QVariant laenge = r->header(QNetworkRequest::ContentLengthHeader);
    // A body without a declared length ends where the server closes the connection; now and
    // then the reply reports that close as an error although every byte has arrived.
    const bool ganz = r->error() == QNetworkReply::NoError ||
                      (r->error() == QNetworkReply::RemoteHostClosedError && !laenge.isValid());
    if (!fehlgeschlagen && !Zu && !Abgebrochen && code == 200 && ganz) {
        koerper.append(r->read(hoechstens + 1 - koerper.size()));
        if (koerper.size() <= hoechstens && (!laenge.isValid() || laenge.toLongLong() == koerper.size())) {
            koerper.squeeze();
            ergebnis.Koerper = std::move(koerper);
        }
    } else if (!fehlgeschlagen && !Zu && !Abgebrochen && (code == 301 || code == 302 || code == 303 || code == 307 || code == 308)) {
        ergebnis.Umleitung = r->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    }
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    antwort.release()->deleteLater();
    return ergebnis;
}
