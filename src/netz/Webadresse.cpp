// SPDX-License-Identifier: GPL-3.0-or-later
#include "Webadresse.h"

#include <algorithm>

namespace {

bool Leerraum(QChar zeichen) {
    return zeichen.unicode() <= 0x20;
}

// Characters outside those a URL carries literally (RFC 3986 unreserved, reserved and '%').
bool Kodierbar(QChar zeichen) {
    const char16_t z = zeichen.unicode();
    return z <= 0x20 || z >= 0x7F || QStringView(u"\"<>\\^`{|}").contains(zeichen);
}

} // namespace

bool Webadresse(const QUrl& url) {
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QUrl WebadresseLesen(const QString& text) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && Leerraum(text[anfang]))
        ++anfang;
    while (ende > anfang && Leerraum(text[ende - 1]))
        --ende;
    QString adresse = text.mid(anfang, ende - anfang);
    adresse.removeIf([](QChar z) { return z == u'\t' || z == u'\n' || z == u'\r'; });
    // The tolerant parser percent-encodes what the strict one refuses, as a browser does.
    QUrl url(adresse, QUrl::TolerantMode);
    return Webadresse(url) ? url : QUrl();
}

bool WebadresseKodiert(const QString& text) {
    return std::any_of(text.begin(), text.end(), Kodierbar);
}
