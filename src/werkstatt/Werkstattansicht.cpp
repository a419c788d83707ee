// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattansicht.h"

#include "Werkstattmodell.h"
#include "level/Spielfeldmatrix.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

// Shows the playfield picture enlarged by the zoom and turns mouse drags into edits of the model.
// A press fixes the start cell, moves extend the drag, and the release applies a line, rectangle
// or snake; the pen edits while it moves and the fill acts on the press. After an edit
// Aktualisieren brings the picture up to date and asks for a repaint of the changed rectangles,
// and paintEvent lays walls, grid, preview and the marked cell over it. Anfang, Letzte, Weg and
// Zieht carry a drag between the handlers.
TWerkstattansicht::TWerkstattansicht(TWerkstattmodell& modell, QWidget* eltern) : QWidget(eltern), Modell(modell) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Neuaufbau();
}

void TWerkstattansicht::Neuaufbau() {
    Zeichnung.Aufbauen(Modell);
    // The new picture already holds the pending changes, so they are fetched and dropped instead
    // of being repainted by the next update.
    Modell.AenderungenAbholen();
    GroesseAnpassen();
    Bereiche = {rect()};
    update();
}

void TWerkstattansicht::Aktualisieren() {
    const std::vector<QRect> bild = Zeichnung.Aktualisieren(Modell);
    if (bild.empty())
        return;
    Bereiche.clear();
    // A single rectangle over the whole picture can mean that its size changed, so the widget is
    // resized too.
    if (bild.size() == 1 && bild.front() == Zeichnung.Bild().rect()) {
        GroesseAnpassen();
        Bereiche.push_back(rect());
        update();
        return;
    }
    for (const QRect& r : bild) {
        Bereiche.push_back(Widgetrechteck(r));
        update(Bereiche.back());
    }
}

void TWerkstattansicht::GroesseAnpassen() {
    const QSize bild = Zeichnung.Bild().size();
    // Rounded up so that a partly covered pixel still shows: 101 picture pixels at zoom 0.5 need
    // 51. The minimum of 1 keeps the widget from vanishing.
    setFixedSize(std::max(1, static_cast<int>(std::ceil(bild.width() * Faktor))),
                 std::max(1, static_cast<int>(std::ceil(bild.height() * Faktor))));
}

void TWerkstattansicht::ZoomSetzen(double faktor) {
    // The lower bound keeps the factor above zero, because ZelleAn and paintEvent divide by it.
    Faktor = std::clamp(faktor, 0.01, 64.0);
    GroesseAnpassen();
    update();
}

void TWerkstattansicht::RasterZeigen(bool an) {
    Raster = an;
    update();
}

void TWerkstattansicht::MauernZeigen(bool an) {
    Mauern = an;
    update();
}

TZolkElemente TWerkstattansicht::ZelleAn(QPoint punkt) const {
    const double s = Zeichnung.Zellgroesse() * Faktor;
    // Rounds down instead of cutting off: with cells of 16 pixels, x = -1 gives column -1, where a
    // plain cast would give 0.
    return TZolkElemente(static_cast<int32_t>(std::floor(punkt.x() / s)), static_cast<int32_t>(std::floor(punkt.y() / s)));
}

QRect TWerkstattansicht::Widgetrechteck(const QRect& b) const {
    // One pixel is added on each side for rounding, and QRect's right and bottom are inclusive.
    // Picture columns 10 to 19 at zoom 0.5 cover 5 to 9 and give 4 to 10.
    const int links = static_cast<int>(std::floor(b.left() * Faktor)) - 1;
    const int oben = static_cast<int>(std::floor(b.top() * Faktor)) - 1;
    const int rechts = static_cast<int>(std::ceil((b.right() + 1) * Faktor)) + 1;
    const int unten = static_cast<int>(std::ceil((b.bottom() + 1) * Faktor)) + 1;
    return QRect(QPoint(links, oben), QPoint(rechts - 1, unten - 1));
}

QPoint TWerkstattansicht::Zellmitte(int32_t x, int32_t y) const {
    const double s = Zeichnung.Zellgroesse() * Faktor;
    return QPoint(static_cast<int>((x + 0.5) * s), static_cast<int>((y + 0.5) * s));
}

void TWerkstattansicht::ZelleMarkieren(int32_t x, int32_t y) {
    // Taken before Markiert changes, or the old mark would stay on the screen.
    const QRect alt = Widgetrechteck(Zeichnung.Zellrechteck(Markiert.X(), Markiert.Y()));
    Markiert = TZolkElemente(x, y);
    const QRect neu = Widgetrechteck(Zeichnung.Zellrechteck(x, y));
    update(alt.adjusted(-2, -2, 2, 2));
    update(neu.adjusted(-2, -2, 2, 2));
    // The scroll area is not the direct parent, since its viewport lies between, so the nearest
    // one is searched upwards.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* flaeche = qobject_cast<QScrollArea*>(w)) {
            flaeche->ensureVisible(neu.center().x(), neu.center().y(), neu.width() + 50, neu.height() + 50);
            break;
        }
}

std::vector<TZolkElemente> TWerkstattansicht::Vorschauzellen() const {
    // Without a drag there is no preview, which is how the outline disappears after the release.
    if (!Zieht)
        return {};
    switch (Werkzeug) {
    case TWerkzeug::Linie:
        return TWerkstattmodell::Linienzellen(Anfang.X(), Anfang.Y(), Letzte.X(), Letzte.Y(), false);
    case TWerkzeug::Rechteck: {
        std::vector<TZolkElemente> zellen;
        // The drag may run in any direction, hence min and max. Only the border counts: from (2,2)
        // to (4,4) gives eight cells without (3,3).
        for (int32_t y = std::min(Anfang.Y(), Letzte.Y()); y <= std::max(Anfang.Y(), Letzte.Y()); ++y)
            for (int32_t x = std::min(Anfang.X(), Letzte.X()); x <= std::max(Anfang.X(), Letzte.X()); ++x)
                if (x == Anfang.X() || x == Letzte.X() || y == Anfang.Y() || y == Letzte.Y())
                    zellen.emplace_back(x, y);
        return zellen;
    }
    case TWerkzeug::Schlange:
        return Weg;
    default:
        return {};
    }
}

// Works on the drag as it stands, so callers run it before a change to clear the old outline and
// again afterwards to show the new one.
void TWerkstattansicht::VorschauNeuzeichnen() {
    // The outline of a line, rectangle or snake while it is dragged: its bounding box.
    const std::vector<TZolkElemente> zellen = Vorschauzellen();
    if (zellen.empty())
        return;
    QRect box;
    for (const TZolkElemente& z : zellen)
        box |= Zeichnung.Zellrechteck(z.X(), z.Y());
    update(Widgetrechteck(box).adjusted(-2, -2, 2, 2));
}

void TWerkstattansicht::paintEvent(QPaintEvent* ereignis) {
    QPainter maler(this);
    const QImage& bild = Zeichnung.Bild();
    const double s = Zeichnung.Zellgroesse() * Faktor;
    const QRect bereich = ereignis->rect();
    maler.fillRect(bereich, palette().window());
    // Whole picture pixels, so that a part repainted alone gives the pixels of the whole.
    const int bx0 = std::max(0, static_cast<int>(std::floor(bereich.left() / Faktor)));
    const int by0 = std::max(0, static_cast<int>(std::floor(bereich.top() / Faktor)));
    // The end is exclusive. At zoom 2 the widget columns 3 to 6 need picture columns 1 to 3, so
    // bx0 is 1 and bx1 is 4.
    const int bx1 = std::min(bild.width(), static_cast<int>(std::ceil((bereich.right() + 1) / Faktor)));
    const int by1 = std::min(bild.height(), static_cast<int>(std::ceil((bereich.bottom() + 1) / Faktor)));
    if (bx1 > bx0 && by1 > by0)
        maler.drawImage(QRectF(bx0 * Faktor, by0 * Faktor, (bx1 - bx0) * Faktor, (by1 - by0) * Faktor), bild,
                        QRectF(bx0, by0, bx1 - bx0, by1 - by0));

    // Marks over the cells in the repainted area.
    const int32_t zx0 = std::max(0, static_cast<int32_t>(std::floor(bereich.left() / s)));
    const int32_t zy0 = std::max(0, static_cast<int32_t>(std::floor(bereich.top() / s)));
    // These cell bounds are inclusive, unlike the pixel bounds above, and clipped so that the
    // model is not asked for cells outside the grid.
    const int32_t zx1 = std::min(Modell.Spalten() - 1, static_cast<int32_t>(std::floor(bereich.right() / s)));
    const int32_t zy1 = std::min(Modell.Zeilen() - 1, static_cast<int32_t>(std::floor(bereich.bottom() / s)));
    const auto zelle = [&](int32_t x, int32_t y) { return QRectF(x * s, y * s, s, s); };
    if (Mauern) {
        // Light lines on a darkened cell: visible on light and on dark pictures.
        const QBrush mauer(QColor(255, 255, 255, 140), Qt::BDiagPattern);
        const QColor mauergrund(0, 0, 0, 90);
        const QPen ohneArt(QColor(230, 0, 0), std::max(1.0, s / 8));
        for (int32_t y = zy0; y <= zy1; ++y)
            for (int32_t x = zx0; x <= zx1; ++x) {
                const int32_t code = Modell.Code(x, y);
                if (code == ZelleMauer) {
                    maler.fillRect(zelle(x, y), mauergrund);
                    maler.fillRect(zelle(x, y), mauer);
                } else if (code > ZelleMauer && code % 2 == 0) {
                    // An even code above ZelleMauer that no element has as its Kennfarbe gets a
                    // red cross; odd codes are left unmarked.
                    bool bekannt = false;
                    for (const auto& e : Modell.Werte().Elemente)
                        bekannt = bekannt || e.Kennfarbe == code;
                    if (!bekannt) {
                        maler.setPen(ohneArt);
                        maler.drawLine(zelle(x, y).topLeft(), zelle(x, y).bottomRight());
                        maler.drawLine(zelle(x, y).topRight(), zelle(x, y).bottomLeft());
                    }
                }
            }
    }
    // Below 4 pixels a cell the lines would hide most of the picture.
    if (Raster && s >= 4) {
        maler.setPen(QPen(QColor(255, 255, 255, 70), 0));
        // One line more than there are cells, to close the last one.
        for (int32_t x = zx0; x <= zx1 + 1; ++x)
            maler.drawLine(QPointF(x * s, zy0 * s), QPointF(x * s, (zy1 + 1) * s));
        for (int32_t y = zy0; y <= zy1 + 1; ++y)
            maler.drawLine(QPointF(zx0 * s, y * s), QPointF((zx1 + 1) * s, y * s));
    }
    maler.setBrush(Qt::NoBrush);
    maler.setPen(QPen(QColor(255, 255, 0), 2));
    for (const TZolkElemente& z : Vorschauzellen())
        maler.drawRect(zelle(z.X(), z.Y()).adjusted(1, 1, -1, -1));
    // Markiert starts at (-1, -1), which lies outside the grid and so draws no mark.
    if (Modell.Innen(Markiert.X(), Markiert.Y())) {
        maler.setPen(QPen(QColor(255, 40, 40), 3));
        maler.drawRect(zelle(Markiert.X(), Markiert.Y()).adjusted(-1, -1, 1, 1));
    }
}

void TWerkstattansicht::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(ereignis);
        return;
    }
    const TZolkElemente z = ZelleAn(ereignis->position().toPoint());
    Zieht = true;
    Anfang = z;
    Letzte = z;
    switch (Werkzeug) {
    case TWerkzeug::Stift:
        // Opens a stroke that stays open over the moves until the release ends it with
        // StrichBeenden.
        Modell.StrichBeginnen(Pinselname);
        Modell.Pinseln(z.X(), z.Y(), Pinselcode);
        Aktualisieren();
        break;
    case TWerkzeug::Fuellen:
        // The fill is complete with the press; clearing Zieht keeps the release from reporting the
        // edit a second time.
        Zieht = false;
        Modell.Fuellen(z.X(), z.Y(), Pinselcode);
        Aktualisieren();
        emit Bearbeitet();
        break;
    case TWerkzeug::Schlange:
        Weg = {z};
        VorschauNeuzeichnen();
        break;
    default:
        VorschauNeuzeichnen();
        break;
    }
}

void TWerkstattansicht::mouseMoveEvent(QMouseEvent* ereignis) {
    const TZolkElemente z = ZelleAn(ereignis->position().toPoint());
    // Sent before the drag check, so the position is reported without a pressed button too.
    emit ZelleUnterMaus(z.X(), z.Y());
    if (!Zieht || z == Letzte)
        return;
    switch (Werkzeug) {
    case TWerkzeug::Stift:
        // A fast drag leaves no gaps: every cell between the last and this one.
        for (const TZolkElemente& p : TWerkstattmodell::Linienzellen(Letzte.X(), Letzte.Y(), z.X(), z.Y(), false))
            Modell.Pinseln(p.X(), p.Y(), Pinselcode);
        Letzte = z;
        Aktualisieren();
        break;
    case TWerkzeug::Schlange: {
        VorschauNeuzeichnen();
        const auto schritte = TWerkstattmodell::Linienzellen(Weg.back().X(), Weg.back().Y(), z.X(), z.Y(), true);
        // Starts at 1 because the way already ends on the first cell. With A, B, C in the way, a
        // step back to B removes C; cells outside the grid are not added.
        for (size_t i = 1; i < schritte.size(); ++i) {
            // Back onto the cell before: the snake is drawn back.
            if (Weg.size() >= 2 && schritte[i] == Weg[Weg.size() - 2])
                Weg.pop_back();
            else if (Modell.Innen(schritte[i].X(), schritte[i].Y()))
                Weg.push_back(schritte[i]);
        }
        Letzte = z;
        VorschauNeuzeichnen();
        break;
    }
    default:
        VorschauNeuzeichnen();
        Letzte = z;
        VorschauNeuzeichnen();
        break;
    }
}

void TWerkstattansicht::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton || !Zieht) {
        QWidget::mouseReleaseEvent(ereignis);
        return;
    }
    const TZolkElemente z = ZelleAn(ereignis->position().toPoint());
    // The button may be released on a cell no move event reported, so the end is moved there
    // first. Pen and snake keep what their moves have built.
    if (Werkzeug != TWerkzeug::Stift && Werkzeug != TWerkzeug::Schlange && !(z == Letzte)) {
        VorschauNeuzeichnen();
        Letzte = z;
    }
    // Must run while Zieht is still set, or there would be no cells left to clear.
    VorschauNeuzeichnen();
    Zieht = false;
    switch (Werkzeug) {
    case TWerkzeug::Stift:
        Modell.StrichBeenden();
        break;
    case TWerkzeug::Linie:
        Modell.Linie(Anfang.X(), Anfang.Y(), Letzte.X(), Letzte.Y(), Pinselcode);
        break;
    case TWerkzeug::Rechteck:
        Modell.Rechteck(Anfang.X(), Anfang.Y(), Letzte.X(), Letzte.Y(), Pinselcode);
        break;
    case TWerkzeug::Schlange:
        // A way of a single cell is dropped without an edit.
        if (Weg.size() >= 2)
            Modell.SchlangeSetzen(Weg);
        Weg.clear();
        break;
    case TWerkzeug::Fuellen:
        break;
    }
    // The picture is brought up to date before the signal, so that listeners find it matching the
    // model.
    Aktualisieren();
    emit Bearbeitet();
}
