#include "Downloaddienst.h"

#include "common/Ansi.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <charconv>

uint16_t Proxyport(const std::string& text) {
    unsigned wert = 0;
    const char* ende = text.data() + text.size();
    const auto [stelle, fehler] = std::from_chars(text.data(), ende, wert);
    if (text.empty() || fehler != std::errc() || stelle != ende || wert < 1 || wert > 65535)
        return 80;
    return static_cast<uint16_t>(wert);
}

namespace {

bool UrlErlaubt(const QUrl& url) {
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

bool AdresseErlaubt(const QString& adresse) {
    return UrlErlaubt(QUrl(adresse, QUrl::StrictMode));
}

TDownloaddienst::TDownloaddienst() : Netz(std::make_unique<QNetworkAccessManager>()) {
    // No cookies, no cache, no stored credentials: every request stands alone.
    Netz->setCookieJar(nullptr);
    Netz->setAutoDeleteReplies(false);
}

TDownloaddienst::~TDownloaddienst() {
    Sperren();
}

void TDownloaddienst::Sperren() {
    Zu = true;
    if (Aktiv)
        Aktiv->abort();
}

std::optional<QByteArray> TDownloaddienst::Holen(const std::string& adresse, int64_t hoechstens) {
    if (Zu || Aktiv)
        return std::nullopt;
    const QUrl url(AnsiZuText(adresse), QUrl::StrictMode);
    if (!UrlErlaubt(url))
        return std::nullopt;

    if (Beginn)
        Beginn();
    if (Zu) { // closed while the display was drawn
        if (Ende)
            Ende();
        return std::nullopt;
    }

    const TProxyangabe proxy = Proxy ? Proxy() : TProxyangabe{};
    if (proxy.Server.empty())
        Netz->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
        Netz->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, AnsiZuText(proxy.Server), Proxyport(proxy.Port)));

    QNetworkRequest anfrage(url);
    anfrage.setRawHeader("Accept", "text/html, */*");
    anfrage.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // Sizes are checked on the bytes as they come: nothing may grow after the check.
    anfrage.setRawHeader("Accept-Encoding", "identity");
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    anfrage.setMaximumRedirectsAllowed(Umleitungen);
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    anfrage.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    anfrage.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    anfrage.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    anfrage.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    anfrage.setTransferTimeout(StilleMs);

    std::unique_ptr<QNetworkReply> antwort(Netz->get(anfrage));
    QNetworkReply* r = antwort.get();
    Aktiv = r;
    QByteArray koerper;
    bool fehlgeschlagen = false;
    bool berichtet = false;
    QUrl bisher = url;

    auto scheitern = [&] {
        fehlgeschlagen = true;
        r->abort();
    };
    auto statusGut = [&] { return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200; };

    QObject kontext; // ends every connection with this request
    QObject::connect(r, &QNetworkReply::redirected, &kontext, [&](const QUrl& ziel) {
        const bool abwaerts = bisher.scheme().toLower() == QLatin1String("https") &&
                              ziel.scheme().toLower() != QLatin1String("https");
        if (!UrlErlaubt(ziel) || abwaerts) {
            scheitern();
            return;
        }
        bisher = ziel;
        emit r->redirectAllowed();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &kontext, [&] {
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        const int code = status.toInt();
        if (code >= 300 && code < 400)
            return; // a redirect: judged by `redirected`, or fails at the end
        if (code != 200) {
            scheitern();
            return;
        }
        const QByteArray kodierung = r->rawHeader("Content-Encoding").trimmed().toLower();
        if (!kodierung.isEmpty() && kodierung != "identity") {
            scheitern();
            return;
        }
        const QVariant laenge = r->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid() && laenge.toLongLong() > hoechstens)
            scheitern();
    });
    QObject::connect(r, &QNetworkReply::readyRead, &kontext, [&] {
        if (fehlgeschlagen)
            return;
        if (!statusGut()) {
            scheitern();
            return;
        }
        koerper.append(r->read(hoechstens + 1 - koerper.size()));
        if (koerper.size() > hoechstens)
            scheitern();
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, &kontext, [&](qint64 erhalten, qint64 gesamt) {
        if (fehlgeschlagen || !statusGut() || !Fortschritt)
            return;
        if (!berichtet) {
            berichtet = true;
            Fortschritt(0, std::max<qint64>(gesamt, 0), true);
        }
        Fortschritt(erhalten, 0, false);
    });

    QTimer frist;
    frist.setSingleShot(true);
    QObject::connect(&frist, &QTimer::timeout, &kontext, scheitern);
    frist.start(FristMs);

    if (!r->isFinished()) {
        QEventLoop schleife;
        QObject::connect(r, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
        schleife.exec(QEventLoop::AllEvents);
    }
    frist.stop();
    Aktiv = nullptr;

    if (!fehlgeschlagen && !Zu && r->error() == QNetworkReply::NoError && statusGut()) {
        koerper.append(r->read(hoechstens + 1 - koerper.size()));
        const QVariant laenge = r->header(QNetworkRequest::ContentLengthHeader);
        if (koerper.size() > hoechstens || (laenge.isValid() && laenge.toLongLong() != koerper.size()))
            fehlgeschlagen = true;
    } else {
        fehlgeschlagen = true;
    }
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    antwort.release()->deleteLater();
    if (Ende)
        Ende();
    if (fehlgeschlagen)
        return std::nullopt;
    return koerper;
}
