// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "werkstatt/modell/Werkstattbild.h"
#include "werkstatt/modell/Werkstattwerkzeug.h"
#include "level/Zolkelemente.h"

#include <QWidget>
#include <array>
#include <memory>
#include <thread>
#include <vector>

class QScrollArea;
class TWerkstattdokument;

// What a mouse drag over the playfield does; each is one tool class.
enum class TWerkzeug { Stift, Linie, Rechteck, Fuellen, Schlange, Ellipse, Auswahl, Zauberstab, Pipette };
inline constexpr int Werkzeuganzahl = 9;

// The playfield being edited, drawn as the game draws it and enlarged by the zoom, with the walls
// and codes without a kind marked, an optional grid, the selection, and the tools driven by the
// mouse. It follows the document's signals: an edit repaints only the cells it changed. Ctrl+wheel
// zooms about the mouse, the middle button or Space with a drag pans, Alt+click or the right button
// picks the code under the mouse. Without the mouse, the arrows move a cell cursor and Space paints
// the brush there (held while the arrows move: a stroke).
class TWerkstattansicht : public QWidget {
    Q_OBJECT
public:
    explicit TWerkstattansicht(TWerkstattdokument& dokument, QWidget* eltern = nullptr);
    ~TWerkstattansicht() override;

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

    const TWerkstattbild& Bild() const { return *Zeichnung; }
    // Whether the picture is being made anew off the window's thread (a large one).
    bool Baut() const { return Bauend; }
    // A picture larger than this many pixels is made anew off the window's thread: the window
    // shows the one before meanwhile.
    static constexpr int64_t Grossbild = int64_t{2048} * 2048;
    // The cell cursor of the keyboard; (-1, -1) while the mouse is used.
    TZolkElemente Zellcursor() const { return Cursor; }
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
    void changeEvent(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;

private:
    void GroesseAnpassen();
    // Repaints the bounding box of cells (a preview's, a selection's).
    void ZellenNeuzeichnen(const std::vector<TZolkElemente>& zellen);
    void AuswahlNeuzeichnen(const TWerkstattauswahl& auswahl);
    QScrollArea* Flaeche() const;
    TWerkstattwerkzeug& Aktuelles() { return *Werkzeuge[static_cast<size_t>(Werkzeug)]; }

    // Moves the cell cursor (shown from the first arrow on); paints while Space is held.
    void CursorBewegen(int32_t dx, int32_t dy);
    void CursorNeuzeichnen();

    // Makes the picture anew from a copy of the playfield on a thread; the newest changes follow.
    void ImHintergrundBauen();
    void Gebaut(std::shared_ptr<TWerkstattbild> bild, uint64_t generation);

    TWerkstattdokument& Modell;
    std::shared_ptr<TWerkstattbild> Zeichnung;
    std::thread Bildfaden;
    bool Bauend = false;
    bool NochmalBauen = false;
    // Counts the loads: a picture made for a playfield before the last load is dropped.
    uint64_t Generation = 0;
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
    TZolkElemente Cursor{-1, -1};
    // Space paints at the cursor: the stroke is open until Space is let go.
    bool Tastenstrich = false;
    std::vector<QRect> Bereiche;
};
