// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattpruefung.h"

#include "Werkstattmodell.h"
#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "game/Leinwandfenster.h"
#include "netz/Netzherunterlader.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <set>

namespace {

// Goals out of reach listed one by one; the rest are counted in one more entry.
constexpr size_t HoechstensEinzeln = 50;

// The test has no upper bound. Pruefen checks the limit 0xFFFFFF itself when it looks at the
// kinds, so an even code above that limit still counts as an element code when it stands in a
// cell.
bool Elementcode(int32_t code) {
    return code > ZelleMauer && code % 2 == 0;
}

// The snake can step onto every cell of the grid but walls and its own body.
bool Begehbar(int32_t code) {
    // The first test also refuses -1, which Code gives for a cell outside the grid. Element codes
    // pass, whether or not a kind belongs to them, so the search in Pruefen walks through elements
    // to those behind them.
    return code >= 0 && code != ZelleZolk && code != ZelleMauer;
}

// With the German locale 16777216 becomes "16.777.216". The cast picks the 64-bit overload of
// toString.
QString Zahl(int64_t n) {
    // Thousands apart, as German readers write them.
    return QLocale(QLocale::German).toString(static_cast<qlonglong>(n));
}

QString Groesse(const TBild& bild) {
    return QStringLiteral("%1 × %2").arg(bild.Breite()).arg(bild.Hoehe());
}

int64_t Flaeche(const TBild& bild) {
    // The first factor is widened before the multiplication, so the product is formed in 64 bits:
    // 65536 × 65536 = 4294967296 would not fit into 32.
    return int64_t{bild.Breite()} * bild.Hoehe();
}

// The pixels the rectangles of a picture record of encoding 0 fill, clipped as the reader clips.
int64_t Fuellpixel(const TBildeintrag& e) {
    // Records of other encodings add nothing, so the caller can sum over all pictures without
    // sorting them first.
    if (e.Kodierung != TBildkodierung::Rechtecke)
        return 0;
    int64_t summe = 0;
    for (const TFarbrechteck& r : e.Rechtecke) {
        // Both edges are clamped before the subtraction: in a picture 10 wide, Links -5 and Rechts
        // 20 become 0 and 10, a width of 10. std::clamp needs a Breite of at least 0.
        const int64_t w = std::clamp(r.Rechts, 0, e.Breite) - std::clamp(r.Links, 0, e.Breite);
        const int64_t h = std::clamp(r.Unten, 0, e.Hoehe) - std::clamp(r.Oben, 0, e.Hoehe);
        // Width and height are tested one by one because a rectangle reversed in both directions
        // would give two negative numbers and thus a positive product. Overlapping rectangles
        // count in full each time: the sum measures the work of filling, not the area covered.
        if (w > 0 && h > 0)
            summe += w * h;
    }
    return summe;
}

// Adds a blocking entry that points at no cell (-1, -1). The limits on cells and drawing costs go
// through here too, so they carry the kind BildZuGross as well and differ by their text.
void Sperre(std::vector<TProblem>& probleme, const QString& text) {
    probleme.push_back({TProblemart::BildZuGross, text, -1, -1, true});
}

// Each bound of the game's reader by its own figure and limit; whatever else it refuses last.
void Leser(const TWerkstattmodell& modell, std::vector<TProblem>& probleme) {
    // Daten() encodes the grid and draws the walls into the picture if they are switched on, so
    // the limits are measured on what a file would hold. The result is kept for the whole
    // function, as building it is costly.
    const TSpielfelddaten daten = modell.Daten();
    // Lets the end of the function tell whether one of the limits below has already been reported.
    const size_t vorher = probleme.size();
    // The names are plain char literals with an umlaut in one of them, hence the fromUtf8 when the
    // text is put together.
    for (const auto& [bild, name] : {std::pair{&daten.Kopfbild, "Das Kopfbild"}, std::pair{&daten.Koerperbild, "Das Körperbild"}})
        if (bild->Bild.Breite() > TBildgrenzen::MaxFigurenbreite || bild->Bild.Hoehe() > TBildgrenzen::MaxFigurenhoehe)
            Sperre(probleme, QString("%1 ist %2 Pixel groß, höchstens %3 × %4.")
                                 .arg(QString::fromUtf8(name), Groesse(bild->Bild))
                                 .arg(TBildgrenzen::MaxFigurenbreite)
                                 .arg(TBildgrenzen::MaxFigurenhoehe));
    const int64_t zellen = int64_t{modell.Spalten()} * modell.Zeilen();
    if (zellen > TBildgrenzen::MaxRasterzellen)
        Sperre(probleme, QString("Das Raster hat %1 × %2 = %3 Zellen, höchstens %4.")
                             .arg(modell.Spalten())
                             .arg(modell.Zeilen())
                             .arg(Zahl(zellen), Zahl(TBildgrenzen::MaxRasterzellen)));

    // The list points into `daten`, which stays unchanged until the function ends. Its order also
    // settles ties for the largest picture: the earlier one is named.
    std::vector<std::pair<const TBildeintrag*, QString>> bilder{{&daten.Raster, QStringLiteral("Raster")},
                                                                 {&daten.Spielfeldbild, QStringLiteral("Spielfeldbild")},
                                                                 {&daten.Kopfbild, QStringLiteral("Kopfbild")},
                                                                 {&daten.Koerperbild, QStringLiteral("Körperbild")}};
    for (size_t i = 0; i < daten.Elemente.size(); ++i)
        bilder.emplace_back(&daten.Elemente[i].Bild, QStringLiteral("Bild von Element %1").arg(i + 1));
    // Here the size comes from the record (e->Breite, e->Hoehe), not from the decoded picture, and
    // pictures of other encodings are left to the pixel budget below.
    for (const auto& [e, name] : bilder)
        if (e->Kodierung == TBildkodierung::Rechtecke &&
            (e->Breite > TBildgrenzen::MaxSeite || e->Hoehe > TBildgrenzen::MaxSeite))
            Sperre(probleme, QString("%1 %2 × %3 Pixel, aus Rechtecken höchstens %4 × %4.")
                                 .arg(name)
                                 .arg(e->Breite)
                                 .arg(e->Hoehe)
                                 .arg(TBildgrenzen::MaxSeite));

    // All decoded pictures share one budget of pixels; the rectangles one of filled pixels.
    const TBildgrenzen grenzen;
    int64_t pixel = 0;
    int64_t fuellung = 0;
    QString groesste;
    // Starting at -1 makes the first picture the largest so far even if it has no pixels, so the
    // message has a name to show.
    int64_t groesstePixel = -1;
    for (const auto& [e, name] : bilder) {
        pixel += Flaeche(e->Bild);
        fuellung += Fuellpixel(*e);
        if (Flaeche(e->Bild) > groesstePixel) {
            groesstePixel = Flaeche(e->Bild);
            groesste = name + QStringLiteral(" ") + Groesse(e->Bild) + QStringLiteral(" Pixel");
        }
    }
    if (pixel > grenzen.PixelRest)
        Sperre(probleme, QString("Die Bilder sind zu groß: %1, alle Bilder zusammen %2 Pixel, höchstens %3 "
                                 "(etwa ein Bild von 4096 × 4096).")
                             .arg(groesste, Zahl(pixel), Zahl(grenzen.PixelRest)));
    if (fuellung > grenzen.FuellRest)
        Sperre(probleme, QString("Die Rechtecke der Bilder füllen zusammen %1 Pixel, höchstens %2.")
                             .arg(Zahl(fuellung), Zahl(grenzen.FuellRest)));

    // The element cells, and what drawing them costs at the load.
    std::map<int32_t, int64_t> anzahl;
    int64_t elementzellen = 0;
    for (int32_t y = 0; y < modell.Zeilen(); ++y)
        for (int32_t x = 0; x < modell.Spalten(); ++x) {
            const int32_t code = modell.Code(x, y);
            // The count per code is what the drawing cost below is multiplied by. Codes that no
            // kind uses still count towards the limit on element cells.
            if (code > ZelleMauer && code % 2 == 0) {
                ++elementzellen;
                ++anzahl[code];
            }
        }
    if (elementzellen > TBildgrenzen::MaxElementzellen)
        Sperre(probleme, QString("Das Raster hat %1 Elementzellen, höchstens %2.")
                             .arg(Zahl(elementzellen), Zahl(TBildgrenzen::MaxElementzellen)));
    int64_t zeichenpixel = 0;
    for (const TSpielfelddaten::TElementeintrag& e : daten.Elemente) {
        const auto treffer = anzahl.find(e.Kennfarbe);
        // A kind whose code stands in no cell costs nothing to draw.
        if (treffer == anzahl.end())
            continue;
        zeichenpixel += treffer->second * TBildgrenzen::Zeichenpixel(e.Bild.Bild, daten.Spielfeldbild.Bild.Breite(),
                                                                   daten.Spielfeldbild.Bild.Hoehe());
        // Removing the code charges its cells once, to the first kind that has it. With two kinds
        // of code 200 and 30 such cells, the first adds 30 times its cost per cell and the second
        // finds nothing and is skipped.
        anzahl.erase(treffer);
    }
    if (zeichenpixel > TBildgrenzen::MaxElementzeichenpixel)
        Sperre(probleme, QString("Die Elemente zu zeichnen kostet %1 Pixel (Elementbilder mal Elementzellen), "
                                 "höchstens %2.")
                             .arg(Zahl(zeichenpixel), Zahl(TBildgrenzen::MaxElementzeichenpixel)));
    // Two start cells take no body picture: cell 0 behind the tail and the head at the end. Five
    // start cells give three body parts. The size is made signed before the subtraction, since 1 -
    // 2 in size_t would wrap to a huge number; the maximum then turns -1 into 0.
    const int64_t teile = std::max<int64_t>(static_cast<int64_t>(daten.Startpositionen.size()) - 2, 0);
    // With head and body pictures of 20 × 20 and five start cells this is 400 + 3 × 400 = 1600
    // pixels.
    const int64_t figur = Flaeche(daten.Kopfbild.Bild) + teile * Flaeche(daten.Koerperbild.Bild);
    if (figur > TBildgrenzen::MaxFigurenpixel)
        Sperre(probleme, QString("Die Schlange aufzustellen kostet %1 Pixel (Kopfbild %2, %3 Körperteile zu %4), "
                                 "höchstens %5.")
                             .arg(Zahl(figur), Groesse(daten.Kopfbild.Bild))
                             .arg(teile)
                             .arg(Groesse(daten.Koerperbild.Bild), Zahl(TBildgrenzen::MaxFigurenpixel)));

    // Whatever else the reader refuses: the bytes the file would hold, read by the game's reader.
    const QByteArray bytes = SpielfeldKodieren(daten);
    TSpielfelddaten gelesen;
    // A round trip through the encoder and the reader catches refusals that have no figure of
    // their own above. Of the result just the state is used; `gelesen` is dropped.
    const TLesestand stand = SpielfeldDekodieren(bytes, SpielfeldKennungstext, gelesen);
    // An empty grid has its own text and is reported in any case. Another refusal is reported only
    // if this function has added no entry yet, because a limit already listed may well be its
    // cause and the general text about unreadable pictures would mislead.
    if (stand == TLesestand::LeeresRaster)
        probleme.push_back({TProblemart::LeserLehntAb,
                            QStringLiteral("Das Raster hat keine Spalten; das Spiel lädt die Datei nicht."), -1, -1,
                            true});
    else if (stand != TLesestand::Gelesen && probleme.size() == vorher)
        probleme.push_back({TProblemart::LeserLehntAb,
                            QStringLiteral("Ein Bild der Datei lässt sich nicht lesen (PNG, JPEG und BMP liest das "
                                           "Spiel)."),
                            -1, -1, true});
    // This entry does not block: the limit concerns loading from a server, so the file can still
    // be saved.
    if (bytes.size() > Downloadgrenze::Spielfeld)
        probleme.push_back({TProblemart::DateiZuGross,
                            QString("Die Datei wird %1 Bytes groß; von einem Server lädt das Spiel höchstens %2 Bytes "
                                    "(16 MiB).")
                                .arg(Zahl(bytes.size()), Zahl(Downloadgrenze::Spielfeld)),
                            -1, -1, false});
    // Less than one pixel per column blocks, while a cell that is merely shown small is a hint.
    // The order matters: the displayed size is worked out only once a cell has at least one pixel.
    if (Zellgroesse(daten) < 1)
        probleme.push_back({TProblemart::BildZuSchmal,
                            QString("Das Spielfeldbild ist %1 Pixel breit, schmaler als die %2 Spalten des Rasters.")
                                .arg(daten.Spielfeldbild.Bild.Breite())
                                .arg(modell.Spalten()),
                            -1, -1, true});
    else if (const double zelle = TWerkstattpruefung::Spielzelle(daten); zelle < 4)
        probleme.push_back({TProblemart::ZellenZuKlein,
                            QString("Das Spiel zeigt eine Zelle in seinem Fenster (%1 × %2) nur %3 Pixel groß, "
                                    "kleiner als 4 Pixel.")
                                .arg(TLeinwandfenster::Breite)
                                .arg(TLeinwandfenster::Hoehe)
                                .arg(QLocale(QLocale::German).toString(zelle, 'f', 1)),
                            -1, -1, false});
}

} // namespace

// Collects the problems in stages: the reader's limits, the start cells, the kinds, the grid and
// last the goals in reach. `abbruch` may be null. It is looked at twice, after the reader's stage
// and before the search for reachable goals. Stopping at the first point returns a partial list
// that is not yet sorted; stopping at the second leaves out just the search.
std::vector<TProblem> TWerkstattpruefung::Pruefen(const TWerkstattmodell& modell, const std::atomic<bool>* abbruch) {
    std::vector<TProblem> probleme;
    const TSpielfelddaten& w = modell.Werte();
    // Relaxed order is enough, as the flag is a mere request to stop and no other data is read on
    // the strength of it.
    const auto abgebrochen = [abbruch] { return abbruch != nullptr && abbruch->load(std::memory_order_relaxed); };
    Leser(modell, probleme);
    if (abgebrochen())
        return probleme;

    const auto& start = w.Startpositionen;
    if (start.size() < 3)
        probleme.push_back({TProblemart::ZuWenigStartzellen,
                            QString("Die Schlange braucht mindestens drei Startzellen (hinter dem Schwanz, Körper, "
                                    "Kopf), es sind %1.")
                                .arg(start.size()),
                            -1, -1, true});
    // Start cells are numbered from 0 in the text, unlike elements. Cell 0 lies behind the tail
    // and merely orients it, so it may be on a wall, but it is still reported when it is outside
    // the grid. The code is asked for only inside the grid.
    for (size_t i = 0; i < start.size(); ++i) {
        const TZolkElemente& p = start[i];
        if (!modell.Innen(p.X(), p.Y()))
            probleme.push_back({TProblemart::StartAusserhalb,
                                QString("Startzelle %1 (%2, %3) liegt außerhalb des Rasters.").arg(i).arg(p.X()).arg(p.Y()),
                                -1, -1, false});
        else if (i > 0 && modell.Code(p.X(), p.Y()) == ZelleMauer)
            probleme.push_back({TProblemart::StartAufMauer,
                                QString("Die Schlange liegt in (%1, %2) auf einer Mauer.").arg(p.X()).arg(p.Y()), p.X(),
                                p.Y(), false});
    }

    // Kinds: valid, unique codes.
    std::map<int32_t, size_t> erste;
    for (size_t i = 0; i < w.Elemente.size(); ++i) {
        const int32_t code = w.Elemente[i].Kennfarbe;
        // 16777214 is the largest even number not above 0xFFFFFF (16777215). An invalid code does
        // not enter `erste`, so a cell holding an even one above the limit is reported further
        // down as having no kind.
        if (!Elementcode(code) || code > 0xFFFFFF)
            probleme.push_back({TProblemart::KennfarbeUngueltig,
                                QString("Element %1: der Code %2 ist kein Elementcode (gerade, über 100, "
                                        "höchstens 16777214).")
                                    .arg(i + 1)
                                    .arg(code),
                                -1, -1, false});
        else if (!erste.emplace(code, i).second)
            probleme.push_back({TProblemart::KennfarbeDoppelt,
                                QString("Element %1 hat denselben Code %2 wie Element %3 und wird nie gefunden.")
                                    .arg(i + 1)
                                    .arg(code)
                                    .arg(erste[code] + 1),
                                -1, -1, false});
    }

    // The grid: goals, codes without a kind.
    const int32_t spalten = modell.Spalten();
    const int32_t zeilen = modell.Zeilen();
    // Looks at the first kind with the code, in line with the message on duplicates: a later kind
    // of Art 1 with the same code makes no goals.
    const auto istZiel = [&](int32_t code) {
        const auto treffer = erste.find(code);
        return treffer != erste.end() && w.Elemente[treffer->second].Art == 1;
    };
    // Remembers the codes already reported, so a code without a kind gives one entry, at the first
    // cell found, however many cells hold it.
    std::set<int32_t> ohneArt;
    std::vector<TZolkElemente> ziele;
    // Walks column by column. `ziele` therefore runs from left to right and from top to bottom
    // within a column, which decides which goals get an entry of their own later.
    for (int32_t x = 0; x < spalten; ++x)
        for (int32_t y = 0; y < zeilen; ++y) {
            const int32_t code = modell.Code(x, y);
            if (!Elementcode(code))
                continue;
            if (erste.count(code) == 0) {
                if (ohneArt.insert(code).second)
                    probleme.push_back({TProblemart::CodeOhneArt,
                                        QString("Der Code %1 in (%2, %3) hat keine Elementart.").arg(code).arg(x).arg(y),
                                        x, y, false});
            } else if (istZiel(code)) {
                ziele.emplace_back(x, y);
            }
        }
    if (ziele.empty())
        probleme.push_back({TProblemart::KeinZiel,
                            QStringLiteral("Kein Zielelement im Raster: das Spielfeld wäre sofort geschafft."), -1, -1,
                            false});

    // Goals the snake can reach from its head: every cell but walls and the snake's body.
    if (!abgebrochen() && !ziele.empty() && start.size() >= 2 && modell.Innen(start.back().X(), start.back().Y())) {
        // One flag per cell, addressed by Index. The factors are widened first so that the product
        // is not formed in 32 bits.
        std::vector<bool> erreicht(static_cast<size_t>(spalten) * static_cast<size_t>(zeilen), false);
        // Marks the body as visited so that the search does not enter it. Cell 0 and the head are
        // left out: with four start cells, 1 and 2 are marked. Writing i + 1 < size avoids
        // subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < start.size(); ++i)
            if (modell.Innen(start[i].X(), start[i].Y()))
                erreicht[modell.Index(start[i].X(), start[i].Y())] = true;
        // A stack of cells whose neighbours are still to be looked at, starting with the head.
        // Taking from the back makes the search go deep first, which makes no difference to the
        // set of cells reached.
        std::vector<uint32_t> offen{modell.Index(start.back().X(), start.back().Y())};
        erreicht[offen.back()] = true;
        while (!offen.empty()) {
            const TZolkElemente p = modell.Position(offen.back());
            offen.pop_back();
            const TZolkElemente nachbarn[] = {{p.X() - 1, p.Y()}, {p.X() + 1, p.Y()}, {p.X(), p.Y() - 1}, {p.X(), p.Y() + 1}};
            for (const TZolkElemente& n : nachbarn) {
                // The bounds test has to come before Index, which would turn a negative coordinate
                // into a large unsigned number and lead outside `erreicht`.
                if (!modell.Innen(n.X(), n.Y()) || !Begehbar(modell.Code(n.X(), n.Y())))
                    continue;
                const uint32_t index = modell.Index(n.X(), n.Y());
                if (erreicht[index])
                    continue;
                // Marked when pushed, not when taken off, so a cell gets onto the stack at most
                // once and the search ends after at most as many rounds as the grid has cells.
                erreicht[index] = true;
                offen.push_back(index);
            }
        }
        size_t unerreicht = 0;
        for (const TZolkElemente& z : ziele) {
            if (erreicht[modell.Index(z.X(), z.Y())])
                continue;
            // Counting goes on past the limit so that the closing entry knows the rest: 53 goals
            // out of reach give 50 entries and one for 3 more.
            if (++unerreicht <= HoechstensEinzeln)
                probleme.push_back({TProblemart::ZielUnerreichbar,
                                    QString("Das Ziel in (%1, %2) ist vom Kopf aus nicht erreichbar.").arg(z.X()).arg(z.Y()),
                                    z.X(), z.Y(), false});
        }
        if (unerreicht > HoechstensEinzeln)
            probleme.push_back({TProblemart::ZielUnerreichbar,
                                QString("… und %1 weitere unerreichbare Ziele.").arg(unerreicht - HoechstensEinzeln), -1,
                                -1, false});
    }

    // Blocking problems move to the front. The stable variant keeps the order of the checks within
    // both groups.
    std::stable_partition(probleme.begin(), probleme.end(), [](const TProblem& p) { return p.Sperrt; });
    return probleme;
}

// Gives the edge of a cell in window pixels. In a free area of 1000 × 700, a picture of 400 × 300
// with cells of 20 fits twice both ways, so a cell shows as 40. A picture of 2000 × 700 is halved
// by its width, and a cell of 20 shows as 10.
double TWerkstattpruefung::Spielzelle(const TSpielfelddaten& daten) {
    // As the level places its picture: whole multiples while it fits, else shrunk to fit.
    constexpr int64_t Statusband = 35;
    const int64_t w = TLeinwandfenster::Breite;
    // The status strip takes its height from the window, so the picture has less room vertically
    // than the window's own size.
    const int64_t h = TLeinwandfenster::Hoehe - Statusband;
    const int64_t bb = daten.Spielfeldbild.Bild.Breite();
    const int64_t bh = daten.Spielfeldbild.Bild.Hoehe();
    const int32_t zelle = Zellgroesse(daten);
    // Without a picture area there is no scale to work out, and the divisions below would be by
    // zero.
    if (bb <= 0 || bh <= 0)
        return zelle;
    // The integer division is intended here: it drops the fraction and leaves the whole multiple,
    // at least 1 because the picture fits.
    if (w >= bb && h >= bh)
        return static_cast<double>(zelle * std::min(w / bb, h / bh));
    // Here the scale is below 1, so the division is done in double; in integers it would come out
    // as 0. The tighter side decides.
    return zelle * std::min(static_cast<double>(w) / static_cast<double>(bb), static_cast<double>(h) / static_cast<double>(bh));
}

// Searches the whole list and does not rely on blocking entries being in front, so it also holds
// for the unsorted list of a stopped check. An empty list does not block.
bool TWerkstattpruefung::Gesperrt(const std::vector<TProblem>& probleme) {
    return std::any_of(probleme.begin(), probleme.end(), [](const TProblem& p) { return p.Sperrt; });
}
