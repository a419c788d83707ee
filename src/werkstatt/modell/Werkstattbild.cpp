// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattbild.h"

#include "Werkstattdokument.h"
#include "level/Spielfelddaten.h"

#include <algorithm>

namespace {

// More changed cells than this are drawn by making the whole picture again.
constexpr size_t HoechstensEinzeln = 4096;
// Element pictures reaching further than this many cells beyond their own make a cell cost more
// than the whole picture, whose cost the reader's bounds limit: then the whole is drawn.
constexpr int32_t HoechsteReichweite = 8;

} // namespace

TWerkstattbild::TWerkstattbild()
    : Level(std::make_unique<TLevel>(TSpielordner(), static_cast<TLevelsteuerung&>(*this),
                                     [](const QString&, const QString&) { return TAntwort::OK; })) {}

TWerkstattbild::~TWerkstattbild() = default;

uint8_t TWerkstattbild::Startrichtung() const {
    const uint8_t richtung = Level->RichtungVomHals();
    return richtung == 0 ? 1 : richtung;
}

void TWerkstattbild::Aufbauen(const TWerkstattmodell& modell) {
    TSpielfelddaten daten = modell.Anzeigedaten();
    Gezeigt = std::make_shared<const TSpielfelddaten>(modell.Werte());
    GezeigtMauern = modell.MauernImBild();
    // The picture list and replacement pictures live on a server; the workshop shows the file.
    daten.BilderlistenAdresse.clear();
    daten.ErsatzbilderAdresse.clear();
    Level->DatenUebernehmen(daten);
    QImage statusflaeche(1, 1, QImage::Format_RGB32);
    TLeinwand leinwand(statusflaeche);
    Level->LevelZeigen(leinwand, QSize(Level->BildBreite(), Level->BildHoehe() + 35));
    // A copy of its own now, not at the first edit: on a large picture that copy (and the memory
    // it touches for the first time) would hold up the edit.
    Flaeche = Level->Arbeitsflaeche().Bilddaten().copy();
    Zelle = std::max<int32_t>(static_cast<int32_t>(Level->Zellgroesse()), 1);
    // With the walls drawn into the picture a cell's background follows its code: it is made from
    // the picture without walls.
    Grund = modell.MauernImBild() ? modell.Werte().Spielfeldbild.Bild.Bilddaten().convertToFormat(
                                        Level->Hintergrund().Bilddaten().format())
                                  : QImage();

    Reichweite = 0;
    for (const TSpielfelddaten::TElementeintrag& e : daten.Elemente) {
        const int32_t w = e.Bild.Bild.Breite();
        const int32_t ueber = (w - Zelle) / 2; // as the game centres it
        const int32_t rand = std::max({ueber, w - Zelle - ueber, 0});
        Reichweite = std::max(Reichweite, (rand + Zelle - 1) / Zelle);
    }
    Schlangenbereiche.clear();
    const auto& start = daten.Startpositionen;
    for (size_t i = 1; i < start.size(); ++i) {
        const TBild& figur = i + 1 == start.size() ? daten.Kopfbild.Bild : daten.Koerperbild.Bild;
        Schlangenbereiche.emplace_back(start[i].X() * Zelle, start[i].Y() * Zelle, std::max(figur.Breite(), Zelle),
                                       std::max(figur.Hoehe(), Zelle));
    }
}

bool TWerkstattbild::ZelleZeichnen(const TWerkstattmodell& modell, int32_t x, int32_t y, QRect& bereich) {
    return BereichZeichnen(modell, QRect(x, y, 1, 1), bereich);
}

bool TWerkstattbild::BereichZeichnen(const TWerkstattmodell& modell, const QRect& zellen, QRect& bereich) {
    const int32_t r = Reichweite;
    if (r > HoechsteReichweite)
        return false;
    const int32_t x = zellen.left();
    const int32_t y = zellen.top();
    const QRect ziel = QRect((x - r) * Zelle, (y - r) * Zelle, (zellen.width() + 2 * r) * Zelle,
                             (zellen.height() + 2 * r) * Zelle)
                           .intersected(Flaeche.rect());
    for (const QRect& schlange : Schlangenbereiche)
        if (schlange.intersects(ziel))
            return false;
    if (ziel.isEmpty())
        return true;
    // The background of the area, then every element whose picture reaches into it, column by
    // column as the game lists them at the load.
    QImage stueck = Level->Hintergrund().Bilddaten().copy(ziel);
    if (!Grund.isNull()) {
        QImage grund = Grund.copy(ziel);
        if (grund.size() == stueck.size()) {
            modell.MauernZeichnen(grund, ziel, Zelle);
            stueck = grund;
        }
    }
    TLeinwand leinwand(stueck);
    const int32_t x0 = ziel.left() / Zelle;
    const int32_t y0 = ziel.top() / Zelle;
    const TSpielfeldMatrix& matrix = Level->Matrix();
    for (int32_t nx = x - 2 * r; nx <= zellen.right() + 2 * r; ++nx)
        for (int32_t ny = y - 2 * r; ny <= zellen.bottom() + 2 * r; ++ny) {
            const int32_t code = modell.Code(nx, ny);
            if (code > 100 && code % 2 == 0)
                matrix.ElementZeichnen(leinwand, Zelle, code, nx - x0, ny - y0);
        }
    TLeinwand(Flaeche).Kopieren(TRechteck{ziel.left(), ziel.top(), ziel.right() + 1, ziel.bottom() + 1}, stueck,
                                TRechteck{0, 0, stueck.width(), stueck.height()});
    bereich = ziel;
    return true;
}

namespace {

bool GleichesBild(const TBild& a, const TBild& b) {
    return a.Transparent == b.Transparent && a.TransparenteFarbe == b.TransparenteFarbe &&
           a.Bilddaten() == b.Bilddaten();
}

// Whether two sets of values give the same picture: a change of points, times or sounds draws
// nothing anew. Unchanged pictures are shared between the steps, so this compares pointers.
bool GleicheAnsicht(const TSpielfelddaten& a, const TSpielfelddaten& b) {
    if (a.Version != b.Version || a.Spielfeldart != b.Spielfeldart || !(a.Startpositionen == b.Startpositionen) ||
        a.Elemente.size() != b.Elemente.size() || !GleichesBild(a.Spielfeldbild.Bild, b.Spielfeldbild.Bild) ||
        !GleichesBild(a.Kopfbild.Bild, b.Kopfbild.Bild) || !GleichesBild(a.Koerperbild.Bild, b.Koerperbild.Bild))
        return false;
    for (size_t i = 0; i < a.Elemente.size(); ++i)
        if (a.Elemente[i].Kennfarbe != b.Elemente[i].Kennfarbe || !GleichesBild(a.Elemente[i].Bild.Bild, b.Elemente[i].Bild.Bild))
            return false;
    return true;
}

} // namespace

std::vector<QRect> TWerkstattbild::Aktualisieren(TWerkstattdokument& dokument, bool* ganz, int64_t grenze) {
    const TAenderungen aenderungen = dokument.AenderungenAbholen();
    const TWerkstattmodell& modell = dokument.Modell();
    if (aenderungen.Werte && !aenderungen.ZellenGeaendert && Gezeigt && modell.MauernImBild() == GezeigtMauern &&
        GleicheAnsicht(*Gezeigt, modell.Werte())) {
        Gezeigt = std::make_shared<const TSpielfelddaten>(modell.Werte());
        return {};
    }
    if (!aenderungen.Werte && aenderungen.Zellen.size() <= HoechstensEinzeln) {
        std::vector<QRect> bereiche;
        bool ganz = false;
        for (const uint32_t index : aenderungen.Zellen) {
            const TZolkElemente p = modell.Position(index);
            QRect bereich;
            if (!ZelleZeichnen(modell, p.X(), p.Y(), bereich)) {
                ganz = true;
                break;
            }
            if (!bereich.isEmpty())
                bereiche.push_back(bereich);
        }
        if (!ganz)
            return bereiche;
    } else if (!aenderungen.Werte && !aenderungen.Zellen.empty()) {
        // Many cells (a region pasted or moved): their bounding box in one piece.
        int32_t links = modell.Spalten(), oben = modell.Zeilen(), rechts = -1, unten = -1;
        for (const uint32_t index : aenderungen.Zellen) {
            const TZolkElemente p = modell.Position(index);
            links = std::min(links, p.X());
            rechts = std::max(rechts, p.X());
            oben = std::min(oben, p.Y());
            unten = std::max(unten, p.Y());
        }
        const int64_t pixel = int64_t{rechts - links + 1} * (unten - oben + 1) * Zelle * Zelle;
        QRect bereich;
        if ((ganz == nullptr || pixel <= grenze) &&
            BereichZeichnen(modell, QRect(QPoint(links, oben), QPoint(rechts, unten)), bereich))
            return {bereich};
    }
    if (ganz != nullptr) {
        *ganz = true;
        return {};
    }
    Aufbauen(modell);
    return {Flaeche.rect()};
}
