// SPDX-License-Identifier: GPL-3.0-or-later
// The note of a recovery copy, with any bytes in it: the workshop lists the copy, reads its time
// and path within bounds, and loading its (missing) playfield fails with a message, never a crash.
#include "werkstatt/modell/Sicherungskopie.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "Fuzzhilfen.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QtStarten((*argv)[0], true);
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    static QTemporaryDir ordner;
    // The note of a session that ended: nobody holds its lock.
    const QString notiz = ordner.filePath(QStringLiteral("beendet.json"));
    EingabeSchreiben(notiz, daten, groesse);
    const std::vector<TSicherungskopie::TFund> funde = TSicherungskopie::Liegengebliebene(ordner.path());
    if (funde.size() != 1 || funde.front().Notiz != notiz || !funde.front().Zeit.isValid())
        std::abort();
    TWerkstattdokument dokument;
    QString fehler;
    if (TSicherungskopie::Laden(funde.front(), dokument, fehler) || fehler.isEmpty())
        std::abort();
    return 0;
}
