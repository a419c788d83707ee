// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattbild.h"
#include "Werkstattwerkzeug.h"
#include "level/Zolkelemente.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QScrollArea;
class TWerkstattmodell;

// What a mouse drag over the playfield does; each is one tool class.
enum class TWerkzeug { Stift, Linie, Rechteck, Fuellen, Schlange, Ellipse, Auswahl, Zauberstab, Pipette };
inline constexpr int Werkzeuganzahl = 9;

// The playfield being edited, drawn as the game draws it and enlarged by the zoom, with the walls
// and codes without a kind marked, an optional grid, the selection, and the tools driven by the
// mouse. An edit repaints only the cells it changed. Ctrl+wheel zooms about the mouse, the middle
// button or Space with a drag pans, Alt+click or the right button picks the code under the mouse.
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
    // The zoom at which the picture fits the scroll area's viewport.
    double Einpassfaktor() const;
    // Zooms so that the picture point under `punkt` (widget coordinates) stays under it.
    void ZoomUm(double faktor, QPointF punkt);
    static constexpr double HoechsterZoom = 8.0;
    void RasterZeigen(bool an);
    void MauernZeigen(bool an);
    bool RasterAn() const { return Raster; }

    TWerkzeug Werkzeug = TWerkzeug::Stift;
    // The brush, the selection and the stamp the tools use.
    TWerkzeugumgebung& Umgebung() { return Werkzeugumgebung; }
    // After a change of the selection from outside (a paste, a command of the menu).
    void AuswahlGeaendert();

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
    // The cell under the mouse; (-1, -1) when it left the view.
    void ZelleUnterMaus(int x, int y);
    // The model changed by the mouse (an edit finished).
    void Bearbeitet();
    // The zoom changed by the wheel.
    void ZoomGeaendert(double faktor);
    // The picker took a code.
    void CodeGewaehlt(int32_t code);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;

private:
    void GroesseAnpassen();
    // Repaints the bounding box of cells (a preview's, a selection's).
    void ZellenNeuzeichnen(const std::vector<TZolkElemente>& zellen);
    void AuswahlNeuzeichnen(const TWerkstattauswahl& auswahl);
    QScrollArea* Flaeche() const;
    TWerkstattwerkzeug& Aktuelles() { return *Werkzeuge[static_cast<size_t>(Werkzeug)]; }

    TWerkstattmodell& Modell;
    TWerkstattbild Zeichnung;
    TWerkzeugumgebung Werkzeugumgebung;
    std::array<std::unique_ptr<TWerkstattwerkzeug>, Werkzeuganzahl> Werkzeuge;
    // The tool of the press that is being dragged (the picker by Alt or the right button).
    TWerkstattwerkzeug* Ziehend = nullptr;
    Qt::MouseButton Knopf = Qt::NoButton;
    TWerkstattauswahl GezeigteAuswahl;
    double Faktor = 1.0;
    bool Raster = false;
    bool Mauern = true;
    // Panning: Space held, and where a pan drag started.
    bool Leertaste = false;
    bool Schwenkt = false;
    QPoint SchwenkAnfang;
    QPoint RollAnfang;
    TZolkElemente Markiert{-1, -1};
    std::vector<QRect> Bereiche;
};
