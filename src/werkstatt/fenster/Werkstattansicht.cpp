// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattansicht.h"

#include "werkstatt/modell/Auswahlbefehle.h"
#include "werkstatt/modell/Auswahlwerkzeug.h"
#include "werkstatt/modell/Ellipsenwerkzeug.h"
#include "werkstatt/modell/Fuellwerkzeug.h"
#include "werkstatt/modell/Linienwerkzeug.h"
#include "werkstatt/modell/Pipettenwerkzeug.h"
#include "werkstatt/modell/Rechteckwerkzeug.h"
#include "werkstatt/modell/Schlangenwerkzeug.h"
#include "werkstatt/modell/Stiftwerkzeug.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Zauberstabwerkzeug.h"
#include "level/Spielfeldmatrix.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// Shows the document's playfield as a zoomable picture and turns mouse and keys into calls on the
// tools. A press puts the chosen tool in Ziehend, moves and the release go to that same tool, and
// the changed cells are then carried into the picture and repainted. Positions come as cells, as
// picture pixels (cell times Zellgroesse) and as widget pixels (picture pixel times Faktor). Large
// changes to a large picture are drawn on a second thread from a snapshot of the model; Bauend,
// NochmalBauen and Generation decide what becomes of the result.
TWerkstattansicht::TWerkstattansicht(TWerkstattdokument& dokument, QWidget* eltern)
    : QWidget(eltern), Modell(dokument), Zeichnung(std::make_shared<TWerkstattbild>()),
      Werkzeugumgebung(dokument) {
    // Without tracking, moves would arrive only with a button held, and ZelleUnterMaus would fall
    // silent in between.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt clears nothing before a paint, so paintEvent has to fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The table is indexed by TWerkzeug and its entries are used without a null test, so a new
    // tool needs its line here.
    Werkzeuge[static_cast<size_t>(TWerkzeug::Stift)] = std::make_unique<TStiftwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Linie)] = std::make_unique<TLinienwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Rechteck)] = std::make_unique<TRechteckwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Fuellen)] = std::make_unique<TFuellwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Schlange)] = std::make_unique<TSchlangenwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Ellipse)] = std::make_unique<TEllipsenwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Auswahl)] = std::make_unique<TAuswahlwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Zauberstab)] = std::make_unique<TZauberstabwerkzeug>();
    Werkzeuge[static_cast<size_t>(TWerkzeug::Pipette)] = std::make_unique<TPipettenwerkzeug>();
    Werkzeugumgebung.CodeGewaehlt = [this](int32_t code) { emit CodeGewaehlt(code); };
    connect(&dokument, &TWerkstattdokument::Neugeladen, this, [this] { Neuaufbau(); });
    connect(&dokument, &TWerkstattdokument::Zellengeaendert, this, [this] { Aktualisieren(); });
    connect(&dokument, &TWerkstattdokument::Wertegeaendert, this, [this] { Aktualisieren(); });
    connect(&dokument, &TWerkstattdokument::Auswahlgeaendert, this, [this] { AuswahlGeaendert(); });
    Neuaufbau();
}

void TWerkstattansicht::Neuaufbau() {
    // A picture still being made on the thread belongs to the former playfield; the new number
    // makes Gebaut drop it.
    ++Generation;
    GezeigteAuswahl = Modell.Auswahl();
    // The cursor may lie outside a smaller playfield. (-1, -1) stands for no cursor, in which case
    // Space pans instead of drawing.
    if (!Modell.Innen(Cursor.X(), Cursor.Y()))
        Cursor = TZolkElemente(-1, -1);
    Zeichnung->Aufbauen(Modell.Modell());
    // The picture was just made from the whole model, so changes still waiting are in it already
    // and are fetched only to be discarded.
    Modell.AenderungenAbholen();
    GroesseAnpassen();
    Bereiche = {rect()};
    update();
}

TWerkstattansicht::~TWerkstattansicht() {
    // The thread uses this view to post its result, and destroying a joinable std::thread ends the
    // program. Closing therefore waits until a picture under way is finished.
    if (Bildfaden.joinable())
        Bildfaden.join();
}

void TWerkstattansicht::Aktualisieren() {
    if (Bauend) {
        // The picture being made is older than these changes: it is made once more.
        Modell.AenderungenAbholen();
        NochmalBauen = true;
        return;
    }
    const QSize groesse = Zeichnung->Bild().size();
    // Counted in 64 bits: 50000 by 50000 pixels are 2500000000, more than an int holds.
    const bool gross = int64_t{groesse.width()} * groesse.height() > Grossbild;
    bool ganz = false;
    // Only a large picture passes the flag and so allows the update to give up in favour of a full
    // build; a smaller one is always updated here, on the window's thread.
    const std::vector<QRect> bild = Zeichnung->Aktualisieren(Modell, gross ? &ganz : nullptr, Grossbild / 16);
    if (ganz) {
        ImHintergrundBauen();
        return;
    }
    // With nothing to repaint, Bereiche keeps the areas of the update before.
    if (bild.empty())
        return;
    Bereiche.clear();
    // One rectangle over the whole picture means it was made anew, so the widget's size is taken
    // from it again before the repaint.
    if (bild.size() == 1 && bild.front() == Zeichnung->Bild().rect()) {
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

void TWerkstattansicht::ImHintergrundBauen() {
    // One thread at a time: a request during a build is only noted, and Gebaut starts the next.
    if (Bauend) {
        NochmalBauen = true;
        return;
    }
    Bauend = true;
    // The former thread has already posted its result, since Bauend is cleared only there, so this
    // wait is short. It is still needed: assigning to a joinable std::thread ends the program.
    if (Bildfaden.joinable())
        Bildfaden.join();
    // Taken on the window's thread, so that editing can go on while the other thread reads only
    // this snapshot.
    auto abbild = std::make_shared<const TWerkstattmodell>(Modell.Modell().Abbild());
    const uint64_t generation = Generation;
    Bildfaden = std::thread([this, abbild, generation] {
        auto bild = std::make_shared<TWerkstattbild>();
        try {
            bild->Aufbauen(*abbild);
        } catch (const std::bad_alloc&) {
            // An exception leaving the thread's function would end the program. The null picture
            // lets Gebaut keep the current one and still clear Bauend.
            bild.reset();
        }
        // Back on the window's thread; dropped with the view when it is gone.
        QMetaObject::invokeMethod(this, [this, bild, generation] { Gebaut(bild, generation); }, Qt::QueuedConnection);
    });
}

void TWerkstattansicht::Gebaut(std::shared_ptr<TWerkstattbild> bild, uint64_t generation) {
    // Cleared first, otherwise the call of ImHintergrundBauen below would only set NochmalBauen
    // again and nothing would be built.
    Bauend = false;
    // Made for a playfield before the last load: dropped (the changes since follow below).
    if (generation == Generation && bild) {
        Zeichnung = std::move(bild);
        GroesseAnpassen();
        Bereiche = {rect()};
        update();
    }
    // Changes made during the build were fetched without being drawn. However many there were, one
    // more build from the present model shows them together.
    if (NochmalBauen) {
        NochmalBauen = false;
        ImHintergrundBauen();
    }
}

void TWerkstattansicht::GroesseAnpassen() {
    const QSize bild = Zeichnung->Bild().size();
    // Rounded up, so that a last partial pixel has room: 301 picture pixels at 1.5 give 452. An
    // empty picture still leaves a widget of 1 by 1.
    setFixedSize(std::max(1, static_cast<int>(std::ceil(bild.width() * Faktor))),
                 std::max(1, static_cast<int>(std::ceil(bild.height() * Faktor))));
}

void TWerkstattansicht::ZoomSetzen(double faktor) {
    // The outer limits for every caller; ZoomUm narrows them further. Faktor must stay above zero
    // because positions are divided by it. ZoomGeaendert is not sent from here.
    Faktor = std::clamp(faktor, 0.01, 64.0);
    GroesseAnpassen();
    update();
}

QScrollArea* TWerkstattansicht::Flaeche() const {
    // The direct parent inside a scroll area is its viewport, so the search goes up the chain.
    // Null when the view stands outside a scroll area, which callers have to allow for.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* flaeche = qobject_cast<QScrollArea*>(w))
            return flaeche;
    return nullptr;
}

double TWerkstattansicht::Einpassfaktor() const {
    const QSize bild = Zeichnung->Bild().size();
    const QScrollArea* flaeche = Flaeche();
    if (bild.isEmpty() || flaeche == nullptr)
        return 1.0;
    // maximumViewportSize is the room without scroll bars, so the result does not depend on
    // whether they are shown at the moment. With 1004 by 704 there and a picture of 300 by 200,
    // the ratios are 3.33 and 3.5; the smaller is floored to 3.
    const QSize platz = flaeche->maximumViewportSize() - QSize(4, 4);
    double f = std::min(static_cast<double>(platz.width()) / bild.width(),
                        static_cast<double>(platz.height()) / bild.height());
    // Whole multiples when the picture fits more than once: its pixels stay square and sharp.
    if (f >= 1.0)
        f = std::floor(f);
    return std::max(f, 0.01);
}

void TWerkstattansicht::ZoomUm(double faktor, QPointF punkt) {
    const double einpassen = Einpassfaktor();
    // The range always holds both 1 and the fitting factor: a huge picture can shrink until it
    // fits, and a tiny one can grow to fit even beyond HoechsterZoom.
    faktor = std::clamp(faktor, std::min(einpassen, 1.0), std::max(einpassen, HoechsterZoom));
    QScrollArea* flaeche = Flaeche();
    // The picture's point under the mouse, and where the mouse is in the viewport.
    const QPointF bildpunkt = punkt / Faktor;
    // mapTo is given whole pixels here, so the fraction lost by rounding is added back; otherwise
    // the picture would creep over many small steps.
    const QPointF imFenster = flaeche != nullptr ? QPointF(mapTo(flaeche->viewport(), punkt.toPoint())) +
                                                       (punkt - QPointF(punkt.toPoint()))
                                                 : punkt;
    // The size changes before the scroll bars are set, since setValue is held within their range.
    // Example: the mouse at 200 with factor 2 is picture point 100, and 50 in the viewport. At
    // factor 3 the point lies at 300, so the bar goes to 250 and the mouse stays over the same
    // point.
    ZoomSetzen(faktor);
    if (flaeche != nullptr) {
        const QPointF neu = bildpunkt * Faktor;
        flaeche->horizontalScrollBar()->setValue(static_cast<int>(std::lround(neu.x() - imFenster.x())));
        flaeche->verticalScrollBar()->setValue(static_cast<int>(std::lround(neu.y() - imFenster.y())));
    }
    emit ZoomGeaendert(Faktor);
}

void TWerkstattansicht::AuswahlGeaendert() {
    // The area of the selection shown so far is repainted before it is replaced; otherwise its
    // dashes would stay on the screen.
    AuswahlNeuzeichnen(GezeigteAuswahl);
    GezeigteAuswahl = Werkzeugumgebung.Auswahl;
    AuswahlNeuzeichnen(GezeigteAuswahl);
}

void TWerkstattansicht::AuswahlNeuzeichnen(const TWerkstattauswahl& auswahl) {
    if (!auswahl.Aktiv())
        return;
    // Counted in cells: the selection's own box moved to its place. The factor z below turns it
    // into picture pixels, and the margin of 3 takes in the lines on the edge.
    const QRect box(auswahl.Ort.X(), auswahl.Ort.Y(), auswahl.Bereich.Breite(), auswahl.Bereich.Hoehe());
    const int32_t z = Zeichnung->Zellgroesse();
    update(Widgetrechteck(QRect(box.x() * z, box.y() * z, box.width() * z, box.height() * z)).adjusted(-3, -3, 3, 3));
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
    const double s = Zeichnung->Zellgroesse() * Faktor;
    // floor instead of a plain cast, which rounds towards zero: with cells of 20 pixels, x = -5
    // gives column -1 and not 0. During a drag the mouse may leave the picture, so the result can
    // lie outside the playfield.
    return TZolkElemente(static_cast<int32_t>(std::floor(punkt.x() / s)), static_cast<int32_t>(std::floor(punkt.y() / s)));
}

QRect TWerkstattansicht::Widgetrechteck(const QRect& b) const {
    // Rounds outwards and adds one pixel on each side, so that scaled edges are never cut off.
    // QRect's right and bottom are inclusive, hence the +1 and -1: picture pixels 10 to 19 at
    // factor 1.5 cover 15 to 29 and give 14 to 30.
    const int links = static_cast<int>(std::floor(b.left() * Faktor)) - 1;
    const int oben = static_cast<int>(std::floor(b.top() * Faktor)) - 1;
    const int rechts = static_cast<int>(std::ceil((b.right() + 1) * Faktor)) + 1;
    const int unten = static_cast<int>(std::ceil((b.bottom() + 1) * Faktor)) + 1;
    return QRect(QPoint(links, oben), QPoint(rechts - 1, unten - 1));
}

QPoint TWerkstattansicht::Zellmitte(int32_t x, int32_t y) const {
    const double s = Zeichnung->Zellgroesse() * Faktor;
    // With cells of 20 widget pixels, column 3 gives x = 70.
    return QPoint(static_cast<int>((x + 0.5) * s), static_cast<int>((y + 0.5) * s));
}

void TWerkstattansicht::ZelleMarkieren(int32_t x, int32_t y) {
    // The rectangle of the former mark is taken before Markiert changes, so that the old frame is
    // repainted away.
    const QRect alt = Widgetrechteck(Zeichnung->Zellrechteck(Markiert.X(), Markiert.Y()));
    Markiert = TZolkElemente(x, y);
    const QRect neu = Widgetrechteck(Zeichnung->Zellrechteck(x, y));
    update(alt.adjusted(-2, -2, 2, 2));
    update(neu.adjusted(-2, -2, 2, 2));
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* flaeche = qobject_cast<QScrollArea*>(w)) {
            flaeche->ensureVisible(neu.center().x(), neu.center().y(), neu.width() + 50, neu.height() + 50);
            break;
        }
}

// Repaints one box around the cells instead of an area for each. Cells (2, 3) and (5, 3) with 16
// picture pixels per cell give a box at (32, 48) of 64 by 16. For a preview, callers do this
// before and after the tool's step, so that the old frames vanish and the new ones appear.
void TWerkstattansicht::ZellenNeuzeichnen(const std::vector<TZolkElemente>& zellen) {
    if (zellen.empty())
        return;
    int32_t links = zellen.front().X(), rechts = links, oben = zellen.front().Y(), unten = oben;
    for (const TZolkElemente& z : zellen) {
        links = std::min(links, z.X());
        rechts = std::max(rechts, z.X());
        oben = std::min(oben, z.Y());
        unten = std::max(unten, z.Y());
    }
    const int32_t z = Zeichnung->Zellgroesse();
    const QRect box((links)*z, oben * z, (rechts - links + 1) * z, (unten - oben + 1) * z);
    update(Widgetrechteck(box).adjusted(-2, -2, 2, 2));
}

void TWerkstattansicht::paintEvent(QPaintEvent* ereignis) {
    QPainter maler(this);
    const QImage& bild = Zeichnung->Bild();
    const double s = Zeichnung->Zellgroesse() * Faktor;
    const QRect bereich = ereignis->rect();
    maler.fillRect(bereich, palette().window());
    // Whole picture pixels, so that a part repainted alone gives the pixels of the whole.
    const int bx0 = std::max(0, static_cast<int>(std::floor(bereich.left() / Faktor)));
    const int by0 = std::max(0, static_cast<int>(std::floor(bereich.top() / Faktor)));
    const int bx1 = std::min(bild.width(), static_cast<int>(std::ceil((bereich.right() + 1) / Faktor)));
    const int by1 = std::min(bild.height(), static_cast<int>(std::ceil((bereich.bottom() + 1) / Faktor)));
    if (bx1 > bx0 && by1 > by0)
        maler.drawImage(QRectF(bx0 * Faktor, by0 * Faktor, (bx1 - bx0) * Faktor, (by1 - by0) * Faktor), bild,
                        QRectF(bx0, by0, bx1 - bx0, by1 - by0));

    // Marks over the cells in the repainted area.
    const int32_t zx0 = std::max(0, static_cast<int32_t>(std::floor(bereich.left() / s)));
    const int32_t zy0 = std::max(0, static_cast<int32_t>(std::floor(bereich.top() / s)));
    // The last column and row are inclusive. When the strip lies beyond the playfield, the first
    // exceeds the last and the loops over cells do nothing.
    const int32_t zx1 = std::min(Modell.Spalten() - 1, static_cast<int32_t>(std::floor(bereich.right() / s)));
    const int32_t zy1 = std::min(Modell.Zeilen() - 1, static_cast<int32_t>(std::floor(bereich.bottom() / s)));
    const auto zelle = [&](int32_t x, int32_t y) { return QRectF(x * s, y * s, s, s); };
    if (Mauern) {
        // Light lines on a darkened cell: visible on light and on dark pictures.
        const QBrush mauer(QColor(255, 255, 255, 140), Qt::BDiagPattern);
        const QColor mauergrund(0, 0, 0, 90);
        const QPen ohneArt(QColor(230, 0, 0), std::max(1.0, s / 8));
        // All wall cells in two calls: a region of many walls paints fast.
        std::vector<QRectF> mauerzellen;
        for (int32_t y = zy0; y <= zy1; ++y)
            for (int32_t x = zx0; x <= zx1; ++x) {
                const int32_t code = Modell.Code(x, y);
                if (code == ZelleMauer) {
                    mauerzellen.push_back(zelle(x, y));
                } else if (code > ZelleMauer && code % 2 == 0) {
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
        maler.setPen(Qt::NoPen);
        maler.setBrush(mauergrund);
        maler.drawRects(mauerzellen.data(), static_cast<int>(mauerzellen.size()));
        // The lines only where a cell is large enough to show them.
        if (s >= 6) {
            maler.setBrush(mauer);
            maler.drawRects(mauerzellen.data(), static_cast<int>(mauerzellen.size()));
        }
    }
    // Below 4 pixels per cell the lines would cover much of the picture. Each loop goes one step
    // past the last cell to close its far edge; a pen of width 0 stays one pixel wide.
    if (Raster && s >= 4) {
        maler.setPen(QPen(QColor(255, 255, 255, 70), 0));
        for (int32_t x = zx0; x <= zx1 + 1; ++x)
            maler.drawLine(QPointF(x * s, zy0 * s), QPointF(x * s, (zy1 + 1) * s));
        for (int32_t y = zy0; y <= zy1 + 1; ++y)
            maler.drawLine(QPointF(zx0 * s, y * s), QPointF((zx1 + 1) * s, y * s));
    }
    maler.setBrush(Qt::NoBrush);
    // The preview of the tool being dragged, drawn over the cells without touching the picture. A
    // stroke made with the keyboard leaves Ziehend null and so shows none.
    maler.setPen(QPen(QColor(255, 255, 0), 2));
    if (Ziehend != nullptr)
        for (const TZolkElemente& z : Ziehend->Vorschau())
            if (z.X() >= zx0 - 1 && z.X() <= zx1 + 1 && z.Y() >= zy0 - 1 && z.Y() <= zy1 + 1)
                maler.drawRect(zelle(z.X(), z.Y()).adjusted(1, 1, -1, -1));
    const TWerkstattauswahl& auswahl = GezeigteAuswahl;
    if (auswahl.Aktiv()) {
        // The selection's edge: a line where a selected cell meets one that is not, black dashes
        // on white so that it shows on any picture.
        const TWerkstattbereich& b = auswahl.Bereich;
        std::vector<QLineF> kanten;
        // The visible cells in the selection's own coordinates, cut to its box. With the selection
        // at column 5, 4 wide, and columns 7 to 20 visible, x runs from 2 to 3, which are columns
        // 7 and 8.
        const int32_t x0 = std::max(zx0 - auswahl.Ort.X(), 0);
        const int32_t y0 = std::max(zy0 - auswahl.Ort.Y(), 0);
        const int32_t x1 = std::min(zx1 - auswahl.Ort.X(), b.Breite() - 1);
        const int32_t y1 = std::min(zy1 - auswahl.Ort.Y(), b.Hoehe() - 1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                if (!b.Enthaelt(x, y))
                    continue;
                const QRectF r = zelle(auswahl.Ort.X() + x, auswahl.Ort.Y() + y);
                // At the rim of the box these tests ask for x = -1 or x = Breite. Enthaelt has to
                // deny those, or the outer edge would be missing.
                if (!b.Enthaelt(x - 1, y))
                    kanten.emplace_back(r.topLeft(), r.bottomLeft());
                if (!b.Enthaelt(x + 1, y))
                    kanten.emplace_back(r.topRight(), r.bottomRight());
                if (!b.Enthaelt(x, y - 1))
                    kanten.emplace_back(r.topLeft(), r.topRight());
                if (!b.Enthaelt(x, y + 1))
                    kanten.emplace_back(r.bottomLeft(), r.bottomRight());
            }
        maler.setPen(QPen(Qt::white, 1));
        maler.drawLines(kanten.data(), static_cast<int>(kanten.size()));
        maler.setPen(QPen(Qt::black, 1, Qt::DashLine));
        maler.drawLines(kanten.data(), static_cast<int>(kanten.size()));
    }
    // Drawn after the selection so that its dashes do not hide the cursor; the red mark comes last
    // and lies over both.
    if (Modell.Innen(Cursor.X(), Cursor.Y())) {
        // The keyboard's cell: white inside black, seen on any picture.
        const QRectF r = zelle(Cursor.X(), Cursor.Y());
        maler.setBrush(Qt::NoBrush);
        maler.setPen(QPen(Qt::black, 3));
        maler.drawRect(r.adjusted(-1, -1, 1, 1));
        maler.setPen(QPen(Qt::white, 1));
        maler.drawRect(r.adjusted(-1, -1, 1, 1));
    }
    if (Modell.Innen(Markiert.X(), Markiert.Y())) {
        maler.setPen(QPen(QColor(255, 40, 40), 3));
        maler.drawRect(zelle(Markiert.X(), Markiert.Y()).adjusted(-1, -1, 1, 1));
    }
}

void TWerkstattansicht::mousePressEvent(QMouseEvent* ereignis) {
    // One gesture at a time: a second button pressed during a drag or a pan is ignored, and
    // mouseReleaseEvent waits for the first.
    if (Ziehend != nullptr || Schwenkt)
        return;
    const bool schwenken =
        ereignis->button() == Qt::MiddleButton || (ereignis->button() == Qt::LeftButton && Leertaste);
    // Panning needs a scroll area. Without one, the left button with Space held goes on to the
    // tool as usual.
    if (schwenken && Flaeche() != nullptr) {
        Schwenkt = true;
        Knopf = ereignis->button();
        // The global position, because the view itself moves under the mouse while it scrolls; a
        // position within the widget would move along with it.
        SchwenkAnfang = ereignis->globalPosition().toPoint();
        RollAnfang = QPoint(Flaeche()->horizontalScrollBar()->value(), Flaeche()->verticalScrollBar()->value());
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const bool pipette = ereignis->button() == Qt::RightButton ||
                         (ereignis->button() == Qt::LeftButton && (ereignis->modifiers() & Qt::AltModifier));
    if (ereignis->button() != Qt::LeftButton && !pipette) {
        QWidget::mousePressEvent(ereignis);
        return;
    }
    Knopf = ereignis->button();
    // Repainted while Cursor still names the old cell. The mouse then takes over, and Space pans
    // again until an arrow key brings the cursor back.
    CursorNeuzeichnen();
    Cursor = TZolkElemente(-1, -1);
    // Fixed for the whole drag, so moves and the release reach the tool that got the press, even
    // if another one is chosen meanwhile.
    Ziehend = pipette ? Werkzeuge[static_cast<size_t>(TWerkzeug::Pipette)].get() : &Aktuelles();
    Ziehend->Druecken(Werkzeugumgebung, ZelleAn(ereignis->position().toPoint()));
    if (Ziehend == nullptr)
        return; // the press started a command on a thread: the view waits for it
    Aktualisieren();
    ZellenNeuzeichnen(Ziehend->Vorschau());
    AuswahlGeaendert();
}

void TWerkstattansicht::mouseMoveEvent(QMouseEvent* ereignis) {
    const TZolkElemente z = ZelleAn(ereignis->position().toPoint());
    emit ZelleUnterMaus(z.X(), z.Y());
    if (Schwenkt) {
        const QPoint weg = ereignis->globalPosition().toPoint() - SchwenkAnfang;
        // Measured from the start of the pan, not from the last move, so no rounding or limit adds
        // up. Dragging 30 to the right takes a bar from 200 to 170.
        Flaeche()->horizontalScrollBar()->setValue(RollAnfang.x() - weg.x());
        Flaeche()->verticalScrollBar()->setValue(RollAnfang.y() - weg.y());
        return;
    }
    if (Ziehend == nullptr)
        return;
    ZellenNeuzeichnen(Ziehend->Vorschau());
    Ziehend->Bewegen(Werkzeugumgebung, z);
    Aktualisieren();
    ZellenNeuzeichnen(Ziehend->Vorschau());
}

void TWerkstattansicht::mouseReleaseEvent(QMouseEvent* ereignis) {
    // Only the button that began the gesture ends it.
    if (ereignis->button() != Knopf) {
        QWidget::mouseReleaseEvent(ereignis);
        return;
    }
    Knopf = Qt::NoButton;
    if (Schwenkt) {
        Schwenkt = false;
        // Space may still be held, and the next press would then pan again.
        setCursor(Leertaste ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    if (Ziehend == nullptr)
        return;
    // Kept in a variable of its own: Loslassen may start a command that disables the view, and
    // changeEvent then clears Ziehend.
    TWerkstattwerkzeug* werkzeug = Ziehend;
    ZellenNeuzeichnen(werkzeug->Vorschau());
    const bool bearbeitet = werkzeug->Loslassen(Werkzeugumgebung, ZelleAn(ereignis->position().toPoint()));
    // Cleared before the repaints are carried out, so that paintEvent no longer draws the preview
    // whose area was marked above.
    Ziehend = nullptr;
    Aktualisieren();
    AuswahlGeaendert();
    if (bearbeitet)
        emit Bearbeitet();
}

void TWerkstattansicht::wheelEvent(QWheelEvent* ereignis) {
    if (!(ereignis->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(ereignis); // the scroll area scrolls
        return;
    }
    const double stufen = ereignis->angleDelta().y() / 120.0;
    // A usual wheel notch is 120 units and changes the factor by 1.25: from 2 one notch gives 2.5
    // upwards and 1.6 downwards. Finer devices send parts of a notch and get a matching part of
    // the step.
    if (stufen != 0.0)
        ZoomUm(Faktor * std::pow(1.25, stufen), ereignis->position());
    // Accepted even without a vertical step, so that the scroll area does not scroll as well while
    // Ctrl is held.
    ereignis->accept();
}

void TWerkstattansicht::keyPressEvent(QKeyEvent* ereignis) {
    const int taste = ereignis->key();
    if (taste == Qt::Key_Space) {
        // A held key repeats its press; passing that on would begin the stroke again and again.
        if (ereignis->isAutoRepeat())
            return;
        // Space has two meanings: with a cursor in the playfield it draws, otherwise it readies
        // the left button for panning. keyReleaseEvent tells them apart by Tastenstrich.
        if (Modell.Innen(Cursor.X(), Cursor.Y()) && Ziehend == nullptr && !Schwenkt) {
            // The keyboard's pencil: the brush at the cursor, a stroke until Space is let go.
            Tastenstrich = true;
            TWerkstattwerkzeug& stift = *Werkzeuge[static_cast<size_t>(TWerkzeug::Stift)];
            stift.Druecken(Werkzeugumgebung, Cursor);
            return;
        }
        Leertaste = true;
        if (!Schwenkt)
            setCursor(Qt::OpenHandCursor);
        return;
    }
    const bool pfeil = taste == Qt::Key_Left || taste == Qt::Key_Right || taste == Qt::Key_Up || taste == Qt::Key_Down;
    // Arrows move the cursor only without an active selection; with one they move the selection
    // below. Ctrl with an arrow and no selection is left to QWidget.
    if (pfeil && !Werkzeugumgebung.Auswahl.Aktiv() && !(ereignis->modifiers() & Qt::ControlModifier)) {
        const int32_t weit = (ereignis->modifiers() & Qt::ShiftModifier) ? 8 : 1;
        CursorBewegen(taste == Qt::Key_Left ? -weit : taste == Qt::Key_Right ? weit : 0,
                      taste == Qt::Key_Up ? -weit : taste == Qt::Key_Down ? weit : 0);
        return;
    }
    if (Werkzeugumgebung.Auswahl.Aktiv() &&
        (taste == Qt::Key_Left || taste == Qt::Key_Right || taste == Qt::Key_Up || taste == Qt::Key_Down)) {
        // Shift moves by eight cells.
        const int32_t weit = (ereignis->modifiers() & Qt::ShiftModifier) ? 8 : 1;
        const int32_t dx = taste == Qt::Key_Left ? -weit : taste == Qt::Key_Right ? weit : 0;
        const int32_t dy = taste == Qt::Key_Up ? -weit : taste == Qt::Key_Down ? weit : 0;
        TAuswahlbefehle::Verschieben(Werkzeugumgebung, dx, dy);
        Aktualisieren();
        AuswahlGeaendert();
        emit Bearbeitet();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

void TWerkstattansicht::CursorBewegen(int32_t dx, int32_t dy) {
    CursorNeuzeichnen();
    // The first arrow only brings the cursor in, at the marked cell or at the top left, and does
    // not move it. Later ones stop at the edge: from column 5 of 10, a step of 8 ends at column 9.
    if (!Modell.Innen(Cursor.X(), Cursor.Y()))
        Cursor = Markiert.X() >= 0 && Modell.Innen(Markiert.X(), Markiert.Y()) ? Markiert : TZolkElemente(0, 0);
    else
        Cursor = TZolkElemente(std::clamp(Cursor.X() + dx, 0, Modell.Spalten() - 1),
                               std::clamp(Cursor.Y() + dy, 0, Modell.Zeilen() - 1));
    CursorNeuzeichnen();
    emit ZelleUnterMaus(Cursor.X(), Cursor.Y());
    // While Space is held the cursor drags the pencil along, so the tool gets the new cell just as
    // it would from a mouse move.
    if (Tastenstrich)
        Werkzeuge[static_cast<size_t>(TWerkzeug::Stift)]->Bewegen(Werkzeugumgebung, Cursor);
    const QRect zelle = Widgetrechteck(Zeichnung->Zellrechteck(Cursor.X(), Cursor.Y()));
    if (QScrollArea* flaeche = Flaeche())
        flaeche->ensureVisible(zelle.center().x(), zelle.center().y(), zelle.width() + 20, zelle.height() + 20);
}

void TWerkstattansicht::CursorNeuzeichnen() {
    if (Modell.Innen(Cursor.X(), Cursor.Y()))
        update(Widgetrechteck(Zeichnung->Zellrechteck(Cursor.X(), Cursor.Y())).adjusted(-3, -3, 3, 3));
}

void TWerkstattansicht::keyReleaseEvent(QKeyEvent* ereignis) {
    // Asked before the panning case: a stroke begun by Space has to get its Loslassen, whatever
    // the cursor has done since.
    if (ereignis->key() == Qt::Key_Space && !ereignis->isAutoRepeat() && Tastenstrich) {
        Tastenstrich = false;
        Werkzeuge[static_cast<size_t>(TWerkzeug::Stift)]->Loslassen(Werkzeugumgebung, Cursor);
        emit Bearbeitet();
        return;
    }
    if (ereignis->key() == Qt::Key_Space && !ereignis->isAutoRepeat()) {
        Leertaste = false;
        // During a pan the closed hand stays; the button's release then chooses the cursor.
        if (!Schwenkt)
            setCursor(Qt::ArrowCursor);
        return;
    }
    QWidget::keyReleaseEvent(ereignis);
}

void TWerkstattansicht::changeEvent(QEvent* ereignis) {
    // Disabled while a command runs on a thread: a press under way gets no release any more.
    if (ereignis->type() == QEvent::EnabledChange && !isEnabled()) {
        Ziehend = nullptr;
        Knopf = Qt::NoButton;
        Schwenkt = false;
        Tastenstrich = false;
        // The tool gets no Loslassen after this, so the stroke is ended at the model directly.
        Modell.StrichBeenden();
    }
    QWidget::changeEvent(ereignis);
}

void TWerkstattansicht::leaveEvent(QEvent* ereignis) {
    // No cell under the mouse: a paste goes to the selection or the top left.
    emit ZelleUnterMaus(-1, -1);
    QWidget::leaveEvent(ereignis);
}
