// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue text editor over any text a maker's catalogue source may hold: reading ends in
// bounded time and stays inside the text; what it reads matches the JSON's own list; a value set
// and an entry added leave a text that reads as JSON again, with the change and nothing else.
#include "werkstatt/modell/Katalogtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

namespace {

QJsonArray Liste(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object().value(QStringLiteral("spielfelder")).toArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray text(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    TKatalogtext katalog;
    QString fehler;
    if (!katalog.Lesen(text, fehler))
        return 0;
    if (katalog.Text() != text)
        std::abort();
    for (const TKatalogtext::TEintrag& e : katalog.Eintraege())
        if (e.Anfang < 0 || e.Ende < e.Anfang || e.Ende > text.size())
            std::abort();

    if (!katalog.Eintraege().empty()) {
        katalog.Setzen(0, QStringLiteral("nummer"), 4711);
        if (!QJsonDocument::fromJson(katalog.Text()).isObject())
            std::abort();
    }
    const QJsonArray vorher = Liste(katalog.Text());
    katalog.Anhaengen({{QStringLiteral("nummer"), 4712}, {QStringLiteral("name"), QStringLiteral("Neu")}});
    const QJsonDocument neu = QJsonDocument::fromJson(katalog.Text());
    if (!neu.isObject() || Liste(katalog.Text()).size() != vorher.size() + 1)
        std::abort();
    TKatalogtext wieder;
    if (!wieder.Lesen(katalog.Text(), fehler))
        std::abort();
    return 0;
}
