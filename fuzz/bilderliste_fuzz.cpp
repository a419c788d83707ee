// SPDX-License-Identifier: GPL-3.0-or-later
// The picture list reader over arbitrary bytes: it ends in bounded time within its entry cap,
// and a list it read writes back into bytes that read the same.
#include "level/Bilderliste.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray bytes(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const TBilderliste liste = TBilderliste::Lesen(bytes);
    if (liste.Eintraege.size() > TBilderliste::MaxEintraege ||
        (liste.Stand != TListenstand::Gelesen && !liste.Eintraege.empty()))
        std::abort();
    if (liste.Stand != TListenstand::Gelesen)
        return 0;
    const TBilderliste wieder = TBilderliste::Lesen(liste.Schreiben());
    if (wieder.Stand != TListenstand::Gelesen || wieder.Eintraege.size() != liste.Eintraege.size())
        std::abort();
    for (size_t i = 0; i < liste.Eintraege.size(); ++i) {
        const TBildverweis& a = liste.Eintraege[i];
        const TBildverweis& b = wieder.Eintraege[i];
        if (a.Verweis != b.Verweis || a.Adresse != b.Adresse || a.X != b.X || a.Y != b.Y ||
            a.Breite != b.Breite || a.Hoehe != b.Hoehe)
            std::abort();
    }
    return 0;
}
