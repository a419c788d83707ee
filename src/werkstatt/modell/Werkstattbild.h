// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "level/Level.h"
#include "level/Levelsteuerung.h"
#include "level/Spielfelddaten.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class TWerkstattdokument;
class TWerkstattmodell;

// The picture of the playfield being edited, as the game shows it: made by the game's own level
// (playfield picture, elements, the snake at its start) and kept up to date cell by cell. A
// changed cell is drawn anew from the level's background and the element pictures of the cells
// around it that reach into it, in the game's drawing order; only near the snake, or after a
// change of values, is the whole picture made again.
class TWerkstattbild final : private TLevelsteuerung {
public:
    TWerkstattbild();
    ~TWerkstattbild();

    // The whole picture anew from the model.
    void Aufbauen(const TWerkstattmodell& modell);
    // Takes the model's changes; gives the rectangles of the picture drawn anew. With `ganz`, a
    // change that needs the whole picture (or a part larger than `grenze` pixels) is not drawn:
    // *ganz says so, and the caller makes the picture anew (off its thread).
    std::vector<QRect> Aktualisieren(TWerkstattdokument& dokument, bool* ganz = nullptr, int64_t grenze = 0);

    const QImage& Bild() const { return Flaeche; }
    int32_t Zellgroesse() const { return Zelle; }
    // The pixel rectangle of a cell.
    QRect Zellrechteck(int32_t x, int32_t y) const { return QRect(x * Zelle, y * Zelle, Zelle, Zelle); }

private:
    uint8_t Richtung() const override { return RichtungsCode; }
    void RichtungSetzen(uint8_t richtung) override { RichtungsCode = richtung; }
    uint8_t Startrichtung() const override;
    void LevelwerteZeichnen(TLeinwand&) override {}
    void PunkteZeichnen(TLeinwand&) override {}

    // Draws the cell anew; false when it lies where the snake is drawn (then the whole picture is
    // made again).
    bool ZelleZeichnen(const TWerkstattmodell& modell, int32_t x, int32_t y, QRect& bereich);
    // The same for a rectangle of cells at once.
    bool BereichZeichnen(const TWerkstattmodell& modell, const QRect& zellen, QRect& bereich);

    std::unique_ptr<TLevel> Level;
    uint8_t RichtungsCode = 1;
    QImage Flaeche;
    int32_t Zelle = 1;
    // How many cells an element picture reaches beyond its own cell, at most.
    int32_t Reichweite = 0;
    // The values the picture shows.
    std::shared_ptr<const TSpielfelddaten> Gezeigt;
    bool GezeigtMauern = false;
    // The playfield picture without walls, while they are drawn into it.
    QImage Grund;
    // The pixels the snake is drawn on.
    std::vector<QRect> Schlangenbereiche;
};
