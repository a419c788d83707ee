// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a high-score file. The reader must end in bounded time and memory,
// and what the book writes must read back into a fresh book as the same bytes.
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray daten(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TSpielernamenfrage frage;
    TBestenliste buch(frage, {});
    buch.AusDatenLaden(daten, BestenlisteKennung);
    const QByteArray geschrieben = buch.Daten(BestenlisteKennung);

    TBestenliste zweites(frage, {});
    if (!zweites.AusDatenLaden(geschrieben, BestenlisteKennung) ||
        zweites.Daten(BestenlisteKennung) != geschrieben)
        std::abort();

    // A value that enters a list, however long the file made it, leaves at most ten entries.
    const auto wert = static_cast<int32_t>(size * 2654435761u);
    buch.ErgebnisEintragen(wert, 0, "");
    if (frage.Gefragt && buch.Punkteliste().Eintraege.size() > 10)
        std::abort();
    return 0;
}
