// SPDX-License-Identifier: GPL-3.0-or-later
#include "Motive.h"

#include "Werkzeug.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>
#include <map>
#include <utility>

namespace kunst {
namespace {

// Paints small square pictures by name and cuts them out on one key colour. MotivMalen clears a
// transparent image, chooses the head, body or element painter by the start of the name, and hands
// the finished drawing to Schluesseln, which turns soft alpha edges into hard ones. Element
// painters work in a 100 x 100 space that MotivMalen scales to the picture, while Kopf and Koerper
// calculate in pixels of the cell. Body pictures also pass through Symmetrisch before the cut. The
// names live in two constant tables, Elemente and Paletten, which MotivBekannt consults as well,
// so a new entry there is known and paintable at once.
constexpr QRgb Schluesselfarbe = 0xFFFF00FF;

// Antialiased drawing, then a hard cut: pixels at least half covered keep their own
// colour at full strength, the rest become the key colour. No blended key fringes.
QImage Schluesseln(const QImage& argb) {
    // This undoes the premultiplied alpha of the picture MotivMalen paints on. Pure red at alpha
    // 128 is stored there as (128, 0, 0) and comes back as (255, 0, 0). Forcing the alpha to full
    // without this step would leave dark rims.
    const QImage quelle = argb.convertToFormat(QImage::Format_ARGB32);
    QImage ziel(quelle.size(), QImage::Format_RGB32);
    for (int y = 0; y < quelle.height(); ++y) {
        const auto* q = reinterpret_cast<const QRgb*>(quelle.constScanLine(y));
        auto* z = reinterpret_cast<QRgb*>(ziel.scanLine(y));
        for (int x = 0; x < quelle.width(); ++x) {
            // Alpha 128 is kept and 127 becomes the key colour. The OR fills the alpha byte and
            // leaves the three colour bytes alone.
            QRgb p = qAlpha(q[x]) >= 128 ? (q[x] | 0xFF000000u) : Schluesselfarbe;
            // A kept pixel that happens to have exactly the key colour would be keyed out as a
            // hole, so it moves by one step in red and blue. The mask leaves the alpha byte out of
            // the comparison.
            if (qAlpha(q[x]) >= 128 && (p & 0xFFFFFFu) == 0xFF00FFu)
                p = qRgb(254, 0, 254);
            z[x] = p;
        }
    }
    return ziel;
}

// Motifs are drawn in a 100 x 100 space; `Strich` keeps lines at least one pixel wide.
struct TStift {
    // Edge of the finished picture in pixels, from which Strich derives its lower limit.
    int Groesse;
    // One pixel is a little more than 100 / Groesse units, because the margin in MotivMalen
    // shrinks the drawing; hence 110. At size 16 the scale is 0.15, so a width of 4 is raised to
    // 6.875 units, about 1.03 pixels. At size 64 the limit is 1.72 and the 4 stays.
    double Strich(double einheiten) const { return std::max(einheiten, 110.0 / Groesse); }
};

// The width counts in the painter's current units and so scales with the drawing; callers pass it
// through Strich first. Round joins keep sharp corners, such as the tips of the star, from growing
// long spikes.
QPen Kontur(RGB farbe, double breite) {
    return QPen(QFarbe(farbe), breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// `mitte` is the brightest spot, not the centre of the shape. Callers put it up and to the left of
// the middle, so that the motifs seem lit from the same side. Beyond `radius` the dark colour
// simply continues, since a gradient pads by default.
QRadialGradient Kugel(QPointF mitte, double radius, RGB hell, RGB mittel, RGB dunkel) {
    QRadialGradient g(mitte, radius);
    g.setColorAt(0.0, QFarbe(hell));
    g.setColorAt(0.45, QFarbe(mittel));
    g.setColorAt(1.0, QFarbe(dunkel));
    return g;
}

// `rx` and `ry` are half axes. The painter is left without a pen and with a white brush, so the
// highlight comes last in a motif, or the next shape sets both again, as the loop in Kirsche does.
void Glanzpunkt(QPainter& p, QPointF m, double rx, double ry, double alpha = 0.85) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, int(alpha * 255)));
    p.drawEllipse(m, rx, ry);
}

// The leaf grows from `basis` along the local x axis and is then turned. Positive angles turn
// clockwise on the screen because y points down, so -25 lifts the tip to the upper right.
// Transform, pen and brush are restored at the end, and the caller can go on with its own.
void Laubblatt(QPainter& p, const TStift& t, QPointF basis, double laenge, double winkel, RGB farbe) {
    p.save();
    p.translate(basis);
    p.rotate(winkel);
    QPainterPath weg(QPointF(0, 0));
    // A quadratic curve reaches half the height of its control point, so the blade is 0.225 of its
    // length wide on either side: 6.75 units for a leaf of 30.
    weg.quadTo(QPointF(laenge * 0.5, -laenge * 0.45), QPointF(laenge, 0));
    weg.quadTo(QPointF(laenge * 0.5, laenge * 0.45), QPointF(0, 0));
    // The gradient lies in the turned coordinates and therefore follows the leaf. It reaches a
    // little beyond the blade, so the two end tones are not quite met at the edges.
    QLinearGradient g(0, -laenge * 0.3, 0, laenge * 0.3);
    g.setColorAt(0, QFarbe(farbe * 1.3));
    g.setColorAt(1, QFarbe(farbe * 0.75));
    p.setBrush(g);
    p.setPen(Kontur(farbe * 0.4, t.Strich(3)));
    p.drawPath(weg);
    p.restore();
}

// The outline comes from drawing the same curve twice, first dark and 3 units wider, which leaves
// 1.5 units of dark on each side unless Strich raises a width. `k` is the control point that bends
// the curve; it does not lie on the stalk.
void Stiel(QPainter& p, const TStift& t, QPointF a, QPointF k, QPointF e, RGB farbe, double breite) {
    QPainterPath weg(a);
    weg.quadTo(k, e);
    p.setBrush(Qt::NoBrush);
    p.setPen(Kontur(farbe * 0.5, t.Strich(breite + 3)));
    p.drawPath(weg);
    p.setPen(Kontur(farbe, t.Strich(breite)));
    p.drawPath(weg);
}

// Runs from the tip at (50, 90) up the left side to the notch at (50, 27) and back down the right.
// Each point has its mirror image at 100 - x. Halbherz draws its dividing line between exactly
// this notch and this tip, so a change of either must be made there too.
QPainterPath Herzform() {
    QPainterPath weg(QPointF(50, 90));
    weg.cubicTo(QPointF(20, 68), QPointF(6, 50), QPointF(8, 33));
    weg.cubicTo(QPointF(10, 14), QPointF(36, 6), QPointF(50, 27));
    weg.cubicTo(QPointF(64, 6), QPointF(90, 14), QPointF(92, 33));
    weg.cubicTo(QPointF(94, 50), QPointF(80, 68), QPointF(50, 90));
    weg.closeSubpath();
    return weg;
}

// The stalk goes first, so that the body covers its root at y = 32, just below the dip at y = 30.
// The leaf and the highlight lie on top.
void Apfel(QPainter& p, const TStift& t) {
    QPainterPath weg(QPointF(50, 30));
    weg.cubicTo(QPointF(66, 16), QPointF(93, 22), QPointF(91, 52));
    weg.cubicTo(QPointF(89, 80), QPointF(68, 95), QPointF(50, 89));
    weg.cubicTo(QPointF(32, 95), QPointF(11, 80), QPointF(9, 52));
    weg.cubicTo(QPointF(7, 22), QPointF(34, 16), QPointF(50, 30));
    Stiel(p, t, QPointF(50, 32), QPointF(48, 18), QPointF(56, 7), Hex(0x6A3E1A), 5);
    p.setBrush(Kugel(QPointF(36, 42), 60, Hex(0xFF7A6A), Hex(0xE0201A), Hex(0x8A0C0A)));
    p.setPen(Kontur(Hex(0x4A0606), t.Strich(4)));
    p.drawPath(weg);
    Laubblatt(p, t, QPointF(54, 20), 30, -25, Hex(0x3C9A2A));
    Glanzpunkt(p, QPointF(30, 44), 7, 11);
}

void Kirsche(QPainter& p, const TStift& t) {
    Stiel(p, t, QPointF(30, 60), QPointF(36, 30), QPointF(62, 10), Hex(0x3E7A22), 5);
    Stiel(p, t, QPointF(70, 56), QPointF(70, 30), QPointF(62, 10), Hex(0x3E7A22), 5);
    Laubblatt(p, t, QPointF(62, 12), 30, -10, Hex(0x3C9A2A));
    for (const QPointF m : {QPointF(30, 70), QPointF(70, 66)}) {
        p.setBrush(Kugel(m - QPointF(7, 8), 28, Hex(0xF0605A), Hex(0xB80A1A), Hex(0x5A0008)));
        p.setPen(Kontur(Hex(0x3A0006), t.Strich(4)));
        p.drawEllipse(m, 21, 21);
        Glanzpunkt(p, m - QPointF(8, 8), 5, 7);
    }
}

void Erdbeere(QPainter& p, const TStift& t) {
    QPainterPath weg(QPointF(50, 94));
    weg.cubicTo(QPointF(24, 80), QPointF(8, 50), QPointF(12, 34));
    weg.cubicTo(QPointF(18, 18), QPointF(40, 22), QPointF(50, 24));
    weg.cubicTo(QPointF(60, 22), QPointF(82, 18), QPointF(88, 34));
    weg.cubicTo(QPointF(92, 50), QPointF(76, 80), QPointF(50, 94));
    p.setBrush(Kugel(QPointF(38, 40), 60, Hex(0xFF7060), Hex(0xE8202A), Hex(0x900818)));
    p.setPen(Kontur(Hex(0x50040C), t.Strich(4)));
    p.drawPath(weg);
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xFFE070)));
    for (const QPointF k : {QPointF(30, 42), QPointF(50, 40), QPointF(70, 42), QPointF(38, 58),
                            QPointF(62, 58), QPointF(50, 74), QPointF(24, 52), QPointF(76, 52)})
        p.drawEllipse(k, 3.2, 4.2);
    // The angles run -180, -135, -90, -45 and 0, a fan over the upper half from left to right. The
    // leaves come after the seeds and cover the top edge of the fruit.
    for (int i = 0; i < 5; ++i)
        Laubblatt(p, t, QPointF(50, 24), 24, -180 + i * 45, Hex(0x3A9A2A));
}

void Melone(QPainter& p, const TStift& t) {
    // The ellipse has its centre at y = 26, the height of the cut, and reaches down to y = 88.
    // Just its lower half is used.
    const QRectF kreis(2, -36, 96, 124);
    QPainterPath schale;
    schale.moveTo(2, 26);
    // Qt counts angles counterclockwise from three o'clock, so 180 plus a sweep of 180 goes from
    // the left end through the bottom to the right end. Closing the path then draws the straight
    // cut.
    schale.arcTo(kreis, 180, 180);
    schale.closeSubpath();
    p.setPen(Kontur(Hex(0x0E3A0E), t.Strich(4)));
    p.setBrush(QFarbe(Hex(0x2E8A2A)));
    p.drawPath(schale);
    QPainterPath weiss;
    // The start must match the left end of the inset ellipse, 2 + 7 = 9 here and 2 + 12 = 14 for
    // the flesh. With any other start arcTo would add a joining line. Insetting all four sides
    // equally keeps the centre at y = 26, so the three layers share one cut.
    weiss.moveTo(9, 26);
    weiss.arcTo(kreis.adjusted(7, 7, -7, -7), 180, 180);
    weiss.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xE8F4C8)));
    p.drawPath(weiss);
    QPainterPath fleisch;
    fleisch.moveTo(14, 26);
    fleisch.arcTo(kreis.adjusted(12, 12, -12, -12), 180, 180);
    fleisch.closeSubpath();
    p.setBrush(Kugel(QPointF(50, 30), 60, Hex(0xFF8080), Hex(0xF03040), Hex(0xC01828)));
    p.drawPath(fleisch);
    p.setBrush(QFarbe(Hex(0x1A1010)));
    for (const QPointF k :
         {QPointF(30, 40), QPointF(50, 46), QPointF(70, 40), QPointF(40, 60), QPointF(60, 60)})
        p.drawEllipse(k, 3.5, 5.0);
    // The white and red layers have covered the inner half of the rim's line along the cut, so the
    // line is drawn once more on top.
    p.setPen(Kontur(Hex(0x0E3A0E), t.Strich(4)));
    p.drawLine(QPointF(2, 26), QPointF(98, 26));
}

// The order is that of Apfel: the stalk first, with its root under the body, then the leaf and the
// highlight over both.
void Birne(QPainter& p, const TStift& t) {
    QPainterPath weg(QPointF(50, 18));
    weg.cubicTo(QPointF(62, 18), QPointF(64, 36), QPointF(70, 46));
    weg.cubicTo(QPointF(90, 62), QPointF(86, 94), QPointF(50, 94));
    weg.cubicTo(QPointF(14, 94), QPointF(10, 62), QPointF(30, 46));
    weg.cubicTo(QPointF(36, 36), QPointF(38, 18), QPointF(50, 18));
    Stiel(p, t, QPointF(50, 20), QPointF(50, 10), QPointF(58, 4), Hex(0x6A3E1A), 5);
    p.setBrush(Kugel(QPointF(40, 56), 55, Hex(0xF8F490), Hex(0xC8C840), Hex(0x6A7A18)));
    p.setPen(Kontur(Hex(0x3A4008), t.Strich(4)));
    p.drawPath(weg);
    Laubblatt(p, t, QPointF(54, 12), 24, -15, Hex(0x3C9A2A));
    Glanzpunkt(p, QPointF(38, 62), 6, 10, 0.7);
}

// Six facets fill the outline a, b, c, d, e without a gap; m1 and m2 lie on the widest line
// between a and d. All tones are multiples of `grund`, so a new stone in Elemente needs just one
// colour.
void Edelstein(QPainter& p, const TStift& t, RGB grund) {
    const QPointF a(14, 36), b(30, 16), c(70, 16), d(86, 36), e(50, 92);
    const QPointF m1(40, 36), m2(60, 36);
    auto facette = [&](std::initializer_list<QPointF> punkte, double hell) {
        p.setBrush(QFarbe(grund * hell));
        p.drawPolygon(QPolygonF(QVector<QPointF>(punkte)));
    };
    p.setPen(Kontur(grund * 0.3, t.Strich(1.5)));
    // The factors place the light at the upper left: the flat top is brightest with 1.55, and the
    // lower right side darkest with 0.6.
    facette({a, b, m1}, 1.25);
    facette({b, c, m2, m1}, 1.55);
    facette({c, d, m2}, 1.05);
    facette({a, m1, e}, 0.85);
    facette({m1, m2, e}, 1.15);
    facette({m2, d, e}, 0.6);
    // The heavy outline comes after the facets because it has to cover their thin lines along the
    // rim. Without a brush it leaves the facets visible.
    p.setBrush(Qt::NoBrush);
    p.setPen(Kontur(grund * 0.25, t.Strich(4)));
    p.drawPolygon(QPolygonF({a, b, c, d, e}));
    Glanzpunkt(p, QPointF(40, 24), 6, 3.5, 0.9);
}

void Muenze(QPainter& p, const TStift& t) {
    p.setBrush(Kugel(QPointF(38, 36), 62, Hex(0xFFF4A0), Hex(0xF0C030), Hex(0xA06A10)));
    p.setPen(Kontur(Hex(0x5A3A06), t.Strich(4)));
    p.drawEllipse(QPointF(50, 50), 42, 42);
    p.setBrush(Qt::NoBrush);
    p.setPen(Kontur(Hex(0xB07A18), t.Strich(3.5)));
    p.drawEllipse(QPointF(50, 50), 31, 31);
    // Ten corners, 36 degrees apart from straight up, alternate between the outer radius 21 and
    // the inner 9. Corner 0 falls on (50, 30) and corner 1 on about (55.3, 43.7). The centre is at
    // y = 51, since a five-pointed star reaches further up than down and would look too high at
    // 50.
    QPolygonF stern;
    for (int i = 0; i < 10; ++i) {
        const double w = -3.14159265 / 2 + i * 3.14159265 / 5;
        const double r = i % 2 ? 9 : 21;
        stern << QPointF(50 + std::cos(w) * r, 51 + std::sin(w) * r);
    }
    p.setPen(Kontur(Hex(0x9A6410), t.Strich(2.5)));
    p.setBrush(QFarbe(Hex(0xFFE47A)));
    p.drawPolygon(stern);
    Glanzpunkt(p, QPointF(32, 28), 7, 4, 0.8);
}

void Stern(QPainter& p, const TStift& t) {
    // Built like the star in Muenze, with radii 46 and 20. The centre at y = 54 makes the star
    // span about 8 to 91, which is nearly central in the picture.
    QPolygonF stern;
    for (int i = 0; i < 10; ++i) {
        const double w = -3.14159265 / 2 + i * 3.14159265 / 5;
        const double r = i % 2 ? 20 : 46;
        stern << QPointF(50 + std::cos(w) * r, 54 + std::sin(w) * r);
    }
    p.setBrush(Kugel(QPointF(42, 40), 55, Hex(0xFFFBD0), Hex(0xFFD830), Hex(0xE08A10)));
    p.setPen(Kontur(Hex(0x7A4204), t.Strich(4)));
    p.drawPolygon(stern);
    Glanzpunkt(p, QPointF(42, 40), 5, 7, 0.8);
}

void Fisch(QPainter& p, const TStift& t) {
    // Tail and fin come before the body, which covers the root of the tail and the foot of the
    // fin.
    QPainterPath schwanz(QPointF(26, 50));
    schwanz.lineTo(6, 30);
    schwanz.quadTo(12, 50, 6, 70);
    schwanz.closeSubpath();
    p.setPen(Kontur(Hex(0x5A1E04), t.Strich(4)));
    p.setBrush(QFarbe(Hex(0xE0601A)));
    p.drawPath(schwanz);
    // Keeps the pen and brush of the tail. The path is left open: filling joins its ends by
    // itself, while the line does not run along the foot.
    QPainterPath flosse(QPointF(40, 32));
    flosse.quadTo(52, 12, 66, 30);
    p.drawPath(flosse);
    QPainterPath koerper(QPointF(20, 50));
    koerper.cubicTo(QPointF(36, 24), QPointF(76, 22), QPointF(94, 50));
    koerper.cubicTo(QPointF(76, 78), QPointF(36, 76), QPointF(20, 50));
    QLinearGradient g(0, 26, 0, 76);
    g.setColorAt(0, QFarbe(Hex(0xC84A10)));
    g.setColorAt(0.5, QFarbe(Hex(0xFF9A3A)));
    g.setColorAt(1, QFarbe(Hex(0xFFE0A0)));
    p.setBrush(g);
    p.drawPath(koerper);
    p.setPen(Kontur(Hex(0xFFF0D0), t.Strich(3)));
    p.drawLine(QPointF(36, 52), QPointF(70, 52));
    p.setPen(Kontur(Hex(0x5A1E04), t.Strich(3)));
    // drawArc takes sixteenths of a degree. From -60 over 120 degrees gives a bow open to the
    // left, the edge of the gill.
    p.drawArc(QRectF(62, 34, 22, 32), -60 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xFFFFFF)));
    p.drawEllipse(QPointF(80, 44), 6, 6);
    p.setBrush(QFarbe(Hex(0x101010)));
    p.drawEllipse(QPointF(81, 44), 3.5, 3.5);
}

void Ei(QPainter& p, const TStift& t) {
    QPainterPath ei(QPointF(50, 8));
    ei.cubicTo(QPointF(76, 8), QPointF(88, 56), QPointF(84, 70));
    ei.cubicTo(QPointF(80, 86), QPointF(66, 94), QPointF(50, 94));
    ei.cubicTo(QPointF(34, 94), QPointF(20, 86), QPointF(16, 70));
    ei.cubicTo(QPointF(12, 56), QPointF(24, 8), QPointF(50, 8));
    p.setBrush(Kugel(QPointF(40, 40), 62, Hex(0xFFFCF2), Hex(0xF0E2C4), Hex(0xA89070)));
    p.setPen(Kontur(Hex(0x5A4A36), t.Strich(4)));
    p.drawPath(ei);
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0x8A6A48)));
    for (const QPointF k : {QPointF(40, 30), QPointF(62, 44), QPointF(34, 60), QPointF(58, 72),
                            QPointF(70, 62), QPointF(46, 48)})
        p.drawEllipse(k, 3.5, 2.8);
    Glanzpunkt(p, QPointF(38, 30), 5, 9, 0.7);
}

void Herz(QPainter& p, const TStift& t) {
    p.setBrush(Kugel(QPointF(34, 32), 66, Hex(0xFF8A9A), Hex(0xE8203C), Hex(0x8A0618)));
    p.setPen(Kontur(Hex(0x4A0410), t.Strich(4)));
    p.drawPath(Herzform());
    Glanzpunkt(p, QPointF(28, 30), 6, 9);
}

// Three passes over one shape: the whole heart in a pale tone, the left half in red, then the
// outline. The red gradient has the same values as in Herz, so the filled half matches a full
// heart.
void Halbherz(QPainter& p, const TStift& t) {
    const QPainterPath herz = Herzform();
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xE8D8DC)));
    p.drawPath(herz);
    p.save();
    // The clip ends at x = 50, the axis of Herzform. restore() must lift it before the outline is
    // drawn, or the right half would get none.
    p.setClipRect(QRectF(0, 0, 50, 100));
    p.setBrush(Kugel(QPointF(34, 32), 66, Hex(0xFF8A9A), Hex(0xE8203C), Hex(0x8A0618)));
    p.drawPath(herz);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(Kontur(Hex(0x4A0410), t.Strich(4)));
    p.drawPath(herz);
    p.setPen(Kontur(Hex(0x4A0410), t.Strich(3)));
    p.drawLine(QPointF(50, 27), QPointF(50, 90));
    Glanzpunkt(p, QPointF(28, 30), 6, 9);
}

void Totenkopf(QPainter& p, const TStift& t) {
    QPainterPath schaedel(QPointF(50, 8));
    schaedel.cubicTo(QPointF(82, 8), QPointF(92, 34), QPointF(86, 56));
    schaedel.cubicTo(QPointF(82, 66), QPointF(72, 68), QPointF(70, 74));
    // The jaw is the straight part between x = 30 and x = 70 down to y = 90. The tooth lines below
    // stop at 89 and must move along with it.
    schaedel.lineTo(70, 90);
    schaedel.lineTo(30, 90);
    schaedel.lineTo(30, 74);
    schaedel.cubicTo(QPointF(28, 68), QPointF(18, 66), QPointF(14, 56));
    schaedel.cubicTo(QPointF(8, 34), QPointF(18, 8), QPointF(50, 8));
    p.setBrush(Kugel(QPointF(40, 30), 70, Hex(0xFFFFFA), Hex(0xE8E4D8), Hex(0x9A9688)));
    p.setPen(Kontur(Hex(0x2A2824), t.Strich(4)));
    p.drawPath(schaedel);
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0x1A1816)));
    p.drawEllipse(QPointF(34, 46), 11, 12);
    p.drawEllipse(QPointF(66, 46), 11, 12);
    p.drawPolygon(QPolygonF({QPointF(50, 58), QPointF(44, 68), QPointF(56, 68)}));
    p.setPen(Kontur(Hex(0x2A2824), t.Strich(3)));
    for (const double x : {40.0, 50.0, 60.0})
        p.drawLine(QPointF(x, 76), QPointF(x, 89));
}

void Giftflasche(QPainter& p, const TStift& t) {
    QPainterPath flasche(QPointF(40, 22));
    flasche.lineTo(40, 38);
    flasche.cubicTo(QPointF(14, 46), QPointF(12, 92), QPointF(50, 92));
    flasche.cubicTo(QPointF(88, 92), QPointF(86, 46), QPointF(60, 38));
    flasche.lineTo(60, 22);
    flasche.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xCFE8E0)));
    p.drawPath(flasche);
    p.save();
    // The liquid is the bottle's own path, cut off above y = 52. That way it follows the curved
    // glass exactly, and a change of this one number moves its level.
    p.setClipRect(QRectF(0, 52, 100, 48));
    p.setBrush(Kugel(QPointF(40, 62), 45, Hex(0xC8FF60), Hex(0x50D020), Hex(0x1E6A0A)));
    p.drawPath(flasche);
    p.restore();
    p.setBrush(QFarbe(Hex(0xE0FFC0)));
    p.drawEllipse(QPointF(40, 70), 4, 4);
    p.drawEllipse(QPointF(58, 78), 3, 3);
    // The outline waits until clip and liquid are done. Drawn earlier, its inner half would be
    // covered by the green.
    p.setBrush(Qt::NoBrush);
    p.setPen(Kontur(Hex(0x10280A), t.Strich(4)));
    p.drawPath(flasche);
    p.setPen(Kontur(Hex(0x10280A), t.Strich(2.5)));
    p.setBrush(QFarbe(Hex(0x9A6A3A)));
    // The stopper ends at 6 + 16 = 22, the height at which the neck of the bottle begins.
    p.drawRect(QRectF(36, 6, 28, 16));
    p.setPen(Kontur(Hex(0xFFFFFF), t.Strich(5)));
    p.drawLine(QPointF(42, 62), QPointF(58, 80));
    p.drawLine(QPointF(58, 62), QPointF(42, 80));
    Glanzpunkt(p, QPointF(30, 56), 3.5, 8, 0.7);
}

// The stem comes first and reaches up to y = 50, under the cap, whose lower edge bulges from 56 at
// the sides to 60 in the middle. Shades of the stem and the outlines are derived from the given
// colours. `punkte` chooses between white spots and a soft highlight.
void Pilzform(QPainter& p, const TStift& t, RGB hut, RGB hutdunkel, RGB stiel, bool punkte) {
    QPainterPath fuss(QPointF(38, 50));
    fuss.cubicTo(QPointF(34, 70), QPointF(30, 90), QPointF(50, 92));
    fuss.cubicTo(QPointF(70, 90), QPointF(66, 70), QPointF(62, 50));
    fuss.closeSubpath();
    QLinearGradient gs(30, 0, 70, 0);
    gs.setColorAt(0, QFarbe(stiel * 1.1));
    gs.setColorAt(1, QFarbe(stiel * 0.7));
    p.setBrush(gs);
    p.setPen(Kontur(stiel * 0.35, t.Strich(4)));
    p.drawPath(fuss);
    QPainterPath kappe(QPointF(6, 56));
    kappe.cubicTo(QPointF(4, 10), QPointF(96, 10), QPointF(94, 56));
    kappe.quadTo(QPointF(50, 64), QPointF(6, 56));
    p.setBrush(Kugel(QPointF(38, 24), 70, hut * 1.35, hut, hutdunkel));
    p.setPen(Kontur(hutdunkel * 0.45, t.Strich(4)));
    p.drawPath(kappe);
    if (punkte) {
        p.setPen(Qt::NoPen);
        p.setBrush(QFarbe(Hex(0xFFFFFF)));
        for (const QPointF k : {QPointF(30, 32), QPointF(52, 24), QPointF(72, 34), QPointF(46, 44),
                                QPointF(18, 48), QPointF(82, 48)})
            p.drawEllipse(k, 6, 5);
    } else {
        Glanzpunkt(p, QPointF(34, 28), 10, 5, 0.5);
    }
}

// A line drawn twice: wide and dark, then narrower and light on top, so it reads on any ground.
void Doppelstrich(QPainter& p, const TStift& t, const QPainterPath& weg, RGB dunkel, RGB hell, double breit,
                  double schmal) {
    // Without this an open path would be filled with whatever brush the caller used last.
    p.setBrush(Qt::NoBrush);
    p.setPen(Kontur(dunkel, t.Strich(breit)));
    p.drawPath(weg);
    // What remains visible of the dark line is half the difference of the widths on each side: 3
    // units for the 13 and 7 of Schneeflocke.
    p.setPen(Kontur(hell, t.Strich(schmal)));
    p.drawPath(weg);
}

void Schneeflocke(QPainter& p, const TStift& t) {
    const QPointF m(50, 50);
    // All arms are collected in one path before drawing. Drawn one by one, the dark edge of a
    // later arm would cut across the light lines of the earlier ones near the centre.
    QPainterPath arme;
    for (int i = 0; i < 6; ++i) {
        const double w = i * 3.14159265 / 3 - 3.14159265 / 2;
        // `r` points outwards along the arm and `q` is at right angles to it, so the twigs can be
        // placed without further angles.
        const QPointF r(std::cos(w), std::sin(w)), q(-r.y(), r.x());
        arme.moveTo(m);
        arme.lineTo(m + r * 44);
        for (const double a : {18.0, 30.0}) {
            // The inner twigs are longer than the outer. At 18 the length is 12, so they end 18 +
            // 8.4 = 26.4 units out and 12 to the side; at 30 they end 36.3 out and 9 to the side.
            // The arm itself goes on to 44.
            const double l = a < 20 ? 12 : 9;
            arme.moveTo(m + r * a);
            arme.lineTo(m + r * (a + l * 0.7) + q * l);
            arme.moveTo(m + r * a);
            arme.lineTo(m + r * (a + l * 0.7) - q * l);
        }
    }
    Doppelstrich(p, t, arme, Hex(0x1E4A8A), Hex(0xE8F6FF), 13, 7);
    p.setPen(Kontur(Hex(0x1E4A8A), t.Strich(3)));
    p.setBrush(QFarbe(Hex(0xB8E0FF)));
    p.drawEllipse(m, 9, 9);
}

void Lebkuchen(QPainter& p, const TStift& t) {
    p.setBrush(Kugel(QPointF(36, 34), 70, Hex(0xC8844A), Hex(0x9A5A2A), Hex(0x5A3010)));
    p.setPen(Kontur(Hex(0x3A1E08), t.Strich(4)));
    p.drawPath(Herzform());
    // icing along the edge and a sugar flower
    p.setBrush(Qt::NoBrush);
    // Dot spacing is measured in pen widths, so a line that Strich widens also gets fewer, larger
    // dots.
    p.setPen(QPen(QFarbe(Hex(0xFFFFFF)), t.Strich(3.5), Qt::DotLine, Qt::RoundCap));
    p.save();
    // Shifting to the middle and back makes the heart shrink towards (50, 50) and not towards the
    // corner. The tip moves from y = 90 to 50 + 40 * 0.78 = 81.2, and the line becomes thinner by
    // the same factor.
    p.translate(50, 50);
    p.scale(0.78, 0.78);
    p.translate(-50, -50);
    p.drawPath(Herzform());
    p.restore();
    // Five petals sit 9 units from (50, 46). Neighbours are about 10.6 apart with a radius of 6,
    // so they overlap, and the yellow centre has to be painted last.
    for (int i = 0; i < 5; ++i) {
        const double w = i * 2 * 3.14159265 / 5;
        p.setPen(Qt::NoPen);
        p.setBrush(QFarbe(i % 2 ? Hex(0xF04060) : Hex(0x40A0F0)));
        p.drawEllipse(QPointF(50 + std::cos(w) * 9, 46 + std::sin(w) * 9), 6, 6);
    }
    p.setBrush(QFarbe(Hex(0xFFE040)));
    p.drawEllipse(QPointF(50, 46), 5, 5);
}

void Laterne(QPainter& p, const TStift& t) {
    p.setPen(Kontur(Hex(0x2A2A2A), t.Strich(4)));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(38, 2, 24, 20), 0, 180 * 16);
    QRadialGradient licht(QPointF(50, 56), 40);
    licht.setColorAt(0, QFarbe(Hex(0xFFFBD8)));
    licht.setColorAt(0.5, QFarbe(Hex(0xFFC840)));
    licht.setColorAt(1, QFarbe(Hex(0xE07A10)));
    p.setBrush(licht);
    p.drawRect(QRectF(26, 26, 48, 56));
    // The pen of the handle still applies here, so glass, roof and base share one outline. The
    // roof reaches down to y = 28 and covers the top edge of the glass at 26.
    p.setBrush(QFarbe(Hex(0x3A3A3A)));
    p.drawPolygon(QPolygonF({QPointF(18, 28), QPointF(50, 10), QPointF(82, 28)}));
    p.drawRect(QRectF(20, 82, 60, 10));
    p.setPen(Kontur(Hex(0x2A2A2A), t.Strich(3)));
    p.drawLine(QPointF(50, 28), QPointF(50, 82));
    // The flame follows the middle bar and covers part of it, which places it in front.
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xFFFFFF)));
    p.drawEllipse(QPointF(50, 60), 5, 9);
}

void Planet(QPainter& p, const TStift& t) {
    // the ring's far half behind the ball, its near half in front
    const QRectF ring(4, 38, 92, 26);
    QPainterPath hinten, vorn;
    // arcMoveTo sets the start on the arc itself, so that arcTo adds no line from the origin.
    // Angles 0 to 180 are the upper half of the ellipse, 180 to 360 the lower.
    hinten.arcMoveTo(ring, 0);
    hinten.arcTo(ring, 0, 180);
    vorn.arcMoveTo(ring, 180);
    vorn.arcTo(ring, 180, 180);
    Doppelstrich(p, t, hinten, Hex(0x5A3A10), Hex(0xF0C878), 10, 6);
    p.setBrush(Kugel(QPointF(38, 36), 60, Hex(0xF8D8A0), Hex(0xD08A40), Hex(0x6A3A14)));
    p.setPen(Kontur(Hex(0x3A1E08), t.Strich(4)));
    p.drawEllipse(QPointF(50, 50), 30, 30);
    p.setPen(Kontur(Hex(0xB06A30), t.Strich(3)));
    p.drawLine(QPointF(24, 42), QPointF(76, 42));
    p.drawLine(QPointF(22, 56), QPointF(78, 56));
    Doppelstrich(p, t, vorn, Hex(0x5A3A10), Hex(0xF0C878), 10, 6);
}

void Tomate(QPainter& p, const TStift& t) {
    p.setBrush(Kugel(QPointF(38, 40), 62, Hex(0xFF8A6A), Hex(0xE8301A), Hex(0x7A0E06)));
    p.setPen(Kontur(Hex(0x4A0804), t.Strich(4)));
    // The top of the fruit is at 56 - 36 = 20, so the leaves and stalk rooted at y = 24 begin just
    // inside it.
    p.drawEllipse(QPointF(50, 56), 42, 36);
    for (int i = 0; i < 5; ++i)
        Laubblatt(p, t, QPointF(50, 24), 20, -180 + i * 45, Hex(0x2E8A22));
    Stiel(p, t, QPointF(50, 24), QPointF(50, 16), QPointF(54, 8), Hex(0x2E7A1E), 4);
    Glanzpunkt(p, QPointF(34, 44), 7, 9, 0.7);
}

void Anker(QPainter& p, const TStift& t) {
    // Ring, shank, crossbar and arms are subpaths of one path, so that no dark edge crosses the
    // places where they meet. The shank begins at 14 + 8 = 22, the bottom of the ring.
    QPainterPath weg;
    weg.addEllipse(QPointF(50, 14), 8, 8);
    weg.moveTo(50, 22);
    weg.lineTo(50, 88);
    weg.moveTo(30, 34);
    weg.lineTo(70, 34);
    weg.moveTo(14, 56);
    weg.cubicTo(QPointF(16, 80), QPointF(36, 90), QPointF(50, 88));
    weg.cubicTo(QPointF(64, 90), QPointF(84, 80), QPointF(86, 56));
    Doppelstrich(p, t, weg, Hex(0x0E1A2A), Hex(0x6A8AA8), 16, 9);
    p.setPen(Kontur(Hex(0xC8DCF0), t.Strich(3)));
    p.drawLine(QPointF(48, 30), QPointF(48, 80));
    p.setPen(Kontur(Hex(0x0E1A2A), t.Strich(3)));
    p.setBrush(QFarbe(Hex(0x6A8AA8)));
    // The triangles sit on the two ends of the arms, (14, 56) and (86, 56), and have to follow if
    // those move.
    for (const QPointF spitze : {QPointF(14, 56), QPointF(86, 56)})
        p.drawPolygon(QPolygonF({spitze + QPointF(-8, 6), spitze + QPointF(0, -12), spitze + QPointF(8, 6)}));
}

// ---------------------------------------------------------------- snake

struct TPalette {
    // Dunkel, Mittel and Hell shade the surfaces from edge to middle, Muster colours the diamond
    // on the body, and Kontur serves for outlines, eye rims and nostrils. The entries in Paletten
    // are filled by position, so the order of the fields matters.
    RGB Dunkel, Mittel, Hell, Muster, Kontur;
};

// The keys are the second part of a motif name, after "kopf" or "koerper". One entry therefore
// yields a head and a body in matching colours. The table is built on the first call and shared
// afterwards.
const std::map<QString, TPalette>& Paletten() {
    static const std::map<QString, TPalette> alle{
        {"gruen", {Hex(0x1F5A1C), Hex(0x3E9A34), Hex(0x9AD868), Hex(0x174216), Hex(0x0C260A)}},
        {"sand", {Hex(0x6A4818), Hex(0xBE8E48), Hex(0xF0D090), Hex(0x4A2C0C), Hex(0x301C06)}},
        {"blau", {Hex(0x164070), Hex(0x3A82C8), Hex(0xA0D4F8), Hex(0x0E2A56), Hex(0x081A36)}},
        {"violett", {Hex(0x3C1A5E), Hex(0x7E4CB0), Hex(0xC8A0F0), Hex(0xF0C040), Hex(0x1C0830)}},
        {"rot", {Hex(0x701410), Hex(0xC83A2A), Hex(0xF49070), Hex(0xF0D040), Hex(0x380604)}},
        {"orange", {Hex(0x7A3A08), Hex(0xE07A1E), Hex(0xFFC27A), Hex(0x3A2A1A), Hex(0x3A1804)}},
        {"grau", {Hex(0x34383E), Hex(0x6E767E), Hex(0xC4CCD4), Hex(0xE0E4A0), Hex(0x16181C)}},
    };
    return alle;
}

// Distance of the body from the edge of the cell, in whole pixels: 1 at size 16, 2 at 24, 3 at 40.
// Koerper and Kopf both use it, which makes the neck as wide as the body.
int Rand(int s) {
    return std::max(1, s / 12);
}

// The head's vertical gradient: dark edges, a light middle.
QLinearGradient Koerperverlauf(int s, const TPalette& f) {
    // The gradient spans just the width of the neck and is the same from above and below. Its
    // tones are those Koerper uses from centre to edge, so that the two fit together.
    const int m = Rand(s);
    QLinearGradient g(0, m, 0, s - m);
    g.setColorAt(0.0, QFarbe(f.Dunkel));
    g.setColorAt(0.3, QFarbe(f.Mittel));
    g.setColorAt(0.5, QFarbe(Mischen(f.Mittel, f.Hell, 0.6)));
    g.setColorAt(0.7, QFarbe(f.Mittel));
    g.setColorAt(1.0, QFarbe(f.Dunkel));
    return g;
}

// A body segment: a rounded scale with a diamond, the same under every quarter turn and mirror,
// so that the game's four turned copies join alike in straight runs and at corners.
void Koerper(QPainter& p, int s, const TPalette& f) {
    const double m = Rand(s);
    const double c = s / 2.0;
    const double linie = std::max(1.0, s / 20.0);
    // A pen is centred on its path, so the rectangle is set in by half a line to keep the outer
    // edge at the margin. At size 24 the line is 1.2 wide, the rectangle runs from 2.6 to 21.4 and
    // the visible edge from 2 to 22.
    const QRectF schuppe(m + linie / 2, m + linie / 2, s - 2 * m - linie, s - 2 * m - linie);
    // A radial gradient looks alike from all four sides; a linear one would show a direction and
    // break the turned copies.
    QRadialGradient verlauf(QPointF(c, c), s * 0.5);
    verlauf.setColorAt(0.0, QFarbe(Mischen(f.Mittel, f.Hell, 0.6)));
    verlauf.setColorAt(0.55, QFarbe(f.Mittel));
    verlauf.setColorAt(1.0, QFarbe(f.Dunkel));
    p.setPen(QPen(QFarbe(f.Kontur), linie));
    p.setBrush(verlauf);
    p.drawRoundedRect(schuppe, s * 0.22, s * 0.22);
    const double r = s * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(f.Muster));
    p.drawPolygon(QPolygonF({QPointF(c, c - r), QPointF(c + r, c), QPointF(c, c + r), QPointF(c - r, c)}));
    p.setBrush(QFarbe(Mischen(f.Muster, f.Hell, 0.35)));
    p.drawEllipse(QPointF(c, c), s * 0.07, s * 0.07);
}

// Makes a square picture exactly the same under the quarter turns and mirrors: every pixel
// takes the value of its image in the triangle x <= y of the top-left quadrant (antialiasing
// alone may differ by a step between symmetric places).
QImage Symmetrisch(const QImage& bild) {
    // Values are read from `bild` and written to this copy, which separates from it at the first
    // write. The picture must be square, as just its width is asked.
    QImage ergebnis = bild;
    const int s = bild.width();
    // Rounded up, so that an odd size includes its middle row and column: 5 gives 3, 24 gives 12.
    const int h = (s + 1) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x <= y && x < h; ++x) {
            const QRgb wert = bild.pixel(x, y);
            // `e` and `g` are the mirrored x and y. At size 24 the pixel (2, 5) has e = 21 and g =
            // 18 and sets (2, 5), (5, 2), (21, 5), (18, 2), (2, 18), (5, 21), (21, 18) and (18,
            // 21). On a diagonal some of these coincide, which does no harm because the value is
            // the same.
            const int a = x, b = y, e = s - 1 - x, g = s - 1 - y;
            for (const auto& [px, py] : {std::pair{a, b}, std::pair{b, a}, std::pair{e, b}, std::pair{g, a},
                                         std::pair{a, g}, std::pair{b, e}, std::pair{e, g}, std::pair{g, e}})
                ergebnis.setPixel(px, py, wert);
        }
    }
    return ergebnis;
}

// The head looks to the right: the neck meets the left edge of the cell at its full width, and the
// tongue points to the right edge. Paint order is tongue, filled head, light, outline, then eyes
// and nostrils. All measures follow from `s`, mirrored about the middle line except for the gleam
// in the eyes.
void Kopf(QPainter& p, int s, const TPalette& f) {
    const double m = Rand(s);
    const double e = s * 0.86; // snout tip; the tongue uses the rest of the cell
    auto X = [&](double t) { return e * t; };
    // The outline starts and ends on the left edge and stays open there, so no line separates the
    // head from the body. The 0.5 keeps the curves half a pixel inside the cell where the head is
    // widest.
    QPainterPath umriss(QPointF(0, m));
    umriss.cubicTo(QPointF(X(0.2), m), QPointF(X(0.25), 0.5), QPointF(X(0.48), 0.5));
    umriss.cubicTo(QPointF(X(0.8), 0.5), QPointF(e, s * 0.2), QPointF(e, s * 0.5));
    umriss.cubicTo(QPointF(e, s * 0.8), QPointF(X(0.8), s - 0.5), QPointF(X(0.48), s - 0.5));
    umriss.cubicTo(QPointF(X(0.25), s - 0.5), QPointF(X(0.2), s - m), QPointF(0, s - m));
    const double linie = std::max(1.0, s / 20.0);

    // tongue first, so the head covers its root
    QPainterPath zunge(QPointF(e - s * 0.04, s * 0.5));
    // The stem forks at 0.94 of the cell, and both tips end half a pixel before the edge. At size
    // 24 the fork is at x = 22.56 and the tips at x = 23.5, y = 9.6 and 14.4.
    zunge.lineTo(s * 0.94, s * 0.5);
    zunge.lineTo(s - 0.5, s * 0.40);
    zunge.moveTo(s * 0.94, s * 0.5);
    zunge.lineTo(s - 0.5, s * 0.60);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QFarbe(Hex(0xD0182A)), std::max(1.2, s / 16.0), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(zunge);

    // Filling uses a closed copy, while the line further down uses the open path.
    QPainterPath flaeche = umriss;
    flaeche.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Koerperverlauf(s, f));
    p.drawPath(flaeche);
    QRadialGradient licht(QPointF(s * 0.5, s * 0.5), s * 0.45);
    licht.setColorAt(0, QFarbe(f.Hell, 0.45));
    // Fades to the same colour at zero alpha, so that the light runs out without a tinted ring.
    licht.setColorAt(1, QFarbe(f.Hell, 0.0));
    p.setBrush(licht);
    p.drawPath(flaeche);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QFarbe(f.Kontur), linie));
    p.drawPath(umriss);

    p.setPen(Qt::NoPen);
    // Each eye is four ellipses, one on top of the other: dark rim, white, pupil, gleam. The pupil
    // sits slightly forward, towards the snout. The two heights lie equally far from the middle,
    // 0.24 of the cell.
    for (const double y : {0.26, 0.74}) {
        const QPointF auge(s * 0.52, s * y);
        p.setBrush(QFarbe(f.Kontur));
        p.drawEllipse(auge, s * 0.15, s * 0.15);
        p.setBrush(QFarbe(Hex(0xFFFCE8)));
        p.drawEllipse(auge, s * 0.115, s * 0.115);
        p.setBrush(QFarbe(Hex(0x101010)));
        p.drawEllipse(auge + QPointF(s * 0.04, 0), s * 0.065, s * 0.075);
        p.setBrush(QFarbe(Hex(0xFFFFFF)));
        p.drawEllipse(auge + QPointF(s * 0.065, -s * 0.03), s * 0.025, s * 0.025);
    }
    {
        p.setBrush(QFarbe(f.Kontur));
        p.drawEllipse(QPointF(e * 0.9, s * 0.42), s * 0.03, s * 0.03);
        p.drawEllipse(QPointF(e * 0.9, s * 0.58), s * 0.03, s * 0.03);
    }
}

using TMotivmaler = std::function<void(QPainter&, const TStift&)>;

// All painters share one signature; a lambda fixes the extra colours where a shape serves several
// motifs. A name here must not begin with "kopf" or "koerper", because MotivMalen tests these
// beginnings first and would look for a palette instead.
const std::map<QString, TMotivmaler>& Elemente() {
    static const std::map<QString, TMotivmaler> alle{
        {"apfel", Apfel},
        {"kirsche", Kirsche},
        {"erdbeere", Erdbeere},
        {"melone", Melone},
        {"birne", Birne},
        {"edelstein", [](QPainter& p, const TStift& t) { Edelstein(p, t, Hex(0x2A62D8)); }},
        {"rubin", [](QPainter& p, const TStift& t) { Edelstein(p, t, Hex(0xE82858)); }},
        {"smaragd", [](QPainter& p, const TStift& t) { Edelstein(p, t, Hex(0x20A050)); }},
        {"topas", [](QPainter& p, const TStift& t) { Edelstein(p, t, Hex(0xF0B020)); }},
        {"amethyst", [](QPainter& p, const TStift& t) { Edelstein(p, t, Hex(0x9A48D8)); }},
        {"schneeflocke", Schneeflocke},
        {"lebkuchen", Lebkuchen},
        {"laterne", Laterne},
        {"planet", Planet},
        {"tomate", Tomate},
        {"anker", Anker},
        {"muenze", Muenze},
        {"stern", Stern},
        {"fisch", Fisch},
        {"ei", Ei},
        {"herz", Herz},
        {"halbherz", Halbherz},
        {"totenkopf", Totenkopf},
        {"giftflasche", Giftflasche},
        {"pilz", [](QPainter& p,
                    const TStift& t) { Pilzform(p, t, Hex(0x9A5A28), Hex(0x4A2408), Hex(0xF0E4C8), false); }},
        {"fliegenpilz",
         [](QPainter& p, const TStift& t) {
             Pilzform(p, t, Hex(0xE02018), Hex(0x6A0806), Hex(0xF8F4E8), true);
         }},
    };
    return alle;
}

} // namespace

// Heads and bodies need an exact palette name after the prefix: "kopfgruen" leaves "gruen" and is
// known, "kopf" alone leaves nothing and is not. Ask this before MotivMalen, whose at() lookups
// throw std::out_of_range for an unknown name.
bool MotivBekannt(const QString& motiv) {
    if (Elemente().count(motiv))
        return true;
    for (const QString& vorsilbe : {QStringLiteral("kopf"), QStringLiteral("koerper")})
        if (motiv.startsWith(vorsilbe) && Paletten().count(motiv.mid(vorsilbe.size())))
            return true;
    return false;
}

QImage MotivMalen(const QString& motiv, int groesse) {
    // The alpha channel records how far each pixel is covered, which Schluesseln needs for its
    // cut. A new QImage has undefined contents, so it is cleared before painting.
    QImage bild(groesse, groesse, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    if (motiv.startsWith("kopf")) {
        // 4 is the length of "kopf", and the 7 below that of "koerper"; what remains is the key
        // for Paletten.
        Kopf(p, groesse, Paletten().at(motiv.mid(4)));
    } else if (motiv.startsWith("koerper")) {
        Koerper(p, groesse, Paletten().at(motiv.mid(7)));
    } else {
        // elements keep a pixel of margin so neighbouring elements do not touch
        const double rand = groesse >= 24 ? 1.5 : 0.5;
        // Heads and bodies skip this margin because they have to meet at the edges of the cells.
        // At size 24 the margin is 1.5 and the scale 0.21, at size 16 it is 0.5 and 0.15.
        p.translate(rand, rand);
        p.scale((groesse - 2 * rand) / 100.0, (groesse - 2 * rand) / 100.0);
        Elemente().at(motiv)(p, TStift{groesse});
    }
    // The painter must let go of the image before it is replaced or read below.
    p.end();
    // The symmetry comes before the cut, so that matching pixels have equal alpha and fall on the
    // same side of the threshold.
    if (motiv.startsWith("koerper"))
        bild = Symmetrisch(bild);
    return Schluesseln(bild);
}

} // namespace kunst
