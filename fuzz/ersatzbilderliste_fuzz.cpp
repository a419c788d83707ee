// SPDX-License-Identifier: GPL-3.0-or-later
// The replacement list reader over arbitrary bytes: it ends in bounded time within its entry
// cap, and a list it read writes back into bytes that read the same.
#include "level/Ersatzbilderliste.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray bytes(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const TErsatzbilderliste liste = TErsatzbilderliste::Lesen(bytes);
    if (liste.Eintraege.size() > TErsatzbilderliste::MaxEintraege ||
        (liste.Stand != TListenstand::Gelesen && !liste.Eintraege.empty()))
        std::abort();
    if (liste.Stand != TListenstand::Gelesen)
        return 0;
    const TErsatzbilderliste wieder = TErsatzbilderliste::Lesen(liste.Schreiben());
    if (wieder.Stand != TListenstand::Gelesen || wieder.Eintraege.size() != liste.Eintraege.size())
        std::abort();
    for (size_t i = 0; i < liste.Eintraege.size(); ++i) {
        const TErsatzbild& a = liste.Eintraege[i];
        const TErsatzbild& b = wieder.Eintraege[i];
        if (a.Elementcode != b.Elementcode || a.Adresse != b.Adresse || a.Transparent != b.Transparent ||
            a.TransparenteFarbe != b.TransparenteFarbe)
            std::abort();
    }
    return 0;
}
