// SPDX-License-Identifier: GPL-3.0-or-later
#include "Schilder.h"

#include "Werkzeug.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <map>

namespace kunst {
namespace {

// A 5 x 7 dot font: each row a five-bit mask, the high bit left. The text is drawn dot by dot, so
// the signs look the same wherever they are made, whatever fonts the machine has.
using TGlyphe = std::array<uint8_t, 7>;

// The key is one UTF-16 unit. The table holds capitals with the three umlauts, digits and a few
// marks, but no small letters; Punkttext leaves a blank where it finds no entry. A text in
// Schilder that needs another character needs a glyph here first.
const std::map<char16_t, TGlyphe>& Schrift() {
    static const std::map<char16_t, TGlyphe> glyphen{
    {u'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {u'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {u'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {u'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {u'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {u'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {u'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {u'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {u'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {u'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {u'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {u'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {u'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {u'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {u'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {u'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {u'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {u'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {u'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {u'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {u'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {u'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {u'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {u'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {u'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {u'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {u'\u00C4', {0x11, 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {u'\u00D6', {0x11, 0x0E, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {u'\u00DC', {0x11, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {u'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {u'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {u'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {u'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {u'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {u'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {u'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {u'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {u'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {u'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {u' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {u'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {u'-', {0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00}},
    {u'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {u':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {u'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    };
    return glyphen;
}

// Chooses the painter in SchildMalen. A new style needs its own case there, otherwise the picture
// stays black.
enum class TStil {
    Holz,   // a board of planks, nailed on, the letters burnt in
    Plakat, // a paper poster with a coloured border
    Leuchte // a dark banner with light bulbs round the edge and lit letters
};

struct TSchild {
    TStil Stil;
    QString Titel;
    QString Zeile; // a smaller second line, or empty
    RGB Farbe;     // border (Plakat), letters (Leuchte), wood (Holz)
};

// The name is the key and also feeds Saat, so renaming a sign changes its grain, stains or lamps.
// Titles are written in capitals because Schrift has no small letters, and the umlauts rely on the
// source being read as UTF-8.
const std::map<QString, TSchild>& Schilder() {
    static const std::map<QString, TSchild> alle{
        {"schild_winterfest", {TStil::Holz, "WINTERFEST", "HIER KLICKEN >", Hex(0x8A5A2E)}},
        {"schild_huette", {TStil::Holz, "BERGHÜTTE", "GEÖFFNET", Hex(0x6E4424)}},
        {"plakat_leuchtturm", {TStil::Plakat, "LEUCHTTURM", "FÜHRUNG 14 UHR", Hex(0xC8282A)}},
        {"plakat_gezeiten", {TStil::Plakat, "GEZEITEN", "HEUTE", Hex(0x1E5A9A)}},
        {"banner_riesenrad", {TStil::Leuchte, "RIESENRAD", "", Hex(0xFFD040)}},
        {"banner_losbude", {TStil::Leuchte, "LOSE!", "", Hex(0xFF6A8A)}},
        {"banner_karussell", {TStil::Leuchte, "KARUSSELL", "", Hex(0x70E0FF)}},
        {"plakat_pflanzen", {TStil::Plakat, "PFLANZEN", "TIPPS", Hex(0x3A8A2A)}},
        {"schild_hafen", {TStil::Holz, "HAFEN", "FÄHRE", Hex(0x7A5230)}},
        {"plakat_fischmarkt", {TStil::Plakat, "FISCHMARKT", "SAMSTAG", Hex(0x1E6A8A)}},
        {"banner_sternwarte", {TStil::Leuchte, "STERNWARTE", "HEUTE NACHT", Hex(0xB8C8FF)}},
        {"schild_faehre", {TStil::Holz, "FÄHRE", "ABFAHRT >", Hex(0x5E4A2A)}},
        {"plakat_maerchen", {TStil::Plakat, "MÄRCHEN", "VORLESESTUNDE", Hex(0x7A3A9A)}},
        {"banner_kirmes", {TStil::Leuchte, "KIRMES", "", Hex(0xFF9A3A)}},
        {"schild_weinberg", {TStil::Holz, "WEINPROBE", "SONNTAGS", Hex(0x6A3A3A)}},
        {"plakat_gruft", {TStil::Plakat, "FÜHRUNG", "NUR MIT LATERNE", Hex(0x3A3A4A)}},
    };
    return alle;
}

// Dots per letter across, with one dot of space between letters.
int Spalten(const QString& text) {
    // Five dots and a gap per letter, less the gap after the last: "HAFEN" gives 5 * 6 - 1 = 29.
    // An empty text gives 0, where the formula alone would give -1.
    return text.isEmpty() ? 0 : static_cast<int>(text.size()) * 6 - 1;
}

// Draws `text` centred on `mitte` with dots `raster` pixels apart; `schatten` first, offset.
void Punkttext(QPainter& p, const QString& text, QPointF mitte, double raster, RGB farbe, double alpha,
               bool rund) {
    // `mitte` is the centre of the whole text, so left and top lie half the width and half of
    // seven rows away from it.
    const double links = mitte.x() - Spalten(text) * raster / 2.0;
    const double oben = mitte.y() - 7 * raster / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(farbe, alpha));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto glyphe = Schrift().find(text[i].unicode());
        // An unknown character is passed over, but its place stays empty because the position
        // below depends on `i`.
        if (glyphe == Schrift().end())
            continue;
        for (int zeile = 0; zeile < 7; ++zeile)
            for (int spalte = 0; spalte < 5; ++spalte) {
                if (!(glyphe->second[zeile] & (0x10 >> spalte)))
                    continue;
                // The 0.5 puts the point in the middle of its dot, and 6 is the step from letter
                // to letter.
                const QPointF punkt(links + (i * 6 + spalte + 0.5) * raster, oben + (zeile + 0.5) * raster);
                // Square dots fill the whole pitch and merge into solid strokes. Round ones have a
                // radius of 0.42 and leave small gaps, like single lamps.
                if (rund)
                    p.drawEllipse(punkt, raster * 0.42, raster * 0.42);
                else
                    p.drawRect(QRectF(punkt.x() - raster * 0.5, punkt.y() - raster * 0.5, raster, raster));
            }
    }
}

// The dot pitch at which the title (and the smaller line below it) fill the inner area.
void Raster(const TSchild& s, QRectF innen, double& titel, double& zeile) {
    // Height in title dots: seven rows, a gap of 1.5 and seven rows at 0.6, together 12.7.
    // Beschriften uses the same proportions for placing the lines, so both must change together.
    const double hoehe = s.Zeile.isEmpty() ? 7.0 : 7.0 + 1.5 + 7.0 * 0.6;
    // The tighter of width and height decides. In an area of 100 x 40, "HAFEN" with a second line
    // could have 100 / 29 = 3.45 by width but gets 40 / 12.7 = 3.15. The lower limit of 1 avoids a
    // division by zero for an empty title.
    titel = std::min(innen.width() / std::max(Spalten(s.Titel), 1), innen.height() / hoehe);
    zeile = titel * 0.6;
    // A long second line is made narrower on its own. With "MÄRCHEN" in 100 x 40 the title pitch
    // is 2.44 and the line would get 1.46; the 77 columns of "VORLESESTUNDE" need 112.7 at that
    // pitch, so it becomes 1.30. An empty line has 0 columns and does not reach the division.
    if (Spalten(s.Zeile) * zeile > innen.width())
        zeile = innen.width() / Spalten(s.Zeile);
}

void Beschriften(QPainter& p, const TSchild& s, QRectF innen, RGB farbe, RGB schatten, bool rund) {
    double titel = 0, zeile = 0;
    Raster(s, innen, titel, zeile);
    // Calculated again from the final pitches, since Raster may have reduced the second one. This
    // keeps the block centred in height.
    const double gesamt = s.Zeile.isEmpty() ? 7 * titel : 7 * titel + 1.5 * titel + 7 * zeile;
    const double oben = innen.center().y() - gesamt / 2;
    const QPointF mitteTitel(innen.center().x(), oben + 3.5 * titel);
    // 8.5 title dots are the seven rows and the gap; half the height of the second line follows.
    const QPointF mitteZeile(innen.center().x(), oben + 8.5 * titel + 3.5 * zeile);
    // A quarter of a dot, but at least one pixel, so that the shadow still shows on small signs.
    // It is drawn before the letters and lies under them.
    const QPointF versatz(std::max(1.0, titel * 0.25), std::max(1.0, titel * 0.25));
    Punkttext(p, s.Titel, mitteTitel + versatz, titel, schatten, 0.6, rund);
    Punkttext(p, s.Titel, mitteTitel, titel, farbe, 1.0, rund);
    if (!s.Zeile.isEmpty()) {
        Punkttext(p, s.Zeile, mitteZeile + versatz * 0.6, zeile, schatten, 0.5, rund);
        Punkttext(p, s.Zeile, mitteZeile, zeile, farbe, 1.0, rund);
    }
}

// Colours the boards pixel by pixel, then adds frame, nails and text with a painter. The same seed
// gives the same wood.
void Holz(QImage& bild, const TSchild& s, uint64_t saat) {
    const TRauschen n(saat);
    const double w = bild.width(), h = bild.height();
    // Four boards for most heights, each at least 6 pixels high: 100 gives boards of 25, while 20
    // would give 5 and gets 6.
    const double brett = std::max(6.0, h / 4.0);
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const int nummer = int(y / brett);
            // A sine across the board forms the grain and the noise bends its lines. Dividing x by
            // 40 stretches the bends lengthwise. The board number selects another strip of noise
            // and shifts the sine, so the grain does not run on across a joint.
            const double maserung = std::sin((y + n.Fbm(x / 40.0, nummer * 7.0, 3) * 14.0) * 1.3 + nummer * 2.1);
            RGB c = s.Farbe * (0.85 + 0.12 * maserung + 0.2 * (n.Fbm(x / 8.0, y / 3.0, 2) - 0.5));
            // The generator is made anew with the same seed for each pixel of a board, so its
            // first number is the same and tints the whole board evenly. One generator kept across
            // the loop would give a speckle instead.
            c = c * (0.9 + 0.2 * TZufall(uint64_t(nummer) * 977 + saat).Real());
            // The first rows of each board become the dark joint: with boards of 25, rows 25 and
            // 26, then 50 and 51.
            if (std::fmod(y, brett) < 1.2)
                c = s.Farbe * 0.35;
            zeile[x] = Pixel(c);
        }
    }
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double rahmen = std::max(3.0, std::min(w, h) * 0.08);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QFarbe(s.Farbe * 0.45), rahmen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen is centred on the rectangle, so an inset of half its width makes the frame end
    // exactly at the edge of the picture.
    p.drawRect(QRectF(rahmen / 2, rahmen / 2, w - rahmen, h - rahmen));
    p.setPen(QPen(QFarbe(s.Farbe * 1.25), 1.0));
    p.drawRect(QRectF(rahmen + 0.5, rahmen + 0.5, w - 2 * rahmen - 1, h - 2 * rahmen - 1));
    // With their centres at 1.9 frame widths and a radius of 0.45, the nails lie clear of the
    // frame, between 1.45 and 2.35.
    for (const QPointF nagel : {QPointF(rahmen * 1.9, rahmen * 1.9), QPointF(w - rahmen * 1.9, rahmen * 1.9),
                                QPointF(rahmen * 1.9, h - rahmen * 1.9), QPointF(w - rahmen * 1.9, h - rahmen * 1.9)}) {
        QRadialGradient kopf(nagel - QPointF(0.6, 0.6), rahmen * 0.6);
        kopf.setColorAt(0, QFarbe(Hex(0xE0E0D8)));
        kopf.setColorAt(1, QFarbe(Hex(0x4A4640)));
        p.setPen(Qt::NoPen);
        p.setBrush(kopf);
        p.drawEllipse(nagel, rahmen * 0.45, rahmen * 0.45);
    }
    // Three frame widths at the sides keep the letters clear of the nails, which end at 2.35. A
    // sign of 200 x 100 has a frame of 8 and leaves 152 x 74.4 for the text.
    const QRectF innen(rahmen * 3, rahmen * 1.6, w - rahmen * 6, h - rahmen * 3.2);
    Beschriften(p, s, innen, Hex(0xFFF2D0), Hex(0x2A160A), false);
}

void Plakat(QImage& bild, const TSchild& s, uint64_t saat) {
    const TRauschen n(saat);
    const double w = bild.width(), h = bild.height();
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const double fleck = n.Fbm(x / 25.0, y / 25.0, 4);
            // The noise is shifted so that 0.25 gives the light paper and 0.75 mixes in 0.6 of the
            // darker tone, which makes loose stains. The last factor adds a fine grain from pixel
            // to pixel.
            zeile[x] = Pixel(Mischen(Hex(0xFBF4E2), Hex(0xE8D8B8), fleck * 1.2 - 0.3) * (0.97 + 0.06 * n.Wert(x, y)));
        }
    }
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double rand = std::max(3.0, std::min(w, h) * 0.09);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QFarbe(s.Farbe), rand, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(rand / 2, rand / 2, w - rand, h - rand));
    p.setPen(QPen(QFarbe(s.Farbe * 0.6), 1.0));
    p.drawRect(QRectF(rand * 1.6, rand * 1.6, w - rand * 3.2, h - rand * 3.2));
    // a bent corner at the bottom right
    const double ecke = rand * 2.2;
    // The long side of the triangle runs from the bottom edge to the right edge. It is painted
    // after both borders and so lies over them like folded paper.
    QPainterPath knick(QPointF(w - ecke, h));
    knick.lineTo(w, h - ecke);
    knick.lineTo(w - ecke, h - ecke);
    knick.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QFarbe(Hex(0xD8C8A8)));
    p.drawPath(knick);
    const QRectF innen(rand * 2.6, rand * 2.2, w - rand * 5.2, h - rand * 4.4);
    Beschriften(p, s, innen, s.Farbe * 0.9, Hex(0x9A8A70), false);
}

void Leuchte(QImage& bild, const TSchild& s, uint64_t saat) {
    const double w = bild.width(), h = bild.height();
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grund(0, 0, 0, h);
    grund.setColorAt(0, QFarbe(Hex(0x3A1230)));
    grund.setColorAt(1, QFarbe(Hex(0x160818)));
    p.fillRect(bild.rect(), grund);
    const double rand = std::max(4.0, std::min(w, h) * 0.14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QFarbe(Hex(0xC89A30)), std::max(1.5, rand * 0.3)));
    p.drawRect(QRectF(rand * 0.5, rand * 0.5, w - rand, h - rand));
    // light bulbs round the edge, every other one lit
    TZufall z(saat);
    // Equal to the diameter of a lamp, 2 * 0.55 of `rand`, so that neighbouring glows just touch.
    const double abstand = rand * 1.1;
    int nummer = 0;
    // The lamps share the counter and the generator `z`, so the order of the calls below decides
    // which are lit; changing the loops changes the pattern. The outer colour has zero alpha,
    // which lets the glow fade into the ground.
    auto birne = [&](QPointF m) {
        const bool an = (nummer++ + z.Ganz(4) / 3) % 2 == 0;
        QRadialGradient schein(m, rand * 0.55);
        schein.setColorAt(0, an ? QColor(255, 250, 220) : QColor(120, 90, 60));
        schein.setColorAt(0.5, an ? QColor(255, 210, 90) : QColor(80, 60, 40));
        schein.setColorAt(1, an ? QColor(255, 160, 40, 0) : QColor(60, 40, 30, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(schein);
        p.drawEllipse(m, rand * 0.55, rand * 0.55);
    };
    // The 0.1 allows for rounding errors that add up in `x`, so that a lamp falling right on the
    // last place is not lost.
    for (double x = rand * 0.5; x <= w - rand * 0.5 + 0.1; x += abstand) {
        birne(QPointF(x, rand * 0.5));
        birne(QPointF(x, h - rand * 0.5));
    }
    // Starts one step down, as the rows above have already filled the corners, and stops half a
    // step before the lower row.
    for (double y = rand * 0.5 + abstand; y < h - rand * 0.5 - abstand * 0.5; y += abstand) {
        birne(QPointF(rand * 0.5, y));
        birne(QPointF(w - rand * 0.5, y));
    }
    const QRectF innen(rand * 1.6, rand * 1.4, w - rand * 3.2, h - rand * 2.8);
    // a glow under the letters, then the letters
    QRadialGradient glut(innen.center(), innen.width() * 0.6);
    glut.setColorAt(0, QFarbe(s.Farbe, 0.22));
    glut.setColorAt(1, QFarbe(s.Farbe, 0.0));
    // No pen is active since the lamps were drawn, so the glow gets no border.
    p.setBrush(glut);
    p.drawRect(innen);
    Beschriften(p, s, innen, s.Farbe, s.Farbe * 0.3, true);
}

// Multiplies and adds the characters in turn, wrapping at 64 bits, which is well defined for
// unsigned numbers. An empty name gives 1601, "a" gives 1601 * 131 + 97 = 209828. Being spelled
// out here, it gives equal pictures on each run and machine, which a library hash need not.
uint64_t Saat(const QString& name) {
    uint64_t saat = 1601;
    for (const QChar c : name)
        saat = saat * 131 + c.unicode();
    return saat;
}

} // namespace

// Ask this first: SchildMalen looks the name up with at(), which throws std::out_of_range when it
// is missing.
bool SchildBekannt(const QString& name) {
    return Schilder().count(name) > 0;
}

QImage SchildMalen(const QString& name, int breite, int hoehe) {
    const TSchild& s = Schilder().at(name);
    // No alpha channel, because a sign fills its whole rectangle. The fill gives the new image,
    // whose contents are undefined, a definite start.
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::black);
    switch (s.Stil) {
    case TStil::Holz:
        Holz(bild, s, Saat(name));
        break;
    case TStil::Plakat:
        Plakat(bild, s, Saat(name));
        break;
    case TStil::Leuchte:
        Leuchte(bild, s, Saat(name));
        break;
    }
    return bild;
}

} // namespace kunst
