// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hintergruende.h"

#include "Werkzeug.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>
#include <limits>
#include <map>

namespace kunst {
namespace {

constexpr double Pi = 3.14159265358979323846;

// Overwrites the whole picture row by row with what farbe returns for the pixel centre, so pixel 0
// is asked for at 0.5. The cast to QRgb needs a format of 32 bits per pixel, which
// HintergrundMalen provides. Old pixels are not read, so this has to run before anything that
// should stay visible.
template <class F> void Fuellen(QImage& bild, F farbe) {
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x)
            zeile[x] = Pixel(farbe(x + 0.5, y + 0.5));
    }
}

// Works like Fuellen but also hands over the colour already there. Since aendern sees just its own
// pixel and no neighbours, the result can be written straight back into the picture.
template <class F> void Bearbeiten(QImage& bild, F aendern) {
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x)
            zeile[x] = Pixel(aendern(x + 0.5, y + 0.5, Lesen(zeile[x])));
    }
}

// Darkens by distance from the centre, measured in half diagonals. In a picture of 200 x 100
// pixels r is about 111.8, so the middle of the right edge lies at 100 / 111.8 = 0.89 and the
// corners come close to 1. It rescales whatever is already painted, so the themes that use it call
// it last, after the growth markers.
void Vignette(QImage& bild, double staerke) {
    const double cx = bild.width() / 2.0, cy = bild.height() / 2.0;
    const double r = std::hypot(cx, cy);
    Bearbeiten(bild, [&](double x, double y, RGB c) {
        const double d = std::hypot(x - cx, y - cy) / r;
        return c * (1.0 - staerke * Stufe(0.45, 1.05, d));
    });
}

// Squared Euclidean distance to the nearest feature pixel, one line at a time
// (lower envelope of parabolas).
void Abstand1d(const std::vector<float>& f, std::vector<float>& d, int n) {
    // Stands for "no feature here". It is so large that adding q * q is lost in float precision,
    // yet sums and differences of two such values still fit into a float.
    constexpr float Weit = 1e20f;
    // Positions of the parabolas that make up the lower envelope so far, from left to right; k is
    // the index of the last one. Entry 0 is written at once, so n must be at least 1.
    std::vector<int> v(static_cast<size_t>(n));
    // Parabola v[k] is the lowest one between z[k] and z[k + 1]. With up to n parabolas there are
    // n + 1 borders, hence the extra element.
    std::vector<float> z(static_cast<size_t>(n) + 1);
    int k = 0;
    v[0] = 0;
    // The left border ends the search below before k can drop under 0: numerators stay around 1e20
    // and the divisor is at least 2, so s does not fall below about -5e19, which is still greater
    // than -1e20.
    z[0] = -Weit;
    z[1] = Weit;
    for (int q = 1; q < n; ++q) {
        // The place where the parabola rooted at q crosses the last one on the envelope. For two
        // features at 0 and 3, both with f = 0, this gives (9 - 0) / 6 = 1.5, the point halfway
        // between them.
        float s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * q - 2.0f * v[k]);
        // If the new parabola takes over before the last one even begins, the last one is nowhere
        // the lowest. It is dropped and the crossing is worked out again with the one before it.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        // Keeps the envelope closed on the right after each step, so the reading loop below stops
        // at the last parabola without checking k against a count.
        z[k + 1] = Weit;
    }
    // Second pass: read the envelope from left to right. The borders ascend, so k just moves
    // forward and the pass stays linear in n. An input of {0, Weit, Weit, 0} keeps the parabolas
    // at 0 and 3 with the border 1.5 and yields {0, 1, 1, 0}.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        d[q] = float(q - v[k]) * float(q - v[k]) + f[v[k]];
    }
}

// Distance of every pixel to the nearest pixel where `merkmal` is true.
std::vector<float> Abstaende(const std::vector<uint8_t>& merkmal, int w, int h) {
    constexpr float Weit = 1e20f;
    // Starts with squared distances: 0 on a feature and practically infinite elsewhere. Both
    // passes below work on this one field in place, copying each line out to f and back from d.
    std::vector<float> feld(merkmal.size());
    for (size_t i = 0; i < merkmal.size(); ++i)
        feld[i] = merkmal[i] ? 0.0f : Weit;
    // The two line buffers serve columns and rows alike, so they take the longer side; Abstand1d
    // touches just the first h or w entries.
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n));
    // Columns first. Afterwards each pixel holds the squared distance to the nearest feature in
    // its own column, and the row pass adds the horizontal part. A lone feature 4 rows down and 3
    // columns over gives 16 here and 9 + 16 = 25 below, so the distance is 5.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[y] = feld[static_cast<size_t>(y) * w + x];
        Abstand1d(f, d, h);
        for (int y = 0; y < h; ++y)
            feld[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            f[x] = feld[static_cast<size_t>(y) * w + x];
        Abstand1d(f, d, w);
        // The root may be taken only now, because the row pass needs squares as its input. The
        // upper limit matters for a picture without any feature: each distance then becomes
        // sqrt(1e12) = 1e6, which later steps treat as very far away.
        for (int x = 0; x < w; ++x)
            feld[static_cast<size_t>(y) * w + x] = std::sqrt(std::min(d[x], 1e12f));
    }
    return feld;
}

// Running box blur, edges extended (a wall at the picture edge continues beyond it).
void Verwischen(std::vector<float>& feld, int w, int h, int r) {
    // A radius of 0 leaves the field untouched. MaskeBilden relies on that for styles with Rundung
    // 0, whose walls keep the exact cell edges.
    if (r <= 0)
        return;
    // The horizontal pass writes here and the vertical pass writes back to feld. Blurring in place
    // would not work, because the sliding sum still has to subtract the unblurred value that
    // leaves the window.
    std::vector<float> hilf(feld.size());
    for (int y = 0; y < h; ++y) {
        const float* z = &feld[static_cast<size_t>(y) * w];
        float summe = 0;
        // Sum of the window around x = 0. Positions left of the picture count as the first pixel
        // and positions beyond the right edge as the last, so the divisor 2 * r + 1 is right at
        // the edges too.
        for (int i = -r; i <= r; ++i)
            summe += z[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            hilf[static_cast<size_t>(y) * w + x] = summe / float(2 * r + 1);
            // Moves the window one pixel to the right. With r = 2 and x = 5 it covers 3 to 7, so
            // pixel 8 is added and pixel 3 removed. The work per pixel therefore does not depend
            // on the radius.
            summe += z[std::min(x + r + 1, w - 1)] - z[std::max(x - r, 0)];
        }
    }
    for (int x = 0; x < w; ++x) {
        float summe = 0;
        for (int i = -r; i <= r; ++i)
            summe += hilf[static_cast<size_t>(std::clamp(i, 0, h - 1)) * w + x];
        for (int y = 0; y < h; ++y) {
            feld[static_cast<size_t>(y) * w + x] = summe / float(2 * r + 1);
            summe += hilf[static_cast<size_t>(std::min(y + r + 1, h - 1)) * w + x] -
                     hilf[static_cast<size_t>(std::max(y - r, 0)) * w + x];
        }
    }
}

// How the walls of a theme look: raised (or sunken) shapes lit from the top left.
struct TMauerstil {
    double Rundung = 0.3;    // corner rounding, in cells
    double Zacken = 0.1;     // ragged edge amount
    double Zackenmass = 0.1; // ragged edge frequency per pixel
    double Fase = 0.35;      // bevel width, in cells
    double Relief = 0.0;     // surface bumps, in pixels of height
    // Frequency of the relief noise per pixel; a smaller value gives broader bumps. It has an
    // effect only when Relief is greater than 0.
    double Reliefmass = 0.25;
    // Turns the bevel downwards, for water and lava. MauernMalen also leaves out the drop shadow
    // then, whatever Schatten says.
    bool Versenkt = false;
    double Schatten = 0.45; // drop shadow darkness
    double Glanz = 0.0;     // specular highlight
    RGB Glut{0, 0, 0};      // light the walls throw onto the floor (lava)
    double Glutweite = 0.0; // in cells
    // Gives the unlit wall colour; MauernMalen applies light and highlight afterwards. x and y are
    // whole pixel positions and tiefe is the distance to the floor in pixels. It has to be set: it
    // is called for each pixel with some wall coverage, and calling an empty std::function throws.
    std::function<RGB(double x, double y, double tiefe)> Oberflaeche;
};

// Wall geometry in pixels, built once by MaskeBilden and only read by MauernMalen. The three
// fields are stored row by row and hold W * H entries each.
struct TMaske {
    int W = 0, H = 0;
    std::vector<float> Deckung; // 0..1, antialiased wall coverage
    std::vector<float> Innen;   // distance to the floor, inside walls
    std::vector<float> Aussen;  // distance to the nearest wall
    // Reads with the position clamped to the picture. MauernMalen needs this for the slopes at the
    // border, where it asks for x - 1 and y + 1, and for the shadow, which looks up and to the
    // left. Column -1 gives the value of column 0.
    float Bei(const std::vector<float>& f, int x, int y) const {
        return f[static_cast<size_t>(std::clamp(y, 0, H - 1)) * W + std::clamp(x, 0, W - 1)];
    }
};

// Turns the grid into a mask in four steps: hard cells, blur to round the corners, a threshold
// with noise for the ragged edge, and distance fields from the result. The distances are measured
// on the final outline, so bevel, shadow and glow follow its rounding and raggedness.
TMaske MaskeBilden(const TRaster& r, int s, int w, int h, const TMauerstil& st, const TRauschen& rauschen) {
    TMaske m;
    m.W = w;
    m.H = h;
    std::vector<float> roh(static_cast<size_t>(w) * h);
    // Integer division maps a pixel to its cell: with s = 20, pixels 40 to 59 belong to cell 2.
    // Code 100 marks a wall, and all other codes count as floor here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            roh[static_cast<size_t>(y) * w + x] = r.Code(x / s, y / s) == 100 ? 1.0f : 0.0f;
    // The cell size scales the rounding: Rundung 0.5 with s = 20 gives a radius of 5 pixels.
    // Blurring twice makes a smoother falloff than one box, and so rounder corners.
    const int radius = static_cast<int>(std::lround(st.Rundung * s * 0.5));
    Verwischen(roh, w, h, radius);
    Verwischen(roh, w, h, radius);
    m.Deckung.resize(roh.size());
    std::vector<uint8_t> wand(roh.size()), boden(roh.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            double v = roh[i];
            // Noise is added only in the blurred band along the edge. Without the two limits it
            // would also disturb the inside of walls and open floor. Unblurred masks hold just 0
            // and 1 and are therefore never changed.
            if (st.Zacken > 0 && v > 0.02 && v < 0.98)
                v += st.Zacken * (rauschen.Fbm(x * st.Zackenmass, y * st.Zackenmass, 3) - 0.5) * 2.0;
            // Cuts the soft blur down to a narrow edge around 0.5: v = 0.44 becomes 0, 0.5 stays
            // 0.5 and 0.56 becomes 1. An unblurred mask is already sharp and is taken as it is.
            const double deckung = radius > 0 ? std::clamp((v - 0.5) / 0.12 + 0.5, 0.0, 1.0) : v;
            m.Deckung[i] = static_cast<float>(deckung);
            // Splits the pixels at half coverage, so each one is either wall or floor, never both
            // and never neither.
            wand[i] = deckung >= 0.5;
            boden[i] = !wand[i];
        }
    // The names and the features are crossed on purpose: Innen measures to the nearest floor
    // pixel, so it is 0 on the floor and grows into the wall, while Aussen is 0 on walls. The
    // picture edge is not a floor pixel, so a wall that reaches it gets no bevel there.
    m.Innen = Abstaende(boden, w, h);
    m.Aussen = Abstaende(wand, w, h);
    return m;
}

// Lays the walls over a finished floor. Each pixel is read back, shaded and tinted as floor, and
// then covered by the lit wall surface. Whatever was painted before lies under the walls and
// receives their shadow; decoration meant for the top of the walls has to be painted after this
// call.
void MauernMalen(QImage& bild, const TRaster& r, int s, const TMauerstil& st, uint64_t saat) {
    const int w = bild.width(), h = bild.height();
    // The outline and the relief use neighbouring seeds so that bumps do not repeat the pattern of
    // the ragged edge. The surface functions bring their own noise.
    const TRauschen rauschen(saat);
    const TRauschen relief(saat + 1);
    const TMaske m = MaskeBilden(r, s, w, h, st, rauschen);
    // The lower limits keep bevel and shadow visible on small cells. With s = 4 a Fase of 0.18
    // would give just 0.72 pixels, and 1.5 is used instead.
    const double fase = std::max(1.5, st.Fase * s);
    const double versatz = std::max(2.0, s * 0.12), weich = std::max(2.0, s * 0.22);
    const double richtung = st.Versenkt ? -1.0 : 1.0;
    // Direction towards the light. y grows downwards in the picture, so the two negative parts
    // point to the top left, and lz points to the viewer.
    const double lx = -0.55, ly = -0.65, lz = 0.9;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    // Half vector for the highlight: the normalised light direction plus the view direction (0, 0,
    // 1). Its length hl is divided out where the highlight is computed.
    const double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);

    // Height of the wall surface at a pixel, derived from the distance to the floor and scaled by
    // fase, with the sign flipped for sunken walls. The relief is weighted by the same distance,
    // so the bumps depend on how far the pixel lies from the edge. Only differences between
    // neighbours are used, never the height itself.
    auto hoehe = [&](int x, int y) {
        const double d = m.Bei(m.Innen, x, y);
        double hh = richtung * Stufe(0.0, fase, d) * fase * 0.9;
        if (st.Relief > 0)
            hh += st.Relief * relief.Fbm(x * st.Reliefmass, y * st.Reliefmass, 3) * Stufe(0.0, fase * 0.6, d);
        return hh;
    };

    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            RGB boden = Lesen(zeile[x]);
            // A sunken surface lies below the floor and cannot throw a shadow on it.
            if (st.Schatten > 0 && !st.Versenkt) {
                // Looks from the floor pixel towards the light: the nearer the spot up and to the
                // left is to a wall, the darker this pixel. With s = 20 versatz is 2.4, so pixel
                // (50, 50) reads the distance at (47, 47).
                const double ds = m.Bei(m.Aussen, int(x - versatz), int(y - versatz));
                boden = boden * (1.0 - st.Schatten * (1.0 - Stufe(0.0, weich, ds)));
            }
            if (st.Glutweite > 0) {
                const double dg = m.Aussen[i];
                // The glow is added to the floor and falls off exponentially. At a distance of
                // Glutweite cells about 37 percent is left; with Glutweite 0.45 and s = 20 that is
                // 9 pixels from the wall.
                boden = boden + st.Glut * std::exp(-dg / (st.Glutweite * s));
            }
            const double deckung = m.Deckung[i];
            // Pure floor is done here. Leaving early saves the slopes and the call of Oberflaeche,
            // the expensive part of the loop.
            if (deckung <= 0.0) {
                zeile[x] = Pixel(boden);
                continue;
            }
            // Slope from the neighbours on both sides: they are two pixels apart, hence the factor
            // 0.5. The normal is then (-gx, -gy, 1) brought to length 1.
            const double gx = (hoehe(x + 1, y) - hoehe(x - 1, y)) * 0.5;
            const double gy = (hoehe(x, y + 1) - hoehe(x, y - 1)) * 0.5;
            const double nl = std::sqrt(gx * gx + gy * gy + 1.0);
            const double nx = -gx / nl, ny = -gy / nl, nz = 1.0 / nl;
            const double licht = (nx * lx + ny * ly + nz * lz) / ll;
            // Relative to a flat, level surface: its normal is (0, 0, 1), so licht equals lz / ll
            // and the factor is 0.4 + 0.6 = 1, which leaves the surface colour as it is. Slopes
            // facing the light get brighter, others darker, within 0.3 and 1.5.
            const double schattierung = std::clamp(0.4 + 0.6 * licht / (lz / ll), 0.3, 1.5);
            RGB farbe = st.Oberflaeche(x, y, m.Innen[i]) * schattierung;
            if (st.Glanz > 0) {
                // Negative values are cut off before the power, which would otherwise turn them
                // positive, as the exponent is even. The high exponent keeps the highlight small:
                // level surface reaches 0.929, and 0.929 to the power of 40 is about 0.05.
                const double spitze = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl);
                farbe = farbe + RGB{1, 1, 1} * (st.Glanz * std::pow(spitze, 40.0));
            }
            // Partly covered edge pixels mix the wall with the floor that already carries shadow
            // and glow, so the outline stays smooth without a bright seam.
            zeile[x] = Pixel(Mischen(boden, farbe, deckung));
        }
    }
}

// Cells with an odd code let the snake in and make it longer: a faint golden ring marks them.
void WachstumsfelderMalen(QImage& bild, const TRaster& r, int s, RGB farbe) {
    // Opens its own painter on the picture, so no other painter may still be active on it. It is
    // called after MauernMalen, since the marks have to stay on top of shadows and wall edges.
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    for (int y = 0; y < r.Zeilen; ++y)
        for (int x = 0; x < r.Spalten; ++x) {
            const int32_t c = r.Code(x, y);
            // Codes 3, 5 and other odd numbers above 1 get a mark. Code 1 is left out although it
            // is odd, and walls with code 100 drop out because they are even.
            if (c <= 1 || c % 2 == 0)
                continue;
            const QPointF m((x + 0.5) * s, (y + 0.5) * s);
            // The glow has a radius of 0.6 cells and so reaches 0.1 cells into each neighbour,
            // fading to full transparency there.
            QRadialGradient schein(m, s * 0.6);
            schein.setColorAt(0.0, QFarbe(farbe, 0.55));
            schein.setColorAt(1.0, QFarbe(farbe, 0.0));
            p.setPen(Qt::NoPen);
            p.setBrush(schein);
            p.drawEllipse(m, s * 0.6, s * 0.6);
            // Without this the ring would be filled with the glow a second time.
            p.setBrush(Qt::NoBrush);
            // Line widths grow with the cell but do not go below one pixel, so the ring remains
            // visible on small cells.
            p.setPen(QPen(QFarbe(farbe * 1.1, 0.8), std::max(1.0, s * 0.07)));
            p.drawEllipse(m, s * 0.36, s * 0.36);
            p.setPen(QPen(QFarbe(Hex(0xFFF8D0), 0.9), std::max(1.0, s * 0.05)));
            p.drawLine(m + QPointF(-s * 0.16, 0), m + QPointF(s * 0.16, 0));
            p.drawLine(m + QPointF(0, -s * 0.16), m + QPointF(0, s * 0.16));
        }
}

// Scatters blades over the area from (0, 0) to (w, h) in the painter's current coordinates.
// Callers use that in two ways: over the whole picture, or after a translate as a small tuft.
void Halme(QPainter& p, TZufall& z, int anzahl, double w, double h, double laenge,
           const std::vector<RGB>& farben, double neigung = 0.0) {
    for (int i = 0; i < anzahl; ++i) {
        const double x = z.Real(0, w), y = z.Real(0, h);
        const double l = laenge * z.Real(0.55, 1.1);
        // Upwards is -Pi / 2 because y grows downwards. A positive neigung tips the blades to the
        // right, as Sommer does with 0.2.
        const double winkel = -Pi / 2 + neigung + z.Real(-0.45, 0.45);
        const double biegung = z.Real(-0.5, 0.5) * l * 0.5;
        const QPointF a(x, y);
        const QPointF e(x + std::cos(winkel) * l, y + std::sin(winkel) * l);
        // Control point beside the middle of the blade. It is off by at most a quarter of the
        // length, and the curve itself follows only half of that.
        const QPointF k((a.x() + e.x()) / 2 + biegung, (a.y() + e.y()) / 2);
        QPainterPath weg(a);
        weg.quadTo(k, e);
        // Mixes two random entries, so blades also take on shades between the given colours; both
        // picks may be the same entry. The list must not be empty.
        const RGB f = Mischen(farben[z.Ganz(static_cast<int>(farben.size()))],
                              farben[z.Ganz(static_cast<int>(farben.size()))], z.Real());
        p.setPen(QPen(QFarbe(f, z.Real(0.55, 0.9)), z.Real(0.8, 1.4), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(weg);
    }
}

void Bluete(QPainter& p, QPointF m, double r, int blaetter, RGB blatt, RGB mitte, double drehung) {
    p.setPen(QPen(QFarbe(blatt * 0.7, 0.6), 0.5));
    p.setBrush(QFarbe(blatt));
    for (int i = 0; i < blaetter; ++i) {
        const double a = drehung + i * 2 * Pi / blaetter;
        p.drawEllipse(m + QPointF(std::cos(a) * r * 0.55, std::sin(a) * r * 0.55), r * 0.45, r * 0.45);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(mitte));
    p.drawEllipse(m, r * 0.32, r * 0.32);
}

void Blumen(QPainter& p, TZufall& z, int anzahl, double w, double h, const std::vector<RGB>& farben,
            double groesse) {
    for (int i = 0; i < anzahl; ++i) {
        const QPointF m(z.Real(0, w), z.Real(0, h));
        const RGB f = farben[z.Ganz(static_cast<int>(farben.size()))];
        // White flowers get a strong yellow middle, all others a pale one that stands out from the
        // coloured petals.
        const RGB mitte = f.r > 0.9 && f.g > 0.9 && f.b > 0.9 ? Hex(0xF0C020) : Hex(0xFFF0A0);
        Bluete(p, m, groesse * z.Real(0.7, 1.2), 5 + z.Ganz(2), f, mitte, z.Real(0, Pi));
    }
}

// Draws the leaf around the origin and moves the coordinate system instead: translate before
// rotate, so it turns around m. The angle comes in radians while QPainter::rotate expects degrees.
// save and restore keep the shift from affecting whatever is painted next.
void Blatt(QPainter& p, QPointF m, double l, double winkel, RGB farbe) {
    p.save();
    p.translate(m);
    p.rotate(winkel * 180 / Pi);
    QPainterPath weg(QPointF(-l / 2, 0));
    // Two curves from tip to tip. The control points lie 0.42 l off the axis, and a quadratic
    // curve reaches half of that, so the leaf is 0.42 l wide in total.
    weg.quadTo(QPointF(0, -l * 0.42), QPointF(l / 2, 0));
    weg.quadTo(QPointF(0, l * 0.42), QPointF(-l / 2, 0));
    p.setPen(QPen(QFarbe(farbe * 0.6, 0.8), 0.6));
    p.setBrush(QFarbe(farbe));
    p.drawPath(weg);
    p.setPen(QPen(QFarbe(farbe * 0.55, 0.7), 0.6));
    p.drawLine(QPointF(-l / 2 - l * 0.12, 0), QPointF(l * 0.4, 0));
    p.restore();
}

void Kiesel(QPainter& p, TZufall& z, int anzahl, double w, double h, double groesse, RGB farbe) {
    for (int i = 0; i < anzahl; ++i) {
        const QPointF m(z.Real(0, w), z.Real(0, h));
        const double rx = groesse * z.Real(0.5, 1.0), ry = rx * z.Real(0.6, 0.9);
        const RGB f = farbe * z.Real(0.8, 1.15);
        // The shadow goes first and is shifted down and to the right, and the bright spot below
        // sits up and to the left. Both match the light direction used by MauernMalen.
        p.setPen(Qt::NoPen);
        p.setBrush(QFarbe(Hex(0x000000), 0.3));
        p.drawEllipse(m + QPointF(rx * 0.25, ry * 0.3), rx, ry);
        QRadialGradient g(m - QPointF(rx * 0.35, ry * 0.4), rx * 1.4);
        g.setColorAt(0, QFarbe(f * 1.3));
        g.setColorAt(1, QFarbe(f * 0.7));
        p.setBrush(g);
        p.drawEllipse(m, rx, ry);
    }
}

void Funkeln(QPainter& p, TZufall& z, int anzahl, double w, double h, double groesse, RGB farbe) {
    for (int i = 0; i < anzahl; ++i) {
        const QPointF m(z.Real(0, w), z.Real(0, h));
        const double l = groesse * z.Real(0.5, 1.0);
        p.setPen(QPen(QFarbe(farbe, z.Real(0.5, 0.9)), 0.8));
        p.drawLine(m - QPointF(l, 0), m + QPointF(l, 0));
        p.drawLine(m - QPointF(0, l), m + QPointF(0, l));
    }
}

// Cracks: random walks that branch now and then.
void Risse(QPainter& p, TZufall& z, int anzahl, double w, double h, double laenge, RGB hell, RGB dunkel) {
    for (int i = 0; i < anzahl; ++i) {
        // Stack of pieces still to be drawn, each with a starting point and a direction. It begins
        // with one random start and grows whenever a piece branches.
        std::vector<std::pair<QPointF, double>> offen{
            {QPointF(z.Real(0, w), z.Real(0, h)), z.Real(0, 2 * Pi)}};
        int teile = 0;
        // The limit is needed because a piece of 4 to 11 steps, with a chance of 0.12 at each,
        // spawns about 0.5 to 1.3 branches. Without it a crack could keep growing for a very long
        // time. Branches left over at 40 pieces are dropped.
        while (!offen.empty() && teile < 40) {
            // A copy, not a reference: the entry is removed at once, and the push_back below may
            // move the vector's storage.
            auto [punkt, winkel] = offen.back();
            offen.pop_back();
            const int schritte = 4 + z.Ganz(8);
            QPainterPath weg(punkt);
            for (int k = 0; k < schritte; ++k) {
                winkel += z.Real(-0.5, 0.5);
                punkt += QPointF(std::cos(winkel), std::sin(winkel)) * laenge * z.Real(0.5, 1.0);
                weg.lineTo(punkt);
                // The branch leaves from the current point, turned by up to 1.2 radians, while
                // this piece carries on in its own direction.
                if (z.Real() < 0.12)
                    offen.push_back({punkt, winkel + z.Real(-1.2, 1.2)});
            }
            ++teile;
            p.setBrush(Qt::NoBrush);
            // The wider dark line goes first, shifted by 0.7 pixels; the thin bright line on top
            // then looks like a lit edge of the crack.
            p.setPen(QPen(QFarbe(dunkel, 0.5), 1.6));
            p.drawPath(weg.translated(0.7, 0.7));
            p.setPen(QPen(QFarbe(hell, 0.75), 0.8));
            p.drawPath(weg);
        }
    }
}

// Each theme: floor, decorations, walls, finishing touches.
using TMaler = std::function<void(QImage&, const TRaster&, int)>;

// Combines two scales of one noise: a varies slowly and chooses the shade, b varies quickly and
// draws single leaves. The colours are parameters, so each hedge style shares this pattern.
RGB Laub(const TRauschen& n, double x, double y, RGB dunkel, RGB hell) {
    const double a = n.Fbm(x * 0.22, y * 0.22, 3);
    const double b = n.Fbm(x * 0.7, y * 0.7, 2);
    // Stretches the contrast around the middle: a = 0.5 stays 0.5, while 0.3 becomes 0.18 and 0.7
    // becomes 0.82. The themes do the same for their floors with slightly different factors.
    RGB c = Mischen(dunkel, hell, a * 1.6 - 0.3);
    c = c * (0.7 + 0.6 * b);
    // single leaves catching the light, dark gaps between them
    c = Mischen(c, hell * 1.35, Stufe(0.62, 0.7, b) * 0.8);
    return Mischen(c, dunkel * 0.5, Stufe(0.36, 0.3, b) * 0.8);
}

// Basic style for hedges. It is returned by value, so callers can adjust it before painting:
// Irrgarten overrides the shape, Winter and Weinberg wrap the surface.
TMauerstil Hecke(uint64_t saat, int s, RGB dunkel, RGB hell) {
    TMauerstil st;
    st.Rundung = 0.45;
    st.Zacken = 0.18;
    st.Zackenmass = 0.35;
    st.Fase = 0.4;
    st.Relief = 2.5;
    st.Reliefmass = 0.45;
    // The surface function outlives this call, so it must own its noise. A shared_ptr does that
    // and lets all copies of the style use the same object. The offset of 7 keeps it apart from
    // the seeds saat and saat + 1, which MauernMalen uses when given the same number.
    const auto n = std::make_shared<TRauschen>(saat + 7);
    st.Oberflaeche = [n, dunkel, hell, s](double x, double y, double tiefe) {
        return Laub(*n, x, y, dunkel, hell) * (0.85 + 0.15 * Stufe(0, s * 0.4, tiefe));
    };
    return st;
}

// Basic style for rock, with coarser edges and broader bumps than Hecke. The surface ignores the
// depth, so all shading towards the edge comes from MauernMalen.
TMauerstil Fels(uint64_t saat, int s, RGB dunkel, RGB hell, RGB moos) {
    TMauerstil st;
    st.Rundung = 0.55;
    st.Zacken = 0.3;
    st.Zackenmass = 0.12;
    st.Fase = 0.5;
    st.Relief = 3.0;
    st.Reliefmass = 0.12;
    const auto n = std::make_shared<TRauschen>(saat + 11);
    st.Oberflaeche = [n, dunkel, hell, moos, s](double x, double y, double) {
        const double a = n->Fbm(x * 0.05, y * 0.05, 4);
        const double ader = n->Grat(x * 0.03 + 5, y * 0.03, 3);
        RGB c = Mischen(dunkel, hell, a * 1.4 - 0.2);
        c = c * (1.0 - 0.35 * Stufe(0.9, 0.99, ader));
        // Black as moss colour means no moss, which is what Steinbruch passes. Herbst and Wald
        // pass a green, and patches of it are mixed in where a second sample of the noise is high.
        if (moos.r + moos.g + moos.b > 0) {
            const double m = n->Fbm(x * 0.08 + 40, y * 0.08, 3);
            c = Mischen(c, moos * (0.8 + 0.4 * n->Wert(x * 0.6, y * 0.6)), Stufe(0.55, 0.7, m) * 0.85);
        }
        (void)s;
        return c;
    };
    return st;
}

// ---------------------------------------------------------------- themes

void Wiese(QImage& bild, const TRaster& r, int s) {
    // Shows the order the themes share: fill the floor, paint decoration, lay the walls over it,
    // mark the growth cells and darken the rim. Fuellen overwrites everything and MauernMalen
    // reads the floor back, so these steps cannot be swapped.
    const TRauschen n(101);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 90, y / 90, 4), b = n.Fbm(x / 12, y / 12, 2);
        return Mischen(Hex(0x3B7420), Hex(0x74B53E), a * 1.4 - 0.2) * (0.88 + 0.24 * b);
    });
    {
        // The enclosing block ends this painter before the walls are drawn. MauernMalen writes the
        // pixels directly and WachstumsfelderMalen opens another painter, and only one may be
        // active on an image at a time.
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        TZufall z(102);
        // Counts are derived from the area, so the density is the same for all picture sizes: 800
        // x 600 pixels give 14117 blades here.
        Halme(p, z, int(w * h / 34), w, h, s * 0.45,
              {Hex(0x2C5A16), Hex(0x4E8E2A), Hex(0x7DBE48), Hex(0xA6D86A)});
        // White is listed twice and is therefore picked twice as often as each of the other
        // colours.
        Blumen(p, z, int(w * h / 4200), w, h, {Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xF8E040), Hex(0x7AA8F0)},
               s * 0.2);
    }
    // The same seed serves both calls without repeating a pattern: Hecke takes 110, MauernMalen
    // 103 and 104.
    MauernMalen(bild, r, s, Hecke(103, s, Hex(0x235816), Hex(0x56A030)), 103);
    WachstumsfelderMalen(bild, r, s, Hex(0xF0D060));
    Vignette(bild, 0.25);
}

void Fruehling(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(201);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 80, y / 80, 4), b = n.Fbm(x / 12, y / 12, 2);
        return Mischen(Hex(0x5A9E34), Hex(0x98CE58), a * 1.4 - 0.2) * (0.9 + 0.2 * b);
    });
    // Declared outside the painter block because the blossoms on the hedges go on drawing from the
    // same sequence after the walls are done.
    TZufall z(202);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        Halme(p, z, int(w * h / 40), w, h, s * 0.4, {Hex(0x4A8A2A), Hex(0x78B848), Hex(0xB0E070)});
        // Fallen petals: the leaf shape in small, in shades between pink and nearly white.
        for (int i = 0; i < int(w * h / 900); ++i)
            Blatt(p, QPointF(z.Real(0, w), z.Real(0, h)), s * z.Real(0.12, 0.2), z.Real(0, 2 * Pi),
                  Mischen(Hex(0xF8C8D8), Hex(0xFFF0F4), z.Real()));
        Blumen(p, z, int(w * h / 2600), w, h, {Hex(0xFFFFFF), Hex(0xF8B0D0), Hex(0xFFE040)}, s * 0.2);
    }
    TMauerstil beet = Hecke(203, s, Hex(0x2A5A18), Hex(0x5A9A30));
    MauernMalen(bild, r, s, beet, 203);
    {
        // blossoms on the hedges
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // Needs the walls to be finished, or they would cover the blossoms. Each wall cell gets
        // three, white, pink, white, with centres between 0.2 and 0.8 of the cell. At a radius of
        // 0.16 cells they stay inside it.
        for (int y = 0; y < r.Zeilen; ++y)
            for (int x = 0; x < r.Spalten; ++x)
                if (r.Code(x, y) == 100)
                    for (int k = 0; k < 3; ++k)
                        Bluete(p, QPointF((x + z.Real(0.2, 0.8)) * s, (y + z.Real(0.2, 0.8)) * s), s * 0.16,
                               5, k % 2 ? Hex(0xF8A0C8) : Hex(0xFFFFFF), Hex(0xF8D040), z.Real(0, Pi));
    }
    WachstumsfelderMalen(bild, r, s, Hex(0xF0D060));
    Vignette(bild, 0.2);
}

void Sommer(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(301);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 100, y / 100, 4), b = n.Fbm(x / 10, y / 10, 2);
        return Mischen(Hex(0x8C9A34), Hex(0xD2BE62), a * 1.4 - 0.2) * (0.9 + 0.2 * b);
    });
    TZufall z(302);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        Halme(p, z, int(w * h / 36), w, h, s * 0.5,
              {Hex(0x7A8A30), Hex(0xC0A850), Hex(0xE8D080), Hex(0xA8B048)}, 0.2);
        for (int i = 0; i < int(w * h / 5000); ++i) {
            const QPointF m(z.Real(0, w), z.Real(0, h));
            Bluete(p, m, s * 0.24, 4, Hex(0xD82818), Hex(0x201010), z.Real(0, Pi));
        }
        Blumen(p, z, int(w * h / 9000), w, h, {Hex(0x5070E0)}, s * 0.18);
    }
    TMauerstil heu;
    heu.Rundung = 0.3;
    heu.Zacken = 0.04;
    heu.Fase = 0.35;
    heu.Relief = 1.5;
    heu.Reliefmass = 0.5;
    const auto hn = std::make_shared<TRauschen>(303);
    heu.Oberflaeche = [hn, s](double x, double y, double) {
        // The noise runs far slower along x than along y, which stretches it into long horizontal
        // stalks.
        const double strich = hn->Fbm(x * 0.04, y * 0.9, 3);
        // A darker strap every two cells. With s = 20 it repeats every 40 pixels and covers the
        // columns 0, 1 and 2, since the limit is 2.4.
        const double band = std::fmod(x, s * 2.0) < s * 0.12 ? 0.7 : 1.0;
        return Mischen(Hex(0xB08830), Hex(0xF2D676), strich * 1.5 - 0.25) * band;
    };
    MauernMalen(bild, r, s, heu, 303);
    WachstumsfelderMalen(bild, r, s, Hex(0xFFE070));
    Vignette(bild, 0.2);
}

void Herbst(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(401);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 90, y / 90, 4), b = n.Fbm(x / 12, y / 12, 2);
        return Mischen(Hex(0x5A5424), Hex(0x8E7E3C), a * 1.4 - 0.2) * (0.88 + 0.24 * b);
    });
    TZufall z(402);
    const std::vector<RGB> laub{Hex(0xE07020), Hex(0xC83818), Hex(0xE8B030), Hex(0x9A5A20), Hex(0xB89030)};
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        Halme(p, z, int(w * h / 90), w, h, s * 0.4, {Hex(0x5A6A28), Hex(0x8A8A40), Hex(0xA89A50)});
        // This first layer lies on the floor, and the walls cover part of it. The thinner second
        // layer after MauernMalen falls on floor and rock alike, which ties the two together.
        for (int i = 0; i < int(w * h / 220); ++i)
            Blatt(p, QPointF(z.Real(0, w), z.Real(0, h)), s * z.Real(0.25, 0.45), z.Real(0, 2 * Pi),
                  laub[z.Ganz(int(laub.size()))] * z.Real(0.8, 1.1));
    }
    MauernMalen(bild, r, s, Fels(403, s, Hex(0x5A5046), Hex(0x9A8E7A), Hex(0x6A7A2A)), 403);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < int(w * h / 700); ++i)
            Blatt(p, QPointF(z.Real(0, w), z.Real(0, h)), s * z.Real(0.25, 0.45), z.Real(0, 2 * Pi),
                  laub[z.Ganz(int(laub.size()))]);
    }
    WachstumsfelderMalen(bild, r, s, Hex(0xF0C050));
    Vignette(bild, 0.3);
}

void Wald(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(501);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 70, y / 70, 4), b = n.Fbm(x / 9, y / 9, 2);
        RGB c = Mischen(Hex(0x3A2A18), Hex(0x64482A), a * 1.4 - 0.2) * (0.85 + 0.3 * b);
        // Samples the same noise far away, shifted by 30, so the moss patches do not follow the
        // light and dark of the earth. Other themes use such offsets for the same reason.
        const double moos = n.Fbm(x / 55 + 30, y / 55, 4);
        c = Mischen(c, Hex(0x40581E) * (0.8 + 0.4 * b), Stufe(0.56, 0.66, moos) * 0.75);
        const double licht = n.Fbm(x / 60 + 70, y / 60 + 20, 3);
        return c * (0.9 + 0.3 * Stufe(0.55, 0.7, licht));
    });
    TZufall z(502);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // Fallen needles: short straight strokes in all directions.
        for (int i = 0; i < int(w * h / 45); ++i) {
            const QPointF a(z.Real(0, w), z.Real(0, h));
            const double l = s * z.Real(0.2, 0.4), wi = z.Real(0, 2 * Pi);
            p.setPen(QPen(QFarbe(Mischen(Hex(0x2A1C10), Hex(0x9A6A38), z.Real()), 0.8), 0.8));
            p.drawLine(a, a + QPointF(std::cos(wi), std::sin(wi)) * l);
        }
        for (int i = 0; i < int(w * h / 9000); ++i) {
            QPainterPath zweig(QPointF(z.Real(0, w), z.Real(0, h)));
            const double wi = z.Real(0, 2 * Pi);
            const QPointF e = zweig.currentPosition() + QPointF(std::cos(wi), std::sin(wi)) * s * 1.5;
            // The control point lies within 5 pixels of the start, whatever the cell size, so the
            // twig bends slightly near its beginning.
            zweig.quadTo(zweig.currentPosition() + QPointF(z.Real(-5, 5), z.Real(-5, 5)), e);
            p.setPen(QPen(QFarbe(Hex(0x3A2614)), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(zweig);
        }
        Kiesel(p, z, int(w * h / 5000), w, h, s * 0.2, Hex(0x8A8478));
        Blumen(p, z, int(w * h / 16000), w, h, {Hex(0xFFFFFF)}, s * 0.16);
    }
    MauernMalen(bild, r, s, Fels(503, s, Hex(0x55534C), Hex(0x9A968A), Hex(0x4A7A22)), 503);
    WachstumsfelderMalen(bild, r, s, Hex(0xF0D060));
    Vignette(bild, 0.35);
}

void Hoehle(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(601);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 80, y / 80, 5), b = n.Fbm(x / 8, y / 8, 2);
        // The second factor is a much broader noise that limits the cracks to some regions;
        // otherwise they would run over the whole floor.
        const double riss = n.Grat(x / 45, y / 45, 4) * Stufe(0.5, 0.62, n.Fbm(x / 120 + 7, y / 120, 2));
        RGB c = Mischen(Hex(0x2E2824), Hex(0x54483E), a * 1.5 - 0.25) * (0.88 + 0.24 * b);
        c = c * (1.0 - 0.3 * Stufe(0.95, 0.995, riss));
        const double pfuetze = n.Fbm(x / 50 + 90, y / 50, 3);
        return Mischen(c, Hex(0x1E2228), Stufe(0.7, 0.74, pfuetze) * 0.5);
    });
    TZufall z(602);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        Kiesel(p, z, int(w * h / 1500), w, h, s * 0.18, Hex(0x6A6052));
        Funkeln(p, z, int(w * h / 9000), w, h, s * 0.18, Hex(0xB0E8FF));
        Funkeln(p, z, int(w * h / 12000), w, h, s * 0.15, Hex(0xE0B0FF));
    }
    TMauerstil fels = Fels(603, s, Hex(0x5E5650), Hex(0xA09888), RGB{});
    fels.Schatten = 0.6;
    MauernMalen(bild, r, s, fels, 603);
    WachstumsfelderMalen(bild, r, s, Hex(0xC090FF));
    {
        // torch light from the middle of the cave
        QPainter p(&bild);
        // Painted after walls and markers so that the light falls on them as well, and before the
        // vignette, which then dims its outer part. The Plus mode adds the warm colour instead of
        // covering the picture with it.
        QRadialGradient licht(QPointF(w * 0.5, h * 0.45), std::max(w, h) * 0.6);
        licht.setColorAt(0.0, QColor(255, 200, 140, 50));
        licht.setColorAt(1.0, QColor(255, 200, 140, 0));
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.fillRect(bild.rect(), licht);
    }
    Vignette(bild, 0.5);
}

void Wueste(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(701);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 140, y / 140, 4);
        // Shifts the ripples by a slowly changing amount, which bends the otherwise straight
        // lines.
        const double verzug = n.Fbm(x / 70, y / 70, 3) * 30.0;
        // One ripple every 0.45 cells, 9 pixels with s = 20. The x term tilts them: 50 pixels
        // further right a crest lies 9 pixels higher.
        const double welle = std::sin((y + verzug + x * 0.18) * 2 * Pi / (s * 0.45));
        const double staerke = Stufe(0.35, 0.65, n.Fbm(x / 110 + 40, y / 110, 3));
        RGB c = Mischen(Hex(0xC89858), Hex(0xEECC8C), a * 1.5 - 0.25);
        c = c * (1.0 + 0.07 * welle * staerke);
        return c * (0.97 + 0.06 * n.Wert(x * 0.9, y * 0.9));
    });
    TZufall z(702);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        Kiesel(p, z, int(w * h / 3000), w, h, s * 0.14, Hex(0xA08060));
        for (int i = 0; i < int(w * h / 14000); ++i) {
            // dry tufts
            const QPointF m(z.Real(0, w), z.Real(0, h));
            for (int k = 0; k < 9; ++k) {
                const double wi = -Pi / 2 + z.Real(-1.1, 1.1), l = s * z.Real(0.2, 0.45);
                p.setPen(QPen(QFarbe(Mischen(Hex(0x8A7A38), Hex(0xC0A860), z.Real())), 1.0));
                p.drawLine(m, m + QPointF(std::cos(wi), std::sin(wi)) * l);
            }
        }
    }
    TMauerstil sandstein = Fels(703, s, Hex(0xA8603A), Hex(0xDC9A5C), RGB{});
    const auto sn = std::make_shared<TRauschen>(704);
    // Replaces only the colours; rounding, bevel and relief from Fels stay in force.
    sandstein.Oberflaeche = [sn](double x, double y, double) {
        // Rock layers: bands about 14 pixels high, as 2 * Pi / 0.45 is roughly 14, made wavy by
        // the noise. Their height does not depend on the cell size.
        const double schicht = std::sin(y * 0.45 + sn->Fbm(x * 0.03, y * 0.03, 3) * 8.0);
        const double a = sn->Fbm(x * 0.06, y * 0.06, 3);
        return Mischen(Hex(0xB0643A), Hex(0xE2A468), 0.5 + 0.3 * schicht + 0.4 * (a - 0.5));
    };
    sandstein.Schatten = 0.4;
    MauernMalen(bild, r, s, sandstein, 703);
    WachstumsfelderMalen(bild, r, s, Hex(0xFFE070));
    Vignette(bild, 0.2);
}

void Eissee(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(801);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 140, y / 140, 5), b = n.Fbm(x / 20, y / 20, 3);
        RGB c = Mischen(Hex(0x4E86B8), Hex(0x9CCAE6), a * 1.6 - 0.3) * (0.94 + 0.12 * b);
        // frozen bubbles and milky streaks inside the ice
        const double schliere = n.Fbm(x / 260 + y / 120, x / 900 - y / 300, 3);
        c = c + RGB{0.12, 0.14, 0.15} * Stufe(0.5, 0.75, schliere);
        // snow blown against the edges of the lake
        const double rand = std::min(std::min(x, w - x), std::min(y, h - y));
        // The distance from the edge is subtracted, so snow gets rarer inwards: with s = 20, 30
        // pixels from the edge lower the value by 0.5.
        const double schnee = n.Fbm(x / 40 + 50, y / 40, 4) - rand / (s * 3.0);
        return Mischen(c, Hex(0xF2F8FF), Stufe(0.25, 0.45, schnee));
    });
    TZufall z(802);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // skate tracks: long shallow arcs
        for (int i = 0; i < int(w * h / 25000); ++i) {
            const QPointF m(z.Real(0, w), z.Real(0, h));
            const double rr = s * z.Real(4, 12);
            p.setPen(QPen(QColor(240, 250, 255, 110), 0.9));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, hence the factor 16: the tracks span
            // 25 to 70 degrees. Circles that reach beyond the picture are simply clipped.
            p.drawArc(QRectF(m.x() - rr, m.y() - rr, 2 * rr, 2 * rr), int(z.Real(0, 360) * 16),
                      int(z.Real(25, 70) * 16));
        }
        Risse(p, z, int(w * h / 40000), w, h, s * 0.5, Hex(0xF4FBFF), Hex(0x2A5A88));
        Funkeln(p, z, int(w * h / 6000), w, h, s * 0.15, Hex(0xFFFFFF));
    }
    TMauerstil eis;
    eis.Rundung = 0.25;
    eis.Zacken = 0.06;
    eis.Fase = 0.3;
    eis.Glanz = 0.7;
    eis.Schatten = 0.3;
    const auto en = std::make_shared<TRauschen>(803);
    eis.Oberflaeche = [en, s](double x, double y, double tiefe) {
        const double a = en->Fbm(x * 0.06, y * 0.06, 3);
        const double ader = en->Grat(x * 0.04, y * 0.04, 3);
        RGB c = Mischen(Hex(0x9ACDEA), Hex(0xE8F8FF), a * 1.3 - 0.1 + 0.3 * Stufe(s * 0.35, 0.0, tiefe));
        return Mischen(c, Hex(0xFFFFFF), Stufe(0.93, 0.99, ader) * 0.8);
    };
    MauernMalen(bild, r, s, eis, 803);
    WachstumsfelderMalen(bild, r, s, Hex(0xA0F0FF));
    Vignette(bild, 0.25);
}

void Sumpf(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(901);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 70, y / 70, 4), b = n.Fbm(x / 10, y / 10, 2);
        RGB c = Mischen(Hex(0x434B24), Hex(0x747C3A), a * 1.4 - 0.2) * (0.88 + 0.24 * b);
        const double nass = n.Fbm(x / 45 + 20, y / 45, 3);
        return Mischen(c, Hex(0x30382A), Stufe(0.5, 0.8, nass) * 0.5);
    });
    TZufall z(902);
    {
        // grass tufts
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < int(w * h / 1800); ++i) {
            p.save();
            // Moves the origin to the tuft, so Halme can spread its nine blades over a tiny area
            // of 0.3 by 0.1 cells. restore undoes the shift, as the offsets would otherwise add up
            // from tuft to tuft.
            p.translate(z.Real(0, w), z.Real(0, h));
            Halme(p, z, 9, s * 0.3, s * 0.1, s * 0.6, {Hex(0x4A5A20), Hex(0x7A8A34), Hex(0x9A9A48)});
            p.restore();
        }
    }
    TMauerstil wasser;
    wasser.Rundung = 0.6;
    wasser.Zacken = 0.25;
    wasser.Zackenmass = 0.12;
    wasser.Fase = 0.25;
    // The wall cells are water here, so the bevel leads downwards and there is no drop shadow.
    wasser.Versenkt = true;
    wasser.Glanz = 0.5;
    const auto wn = std::make_shared<TRauschen>(903);
    wasser.Oberflaeche = [wn, s](double x, double y, double tiefe) {
        const double a = wn->Fbm(x * 0.02, y * 0.08, 3);
        RGB c = Mischen(Hex(0x1A3028), Hex(0x34584A), a * 1.4 - 0.2);
        c = c * (1.0 - 0.3 * Stufe(0.0, s * 0.8, tiefe));
        return c + RGB{0.25, 0.3, 0.3} * Stufe(0.62, 0.7, wn->Fbm(x * 0.01 + 9, y * 0.12, 2));
    };
    MauernMalen(bild, r, s, wasser, 903);
    {
        // lily pads and reeds
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        for (int y = 0; y < r.Zeilen; ++y)
            for (int x = 0; x < r.Spalten; ++x) {
                // Painted after the walls because the pads float on the water, which exists only
                // in wall cells. About 35 percent of those cells get one.
                if (r.Code(x, y) != 100 || z.Real() > 0.35)
                    continue;
                const QPointF m((x + z.Real(0.3, 0.7)) * s, (y + z.Real(0.3, 0.7)) * s);
                const double rr = s * z.Real(0.22, 0.32);
                const double a = z.Real(0, 360);
                p.setPen(QPen(QFarbe(Hex(0x1E4A14)), 0.8));
                p.setBrush(QFarbe(Mischen(Hex(0x3E8A28), Hex(0x5AAA38), z.Real())));
                // 320 of 360 degrees leave the notch of 40 degrees typical of a lily pad; a turns
                // it in a random direction.
                p.drawPie(QRectF(m.x() - rr, m.y() - rr, 2 * rr, 2 * rr), int(a * 16), int(320 * 16));
                if (z.Real() < 0.3)
                    Bluete(p, m, rr * 0.7, 6, Hex(0xF8D0E0), Hex(0xF8E060), a);
            }
    }
    WachstumsfelderMalen(bild, r, s, Hex(0xE0F070));
    Vignette(bild, 0.35);
}

void Sternennacht(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1001);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        RGB c = Mischen(Hex(0x080C26), Hex(0x22123E), y / h);
        // A bright band across the sky. The factors 0.6 and 0.8 form a vector of length 1, so the
        // term is a distance in pixels from a slanted line. That line starts at 0.3125 h on the
        // left edge and falls three pixels for every four to the right.
        const double band = std::exp(-std::pow((x * 0.6 - y * 0.8 + h * 0.25) / (h * 0.28), 2));
        const double a = n.Fbm(x / 160, y / 160, 5), b = n.Fbm(x / 60 + 10, y / 60, 4);
        c = c + Hex(0x3A2070) * (Stufe(0.45, 0.8, a) * 0.55);
        c = c + Hex(0x105868) * (Stufe(0.5, 0.8, b) * 0.45 * (0.4 + band));
        c = c + Hex(0x504878) * (band * 0.35 * n.Fbm(x / 30, y / 30, 3));
        return c;
    });
    TZufall z(1002);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < int(w * h / 90); ++i) {
            const QPointF m(z.Real(0, w), z.Real(0, h));
            const RGB f =
                Mischen(Hex(0xFFFFFF), z.Real() < 0.5 ? Hex(0xA0C0FF) : Hex(0xFFE0B0), z.Real(0, 0.6));
            p.setBrush(QFarbe(f, z.Real(0.25, 0.95)));
            // Nine out of ten stars are tiny, the rest somewhat larger.
            const double rr = z.Real() < 0.9 ? z.Real(0.35, 0.7) : z.Real(0.7, 1.1);
            p.drawEllipse(m, rr, rr);
        }
        for (int i = 0; i < int(w * h / 6000); ++i) {
            const QPointF m(z.Real(0, w), z.Real(0, h));
            QRadialGradient schein(m, s * 0.45);
            schein.setColorAt(0, QColor(220, 230, 255, 150));
            schein.setColorAt(1, QColor(220, 230, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(schein);
            p.drawEllipse(m, s * 0.45, s * 0.45);
            p.setPen(QPen(QColor(230, 240, 255, 160), 0.7));
            p.drawLine(m - QPointF(s * 0.35, 0), m + QPointF(s * 0.35, 0));
            p.drawLine(m - QPointF(0, s * 0.35), m + QPointF(0, s * 0.35));
        }
    }
    TMauerstil brocken = Fels(1003, s, Hex(0x3A3648), Hex(0x8A8498), RGB{});
    // The rocks float in space, so there is no ground to take a shadow; a faint bluish glow sets
    // them off instead. This theme also goes without a vignette.
    brocken.Schatten = 0.0;
    brocken.Glut = Hex(0x101828);
    brocken.Glutweite = 0.3;
    MauernMalen(bild, r, s, brocken, 1003);
    WachstumsfelderMalen(bild, r, s, Hex(0xFFE890));
}

void Kerker(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1101);
    const double w = bild.width(), h = bild.height();
    TZufall z(1102);
    // flagstones, half a stone offset from row to row
    const double sw = s * 1.5, sh = s;
    // Remembers the brightness of each stone, so the generator is set up once per stone and not
    // for each pixel. The fill function below changes it while running, which works because
    // Fuellen calls it one pixel after another.
    std::map<std::pair<int, int>, double> ton;
    Fuellen(bild, [&](double x, double y) {
        // Finds the stone and the position in it. With s = 20 a stone is 30 x 20 pixels: the point
        // (20.5, 25.5) lies in row 1, is shifted by 15 to 35.5 and so falls into column 1, at u =
        // 5.5 and v = 5.5.
        const int reihe = int(y / sh);
        const double xv = x + (reihe % 2) * sw * 0.5;
        const int spalte = int(xv / sw);
        const double u = xv - spalte * sw, v = y - reihe * sh;
        auto& t = ton[{spalte, reihe}];
        // A new map entry starts at 0, which serves as the sign for "not chosen yet". Chosen
        // values start at 0.75, so the two cannot be confused. The seed comes from column and row
        // and does not depend on the order of the pixels.
        if (t == 0.0)
            t = 0.75 + 0.5 * TZufall(uint64_t(spalte * 7919 + reihe * 104729)).Real();
        const double rand = std::min(std::min(u, sw - u), std::min(v, sh - v));
        const double a = n.Fbm(x / 25, y / 25, 4), b = n.Fbm(x / 5, y / 5, 2);
        RGB c = Mischen(Hex(0x4E4640), Hex(0x7A7064), a) * t * (0.9 + 0.2 * b);
        c = c * (0.55 + 0.45 * Stufe(0.5, 3.5, rand));
        // Joint between the stones: 1.2 pixels from each side, whatever the cell size.
        if (rand < 1.2)
            c = Hex(0x1E1A16);
        return c;
    });
    TMauerstil ziegel;
    // Without rounding the mask is not blurred and the walls keep straight cell edges, which line
    // up with the bricks below, four rows to a cell.
    ziegel.Rundung = 0.0;
    ziegel.Zacken = 0.0;
    ziegel.Fase = 0.18;
    ziegel.Schatten = 0.55;
    const auto zn = std::make_shared<TRauschen>(1103);
    ziegel.Oberflaeche = [zn, s](double x, double y, double) {
        const double bh = s / 4.0, bw = s / 2.0;
        const int reihe = int(y / bh);
        const double xv = x + (reihe % 2) * bw * 0.5;
        const int spalte = int(xv / bw);
        const double u = xv - spalte * bw, v = y - reihe * bh;
        // Seeded by column and row, so all pixels of a brick get the same brightness although the
        // generator is created anew for each pixel.
        const double t = 0.8 + 0.4 * TZufall(uint64_t(spalte * 31337 + reihe * 7331)).Real();
        // Mortar only along the top and left of a brick; the neighbour below or to the right
        // supplies the other two sides.
        if (u < 1.5 || v < 1.5)
            return Hex(0x3A342E) * (0.9 + 0.2 * zn->Wert(x, y));
        const double a = zn->Fbm(x * 0.15, y * 0.15, 3);
        RGB c = Mischen(Hex(0x7A3826), Hex(0xA65A3C), a) * t;
        const double moos = zn->Fbm(x * 0.05 + 3, y * 0.05, 3);
        return Mischen(c, Hex(0x3E5A26), Stufe(0.62, 0.72, moos) * 0.7);
    };
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        Risse(p, z, 6, w, h, s * 0.3, Hex(0x5A524A), Hex(0x141210));
    }
    MauernMalen(bild, r, s, ziegel, 1103);
    {
        QPainter p(&bild);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        // The places are fractions of the picture size, while the reach of five cells follows the
        // cell size. Where two circles overlap their light adds up. Painted after the walls so
        // that the bricks are lit too.
        for (const QPointF fackel :
             {QPointF(w * 0.2, h * 0.3), QPointF(w * 0.8, h * 0.3), QPointF(w * 0.5, h * 0.8)}) {
            QRadialGradient licht(fackel, s * 5);
            licht.setColorAt(0.0, QColor(255, 150, 60, 70));
            licht.setColorAt(1.0, QColor(255, 150, 60, 0));
            p.fillRect(bild.rect(), licht);
        }
    }
    WachstumsfelderMalen(bild, r, s, Hex(0xF0C060));
    Vignette(bild, 0.45);
}

void Irrgarten(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1201);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 150, y / 150, 3), b = n.Fbm(x / 6, y / 6, 1);
        // Mown stripes 1.5 cells wide, every second one 10 percent darker.
        const bool streifen = int(x / (s * 1.5)) % 2 == 0;
        RGB c = Mischen(Hex(0x4A8A2E), Hex(0x6AAA40), a * 1.2 - 0.1) * (streifen ? 1.0 : 0.9);
        return c * (0.95 + 0.1 * b);
    });
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        TZufall z(1202);
        Halme(p, z, int(w * h / 120), w, h, s * 0.18, {Hex(0x3A7A24), Hex(0x7AB84A)});
        Blumen(p, z, int(w * h / 12000), w, h, {Hex(0xFFFFFF), Hex(0xF8E040)}, s * 0.1);
    }
    // Takes the leaves from Hecke but trims the shape: less rounding and raggedness than the
    // default, for clipped hedges.
    TMauerstil hecke = Hecke(1203, s, Hex(0x163C10), Hex(0x3A7A22));
    hecke.Rundung = 0.25;
    hecke.Zacken = 0.08;
    hecke.Zackenmass = 0.2;
    hecke.Fase = 0.3;
    hecke.Relief = 3.0;
    hecke.Reliefmass = 0.3;
    MauernMalen(bild, r, s, hecke, 1203);
    WachstumsfelderMalen(bild, r, s, Hex(0xF0D060));
    Vignette(bild, 0.2);
}

void Vulkan(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1301);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 60, y / 60, 4), b = n.Fbm(x / 7, y / 7, 2);
        RGB c = Mischen(Hex(0x221E1C), Hex(0x4A403A), a * 1.5 - 0.25) * (0.85 + 0.3 * b);
        const double riss = n.Grat(x / 40, y / 40, 4) * Stufe(0.52, 0.64, n.Fbm(x / 110 + 3, y / 110, 2));
        // Added rather than mixed, so the cracks in the dark crust appear to shine.
        c = c + Hex(0xC83A08) * (0.45 * Stufe(0.965, 0.998, riss));
        return c;
    });
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        TZufall z(1302);
        Kiesel(p, z, int(w * h / 2500), w, h, s * 0.16, Hex(0x3A3430));
        Funkeln(p, z, int(w * h / 8000), w, h, s * 0.1, Hex(0xFFA040));
    }
    TMauerstil lava;
    lava.Rundung = 0.5;
    lava.Zacken = 0.2;
    lava.Zackenmass = 0.15;
    lava.Fase = 0.3;
    lava.Versenkt = true;
    // Together with Glutweite this makes the lava light up the floor beside it, in place of the
    // shadow that raised walls would throw.
    lava.Glut = Hex(0x6A2000);
    lava.Glutweite = 0.45;
    const auto ln = std::make_shared<TRauschen>(1303);
    lava.Oberflaeche = [ln, s](double x, double y, double tiefe) {
        const double heiss = ln->Fbm(x * 0.05, y * 0.05, 4);
        RGB c = Mischen(Hex(0xE03A00), Hex(0xFFD040), heiss * 1.6 - 0.3 + 0.3 * Stufe(0, s * 0.6, tiefe));
        const double kruste = ln->Fbm(x * 0.08 + 20, y * 0.08, 3);
        c = Mischen(c, Hex(0x3A1A10), Stufe(0.58, 0.66, kruste) * 0.85);
        // Brightens the surface after the crust is mixed in, before MauernMalen applies its
        // shading.
        return c * 1.35;
    };
    MauernMalen(bild, r, s, lava, 1303);
    WachstumsfelderMalen(bild, r, s, Hex(0xFFB060));
    Vignette(bild, 0.35);
}

void Winter(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1401);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        // soft drifts: blue shadows in the hollows, warm white on the crests
        const double a = n.Fbm(x / 110, y / 110, 5), b = n.Fbm(x / 14, y / 14, 2);
        const double wehe = std::sin((x * 0.8 + y * 0.35) / (s * 1.7) + n.Fbm(x / 90, y / 90, 3) * 6.0);
        RGB c = Mischen(Hex(0xA8BCD8), Hex(0xF6F8FC), a * 1.5 - 0.15 + 0.12 * wehe);
        return c * (0.97 + 0.05 * b);
    });
    TZufall z(1402);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // tracks of a hare: little groups of four prints along a winding path
        for (int i = 0; i < int(w * h / 60000) + 1; ++i) {
            QPointF m(z.Real(0, w), z.Real(0, h));
            double winkel = z.Real(0, 2 * Pi);
            for (int k = 0; k < 14; ++k) {
                winkel += z.Real(-0.35, 0.35);
                const QPointF vor(std::cos(winkel), std::sin(winkel));
                // The direction vor turned by 90 degrees, which places two prints side by side at
                // the front of each group.
                const QPointF quer(-vor.y(), vor.x());
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(120, 140, 180, 90));
                for (const QPointF abdruck : {vor * s * 0.3 + quer * s * 0.12, vor * s * 0.3 - quer * s * 0.12,
                                              QPointF(0, 0), -vor * s * 0.22})
                    p.drawEllipse(m + abdruck, s * 0.07, s * 0.07);
                m += vor * s * 0.9;
            }
        }
        // twigs and dry grass poking through the snow
        for (int i = 0; i < int(w * h / 5000); ++i) {
            p.save();
            p.translate(z.Real(0, w), z.Real(0, h));
            Halme(p, z, 5, s * 0.2, s * 0.05, s * 0.45, {Hex(0x6A5A40), Hex(0x8A7A58), Hex(0x4A4030)});
            p.restore();
        }
        Funkeln(p, z, int(w * h / 2500), w, h, s * 0.12, Hex(0xFFFFFF));
        Funkeln(p, z, int(w * h / 9000), w, h, s * 0.1, Hex(0xC8E0FF));
    }
    // firs under snow: a dark green hedge whose top faces carry snow
    TMauerstil tannen = Hecke(1403, s, Hex(0x0E3020), Hex(0x2E6A3E));
    const auto tn = std::make_shared<TRauschen>(1404);
    // Copies the leaf function before it is replaced below. The new function calls this copy and
    // adds snow; calling the style's own member would lead back into itself.
    const auto laub = tannen.Oberflaeche;
    tannen.Schatten = 0.35;
    tannen.Oberflaeche = [tn, laub, s](double x, double y, double tiefe) {
        const RGB gruen = laub(x, y, tiefe);
        const double schnee = tn->Fbm(x * 0.09, y * 0.09, 3) + 0.25 * Stufe(s * 0.5, 0.0, tiefe);
        return Mischen(gruen, Hex(0xF4F8FF) * (0.9 + 0.1 * tn->Wert(x, y)), Stufe(0.55, 0.62, schnee));
    };
    MauernMalen(bild, r, s, tannen, 1403);
    WachstumsfelderMalen(bild, r, s, Hex(0x80C8FF));
    Vignette(bild, 0.25);
}

// Sand with the sea where the grid has walls: the snake stays on the beach and the quays.
void Kueste(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1501);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 120, y / 120, 4), b = n.Fbm(x / 6, y / 6, 2);
        return Mischen(Hex(0xD8B884), Hex(0xF2DEB0), a * 1.4 - 0.2) * (0.95 + 0.1 * b);
    });
    TZufall z(1502);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // ripples the tide left in the sand
        for (int i = 0; i < int(w * h / 9000); ++i) {
            const QPointF m(z.Real(0, w), z.Real(0, h));
            const double l = s * z.Real(0.6, 1.4);
            p.setPen(QPen(QColor(160, 130, 80, 70), 1.0));
            p.setBrush(Qt::NoBrush);
            // The upper part of a flat ellipse, from 20 to 160 degrees, drawn as a soft bow in the
            // sand.
            p.drawArc(QRectF(m.x() - l, m.y() - l * 0.3, 2 * l, l * 0.6), 20 * 16, 140 * 16);
        }
        Kiesel(p, z, int(w * h / 7000), w, h, s * 0.12, Hex(0xB8AC9C));
        // shells
        for (int i = 0; i < int(w * h / 20000) + 2; ++i) {
            const QPointF m(z.Real(0, w), z.Real(0, h));
            p.setPen(QPen(QColor(150, 110, 90), 0.7));
            p.setBrush(QFarbe(Mischen(Hex(0xF8E0D0), Hex(0xF0B8A0), z.Real())));
            p.drawPie(QRectF(m.x() - s * 0.18, m.y() - s * 0.18, s * 0.36, s * 0.36), 0, 180 * 16);
        }
    }
    TMauerstil meer;
    meer.Rundung = 0.5;
    meer.Zacken = 0.15;
    meer.Zackenmass = 0.1;
    meer.Fase = 0.3;
    meer.Versenkt = true;
    meer.Glanz = 0.6;
    const auto mn = std::make_shared<TRauschen>(1503);
    meer.Oberflaeche = [mn, s](double x, double y, double tiefe) {
        const double a = mn->Fbm(x * 0.03, y * 0.1, 3);
        // The further from the shore, the darker the blue; the noise, stretched along x, adds
        // horizontal bands.
        RGB c = Mischen(Hex(0x3A9AB8), Hex(0x145078), Stufe(0.0, s * 1.5, tiefe) * 0.8 + 0.4 * (a - 0.5));
        // foam where the water meets the sand, and a few wave crests further out
        const double gischt = 1.0 - Stufe(s * 0.08, s * 0.3, tiefe + (mn->Fbm(x * 0.2, y * 0.2, 2) - 0.5) * s * 0.3);
        const double welle = Stufe(0.66, 0.72, mn->Fbm(x * 0.02 + 9, y * 0.15, 2)) * 0.6;
        // The larger of the two wins, so foam and wave crests do not add up where they meet.
        return Mischen(c, Hex(0xF0F8FF), std::max(gischt, welle));
    };
    MauernMalen(bild, r, s, meer, 1503);
    WachstumsfelderMalen(bild, r, s, Hex(0xFFE070));
    Vignette(bild, 0.2);
}

// Rows of vines on warm earth; the walls are clipped hedges of dark vine leaves.
void Weinberg(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1601);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 90, y / 90, 4), b = n.Fbm(x / 5, y / 5, 2);
        // furrows across the slope, one every cell
        const double furche = 0.5 + 0.5 * std::cos(2 * Pi * y / s);
        RGB c = Mischen(Hex(0x8A6038), Hex(0xB8885A), a * 1.3 - 0.15) * (0.92 + 0.1 * b);
        return c * (0.88 + 0.12 * furche);
    });
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        TZufall z(1602);
        Kiesel(p, z, int(w * h / 2500), w, h, s * 0.1, Hex(0xA89478));
        // grape leaves fallen between the rows
        for (int i = 0; i < int(w * h / 6000); ++i)
            Blatt(p, QPointF(z.Real(0, w), z.Real(0, h)), s * z.Real(0.2, 0.35), z.Real(0, 2 * Pi),
                  Mischen(Hex(0x5A7A22), Hex(0xA8A030), z.Real()));
    }
    TMauerstil reben = Hecke(1603, s, Hex(0x1E3A12), Hex(0x6A9A2A));
    reben.Rundung = 0.35;
    const auto rn = std::make_shared<TRauschen>(1604);
    // As in Winter, the leaf function is saved before it is wrapped, here to put grapes over the
    // leaves.
    const auto laub = reben.Oberflaeche;
    reben.Oberflaeche = [rn, laub](double x, double y, double tiefe) {
        // dark blue grapes hanging in the leaves
        const double traube = rn->Fbm(x * 0.3, y * 0.3, 2);
        return Mischen(laub(x, y, tiefe), Hex(0x3A2250), Stufe(0.7, 0.76, traube) * 0.9);
    };
    MauernMalen(bild, r, s, reben, 1603);
    WachstumsfelderMalen(bild, r, s, Hex(0xF0D060));
    Vignette(bild, 0.22);
}

// A pale quarry floor of cut blocks and grit; the walls are rough raw rock.
void Steinbruch(QImage& bild, const TRaster& r, int s) {
    const TRauschen n(1701);
    const double w = bild.width(), h = bild.height();
    Fuellen(bild, [&](double x, double y) {
        const double a = n.Fbm(x / 60, y / 60, 4), b = n.Fbm(x / 4, y / 4, 2);
        // saw marks of blocks cut out long ago, two cells a block
        const double u = std::fmod(x, s * 2.0), v = std::fmod(y, s * 2.0);
        // Distance to the nearest side of the block. With s = 20 blocks are 40 pixels wide, so x =
        // 45.5 gives u = 5.5.
        const double fuge = std::min(std::min(u, s * 2.0 - u), std::min(v, s * 2.0 - v));
        RGB c = Mischen(Hex(0xA8A49A), Hex(0xD8D4C8), a * 1.3 - 0.15) * (0.93 + 0.1 * b);
        return c * (0.8 + 0.2 * Stufe(0.5, 2.5, fuge));
    });
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        TZufall z(1702);
        Kiesel(p, z, int(w * h / 1500), w, h, s * 0.14, Hex(0x8C8880));
        // A fixed number of cracks, unlike the pebbles, whose count follows the area.
        Risse(p, z, 5, w, h, s * 0.3, Hex(0xB8B4A8), Hex(0x5A5850));
    }
    MauernMalen(bild, r, s, Fels(1703, s, Hex(0x4E4A46), Hex(0x9A948A), RGB{0, 0, 0}), 1703);
    WachstumsfelderMalen(bild, r, s, Hex(0xF0C050));
    Vignette(bild, 0.25);
}

// Table from theme name to paint function, built on the first call and kept for the rest of the
// run. HintergrundBekannt and HintergrundMalen both read it, so a new theme becomes known and
// paintable with one entry here.
const std::map<QString, TMaler>& Maler() {
    static const std::map<QString, TMaler> alle{
        {"wiese", Wiese},   {"fruehling", Fruehling},
        {"sommer", Sommer}, {"herbst", Herbst},
        {"wald", Wald},     {"hoehle", Hoehle},
        {"wueste", Wueste}, {"eissee", Eissee},
        {"sumpf", Sumpf},   {"sternennacht", Sternennacht},
        {"kerker", Kerker}, {"irrgarten", Irrgarten},
        {"vulkan", Vulkan}, {"winter", Winter},
        {"kueste", Kueste}, {"weinberg", Weinberg},
        {"steinbruch", Steinbruch},
    };
    return alle;
}

} // namespace

// Worth asking before HintergrundMalen, which throws for a name that is not in the table.
bool HintergrundBekannt(const QString& thema) {
    return Maler().count(thema) > 0;
}

// The picture measures cells times zelle: 30 x 20 cells of 20 pixels give 600 x 400. zelle must be
// at least 1, since the mask divides by it. The theme function does all the painting.
QImage HintergrundMalen(const QString& thema, const TRaster& raster, int zelle) {
    // This format stores each pixel as a QRgb, which the direct row access in Fuellen, Bearbeiten
    // and MauernMalen depends on.
    QImage bild(raster.Spalten * zelle, raster.Zeilen * zelle, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    bild.fill(Qt::black);
    // at throws std::out_of_range for an unknown theme instead of adding an empty entry to the
    // table.
    Maler().at(thema)(bild, raster, zelle);
    return bild;
}

} // namespace kunst
