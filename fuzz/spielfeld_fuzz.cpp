// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the playfield reader. Reading must stay inside its buffers and end in
// bounded time and memory; a file that reads completely must, once written back, read again and
// write back to the same bytes.
#include "level/Spielfelddatei.h"
#include "Fuzzhilfen.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QtStarten((*argv)[0], true);
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray datei(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    TSpielfelddaten gelesen;
    if (SpielfeldDekodieren(datei, SpielfeldKennungstext, gelesen) != TLesestand::Gelesen)
        return 0;
    const QByteArray geschrieben = SpielfeldKodieren(gelesen);
    TSpielfelddaten wieder;
    if (SpielfeldDekodieren(geschrieben, SpielfeldKennungstext, wieder) != TLesestand::Gelesen)
        std::abort();
    if (SpielfeldKodieren(wieder) != geschrieben)
        std::abort();
    return 0;
}
