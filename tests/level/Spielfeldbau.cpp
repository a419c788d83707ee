// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldbau.h"

#include "Testhilfen.h"
#include "level/Spielfelddatei.h"

#include <QDir>

namespace Spielfeldbau {

namespace {

// Fills both forms of a picture, the rectangle list and the pixels, so that they agree. Right and
// lower edges are exclusive. Rectangles are painted in list order, so a later one covers an
// earlier one.
TBildeintrag Flaeche(int breite, int hoehe, std::vector<TFarbrechteck> rechtecke) {
    TBildeintrag eintrag;
    eintrag.Kodierung = TBildkodierung::Rechtecke;
    eintrag.Breite = breite;
    eintrag.Hoehe = hoehe;
    eintrag.Rechtecke = std::move(rechtecke);
    eintrag.Bild.NeueGroesse(breite, hoehe);
    // Reads the entry's own list, because the parameter has been moved from by now.
    for (const TFarbrechteck& r : eintrag.Rechtecke)
        for (int y = r.Oben; y < r.Unten; ++y)
            for (int x = r.Links; x < r.Rechts; ++x)
                eintrag.Bild.FarbwertSetzen(x, y, static_cast<TFarbe>(r.Farbe));
    return eintrag;
}

// The order of the three rectangles matters: the body colour fills the cell, the nose then covers
// column 3, and the transparent pixel is set last at (0, 0).
TBildeintrag Figur(TFarbe farbe, TFarbe nase) {
    TBildeintrag eintrag = Flaeche(Zelle, Zelle,
                                   {{static_cast<int32_t>(farbe), 0, 0, Zelle, Zelle},
                                    {static_cast<int32_t>(nase), Zelle - 1, 0, Zelle, Zelle},
                                    {static_cast<int32_t>(Durchsichtig), 0, 0, 1, 1}});
    eintrag.Bild.Transparent = true;
    eintrag.Bild.TransparenteFarbe = Durchsichtig;
    return eintrag;
}

TSpielfelddaten::TElementeintrag Element(int32_t code, TFarbe farbe, const std::string& klang, int32_t punkte,
                                         double leben, uint8_t art) {
    TSpielfelddaten::TElementeintrag e;
    e.Kennfarbe = code;
    e.Bild = Flaeche(Zelle, Zelle, {{static_cast<int32_t>(farbe), 0, 0, Zelle, Zelle}});
    e.Sound = klang;
    e.Punkte = punkte;
    e.Leben = leben;
    e.Art = art;
    return e;
}

// An unknown character gives 0 just like '.', so a typing error in a plan turns into a free cell
// without notice.
int32_t Code(char zeichen) {
    switch (zeichen) {
    case '#':
        return 100;
    case 'g':
        return CodeZiel;
    case 'p':
        return CodeEinfach;
    case 'r':
        return CodeWieder;
    case 'x':
        return CodeOhneArt;
    case 'l':
        return CodeLeben;
    case '3':
        return 3;
    default:
        return 0;
    }
}

} // namespace

// The first row sets the width: later rows must be at least as long, and anything beyond it is
// ignored. No rows give a 0 x 0 grid. The start cells are taken over unchecked, which lets tests
// place them outside the grid.
TSpielfelddaten Plan(const std::vector<std::string>& zeilen, const std::vector<TZolkElemente>& start) {
    const int spalten = zeilen.empty() ? 0 : static_cast<int>(zeilen.front().size());
    const int reihen = static_cast<int>(zeilen.size());
    TSpielfelddaten d;
    d.Version = 2;
    d.SpielfeldKennung = 4711;
    d.Zeitvorgabe = 60;
    d.Zeitbonus = 10;
    d.Spielfeldart = 1;
    d.Schrittdauer = 100;
    d.SchrittSound = "schritt.wav";
    d.UnfallSound = "unfall.wav";

    std::vector<TFarbrechteck> raster;
    // The background comes first so that the walls added below paint over it.
    std::vector<TFarbrechteck> bild{
        {static_cast<int32_t>(Hintergrundfarbe), 0, 0, spalten * Zelle, reihen * Zelle}};
    for (int y = 0; y < reihen; ++y)
        for (int x = 0; x < spalten; ++x) {
            const int32_t code = Code(zeilen[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            // The grid counts in cells, the picture in pixels. A wall at (2, 1) becomes (2, 1)-(3,
            // 2) in the grid and (8, 4)-(12, 8) in the picture.
            if (code != 0)
                raster.push_back({code, x, y, x + 1, y + 1});
            if (code == 100)
                bild.push_back({static_cast<int32_t>(Mauerfarbe), x * Zelle, y * Zelle, (x + 1) * Zelle,
                                (y + 1) * Zelle});
        }
    d.Raster = Flaeche(spalten, reihen, raster);
    d.Spielfeldbild = Flaeche(spalten * Zelle, reihen * Zelle, bild);

    // CodeOhneArt is left out on purpose of the plan's 'x': a code that stands in the grid but has
    // no element entry.
    d.Elemente = {Element(CodeZiel, Zielfarbe, "g.wav", 10, 0.0, 1),
                  Element(CodeEinfach, Einfachfarbe, "p.wav", 5, 0.5, 0),
                  Element(CodeWieder, Wiederfarbe, "r.wav", 1, 0.0, 2),
                  Element(CodeLeben, Lebensfarbe, "l.wav", 0, 1.0, 3)};
    d.Kopfbild = Figur(Kopffarbe, Kopfnase);
    d.Koerperbild = Figur(Koerperfarbe, Koerpernase);
    d.Startpositionen = start;
    return d;
}

QString Schreiben(const QString& ordner, const std::string& name, const TSpielfelddaten& daten) {
    // Creates the folder on first use; an existing one is no obstacle, so several playfields can
    // be written side by side.
    QDir(ordner).mkpath(QStringLiteral("Spielfelder"));
    const QString pfad = QDir(ordner).filePath(QStringLiteral("Spielfelder/") + QString::fromStdString(name));
    DateiAnlegen(pfad, SpielfeldKodieren(daten));
    return pfad;
}

} // namespace Spielfeldbau
