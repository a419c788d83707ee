// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattbild.h"
#include "level/Zolkelemente.h"

#include <QWidget>
#include <vector>

class TWerkstattmodell;

// What a mouse drag over the playfield does.
enum class TWerkzeug { Stift, Linie, Rechteck, Fuellen, Schlange };

// The playfield being edited, drawn as the game draws it and enlarged by the zoom, with the walls
// and codes without a kind marked, an optional grid, and the tools driven by the mouse. An edit
// repaints only the cells it changed.
class TWerkstattansicht : public QWidget {
    Q_OBJECT
public:
    explicit TWerkstattansicht(TWerkstattmodell& modell, QWidget* eltern = nullptr);

    // The whole picture anew (after a load, a change of values, an undo of one).
    void Neuaufbau();
    // Takes the model's changes and repaints what they touched.
    void Aktualisieren();

    void ZoomSetzen(double faktor);
    double Zoom() const { return Faktor; }
    void RasterZeigen(bool an);
    void MauernZeigen(bool an);
    bool RasterAn() const { return Raster; }

    TWerkzeug Werkzeug = TWerkzeug::Stift;
    int32_t Pinselcode = 100;
    QString Pinselname = QStringLiteral("Mauer");

    // Marks a cell (a problem's) and brings it into view through the scroll area.
    void ZelleMarkieren(int32_t x, int32_t y);
    TZolkElemente MarkierteZelle() const { return Markiert; }
    // The cell under a point of the widget; may lie outside the grid.
    TZolkElemente ZelleAn(QPoint punkt) const;
    // The widget's pixels that show a rectangle of the picture.
    QRect Widgetrechteck(const QRect& bildrechteck) const;
    // Where the widget shows the cell, for tests and the scroll area.
    QPoint Zellmitte(int32_t x, int32_t y) const;

    const TWerkstattbild& Bild() const { return Zeichnung; }
    // The widget rectangles asked to repaint by the last update (a full repaint: the whole widget).
    const std::vector<QRect>& LetzteBereiche() const { return Bereiche; }

signals:
    void ZelleUnterMaus(int x, int y);
    // The model changed by the mouse (an edit finished).
    void Bearbeitet();

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;

private:
    void GroesseAnpassen();
    void VorschauNeuzeichnen();
    std::vector<TZolkElemente> Vorschauzellen() const;

    TWerkstattmodell& Modell;
    TWerkstattbild Zeichnung;
    double Faktor = 1.0;
    bool Raster = false;
    bool Mauern = true;
    bool Zieht = false;
    TZolkElemente Anfang;
    TZolkElemente Letzte;
    std::vector<TZolkElemente> Weg;
    TZolkElemente Markiert{-1, -1};
    std::vector<QRect> Bereiche;
};
