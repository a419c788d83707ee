// SPDX-License-Identifier: GPL-3.0-or-later
// A playfield source (the JSON the workshop and `spielfeld bauen` read) with any bytes in it,
// opened as the workshop opens it, beside two small pictures it may name. Reading ends in bounded
// time and memory; a source that opens saves again (where the game would take the playfield) and
// opens with the same values.
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattmodell.h"
#include "Fuzzhilfen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* Ordner = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QtStarten((*argv)[0], true);
    static QTemporaryDir ordner;
    Ordner = &ordner;
    QImage bild(16, 16, QImage::Format_RGB32);
    bild.fill(qRgb(200, 40, 40));
    if (!bild.save(ordner.filePath(QStringLiteral("b.png"))) || !bild.save(ordner.filePath(QStringLiteral("b.bmp"))))
        std::abort();
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QString quelle = Ordner->filePath(QStringLiteral("quelle.json"));
    EingabeSchreiben(quelle, daten, groesse);
    TWerkstattmodell modell;
    QString fehler;
    if (!TWerkstattdatei::Oeffnen(quelle, modell, fehler)) {
        if (fehler.isEmpty())
            std::abort();
        return 0;
    }
    const QString wieder = Ordner->filePath(QStringLiteral("wieder.json"));
    if (!TWerkstattdatei::QuelleSpeichern(modell, wieder, fehler))
        return 0;
    TWerkstattmodell zweites;
    if (!TWerkstattdatei::Oeffnen(wieder, zweites, fehler) ||
        !TWerkstattdatei::GleicheWerte(modell.Anzeigedaten(), zweites.Anzeigedaten()))
        std::abort();
    QDir(Ordner->filePath(QStringLiteral("wieder-bilder"))).removeRecursively();
    return 0;
}
