// SPDX-License-Identifier: GPL-3.0-or-later
// Loads arbitrary bytes as a playfield the way the game does: the file reader, then the level's
// set-up (grid, element positions, surfaces, rotations, snake) and a few steps' drawing. Every
// load must end in bounded time and memory and stay inside its buffers.
#include "common/Leinwand.h"
#include "level/Level.h"
#include "level/Spielfelddatei.h"
#include "Fuzzhilfen.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

class TSteuerung final : public TLevelsteuerung {
public:
    const TLevel* Level = nullptr;
    uint8_t Code = 0;

    uint8_t Richtung() const override { return Code; }
    void RichtungSetzen(uint8_t richtung) override { Code = richtung; }
    uint8_t Startrichtung() const override { return Level->RichtungVomHals(); }
    void LevelwerteZeichnen(TLeinwand&) override {}
    void PunkteZeichnen(TLeinwand&) override {}
};

QTemporaryDir* Ordner = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QtStarten((*argv)[0], true);
    static QTemporaryDir ordner;
    Ordner = &ordner;
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QString pfad = Ordner->filePath(QStringLiteral("Feld.spf"));
    EingabeSchreiben(pfad, daten, groesse);
    QImage fensterbild(320, 240, QImage::Format_RGB32);
    TLeinwand fenster(fensterbild);
    TSteuerung steuerung;
    TLevel level(Ordner->path(), steuerung, [](const QString&, const QString&) { return TAntwort::OK; });
    steuerung.Level = &level;
    if (!level.SpielfeldLesen(pfad, SpielfeldKennungstext, fenster))
        return 0;
    level.LevelZeigen(fenster, QSize(320, 240));

    // A few steps' worth of drawing: the head moves on, the tail leaves, the first listed
    // elements are eaten and one comes back at the tail.
    const std::vector<TZolkElemente> positionen = level.Matrix().Elementpositionen();
    for (size_t i = 0; i < 3; ++i) {
        const TZolkElemente kopf = level.Kopf();
        if (kopf.X() == INT32_MAX)
            break;
        level.HalsAnfuegen(kopf.X(), kopf.Y());
        level.KopfSetzen(kopf.X() + 1, kopf.Y());
        if (i < positionen.size())
            level.ElementEntfernen(positionen[i].X(), positionen[i].Y());
        if (i == 1 && !positionen.empty())
            level.SchwanzZuElement(level.Matrix().Wert(positionen[0].X(), positionen[0].Y()));
        else
            level.SchwanzEntfernen();
    }
    level.Zeichnen(fenster);
    return 0;
}
