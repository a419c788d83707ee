// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattmodell.h"

#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "werkzeuge/Rasterkodierung.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// More changed cells than this are drawn as a whole picture anew.
constexpr size_t HoechstensEinzeln = 1 << 20;

// A picture of rectangles: a square of the colour on a transparent ground, with an eye for a head.
TBildeintrag Figur(int32_t zelle, TFarbe farbe, bool auge) {
    // This value reads the same with red and blue swapped, so the byte order of TFarbe does not
    // matter for it.
    constexpr TFarbe Durchsichtig = 0xFF00FF;
    TBildeintrag e;
    e.Kodierung = TBildkodierung::Rechtecke;
    e.Breite = zelle;
    e.Hoehe = zelle;
    // For a cell of 20 the margin is 20 / 8 + 1 = 3, so the square runs from 3 up to but not
    // including 17. Cells below 6 have no margin and no eye.
    const int32_t rand = zelle >= 6 ? zelle / 8 + 1 : 0;
    e.Rechtecke.push_back({static_cast<int32_t>(Durchsichtig), 0, 0, zelle, zelle});
    e.Rechtecke.push_back({static_cast<int32_t>(farbe), rand, rand, zelle - rand, zelle - rand});
    if (auge && zelle >= 6) {
        // For a cell of 20, a is 3 and the eye covers x 11 to 13 and y 6 to 8, in the right half
        // just above the middle.
        const int32_t a = std::max(zelle / 6, 1);
        e.Rechtecke.push_back({0, zelle - rand - 2 * a, zelle / 2 - a - a / 2, zelle - rand - a, zelle / 2 - a / 2});
    }
    // The decoded side, as the reader would give it.
    e.Bild.NeueGroesse(zelle, zelle);
    QImage& bild = e.Bild.Bilddaten();
    // Painted in list order, so the square covers the ground and the eye covers the square. Right
    // and bottom edges are exclusive, and the clamping keeps setPixel inside the picture.
    for (const TFarbrechteck& r : e.Rechtecke)
        for (int32_t y = std::max(r.Oben, 0); y < std::min(r.Unten, zelle); ++y)
            for (int32_t x = std::max(r.Links, 0); x < std::min(r.Rechts, zelle); ++x)
                bild.setPixel(x, y, RgbAusFarbe(static_cast<TFarbe>(r.Farbe)));
    e.Bild.Transparent = true;
    e.Bild.TransparenteFarbe = Durchsichtig;
    return e;
}

// Makes `eintrag` a PNG record of `bild`, keeping its transparency; the file's bytes only when
// `kodieren` (the view needs the picture alone).
void AlsPng(TBildeintrag& eintrag, const QImage& bild, bool kodieren) {
    // The transparency has to be set aside before the record is reset below. For the same reason
    // `bild` must not refer to the picture inside `eintrag`.
    const bool transparent = eintrag.Bild.Transparent;
    const TFarbe farbe = eintrag.Bild.TransparenteFarbe;
    eintrag = TBildeintrag{};
    eintrag.Kodierung = TBildkodierung::Bilddatei;
    eintrag.Kodierbyte = 2;
    eintrag.Dateiname = "spielfeld.png";
    if (kodieren)
        eintrag.Dateidaten = Rasterkodierung::Bilddatei(bild, "png");
    eintrag.Bild.Uebernehmen(bild);
    eintrag.Bild.Transparent = transparent;
    eintrag.Bild.TransparenteFarbe = farbe;
}

} // namespace

TWerkstattmodell::TWerkstattmodell() {
    // A first field of 32 by 24 cells at 20 pixels, which gives a picture of 640 by 480.
    Neu(32, 24, 20, 2, 1);
}

// Sets the size alone and leaves cells and values unset; Abbild uses it and fills them in before
// handing the model out.
TWerkstattmodell::TWerkstattmodell(int32_t breite, int32_t hoehe) : Breite(breite), Hoehe(hoehe) {}

// Builds a complete record for an empty field and loads it through Uebernehmen, so a new field
// starts in the same state as a loaded one, without history.
void TWerkstattmodell::Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art) {
    spalten = std::clamp(spalten, 1, TBildgrenzen::MaxSeite);
    zeilen = std::clamp(zeilen, 1, TBildgrenzen::MaxSeite);
    // `spalten` is already limited to MaxSeite, so the upper bound here is at least 1 and the
    // picture's width stays within MaxSeite. The height is limited separately below.
    zelle = std::clamp(zelle, 1, TBildgrenzen::MaxSeite / spalten);
    TSpielfelddaten d;
    d.Version = std::min(version, 2u);
    d.SpielfeldKennung = NeueNummer;
    d.Zeitvorgabe = 60;
    d.Zeitbonus = 10;
    // Versions below 2 know only the kinds 0 and 1, so any other kind becomes 1, the same rule as
    // in Zusammenstellen.
    d.Spielfeldart = d.Version >= 2 ? art : (art != 0 ? 1 : 0);
    d.Schrittdauer = 150;
    d.Raster.Kodierung = TBildkodierung::Rechtecke;
    d.Raster.Breite = spalten;
    d.Raster.Hoehe = zeilen;
    // Uebernehmen takes the number of rows from this picture, so it needs its size even though no
    // cell is set yet.
    d.Raster.Bild.NeueGroesse(spalten, zeilen);
    d.Spielfeldbild.Kodierung = TBildkodierung::Rechtecke;
    d.Spielfeldbild.Breite = spalten * zelle;
    d.Spielfeldbild.Hoehe = std::min(zeilen * zelle, TBildgrenzen::MaxSeite);
    const TFarbe gras = FarbeWert(0x4C, 0x8C, 0x3C);
    d.Spielfeldbild.Rechtecke.push_back(
        {static_cast<int32_t>(gras), 0, 0, d.Spielfeldbild.Breite, d.Spielfeldbild.Hoehe});
    // The decoded picture must show what the rectangle above describes, since drawing uses the one
    // and the record stores the other.
    d.Spielfeldbild.Bild.NeueGroesse(d.Spielfeldbild.Breite, d.Spielfeldbild.Hoehe);
    d.Spielfeldbild.Bild.Bilddaten().fill(RgbAusFarbe(gras));
    d.SchrittSound = "schritt.wav";
    d.UnfallSound = "unfall.wav";
    d.Kopfbild = Figur(std::min(zelle, TBildgrenzen::MaxFigurenbreite), FarbeWert(0xE0, 0xC0, 0x20), true);
    d.Koerperbild = Figur(std::min(zelle, TBildgrenzen::MaxFigurenbreite), FarbeWert(0xC0, 0xA0, 0x10), false);
    // Up to three cells in the top row; a field of two columns gets only (0,0) and (1,0).
    for (int32_t x = 0; x < std::min(spalten, 3); ++x)
        d.Startpositionen.emplace_back(x, 0);
    Uebernehmen(std::move(d));
}

void TWerkstattmodell::BilddateiMerken(const QString& pfad) {
    // A leading colon marks a Qt resource, which is no file on disk.
    if (pfad.isEmpty() || pfad.startsWith(':'))
        return;
    // Made absolute and cleaned, so different spellings of one path are listed once.
    const QString datei = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    if (!Angaben.Bilddateien.contains(datei))
        Angaben.Bilddateien.append(datei);
}

// Replaces the whole state: the grid goes into `Zellen`, everything else into `AktuelleWerte`, and
// history and open stroke are dropped.
void TWerkstattmodell::Uebernehmen(TSpielfelddaten daten, TQuellangaben angaben) {
    Angaben = std::move(angaben);
    // A record without usable columns ends as an empty grid of 0 by 0, and the loops below do
    // nothing.
    Breite = std::max(Rasterspalten(daten), 0);
    Hoehe = Breite > 0 ? daten.Raster.Bild.Hoehe() : 0;
    // Cells the grid picture does not cover are free, as in the game's matrix.
    TSpielfeldMatrix matrix;
    matrix.RasterUebernehmen(daten.Raster.Bild, Breite);
    Zellen.assign(static_cast<size_t>(Breite) * static_cast<size_t>(Hoehe), ZelleFrei);
    for (int32_t y = 0; y < Hoehe; ++y)
        for (int32_t x = 0; x < Breite; ++x)
            Zellen[Index(x, y)] = matrix.Wert(x, y);
    // The cells and the raster as read are kept, so Zusammenstellen can give the raster back
    // untouched as long as the cells are the same.
    Urzellen = Zellen;
    Urbreite = Breite;
    Urraster = daten.Raster;
    // Emptied only now that `Urraster` has its copy. From here on the cells are the only source
    // for the grid.
    daten.Raster.Rechtecke.clear();
    daten.Raster.Dateidaten.clear();
    daten.Raster.Bild = TBild();
    // The record is const and shared, so undo steps and Abbild can hold it by pointer; a change
    // puts a new record in its place.
    AktuelleWerte = std::make_shared<const TSpielfelddaten>(std::move(daten));
    Zurueck.clear();
    Vor.clear();
    StrichOffen = false;
    GespeicherterStand = 0;
    Geaenderte.clear();
    // Asks the view for a full redraw; until that is collected, single cells need not be listed.
    WerteGeaendert = true;
    ZellenSeitAbholen = true;
    MauernBild = false;
    ++Zaehler;
}

// Puts cells and values together into a full record. Without `kodieren` the changed pictures are
// filled but their file bytes are not written, which is enough for viewing; `mauern` allows the
// walls to be drawn if the model has them switched on.
TSpielfelddaten TWerkstattmodell::Zusammenstellen(bool kodieren, bool mauern) const {
    TSpielfelddaten d = *AktuelleWerte;
    // Fields the file of that version and kind does not hold read back as the reader leaves them.
    if (d.Version == 0)
        d.HatNachfolger = false;
    // Tested after the version, which may just have cleared the flag, so a version 0 record loses
    // all of these fields.
    if (!d.HatNachfolger) {
        d.ImmerWaehlbar = 0;
        d.NachfolgerDatei.clear();
        d.NachfolgerKennung = 0;
        d.FreispielListe.clear();
    }
    // Narrowed before the tests below: a version 1 record with kind 3 becomes kind 1 and therefore
    // loses the list addresses too.
    if (d.Version < 2)
        d.Spielfeldart = d.Spielfeldart != 0 ? 1 : 0;
    if (d.Spielfeldart != 0) {
        d.Ueberspringzahl = 0;
        d.Ueberspringtext2.clear();
    }
    if (d.Spielfeldart != 2 && d.Spielfeldart != 3) {
        d.BilderlistenAdresse.clear();
        d.ErsatzbilderAdresse.clear();
    }
    // Draws into the copy only, so the stored background stays without walls and the setting can
    // be switched off again.
    if (mauern && MauernBild)
        MauernEinsetzen(d.Spielfeldbild, kodieren);
    // The contents are compared, not a flag, so a change that was undone also brings back the
    // original raster with its original bytes. The width is compared too, because equal cell lists
    // can belong to different shapes.
    if (Zellen == Urzellen && Breite == Urbreite) {
        d.Raster = Urraster;
        return d;
    }
    const QImage bild = Rasterkodierung::RasterBild(Zellen, Breite, Hoehe);
    TBildeintrag& raster = d.Raster;
    raster.Bild.Uebernehmen(bild);
    if (!kodieren) {
        // A rectangle record has its own size fields, and they have to follow the grid even when
        // nothing is encoded.
        if (raster.Kodierung == TBildkodierung::Rechtecke) {
            raster.Breite = Breite;
            raster.Hoehe = Hoehe;
        }
        return d;
    }
    switch (raster.Kodierung) {
    case TBildkodierung::Rechtecke:
        raster.Breite = Breite;
        raster.Hoehe = Hoehe;
        raster.Rechtecke = Rasterkodierung::RechteckeAusRaster(Zellen, Breite, Hoehe);
        break;
    case TBildkodierung::Bitmapdatei:
        raster.Dateidaten = Rasterkodierung::Bilddatei(bild, "bmp");
        break;
    case TBildkodierung::Bilddatei: {
        // Codes must come back exactly: a lossy format becomes PNG.
        QByteArray endung = TGrafik::Endung(raster.Dateiname);
        if (endung != "bmp" && endung != "png") {
            // The name changes together with the format, so its ending still fits the data.
            raster.Dateiname = "raster.png";
            endung = "png";
        }
        raster.Dateidaten = Rasterkodierung::Bilddatei(bild, endung.constData());
        break;
    }
    }
    return d;
}

// The full record for writing, with the walls drawn in if they are switched on.
TSpielfelddaten TWerkstattmodell::Daten() const {
    return Zusammenstellen(true, true);
}

// Like Daten, but with the background as it is stored, without walls.
TSpielfelddaten TWerkstattmodell::Grunddaten() const {
    return Zusammenstellen(true, false);
}

// Leaves out the costly encoding, so the changed pictures are current but their file bytes are
// not.
TSpielfelddaten TWerkstattmodell::Anzeigedaten() const {
    return Zusammenstellen(false, true);
}

// A copy of the contents without history, open stroke or pending changes. The values are shared
// rather than copied, which works because the record is never altered in place.
TWerkstattmodell TWerkstattmodell::Abbild() const {
    TWerkstattmodell a(Breite, Hoehe);
    a.Zellen = Zellen;
    a.Urzellen = Urzellen;
    a.Urbreite = Urbreite;
    a.Urraster = Urraster;
    a.AktuelleWerte = AktuelleWerte;
    a.Angaben = Angaben;
    a.MauernBild = MauernBild;
    return a;
}

// `bild` shows only the part `bereich` of the whole picture, so its pixel (0,0) is the top left
// corner of `bereich`. It needs 32 bits per pixel and at least the size of `bereich`.
void TWerkstattmodell::MauernZeichnen(QImage& bild, const QRect& bereich, int32_t zelle) const {
    if (zelle < 1)
        return;
    const QRgb stein = qRgb(0x8A, 0x7A, 0x66);
    const QRgb kante = qRgb(0x4E, 0x42, 0x36);
    const QRgb licht = qRgb(0xB0, 0xA0, 0x88);
    const QRect flaeche = bereich.intersected(QRect(0, 0, Breite * zelle, Hoehe * zelle));
    if (flaeche.isEmpty())
        return;
    // QRect::right and bottom are inclusive, and so are these cell numbers. With cells of 20
    // pixels, an area from x 15 to 44 touches the cells 0 to 2.
    const int32_t x0 = flaeche.left() / zelle;
    const int32_t x1 = flaeche.right() / zelle;
    const int32_t y0 = flaeche.top() / zelle;
    const int32_t y1 = flaeche.bottom() / zelle;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            if (Zellen[Index(x, y)] != ZelleMauer)
                continue;
            // Border cells may lie only partly in the area; the cut keeps the writes below inside
            // `bild`.
            const QRect block = QRect(x * zelle, y * zelle, zelle, zelle).intersected(flaeche);
            for (int by = block.top(); by <= block.bottom(); ++by) {
                auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(by - bereich.top()));
                const int py = by - y * zelle;
                for (int bx = block.left(); bx <= block.right(); ++bx) {
                    const int px = bx - x * zelle;
                    // The dark edge is tested first, so it wins where both meet: in a cell of 20,
                    // pixel (0,0) is light and (0,19) is dark.
                    const bool rand = px == zelle - 1 || py == zelle - 1;
                    const bool hell = px == 0 || py == 0;
                    zeile[bx - bereich.left()] = rand ? kante : hell ? licht : stein;
                }
            }
        }
}

void TWerkstattmodell::MauernEinsetzen(TBildeintrag& eintrag, bool kodieren) const {
    const int32_t spalten = Breite;
    // Pixels per cell follow from the picture's width, for example 640 / 32 = 20. With less than
    // one pixel per cell the picture stays as it is.
    const int32_t zelle = spalten > 0 ? eintrag.Bild.Breite() / spalten : 0;
    if (zelle < 1)
        return;
    // MauernZeichnen writes whole QRgb values into the rows, so the picture needs this format.
    QImage bild = eintrag.Bild.Bilddaten().convertToFormat(QImage::Format_RGB32);
    MauernZeichnen(bild, bild.rect(), zelle);
    AlsPng(eintrag, bild, kodieren);
}

int32_t TWerkstattmodell::Code(int32_t x, int32_t y) const {
    return Innen(x, y) ? Zellen[Index(x, y)] : -1;
}

// The way editing tools change a cell: it records old and new code in the open stroke for undo and
// notes the cell for the view. The caller must have opened a stroke and checked the position.
void TWerkstattmodell::Setzen(uint32_t index, int32_t code) {
    int32_t& zelle = Zellen[index];
    // An equal code leaves no trace, so a stroke that changes nothing later leaves no step either.
    if (zelle == code)
        return;
    Strich.Zellen.push_back({index, zelle, code});
    zelle = code;
    ++Zaehler;
    ZellenSeitAbholen = true;
    // With a full redraw pending the list would be of no use. When it grows past the limit it is
    // swapped for a full redraw.
    if (!WerteGeaendert) {
        Geaenderte.push_back(index);
        if (Geaenderte.size() > HoechstensEinzeln) {
            Geaenderte.clear();
            WerteGeaendert = true;
        }
    }
}

// An open stroke is closed first, so its changes stay a step of their own instead of being lost.
void TWerkstattmodell::StrichBeginnen(const QString& titel) {
    if (StrichOffen)
        StrichBeenden();
    Strich = TBearbeitungsschritt{};
    Strich.Titel = titel;
    StrichOffen = true;
}

// Within an open stroke the cell joins that stroke; without one it becomes a step of its own.
void TWerkstattmodell::Pinseln(int32_t x, int32_t y, int32_t code) {
    const bool eigenerSchritt = !StrichOffen;
    if (eigenerSchritt)
        StrichBeginnen(QStringLiteral("Stift"));
    if (Innen(x, y))
        Setzen(Index(x, y), code);
    if (eigenerSchritt)
        StrichBeenden();
}

void TWerkstattmodell::StrichBeenden() {
    if (!StrichOffen)
        return;
    StrichOffen = false;
    // Empty strokes are dropped, so a click without effect does not clear the steps that could be
    // redone.
    if (!Strich.Zellen.empty())
        SchrittAbschliessen(std::move(Strich));
    Strich = TBearbeitungsschritt{};
}

// Each step gets a fresh number, by which WerteAendern and BereichErsetzen recognise it later. The
// undone steps are cleared, because they no longer fit the new state.
void TWerkstattmodell::SchrittAbschliessen(TBearbeitungsschritt schritt) {
    ++Zaehler;
    schritt.Nummer = NaechsteNummer++;
    Zurueck.push_back(std::move(schritt));
    Vor.clear();
}

// Bresenham's line with both ends included. From (0,0) to (2,1) it gives (0,0), (1,1), (2,1); with
// `vierfach` (1,0) comes in after the start, so neighbouring cells always share a side.
std::vector<TZolkElemente> TWerkstattmodell::Linienzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                                         bool vierfach) {
    std::vector<TZolkElemente> zellen;
    // Reckoned in 64 bits, since the difference of two 32 bit values may not fit in 32.
    const int64_t dx = std::llabs(int64_t{x1} - x0);
    const int64_t dy = -std::llabs(int64_t{y1} - y0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    int64_t fehler = dx + dy;
    int32_t x = x0;
    int32_t y = y0;
    for (;;) {
        zellen.emplace_back(x, y);
        if (x == x1 && y == y1)
            break;
        const int64_t doppelt = 2 * fehler;
        // Both tests use the error from before the step, so both can hold at once, which is the
        // diagonal step.
        const bool waagerecht = doppelt >= dy;
        const bool senkrecht = doppelt <= dx;
        if (waagerecht && senkrecht && vierfach) {
            // A diagonal step becomes two straight ones.
            fehler += dy;
            x += sx;
            zellen.emplace_back(x, y);
            fehler += dx;
            y += sy;
            continue;
        }
        if (waagerecht) {
            fehler += dy;
            x += sx;
        }
        if (senkrecht) {
            fehler += dx;
            y += sy;
        }
    }
    return zellen;
}

// Cells outside the grid are skipped one by one, so a line may begin or end outside.
void TWerkstattmodell::Linie(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code) {
    StrichBeginnen(QStringLiteral("Linie"));
    for (const TZolkElemente& p : Linienzellen(x0, y0, x1, y1, false))
        if (Innen(p.X(), p.Y()))
            Setzen(Index(p.X(), p.Y()), code);
    StrichBeenden();
}

void TWerkstattmodell::Rechteck(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code) {
    StrichBeginnen(QStringLiteral("Rechteck"));
    // The corners may come in any order, and clipping before the loops avoids running over cells
    // outside. A rectangle wholly outside gives an empty range and no step.
    const int32_t links = std::max(std::min(x0, x1), 0);
    const int32_t rechts = std::min(std::max(x0, x1), Breite - 1);
    const int32_t oben = std::max(std::min(y0, y1), 0);
    const int32_t unten = std::min(std::max(y0, y1), Hoehe - 1);
    for (int32_t y = oben; y <= unten; ++y)
        for (int32_t x = links; x <= rechts; ++x)
            Setzen(Index(x, y), code);
    StrichBeenden();
}

void TWerkstattmodell::Fuellen(int32_t x, int32_t y, int32_t code) {
    if (!Innen(x, y))
        return;
    const int32_t alt = Zellen[Index(x, y)];
    // Needed for the loop to end: with equal codes a set cell would still match `alt` and be
    // pushed again and again.
    if (alt == code)
        return;
    StrichBeginnen(QStringLiteral("Füllen"));
    // A list of open cells takes the place of recursion, so large areas do not use up the call
    // stack. Only the four straight neighbours spread the fill.
    std::vector<uint32_t> offen{Index(x, y)};
    Setzen(Index(x, y), code);
    while (!offen.empty()) {
        const TZolkElemente p = Position(offen.back());
        offen.pop_back();
        const TZolkElemente nachbarn[] = {{p.X() - 1, p.Y()}, {p.X() + 1, p.Y()}, {p.X(), p.Y() - 1}, {p.X(), p.Y() + 1}};
        for (const TZolkElemente& n : nachbarn) {
            if (!Innen(n.X(), n.Y()) || Zellen[Index(n.X(), n.Y())] != alt)
                continue;
            // Set before it is pushed, so no cell enters the list twice.
            Setzen(Index(n.X(), n.Y()), code);
            offen.push_back(Index(n.X(), n.Y()));
        }
    }
    StrichBeenden();
}

// `weg` runs from the tail, and one more cell is put behind it, so the start positions are one
// longer than the path. Paths of fewer than two cells have no direction and are ignored.
void TWerkstattmodell::SchlangeSetzen(const std::vector<TZolkElemente>& weg) {
    if (weg.size() < 2)
        return;
    const auto frei = [&](int32_t x, int32_t y) {
        return Innen(x, y) && std::find(weg.begin(), weg.end(), TZolkElemente(x, y)) == weg.end();
    };
    const TZolkElemente schwanz = weg[0];
    // The step from the second cell to the tail, carried on: for a path (3,2), (4,2) it is (-1,0),
    // and the extra cell is (2,2).
    const int32_t dx = schwanz.X() - weg[1].X();
    const int32_t dy = schwanz.Y() - weg[1].Y();
    TZolkElemente hinten(schwanz.X() + dx, schwanz.Y() + dy);
    if (!frei(hinten.X(), hinten.Y())) {
        // If the straight extension is off the grid or on the path, the first free neighbour is
        // taken, in the order left, above, right, below.
        const TZolkElemente nachbarn[] = {{schwanz.X() - 1, schwanz.Y()},
                                          {schwanz.X(), schwanz.Y() - 1},
                                          {schwanz.X() + 1, schwanz.Y()},
                                          {schwanz.X(), schwanz.Y() + 1}};
        for (const TZolkElemente& n : nachbarn)
            if (frei(n.X(), n.Y())) {
                hinten = n;
                break;
            }
    }
    TSpielfelddaten neu = Werte();
    neu.Startpositionen.clear();
    neu.Startpositionen.push_back(hinten);
    neu.Startpositionen.insert(neu.Startpositionen.end(), weg.begin(), weg.end());
    WerteAendern(QStringLiteral("Schlange setzen"), neu);
}

// Makes `neu` the current values and notes both sides in the step. It does not add the step to the
// history; the caller does that.
void TWerkstattmodell::WerteSetzen(TBearbeitungsschritt& schritt, const TSpielfelddaten& neu) {
    schritt.WerteVorher = AktuelleWerte;
    auto nachher = std::make_shared<TSpielfelddaten>(neu);
    // The grid lives in the cells; the record keeps only how it is stored.
    nachher->Raster.Rechtecke.clear();
    nachher->Raster.Dateidaten.clear();
    nachher->Raster.Bild = TBild();
    schritt.WerteNachher = nachher;
    AktuelleWerte = schritt.WerteNachher;
    WerteGeaendert = true;
}

void TWerkstattmodell::WerteAendern(const QString& titel, const TSpielfelddaten& neu) {
    // Field 0 is never merged, so each such change is its own step.
    WerteAendern(titel, neu, 0);
}

// Successive changes of the same field, such as typing in a text box, become one step, and one
// undo returns to the values before the first of them.
void TWerkstattmodell::WerteAendern(const QString& titel, const TSpielfelddaten& neu, uint64_t feld) {
    StrichBeenden();
    // Merging needs the last step to be for this field and nothing waiting for redo. The saved
    // step is left alone: changed contents under its old number would still look saved.
    if (feld != 0 && !Zurueck.empty() && Vor.empty() && Zurueck.back().Feld == feld &&
        Zurueck.back().Nummer != GespeicherterStand) {
        // The step keeps the values before the first change of the field.
        TBearbeitungsschritt& letzter = Zurueck.back();
        // WerteSetzen puts the current values into WerteVorher, so the older ones are set aside
        // and restored after it.
        const auto vorher = letzter.WerteVorher;
        WerteSetzen(letzter, neu);
        letzter.WerteVorher = vorher;
        ++Zaehler;
        return;
    }
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    schritt.Feld = feld;
    WerteSetzen(schritt, neu);
    SchrittAbschliessen(std::move(schritt));
}

// Changes the code of a kind of element and all cells that carry the old one, in a single step, so
// undo cannot separate the two.
void TWerkstattmodell::KennfarbeAendern(size_t art, int32_t code) {
    if (art >= Werte().Elemente.size())
        return;
    TSpielfelddaten neu = Werte();
    const int32_t alt = neu.Elemente[art].Kennfarbe;
    neu.Elemente[art].Kennfarbe = code;
    StrichBeginnen(QStringLiteral("Code ändern"));
    for (uint32_t i = 0; i < Zellen.size(); ++i)
        if (Zellen[i] == alt)
            Setzen(i, code);
    // Closed by hand: StrichBeenden would finish the step without the values, and would drop it
    // altogether if no cell carried the old code.
    StrichOffen = false;
    WerteSetzen(Strich, neu);
    SchrittAbschliessen(std::move(Strich));
    Strich = TBearbeitungsschritt{};
}

// Plays a step in either direction. It writes the cells directly and not through Setzen, which
// would record the undoing as a new change.
void TWerkstattmodell::Anwenden(const TBearbeitungsschritt& schritt, bool rueckwaerts) {
    const auto setzen = [this](uint32_t index, int32_t code) {
        Zellen[index] = code;
        ZellenSeitAbholen = true;
        if (!WerteGeaendert)
            Geaenderte.push_back(index);
    };
    // Backwards the order matters when a stroke met a cell twice: after 1 to 5 to 7, the reverse
    // run sets 5 and then 1, while a forward run would end at 5.
    if (rueckwaerts)
        for (auto it = schritt.Zellen.rbegin(); it != schritt.Zellen.rend(); ++it)
            setzen(it->Index, it->Alt);
    else
        for (const TZellaenderung& a : schritt.Zellen)
            setzen(a.Index, a.Neu);
    if (Geaenderte.size() > HoechstensEinzeln) {
        Geaenderte.clear();
        WerteGeaendert = true;
    }
    const auto& raster = rueckwaerts ? schritt.RasterVorher : schritt.RasterNachher;
    if (raster)
        RasterSetzen(*raster);
    const auto& werte = rueckwaerts ? schritt.WerteVorher : schritt.WerteNachher;
    if (werte) {
        AktuelleWerte = werte;
        WerteGeaendert = true;
    }
    const int8_t mauern = rueckwaerts ? schritt.MauernVorher : schritt.MauernNachher;
    // A negative value means that the step did not touch the wall setting.
    if (mauern >= 0) {
        MauernBild = mauern != 0;
        WerteGeaendert = true;
    }
    ++Zaehler;
}

// Moves the newest step from one stack to the other and applies it; undo and redo differ only in
// the stacks and the direction.
bool TWerkstattmodell::Verschieben(std::vector<TBearbeitungsschritt>& von, std::vector<TBearbeitungsschritt>& nach,
                                   bool rueckwaerts) {
    // An open stroke first becomes a finished step, so undo takes back that stroke, and redo finds
    // nothing left if it changed any cell.
    StrichBeenden();
    if (von.empty())
        return false;
    Anwenden(von.back(), rueckwaerts);
    nach.push_back(std::move(von.back()));
    von.pop_back();
    return true;
}

bool TWerkstattmodell::Rueckgaengig() {
    return Verschieben(Zurueck, Vor, true);
}

bool TWerkstattmodell::Wiederholen() {
    return Verschieben(Vor, Zurueck, false);
}

// Only the setting is stored here; the pixels are drawn when Zusammenstellen builds a record.
void TWerkstattmodell::MauernImBildSetzen(bool an) {
    if (an == MauernBild)
        return;
    StrichBeenden();
    TBearbeitungsschritt schritt;
    schritt.Titel = an ? QStringLiteral("Mauern ins Bild zeichnen") : QStringLiteral("Mauern nicht ins Bild zeichnen");
    schritt.MauernVorher = MauernBild ? 1 : 0;
    schritt.MauernNachher = an ? 1 : 0;
    MauernBild = an;
    WerteGeaendert = true;
    SchrittAbschliessen(std::move(schritt));
}

// Looks for a code that no kind of element uses, starting near `wunsch`, and gives -1 if there is
// none. Only the element list is checked, not the cells.
int32_t TWerkstattmodell::FreieKennfarbe(int32_t wunsch) const {
    const auto belegt = [this](int32_t code) {
        for (const TSpielfelddaten::TElementeintrag& e : AktuelleWerte->Elemente)
            if (e.Kennfarbe == code)
                return true;
        return false;
    };
    // Keeps 24 bits and clears the lowest, so only even codes are tried: 0x101 starts at 0x100.
    int32_t code = wunsch & 0xFFFFFE;
    // There are 0x800000 even values in 24 bits, so the loop sees each of them at least once
    // before giving up.
    for (int64_t versuche = 0; versuche <= 0x800000; ++versuche) {
        if (code > ZelleMauer && !belegt(code))
            return code;
        // Wraps round: 0xFFFFFE + 2 is masked to 0, and the search goes on from the bottom, where
        // codes up to ZelleMauer are passed over.
        code = (code + 2) & 0xFFFFFE;
    }
    return -1;
}

// Hands over what has changed since the last call and resets the notes, so two readers would take
// changes from each other.
TAenderungen TWerkstattmodell::AenderungenAbholen() {
    TAenderungen a;
    a.Werte = WerteGeaendert;
    a.ZellenGeaendert = ZellenSeitAbholen || !Geaenderte.empty();
    ZellenSeitAbholen = false;
    // With `Werte` set the list stays empty, as everything is drawn anew; ZellenGeaendert still
    // tells whether cells were set.
    if (!WerteGeaendert)
        a.Zellen = std::move(Geaenderte);
    // Also needed after the move, which leaves the vector in an unspecified state.
    Geaenderte.clear();
    WerteGeaendert = false;
    return a;
}

// The cells may lie outside the grid or appear twice; the first are skipped, and the second have
// no effect in Setzen.
void TWerkstattmodell::ZellenSetzen(const QString& titel, const std::vector<TZolkElemente>& zellen, int32_t code) {
    StrichBeginnen(titel);
    for (const TZolkElemente& p : zellen)
        if (Innen(p.X(), p.Y()))
            Setzen(Index(p.X(), p.Y()), code);
    StrichBeenden();
}

// `ort` is where the top left cell of the stamp lands. Within an open stroke several stamps form
// one step.
void TWerkstattmodell::Stempeln(TZolkElemente ort, const TWerkstattbereich& bereich) {
    const bool eigenerSchritt = !StrichOffen;
    if (eigenerSchritt)
        StrichBeginnen(QStringLiteral("Stempel"));
    for (int32_t y = 0; y < bereich.Hoehe(); ++y)
        for (int32_t x = 0; x < bereich.Breite(); ++x) {
            const int32_t code = bereich.Code(x, y);
            // Empty cells of the stamp leave the ground as it is, and ZelleZolk is written as a
            // free cell.
            if (code != TWerkstattbereich::Leer && Innen(ort.X() + x, ort.Y() + y))
                Setzen(Index(ort.X() + x, ort.Y() + y), code == ZelleZolk ? ZelleFrei : code);
        }
    if (eigenerSchritt)
        StrichBeenden();
}

// Not clipped to the grid, so whoever sets the cells has to test them. The outline of a 3 by 3 box
// has 8 cells, the filled one 9.
std::vector<TZolkElemente> TWerkstattmodell::Rechteckzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                                           bool gefuellt) {
    std::vector<TZolkElemente> zellen;
    const int32_t links = std::min(x0, x1);
    const int32_t rechts = std::max(x0, x1);
    const int32_t oben = std::min(y0, y1);
    const int32_t unten = std::max(y0, y1);
    for (int32_t y = oben; y <= unten; ++y)
        for (int32_t x = links; x <= rechts; ++x)
            if (gefuellt || x == links || x == rechts || y == oben || y == unten)
                zellen.emplace_back(x, y);
    return zellen;
}

std::vector<TZolkElemente> TWerkstattmodell::Ellipsenzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                                            bool gefuellt) {
    const int32_t links = std::min(x0, x1);
    const int32_t oben = std::min(y0, y1);
    // Both corners belong to the box, so x from 2 to 4 gives a width of 3.
    const int32_t breite = std::max(x0, x1) - links + 1;
    const int32_t hoehe = std::max(y0, y1) - oben + 1;
    // A cell belongs to the ellipse when its centre lies inside the ellipse through the box's
    // edges; the outline is the inner cells with a neighbour outside.
    const double a = breite / 2.0;
    const double b = hoehe / 2.0;
    const auto innen = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= breite || y >= hoehe)
            return false;
        const double dx = (x + 0.5 - a) / a;
        const double dy = (y + 0.5 - b) / b;
        // The small allowance keeps centres lying exactly on the edge from dropping out through
        // rounding. In a 4 by 4 box a corner gives 0.75² + 0.75² = 1.125 and is left out; in a 3
        // by 3 box it gives about 0.89 and stays.
        return dx * dx + dy * dy <= 1.0 + 1e-9;
    };
    std::vector<TZolkElemente> zellen;
    for (int32_t y = 0; y < hoehe; ++y)
        for (int32_t x = 0; x < breite; ++x) {
            if (!innen(x, y))
                continue;
            const bool rand = !innen(x - 1, y) || !innen(x + 1, y) || !innen(x, y - 1) || !innen(x, y + 1);
            if (gefuellt || rand)
                zellen.emplace_back(links + x, oben + y);
        }
    return zellen;
}

std::vector<TZolkElemente> TWerkstattmodell::Pinselzellen(const std::vector<TZolkElemente>& zellen, int32_t groesse) {
    if (groesse <= 1)
        return zellen;
    // The brush sits centred for odd sizes and reaches one cell further right and down for even
    // ones: size 3 covers -1 to 1, size 4 covers -1 to 2.
    const int32_t vor = (groesse - 1) / 2;
    std::vector<TZolkElemente> alle;
    alle.reserve(zellen.size() * static_cast<size_t>(groesse * groesse));
    // Neighbouring squares overlap and the repeats stay in the list; Setzen ignores them when they
    // are painted with one code.
    for (const TZolkElemente& z : zellen)
        for (int32_t dy = 0; dy < groesse; ++dy)
            for (int32_t dx = 0; dx < groesse; ++dx)
                alle.emplace_back(z.X() - vor + dx, z.Y() - vor + dy);
    return alle;
}

// Copies a rectangle of cells that may reach beyond the grid; the cells out there are not set in
// the copy.
TWerkstattbereich TWerkstattmodell::Ausschnitt(TZolkElemente ort, int32_t breite, int32_t hoehe) const {
    TWerkstattbereich b(breite, hoehe);
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (Innen(ort.X() + x, ort.Y() + y))
                b.Setzen(x, y, Zellen[Index(ort.X() + x, ort.Y() + y)]);
    return b;
}

// The mask gives the size and the shape: only where it holds a code is the cell below copied, and
// the code itself does not matter.
TWerkstattbereich TWerkstattmodell::Ausschnitt(TZolkElemente ort, const TWerkstattbereich& maske) const {
    TWerkstattbereich b(maske.Breite(), maske.Hoehe());
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (maske.Code(x, y) != TWerkstattbereich::Leer && Innen(ort.X() + x, ort.Y() + y))
                b.Setzen(x, y, Zellen[Index(ort.X() + x, ort.Y() + y)]);
    return b;
}

// Collects all cells with the code at (x, y), whether they touch or not, in the smallest rectangle
// around them. `ort` receives its top left corner and stays unchanged if the position is outside.
TWerkstattbereich TWerkstattmodell::GleicheCodes(int32_t x, int32_t y, TZolkElemente& ort) const {
    if (!Innen(x, y))
        return {};
    const int32_t code = Zellen[Index(x, y)];
    // The bounds start turned inside out, so the first hit sets all four. The cell asked for is
    // itself a hit, so the rectangle is never empty.
    int32_t links = Breite, oben = Hoehe, rechts = -1, unten = -1;
    for (int32_t j = 0; j < Hoehe; ++j)
        for (int32_t i = 0; i < Breite; ++i)
            if (Zellen[Index(i, j)] == code) {
                links = std::min(links, i);
                rechts = std::max(rechts, i);
                oben = std::min(oben, j);
                unten = std::max(unten, j);
            }
    ort = TZolkElemente(links, oben);
    TWerkstattbereich b(rechts - links + 1, unten - oben + 1);
    for (int32_t j = oben; j <= unten; ++j)
        for (int32_t i = links; i <= rechts; ++i)
            if (Zellen[Index(i, j)] == code)
                b.Setzen(i - links, j - oben, code);
    return b;
}

// Clears the cells of `alt` and puts `neu` at its place, for moving or turning a selection. With
// `zusammenfassen`, repeated calls become one step that leads from the very first place to the
// last.
void TWerkstattmodell::BereichErsetzen(const QString& titel, TZolkElemente altOrt, const TWerkstattbereich& alt,
                                       TZolkElemente neuOrt, const TWerkstattbereich& neu, bool zusammenfassen) {
    StrichBeenden();
    // Merges only if the newest step is the one this method made last; any other step in between
    // starts a new one.
    if (zusammenfassen && Ersetzschritt != 0 && !Zurueck.empty() && Zurueck.back().Nummer == Ersetzschritt) {
        // The step before is taken back and done again together with this one.
        Verschieben(Zurueck, Vor, true);
        // The step taken back must not come up for redo, since the combined one replaces it.
        Vor.clear();
        altOrt = ErsetzOrt;
    } else {
        // Kept for later merged calls, which clear this first place and not the one passed to
        // them.
        ErsetzOrt = altOrt;
        ErsetzAlt = alt;
    }
    const TWerkstattbereich& weg = ErsetzAlt;
    // The union of both rectangles within the grid, each cell set once to what it ends as.
    const int32_t links = std::max(std::min(altOrt.X(), neuOrt.X()), 0);
    const int32_t oben = std::max(std::min(altOrt.Y(), neuOrt.Y()), 0);
    // Right and bottom are exclusive here, unlike in Rechteck.
    const int32_t rechts = std::min(std::max(altOrt.X() + weg.Breite(), neuOrt.X() + neu.Breite()), Breite);
    const int32_t unten = std::min(std::max(altOrt.Y() + weg.Hoehe(), neuOrt.Y() + neu.Hoehe()), Hoehe);
    StrichBeginnen(titel);
    if (rechts > links && unten > oben) {
        const int32_t b = rechts - links;
        // -1 marks cells that neither area touches. Collecting the result first means that a cell
        // in both areas is recorded once, or not at all if it ends as it was.
        std::vector<int32_t> ziel(static_cast<size_t>(b) * static_cast<size_t>(unten - oben), -1);
        const auto feld = [&](int32_t x, int32_t y) -> int32_t& {
            return ziel[static_cast<size_t>(y - oben) * static_cast<size_t>(b) + static_cast<size_t>(x - links)];
        };
        for (int32_t y = 0; y < weg.Hoehe(); ++y)
            for (int32_t x = 0; x < weg.Breite(); ++x)
                if (weg.Code(x, y) != TWerkstattbereich::Leer && Innen(altOrt.X() + x, altOrt.Y() + y))
                    feld(altOrt.X() + x, altOrt.Y() + y) = ZelleFrei;
        // Has to follow the clearing, so that the new content wins where they overlap: a full
        // strip two cells wide moved from x 3 to x 4 frees only column 3.
        for (int32_t y = 0; y < neu.Hoehe(); ++y)
            for (int32_t x = 0; x < neu.Breite(); ++x) {
                const int32_t code = neu.Code(x, y);
                if (code != TWerkstattbereich::Leer && Innen(neuOrt.X() + x, neuOrt.Y() + y))
                    feld(neuOrt.X() + x, neuOrt.Y() + y) = code == ZelleZolk ? ZelleFrei : code;
            }
        for (int32_t y = oben; y < unten; ++y)
            for (int32_t x = links; x < rechts; ++x)
                if (feld(x, y) >= 0)
                    Setzen(Index(x, y), feld(x, y));
    }
    // Read before StrichBeenden, which empties the stroke.
    const bool geaendert = !Strich.Zellen.empty();
    StrichBeenden();
    // Without a change no step was added, so 0 keeps the next call from merging with an unrelated
    // one.
    Ersetzschritt = geaendert ? Zurueck.back().Nummer : 0;
}

// Shift of the old contents along one axis: 0 or less holds the start, 1 the middle, anything
// above the end. Growing from 20 to 25 gives 0, 2 or 5; the half is rounded towards zero.
int32_t TWerkstattmodell::Ankerversatz(int32_t alt, int32_t neu, int32_t anker) {
    return anker <= 0 ? 0 : anker == 1 ? (neu - alt) / 2 : neu - alt;
}

void TWerkstattmodell::RasterSetzen(const TRasterstand& raster) {
    Breite = raster.Breite;
    Hoehe = raster.Hoehe;
    Zellen = raster.Zellen;
    // The noted cell numbers were counted with the old width and would now point to other cells,
    // so a full redraw replaces them.
    Geaenderte.clear();
    WerteGeaendert = true;
}

// Changes grid, background and start positions in one step. Sizes below 1 or pictures beyond
// MaxSeite give false and change nothing.
bool TWerkstattmodell::GroesseAendern(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle,
                                      TBildanpassung bildwahl) {
    if (spalten < 1 || zeilen < 1 || zelle < 1 || int64_t{spalten} * zelle > TBildgrenzen::MaxSeite ||
        int64_t{zeilen} * zelle > TBildgrenzen::MaxSeite)
        return false;
    StrichBeenden();
    // At least 1, because the scale for Mitwandern divides by it.
    const int32_t alteZelle = std::max(Zellgroesse(Daten()), 1);
    // Both grids are kept whole, since a list of single cells would not hold across a change of
    // width.
    auto vorher = std::make_shared<TRasterstand>(TRasterstand{Breite, Hoehe, Zellen});
    auto nachher = std::make_shared<TRasterstand>();
    nachher->Breite = spalten;
    nachher->Hoehe = zeilen;
    nachher->Zellen.assign(static_cast<size_t>(spalten) * static_cast<size_t>(zeilen), ZelleFrei);
    for (int32_t y = 0; y < Hoehe; ++y)
        for (int32_t x = 0; x < Breite; ++x) {
            const int32_t nx = x + versatz.X();
            const int32_t ny = y + versatz.Y();
            // Cells pushed over the edge are dropped, and new ones keep the free code from the
            // filling above.
            if (nx >= 0 && ny >= 0 && nx < spalten && ny < zeilen)
                nachher->Zellen[static_cast<size_t>(ny) * static_cast<size_t>(spalten) + static_cast<size_t>(nx)] =
                    Zellen[Index(x, y)];
        }

    TSpielfelddaten neu = Werte();
    neu.Raster.Breite = spalten;
    neu.Raster.Hoehe = zeilen;
    const QImage altesBild = neu.Spielfeldbild.Bild.Bilddaten().convertToFormat(QImage::Format_RGB32);
    QImage bild(spalten * zelle, zeilen * zelle, QImage::Format_RGB32);
    // New parts take the colour of the old picture's top left pixel.
    bild.fill(altesBild.isNull() ? QColor(0x4C, 0x8C, 0x3C).rgb() : altesBild.pixel(0, 0));
    {
        // The inner block ends the painter before the picture is encoded below.
        QPainter maler(&bild);
        switch (bildwahl) {
        case TBildanpassung::Skalieren:
            maler.drawImage(bild.rect(), altesBild);
            break;
        case TBildanpassung::Beibehalten:
            maler.drawImage(0, 0, altesBild);
            break;
        // The picture follows the cells: with cells going from 20 to 10 pixels and a shift of 2,
        // it is drawn at half size, starting at pixel 20.
        case TBildanpassung::Mitwandern: {
            const double f = static_cast<double>(zelle) / alteZelle;
            maler.drawImage(QRectF(versatz.X() * zelle, versatz.Y() * zelle, altesBild.width() * f,
                                   altesBild.height() * f),
                            altesBild);
            break;
        }
        }
    }
    AlsPng(neu.Spielfeldbild, bild, true);

    bool passt = !neu.Startpositionen.empty();
    // The start positions move with the cells. If even one falls outside, all are replaced by up
    // to three cells in the top row, as in Neu.
    for (TZolkElemente& p : neu.Startpositionen) {
        p = TZolkElemente(p.X() + versatz.X(), p.Y() + versatz.Y());
        passt = passt && p.X() >= 0 && p.Y() >= 0 && p.X() < spalten && p.Y() < zeilen;
    }
    if (!passt) {
        neu.Startpositionen.clear();
        for (int32_t x = 0; x < std::min(spalten, 3); ++x)
            neu.Startpositionen.emplace_back(x, 0);
    }

    TBearbeitungsschritt schritt;
    schritt.Titel = QStringLiteral("Größe ändern");
    schritt.RasterVorher = vorher;
    schritt.RasterNachher = nachher;
    // Redo goes through the same call in Anwenden, so doing and redoing give the same grid.
    RasterSetzen(*nachher);
    WerteSetzen(schritt, neu);
    SchrittAbschliessen(std::move(schritt));
    return true;
}

QStringList TWerkstattmodell::Verlauf() const {
    QStringList titel;
    for (const TBearbeitungsschritt& s : Zurueck)
        titel.append(s.Titel);
    // The next step to redo lies at the back of `Vor`, so it is read in reverse and the list runs
    // from oldest to newest: Zurueck A, B and Vor D, C give A, B, C, D.
    for (auto it = Vor.rbegin(); it != Vor.rend(); ++it)
        titel.append(it->Titel);
    return titel;
}
