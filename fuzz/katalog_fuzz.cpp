// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue reader over arbitrary bytes: it ends in bounded time, keeps only plain file
// names, and what it read writes back into bytes that read the same.
#include "netz/Katalog.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray bytes(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const TKatalog katalog(bytes);
    const TKataloglesung& lesung = katalog.Lesung();
    std::set<std::string> gesehen;
    for (const TKatalogeintrag& eintrag : lesung.Eintraege) {
        if (!TKatalog::NameBrauchbar(eintrag.Name))
            std::abort();
        // The first entry of a name gives its address.
        if (gesehen.insert(eintrag.Name).second && katalog.Adresse(eintrag.Name) != eintrag.Adresse)
            std::abort();
    }
    if (lesung.Abgebrochen && katalog.Vollstaendig())
        std::abort();
    const TKataloglesung wieder = TKatalog::Lesen(TKatalog::Schreiben(lesung.Eintraege));
    if (wieder.Abgebrochen || wieder.Eintraege.size() != lesung.Eintraege.size())
        std::abort();
    for (size_t i = 0; i < wieder.Eintraege.size(); ++i) {
        const TKatalogeintrag& a = lesung.Eintraege[i];
        const TKatalogeintrag& b = wieder.Eintraege[i];
        if (a.Nummer != b.Nummer || a.Name != b.Name || a.Adresse != b.Adresse)
            std::abort();
    }
    return 0;
}
