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
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// More changed cells than this are drawn as a whole picture anew.
constexpr size_t HoechstensEinzeln = 1 << 20;

// A picture of rectangles: a square of the colour on a transparent ground, with an eye for a head.
TBildeintrag Figur(int32_t zelle, TFarbe farbe, bool auge) {
    constexpr TFarbe Durchsichtig = 0xFF00FF;
    TBildeintrag e;
    e.Kodierung = TBildkodierung::Rechtecke;
    e.Breite = zelle;
    e.Hoehe = zelle;
    const int32_t rand = zelle >= 6 ? zelle / 8 + 1 : 0;
    e.Rechtecke.push_back({static_cast<int32_t>(Durchsichtig), 0, 0, zelle, zelle});
    e.Rechtecke.push_back({static_cast<int32_t>(farbe), rand, rand, zelle - rand, zelle - rand});
    if (auge && zelle >= 6) {
        const int32_t a = std::max(zelle / 6, 1);
        e.Rechtecke.push_back({0, zelle - rand - 2 * a, zelle / 2 - a - a / 2, zelle - rand - a, zelle / 2 - a / 2});
    }
    // The decoded side, as the reader would give it.
    e.Bild.NeueGroesse(zelle, zelle);
    QImage& bild = e.Bild.Bilddaten();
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
    Neu(32, 24, 20, 2, 1);
}

TWerkstattmodell::TWerkstattmodell(int32_t breite, int32_t hoehe) : Breite(breite), Hoehe(hoehe) {}

void TWerkstattmodell::Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art) {
    spalten = std::clamp(spalten, 1, TBildgrenzen::MaxSeite);
    zeilen = std::clamp(zeilen, 1, TBildgrenzen::MaxSeite);
    zelle = std::clamp(zelle, 1, TBildgrenzen::MaxSeite / spalten);
    TSpielfelddaten d;
    d.Version = std::min(version, 2u);
    d.SpielfeldKennung = NeueNummer;
    d.Zeitvorgabe = 60;
    d.Zeitbonus = 10;
    d.Spielfeldart = d.Version >= 2 ? art : (art != 0 ? 1 : 0);
    d.Schrittdauer = 150;
    d.Raster.Kodierung = TBildkodierung::Rechtecke;
    d.Raster.Breite = spalten;
    d.Raster.Hoehe = zeilen;
    d.Raster.Bild.NeueGroesse(spalten, zeilen);
    d.Spielfeldbild.Kodierung = TBildkodierung::Rechtecke;
    d.Spielfeldbild.Breite = spalten * zelle;
    d.Spielfeldbild.Hoehe = std::min(zeilen * zelle, TBildgrenzen::MaxSeite);
    const TFarbe gras = FarbeWert(0x4C, 0x8C, 0x3C);
    d.Spielfeldbild.Rechtecke.push_back(
        {static_cast<int32_t>(gras), 0, 0, d.Spielfeldbild.Breite, d.Spielfeldbild.Hoehe});
    d.Spielfeldbild.Bild.NeueGroesse(d.Spielfeldbild.Breite, d.Spielfeldbild.Hoehe);
    d.Spielfeldbild.Bild.Bilddaten().fill(RgbAusFarbe(gras));
    d.SchrittSound = "schritt.wav";
    d.UnfallSound = "unfall.wav";
    d.Kopfbild = Figur(std::min(zelle, TBildgrenzen::MaxFigurenbreite), FarbeWert(0xE0, 0xC0, 0x20), true);
    d.Koerperbild = Figur(std::min(zelle, TBildgrenzen::MaxFigurenbreite), FarbeWert(0xC0, 0xA0, 0x10), false);
    for (int32_t x = 0; x < std::min(spalten, 3); ++x)
        d.Startpositionen.emplace_back(x, 0);
    Uebernehmen(std::move(d));
}

void TWerkstattmodell::BilddateiMerken(const QString& pfad) {
    if (pfad.isEmpty() || pfad.startsWith(':'))
        return;
    const QString datei = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    if (!Angaben.Bilddateien.contains(datei))
        Angaben.Bilddateien.append(datei);
}

void TWerkstattmodell::Uebernehmen(TSpielfelddaten daten, TQuellangaben angaben) {
    Angaben = std::move(angaben);
    Breite = std::max(Rasterspalten(daten), 0);
    Hoehe = Breite > 0 ? daten.Raster.Bild.Hoehe() : 0;
    // Cells the grid picture does not cover are free, as in the game's matrix.
    TSpielfeldMatrix matrix;
    matrix.RasterUebernehmen(daten.Raster.Bild, Breite);
    std::vector<int32_t> zellen(static_cast<size_t>(Breite) * static_cast<size_t>(Hoehe), ZelleFrei);
    for (int32_t y = 0; y < Hoehe; ++y)
        for (int32_t x = 0; x < Breite; ++x)
            zellen[Index(x, y)] = matrix.Wert(x, y);
    Zellen = std::move(zellen);
    Urzellen = Zellen;
    Urbreite = Breite;
    Urraster = daten.Raster;
    daten.Raster.Rechtecke.clear();
    daten.Raster.Dateidaten.clear();
    daten.Raster.Bild = TBild();
    AktuelleWerte = std::make_shared<const TSpielfelddaten>(std::move(daten));
    Geaenderte.clear();
    WerteGeaendert = true;
    ZellenSeitAbholen = true;
    MauernBild = false;
    ++Zaehler;
}

TSpielfelddaten TWerkstattmodell::Zusammenstellen(bool kodieren, bool mauern) const {
    TSpielfelddaten d = *AktuelleWerte;
    // Fields the file of that version and kind does not hold read back as the reader leaves them.
    if (d.Version == 0)
        d.HatNachfolger = false;
    if (!d.HatNachfolger) {
        d.ImmerWaehlbar = 0;
        d.NachfolgerDatei.clear();
        d.NachfolgerKennung = 0;
        d.FreispielListe.clear();
    }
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
    if (mauern && MauernBild)
        MauernEinsetzen(d.Spielfeldbild, kodieren);
    else if (kodieren && d.Spielfeldbild.Kodierung == TBildkodierung::Bilddatei && d.Spielfeldbild.Dateidaten.isEmpty() &&
             !d.Spielfeldbild.Bild.Bilddaten().isNull())
        // A picture made here (a resize) is encoded when a file needs it, not when it is made.
        d.Spielfeldbild.Dateidaten = Rasterkodierung::Bilddatei(d.Spielfeldbild.Bild.Bilddaten(), "png");
    if (Zellen == Urzellen && Breite == Urbreite) {
        d.Raster = Urraster;
        return d;
    }
    const QImage bild = Rasterkodierung::RasterBild(Zellen, Breite, Hoehe);
    TBildeintrag& raster = d.Raster;
    raster.Bild.Uebernehmen(bild);
    if (!kodieren) {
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
            raster.Dateiname = "raster.png";
            endung = "png";
        }
        raster.Dateidaten = Rasterkodierung::Bilddatei(bild, endung.constData());
        break;
    }
    }
    return d;
}

TSpielfelddaten TWerkstattmodell::Daten() const {
    return Zusammenstellen(true, true);
}

TSpielfelddaten TWerkstattmodell::Grunddaten() const {
    return Zusammenstellen(true, false);
}

TSpielfelddaten TWerkstattmodell::Anzeigedaten() const {
    return Zusammenstellen(false, true);
}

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

void TWerkstattmodell::MauernZeichnen(QImage& bild, const QRect& bereich, int32_t zelle) const {
    if (zelle < 1)
        return;
    const QRgb stein = qRgb(0x8A, 0x7A, 0x66);
    const QRgb kante = qRgb(0x4E, 0x42, 0x36);
    const QRgb licht = qRgb(0xB0, 0xA0, 0x88);
    const QRect flaeche = bereich.intersected(QRect(0, 0, Breite * zelle, Hoehe * zelle));
    if (flaeche.isEmpty())
        return;
    const int32_t x0 = flaeche.left() / zelle;
    const int32_t x1 = flaeche.right() / zelle;
    const int32_t y0 = flaeche.top() / zelle;
    const int32_t y1 = flaeche.bottom() / zelle;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            if (Zellen[Index(x, y)] != ZelleMauer)
                continue;
            const QRect block = QRect(x * zelle, y * zelle, zelle, zelle).intersected(flaeche);
            for (int by = block.top(); by <= block.bottom(); ++by) {
                auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(by - bereich.top()));
                const int py = by - y * zelle;
                for (int bx = block.left(); bx <= block.right(); ++bx) {
                    const int px = bx - x * zelle;
                    const bool rand = px == zelle - 1 || py == zelle - 1;
                    const bool hell = px == 0 || py == 0;
                    zeile[bx - bereich.left()] = rand ? kante : hell ? licht : stein;
                }
            }
        }
}

void TWerkstattmodell::MauernEinsetzen(TBildeintrag& eintrag, bool kodieren) const {
    const int32_t spalten = Breite;
    const int32_t zelle = spalten > 0 ? eintrag.Bild.Breite() / spalten : 0;
    if (zelle < 1)
        return;
    QImage bild = eintrag.Bild.Bilddaten().convertToFormat(QImage::Format_RGB32);
    MauernZeichnen(bild, bild.rect(), zelle);
    AlsPng(eintrag, bild, kodieren);
}

int32_t TWerkstattmodell::Code(int32_t x, int32_t y) const {
    return Innen(x, y) ? Zellen[Index(x, y)] : -1;
}

int32_t TWerkstattmodell::Zellgroesse() const {
    return Breite > 0 ? std::max(AktuelleWerte->Spielfeldbild.Bild.Breite() / Breite, 1) : 1;
}

void TWerkstattmodell::Vormerken(TBearbeitungsschritt& schritt, uint32_t index, int32_t code) const {
    const int32_t alt = Zellen[index];
    if (alt != code)
        schritt.Zellen.push_back({index, alt, code});
}

std::vector<TZolkElemente> TWerkstattmodell::Linienzellen(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                                         bool vierfach) {
    std::vector<TZolkElemente> zellen;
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

TBearbeitungsschritt TWerkstattmodell::Zellschritt(const QString& titel, const std::vector<TZolkElemente>& zellen,
                                                   int32_t code) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    std::vector<uint32_t> indizes;
    indizes.reserve(zellen.size());
    for (const TZolkElemente& p : zellen)
        if (Innen(p.X(), p.Y()))
            indizes.push_back(Index(p.X(), p.Y()));
    // Each cell once: a mark per cell of the grid for many, sorting for few.
    if (indizes.size() > 4096) {
        std::vector<bool> gesehen(Zellen.size(), false);
        for (const uint32_t i : indizes)
            if (!gesehen[i]) {
                gesehen[i] = true;
                Vormerken(schritt, i, code);
            }
        return schritt;
    }
    std::sort(indizes.begin(), indizes.end());
    indizes.erase(std::unique(indizes.begin(), indizes.end()), indizes.end());
    for (const uint32_t i : indizes)
        Vormerken(schritt, i, code);
    return schritt;
}

TBearbeitungsschritt TWerkstattmodell::Rechteckschritt(const QString& titel, int32_t x0, int32_t y0, int32_t x1,
                                                       int32_t y1, int32_t code) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    const int32_t links = std::max(std::min(x0, x1), 0);
    const int32_t rechts = std::min(std::max(x0, x1), Breite - 1);
    const int32_t oben = std::max(std::min(y0, y1), 0);
    const int32_t unten = std::min(std::max(y0, y1), Hoehe - 1);
    for (int32_t y = oben; y <= unten; ++y)
        for (int32_t x = links; x <= rechts; ++x)
            Vormerken(schritt, Index(x, y), code);
    return schritt;
}

TBearbeitungsschritt TWerkstattmodell::Fuellschritt(const QString& titel, int32_t x, int32_t y, int32_t code) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    if (!Innen(x, y))
        return schritt;
    const int32_t alt = Zellen[Index(x, y)];
    if (alt == code)
        return schritt;
    // Cells taken into the area are marked: the grid itself is not touched.
    std::vector<bool> erreicht(Zellen.size(), false);
    std::vector<uint32_t> offen{Index(x, y)};
    erreicht[Index(x, y)] = true;
    while (!offen.empty()) {
        const uint32_t i = offen.back();
        offen.pop_back();
        schritt.Zellen.push_back({i, alt, code});
        const TZolkElemente p = Position(i);
        const TZolkElemente nachbarn[] = {{p.X() - 1, p.Y()}, {p.X() + 1, p.Y()}, {p.X(), p.Y() - 1}, {p.X(), p.Y() + 1}};
        for (const TZolkElemente& n : nachbarn) {
            if (!Innen(n.X(), n.Y()))
                continue;
            const uint32_t j = Index(n.X(), n.Y());
            if (erreicht[j] || Zellen[j] != alt)
                continue;
            erreicht[j] = true;
            offen.push_back(j);
        }
    }
    return schritt;
}

TBearbeitungsschritt TWerkstattmodell::Tauschschritt(const QString& titel, int32_t alt, int32_t neu,
                                                     const TWerkstattbereich* maske, TZolkElemente ort) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    if (alt == neu)
        return schritt;
    if (maske == nullptr) {
        for (uint32_t i = 0; i < Zellen.size(); ++i)
            if (Zellen[i] == alt)
                schritt.Zellen.push_back({i, alt, neu});
        return schritt;
    }
    for (int32_t y = 0; y < maske->Hoehe(); ++y)
        for (int32_t x = 0; x < maske->Breite(); ++x) {
            const int32_t gx = ort.X() + x;
            const int32_t gy = ort.Y() + y;
            if (maske->Enthaelt(x, y) && Innen(gx, gy) && Zellen[Index(gx, gy)] == alt)
                schritt.Zellen.push_back({Index(gx, gy), alt, neu});
        }
    return schritt;
}

TBearbeitungsschritt TWerkstattmodell::Schlangenschritt(const std::vector<TZolkElemente>& weg) const {
    if (weg.size() < 2)
        return {};
    const auto frei = [&](int32_t x, int32_t y) {
        return Innen(x, y) && std::find(weg.begin(), weg.end(), TZolkElemente(x, y)) == weg.end();
    };
    const TZolkElemente schwanz = weg[0];
    const int32_t dx = schwanz.X() - weg[1].X();
    const int32_t dy = schwanz.Y() - weg[1].Y();
    TZolkElemente hinten(schwanz.X() + dx, schwanz.Y() + dy);
    if (!frei(hinten.X(), hinten.Y())) {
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
    return Werteschritt(QStringLiteral("Schlange gesetzt"), neu);
}

void TWerkstattmodell::WerteVormerken(TBearbeitungsschritt& schritt, const TSpielfelddaten& neu) const {
    schritt.WerteVorher = AktuelleWerte;
    auto nachher = std::make_shared<TSpielfelddaten>(neu);
    // The grid lives in the cells; the record keeps only how it is stored.
    nachher->Raster.Rechtecke.clear();
    nachher->Raster.Dateidaten.clear();
    nachher->Raster.Bild = TBild();
    schritt.WerteNachher = std::move(nachher);
}

TBearbeitungsschritt TWerkstattmodell::Werteschritt(const QString& titel, const TSpielfelddaten& neu) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    WerteVormerken(schritt, neu);
    return schritt;
}

TBearbeitungsschritt TWerkstattmodell::Kennfarbenschritt(size_t art, int32_t code) const {
    if (art >= Werte().Elemente.size())
        return {};
    TSpielfelddaten neu = Werte();
    const int32_t alt = neu.Elemente[art].Kennfarbe;
    neu.Elemente[art].Kennfarbe = code;
    TBearbeitungsschritt schritt = Tauschschritt(QStringLiteral("Code %1 → %2").arg(alt).arg(code), alt, code, nullptr,
                                                 TZolkElemente(0, 0));
    WerteVormerken(schritt, neu);
    return schritt;
}

std::vector<int32_t>& TGeteilteZellen::Eigene() {
    // Another copy (perhaps on another thread) holds them too: these get their own.
    if (Daten.use_count() > 1)
        Daten = std::make_shared<std::vector<int32_t>>(*Daten);
    // What a thread that let them go did with them is seen here.
    std::atomic_thread_fence(std::memory_order_acquire);
    return *Daten;
}

void TWerkstattmodell::Anwenden(const TBearbeitungsschritt& schritt, bool rueckwaerts) {
    std::vector<int32_t>* zellen = schritt.Zellen.empty() ? nullptr : &Zellen.Eigene();
    const auto setzen = [this, zellen](uint32_t index, int32_t code) {
        (*zellen)[index] = code;
        ZellenSeitAbholen = true;
        if (!WerteGeaendert)
            Geaenderte.push_back(index);
    };
    // Backwards from the last change: a cell listed twice gets its first code back.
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
    if (mauern >= 0) {
        MauernBild = mauern != 0;
        WerteGeaendert = true;
    }
    ++Zaehler;
}

TBearbeitungsschritt TWerkstattmodell::Mauerbildschritt(bool an) const {
    TBearbeitungsschritt schritt;
    if (an == MauernBild)
        return schritt;
    schritt.Titel = an ? QStringLiteral("Mauern ins Bild gezeichnet") : QStringLiteral("Mauern aus dem Bild genommen");
    schritt.MauernVorher = MauernBild ? 1 : 0;
    schritt.MauernNachher = an ? 1 : 0;
    return schritt;
}

int32_t TWerkstattmodell::FreieKennfarbe(int32_t wunsch) const {
    const auto belegt = [this](int32_t code) {
        for (const TSpielfelddaten::TElementeintrag& e : AktuelleWerte->Elemente)
            if (e.Kennfarbe == code)
                return true;
        return false;
    };
    int32_t code = wunsch & 0xFFFFFE;
    for (int64_t versuche = 0; versuche <= 0x800000; ++versuche) {
        if (code > ZelleMauer && !belegt(code))
            return code;
        code = (code + 2) & 0xFFFFFE;
    }
    return -1;
}

TAenderungen TWerkstattmodell::AenderungenAbholen() {
    TAenderungen a;
    a.Werte = WerteGeaendert;
    a.ZellenGeaendert = ZellenSeitAbholen || !Geaenderte.empty();
    ZellenSeitAbholen = false;
    if (!WerteGeaendert)
        a.Zellen = std::move(Geaenderte);
    Geaenderte.clear();
    WerteGeaendert = false;
    return a;
}

TBearbeitungsschritt TWerkstattmodell::Stempelschritt(const QString& titel, TZolkElemente ort,
                                                      const TWerkstattbereich& bereich) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    for (int32_t y = 0; y < bereich.Hoehe(); ++y)
        for (int32_t x = 0; x < bereich.Breite(); ++x) {
            const int32_t code = bereich.Code(x, y);
            if (code != TWerkstattbereich::Leer && Innen(ort.X() + x, ort.Y() + y))
                Vormerken(schritt, Index(ort.X() + x, ort.Y() + y), code == ZelleZolk ? ZelleFrei : code);
        }
    return schritt;
}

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

std::vector<TZolkElemente> TWerkstattmodell::Pinselzellen(const std::vector<TZolkElemente>& zellen, int32_t groesse,
                                                          const QRect& grenze) {
    const auto innen = [&](int32_t x, int32_t y) { return grenze.isNull() || grenze.contains(x, y); };
    std::vector<TZolkElemente> alle;
    if (groesse <= 1) {
        for (const TZolkElemente& z : zellen)
            if (innen(z.X(), z.Y()))
                alle.push_back(z);
        return alle;
    }
    const int32_t vor = (groesse - 1) / 2;
    alle.reserve(zellen.size() * static_cast<size_t>(groesse));
    for (const TZolkElemente& z : zellen)
        for (int32_t dy = 0; dy < groesse; ++dy)
            for (int32_t dx = 0; dx < groesse; ++dx)
                if (innen(z.X() - vor + dx, z.Y() - vor + dy))
                    alle.emplace_back(z.X() - vor + dx, z.Y() - vor + dy);
    // Neighbouring cells' squares overlap: each cell once.
    std::sort(alle.begin(), alle.end(), [](const TZolkElemente& a, const TZolkElemente& b) {
        return a.Y() != b.Y() ? a.Y() < b.Y() : a.X() < b.X();
    });
    alle.erase(std::unique(alle.begin(), alle.end()), alle.end());
    return alle;
}

TWerkstattbereich TWerkstattmodell::Ausschnitt(TZolkElemente ort, int32_t breite, int32_t hoehe) const {
    TWerkstattbereich b(breite, hoehe);
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (Innen(ort.X() + x, ort.Y() + y))
                b.Setzen(x, y, Zellen[Index(ort.X() + x, ort.Y() + y)]);
    return b;
}

TWerkstattbereich TWerkstattmodell::Ausschnitt(TZolkElemente ort, const TWerkstattbereich& maske) const {
    TWerkstattbereich b(maske.Breite(), maske.Hoehe());
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (maske.Code(x, y) != TWerkstattbereich::Leer && Innen(ort.X() + x, ort.Y() + y))
                b.Setzen(x, y, Zellen[Index(ort.X() + x, ort.Y() + y)]);
    return b;
}

TWerkstattbereich TWerkstattmodell::GleicheCodes(int32_t x, int32_t y, TZolkElemente& ort) const {
    if (!Innen(x, y))
        return {};
    const int32_t code = Zellen[Index(x, y)];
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

TBearbeitungsschritt TWerkstattmodell::Ersetzschritt(const QString& titel, TZolkElemente altOrt,
                                                     const TWerkstattbereich& weg, TZolkElemente neuOrt,
                                                     const TWerkstattbereich& neu,
                                                     const TBearbeitungsschritt* davor) const {
    TBearbeitungsschritt schritt;
    schritt.Titel = titel;
    // The union of both rectangles within the grid, each cell set once to what it ends as.
    int32_t links = std::max(std::min(altOrt.X(), neuOrt.X()), 0);
    int32_t oben = std::max(std::min(altOrt.Y(), neuOrt.Y()), 0);
    int32_t rechts = std::min(std::max(altOrt.X() + weg.Breite(), neuOrt.X() + neu.Breite()), Breite);
    int32_t unten = std::min(std::max(altOrt.Y() + weg.Hoehe(), neuOrt.Y() + neu.Hoehe()), Hoehe);
    // The cells before `davor`: those it changed get back the code they had.
    std::vector<TZellaenderung> frueher;
    if (davor != nullptr) {
        frueher = davor->Zellen;
        // The first change of a cell holds its code before the step.
        std::stable_sort(frueher.begin(), frueher.end(),
                         [](const TZellaenderung& a, const TZellaenderung& b) { return a.Index < b.Index; });
        frueher.erase(std::unique(frueher.begin(), frueher.end(),
                                  [](const TZellaenderung& a, const TZellaenderung& b) { return a.Index == b.Index; }),
                      frueher.end());
        for (const TZellaenderung& a : frueher) {
            const TZolkElemente p = Position(a.Index);
            links = std::min(links, p.X());
            oben = std::min(oben, p.Y());
            rechts = std::max(rechts, p.X() + 1);
            unten = std::max(unten, p.Y() + 1);
        }
    }
    if (rechts <= links || unten <= oben)
        return schritt;
    const int32_t b = rechts - links;
    std::vector<int32_t> ziel(static_cast<size_t>(b) * static_cast<size_t>(unten - oben), -1);
    const auto feld = [&](int32_t x, int32_t y) -> int32_t& {
        return ziel[static_cast<size_t>(y - oben) * static_cast<size_t>(b) + static_cast<size_t>(x - links)];
    };
    for (const TZellaenderung& a : frueher) {
        const TZolkElemente p = Position(a.Index);
        feld(p.X(), p.Y()) = a.Alt;
    }
    for (int32_t y = 0; y < weg.Hoehe(); ++y)
        for (int32_t x = 0; x < weg.Breite(); ++x)
            if (weg.Code(x, y) != TWerkstattbereich::Leer && Innen(altOrt.X() + x, altOrt.Y() + y))
                feld(altOrt.X() + x, altOrt.Y() + y) = ZelleFrei;
    for (int32_t y = 0; y < neu.Hoehe(); ++y)
        for (int32_t x = 0; x < neu.Breite(); ++x) {
            const int32_t code = neu.Code(x, y);
            if (code != TWerkstattbereich::Leer && Innen(neuOrt.X() + x, neuOrt.Y() + y))
                feld(neuOrt.X() + x, neuOrt.Y() + y) = code == ZelleZolk ? ZelleFrei : code;
        }
    for (int32_t y = oben; y < unten; ++y)
        for (int32_t x = links; x < rechts; ++x)
            if (feld(x, y) >= 0)
                Vormerken(schritt, Index(x, y), feld(x, y));
    return schritt;
}

int32_t TWerkstattmodell::Ankerversatz(int32_t alt, int32_t neu, int32_t anker) {
    return anker <= 0 ? 0 : anker == 1 ? (neu - alt) / 2 : neu - alt;
}

void TWerkstattmodell::RasterSetzen(const TRasterstand& raster) {
    Breite = raster.Breite;
    Hoehe = raster.Hoehe;
    Zellen = raster.Zellen;
    Geaenderte.clear();
    WerteGeaendert = true;
}

bool TWerkstattmodell::Groessenschritt(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle,
                                       TBildanpassung bildwahl, TBearbeitungsschritt& schritt) const {
    if (spalten < 1 || zeilen < 1 || zelle < 1 || int64_t{spalten} * zelle > TBildgrenzen::MaxSeite ||
        int64_t{zeilen} * zelle > TBildgrenzen::MaxSeite)
        return false;
    const int32_t alteZelle = Zellgroesse();
    auto vorher = std::make_shared<TRasterstand>(TRasterstand{Breite, Hoehe, Zellen});
    auto nachher = std::make_shared<TRasterstand>();
    nachher->Breite = spalten;
    nachher->Hoehe = zeilen;
    nachher->Zellen.assign(static_cast<size_t>(spalten) * static_cast<size_t>(zeilen), ZelleFrei);
    for (int32_t y = 0; y < Hoehe; ++y)
        for (int32_t x = 0; x < Breite; ++x) {
            const int32_t nx = x + versatz.X();
            const int32_t ny = y + versatz.Y();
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
        QPainter maler(&bild);
        switch (bildwahl) {
        case TBildanpassung::Skalieren:
            maler.drawImage(bild.rect(), altesBild);
            break;
        case TBildanpassung::Beibehalten:
            maler.drawImage(0, 0, altesBild);
            break;
        case TBildanpassung::Mitwandern: {
            const double f = static_cast<double>(zelle) / alteZelle;
            maler.drawImage(QRectF(versatz.X() * zelle, versatz.Y() * zelle, altesBild.width() * f,
                                   altesBild.height() * f),
                            altesBild);
            break;
        }
        }
    }
    // Encoded when a file is written: a resize never waits for PNG.
    AlsPng(neu.Spielfeldbild, bild, false);

    bool passt = !neu.Startpositionen.empty();
    for (TZolkElemente& p : neu.Startpositionen) {
        p = TZolkElemente(p.X() + versatz.X(), p.Y() + versatz.Y());
        passt = passt && p.X() >= 0 && p.Y() >= 0 && p.X() < spalten && p.Y() < zeilen;
    }
    if (!passt) {
        neu.Startpositionen.clear();
        for (int32_t x = 0; x < std::min(spalten, 3); ++x)
            neu.Startpositionen.emplace_back(x, 0);
    }

    schritt = TBearbeitungsschritt{};
    schritt.Titel = QStringLiteral("Größe %1 × %2").arg(spalten).arg(zeilen);
    schritt.RasterVorher = std::move(vorher);
    schritt.RasterNachher = std::move(nachher);
    WerteVormerken(schritt, neu);
    return true;
}
