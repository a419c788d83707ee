// SPDX-License-Identifier: GPL-3.0-or-later
// "Eigenes.ini" with any bytes in it: the game reads own keys that pass the check or none at all,
// and what it read, written back, reads the same.
#include "settings/Eigeneinstellungen.h"
#include "Fuzzhilfen.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QtStarten((*argv)[0], false);
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    // A folder for each input: QSettings keeps what it read of a path while the file seems unchanged.
    QTemporaryDir ordner;
    EingabeSchreiben(EigeneEinstellungenPfad(ordner.path()), daten, groesse);
    const TEigeneEinstellungen gelesen = EigeneEinstellungenLesen(ordner.path());
    if (!EigeneTastenPruefen(gelesen.Tasten).isEmpty())
        std::abort();
    QTemporaryDir zweiter;
    if (!EigeneEinstellungenSpeichern(zweiter.path(), gelesen) || !(EigeneEinstellungenLesen(zweiter.path()) == gelesen))
        std::abort();
    return 0;
}
