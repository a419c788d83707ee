// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattpruefung.h"

#include "Werkstattmodell.h"
#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Goals out of reach listed one by one; the rest are counted in one more entry.
constexpr size_t HoechstensEinzeln = 50;

// Tests only the lower bound and evenness, so a grid code above 24 bits still passes. Pruefen adds
// the upper bound for kinds, which means such a code never gets a kind and is reported as one
// without.
bool Elementcode(int32_t code) {
    return code > ZelleMauer && code % 2 == 0;
}

// The snake can step onto every cell of the grid but walls and its own body.
bool Begehbar(int32_t code) {
    // Negative codes count as blocked, which covers the -1 that Code() gives outside the grid.
    // Every other code is walkable, including element codes and odd ones.
    return code >= 0 && code != ZelleZolk && code != ZelleMauer;
}

// Appends only blocking entries: the last field, true, is Sperrt, and -1, -1 means that no cell
// belongs to the entry. No check returns early, so one cause can show up both as a specific entry
// and as the reader's general refusal.
void Leser(const TWerkstattmodell& modell, std::vector<TProblem>& probleme) {
    const TSpielfelddaten& w = modell.Werte();
    // Pairs of pointers let both pictures share one check without being copied. The names go
    // through fromUtf8 because of the umlaut.
    for (const auto& [bild, name] : {std::pair{&w.Kopfbild, "Das Kopfbild"}, std::pair{&w.Koerperbild, "Das Körperbild"}})
        if (bild->Bild.Breite() > TBildgrenzen::MaxFigurenbreite || bild->Bild.Hoehe() > TBildgrenzen::MaxFigurenhoehe)
            probleme.push_back({TProblemart::BildZuGross,
                                QString("%1 ist %2 × %3 Pixel groß, erlaubt sind höchstens %4 × %5.")
                                    .arg(QString::fromUtf8(name))
                                    .arg(bild->Bild.Breite())
                                    .arg(bild->Bild.Hoehe())
                                    .arg(TBildgrenzen::MaxFigurenbreite)
                                    .arg(TBildgrenzen::MaxFigurenhoehe),
                                -1, -1, true});
    // Widened before multiplying: 50000 × 50000 cells are 2500000000, more than an int32_t holds,
    // and an overflowed product could slip under the limit.
    if (int64_t{modell.Spalten()} * modell.Zeilen() > TBildgrenzen::MaxRasterzellen)
        probleme.push_back({TProblemart::BildZuGross,
                            QString("Das Raster hat mehr als %1 Zellen.").arg(TBildgrenzen::MaxRasterzellen), -1, -1,
                            true});
    // Whatever else the reader refuses: the bytes the file would hold, read by the game's reader.
    const TSpielfelddaten daten = modell.Daten();
    // Only the reader's verdict counts; the decoded values are dropped and the checks below go on
    // with `daten`.
    TSpielfelddaten gelesen;
    const TLesestand stand = SpielfeldDekodieren(SpielfeldKodieren(daten), SpielfeldKennungstext, gelesen);
    if (stand != TLesestand::Gelesen)
        probleme.push_back({TProblemart::LeserLehntAb,
                            stand == TLesestand::LeeresRaster
                                ? QStringLiteral("Das Raster hat keine Spalten; das Spiel lädt die Datei nicht.")
                                : QStringLiteral("Das Spiel würde die Datei ablehnen: ein Bild lässt sich nicht "
                                                 "lesen oder die Bilder und Elemente kosten mehr, als der Leser "
                                                 "erlaubt."),
                            -1, -1, true});
    // Needs `daten` instead of Werte(), whose Raster lacks the grid's cells. It runs even when the
    // reader has refused the bytes.
    if (Zellgroesse(daten) < 1)
        probleme.push_back({TProblemart::BildZuSchmal,
                            QString("Das Spielfeldbild ist %1 Pixel breit, schmaler als die %2 Spalten des Rasters.")
                                .arg(daten.Spielfeldbild.Bild.Breite())
                                .arg(modell.Spalten()),
                            -1, -1, true});
}

} // namespace

// Gathers all findings in one pass instead of stopping at the first. The order of the sections
// matters: the kinds fill `erste`, the grid pass uses it to collect `ziele`, and the search from
// the head then needs those goals. `w` refers into the model, so the model must not change during
// the call.
std::vector<TProblem> TWerkstattpruefung::Pruefen(const TWerkstattmodell& modell) {
    std::vector<TProblem> probleme;
    const TSpielfelddaten& w = modell.Werte();
    Leser(modell, probleme);

    // Ordered from the cell behind the tail (index 0) through the body to the head (last).
    const auto& start = w.Startpositionen;
    if (start.size() < 3)
        probleme.push_back({TProblemart::ZuWenigStartzellen,
                            QString("Die Schlange braucht mindestens drei Startzellen (hinter dem Schwanz, Körper, "
                                    "Kopf), es sind %1.")
                                .arg(start.size()),
                            -1, -1, true});
    // Being outside is tested first, so the wall test only sees real cells. Cell 0 merely orients
    // the tail and may lie on a wall, hence i > 0.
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
    // `erste` maps each valid code to the first kind that has it; emplace leaves an existing entry
    // alone. With the codes 102, 104, 102 the third kind is reported as a duplicate of element 1.
    for (size_t i = 0; i < w.Elemente.size(); ++i) {
        const int32_t code = w.Elemente[i].Kennfarbe;
        // 0xFFFFFF is 16777215 and odd, so the highest code that passes is 16777214, as the
        // message says. Invalid codes stay out of `erste`.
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
    // Where kinds share a code, the first one alone decides whether its cells are goals.
    const auto istZiel = [&](int32_t code) {
        const auto treffer = erste.find(code);
        return treffer != erste.end() && w.Elemente[treffer->second].Art == 1;
    };
    // Each code without a kind is reported once, at the first cell found going down column by
    // column, however many cells hold it.
    std::set<int32_t> ohneArt;
    std::vector<TZolkElemente> ziele;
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
    if (!ziele.empty() && start.size() >= 2 && modell.Innen(start.back().X(), start.back().Y())) {
        // Holds visited cells and the snake's body alike, indexed as modell.Index() counts.
        std::vector<bool> erreicht(static_cast<size_t>(spalten) * static_cast<size_t>(zeilen), false);
        // Leaves out cell 0 and the head: of five start cells, 1, 2 and 3 are marked. The body
        // comes from the start cells, so it blocks even where the grid has no snake code.
        for (size_t i = 1; i + 1 < start.size(); ++i)
            if (modell.Innen(start[i].X(), start[i].Y()))
                erreicht[modell.Index(start[i].X(), start[i].Y())] = true;
        // A stack, so the search goes depth first; the order has no effect on which cells are
        // reached.
        std::vector<uint32_t> offen{modell.Index(start.back().X(), start.back().Y())};
        erreicht[offen.back()] = true;
        while (!offen.empty()) {
            const TZolkElemente p = modell.Position(offen.back());
            offen.pop_back();
            const TZolkElemente nachbarn[] = {{p.X() - 1, p.Y()}, {p.X() + 1, p.Y()}, {p.X(), p.Y() - 1}, {p.X(), p.Y() + 1}};
            for (const TZolkElemente& n : nachbarn) {
                // Innen must come before Index, which would turn a coordinate of -1 into a huge
                // unsigned number.
                if (!modell.Innen(n.X(), n.Y()) || !Begehbar(modell.Code(n.X(), n.Y())))
                    continue;
                const uint32_t index = modell.Index(n.X(), n.Y());
                if (erreicht[index])
                    continue;
                // Marked when pushed, not when popped, so no cell enters the stack twice and the
                // search ends.
                erreicht[index] = true;
                offen.push_back(index);
            }
        }
        size_t unerreicht = 0;
        for (const TZolkElemente& z : ziele) {
            if (erreicht[modell.Index(z.X(), z.Y())])
                continue;
            // Counts past the limit for the summary below: 53 unreachable goals give 50 entries
            // and one more naming 3, while exactly 50 give no summary.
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

    // Blocking problems move to the front; within both groups the order of the checks is kept.
    std::stable_partition(probleme.begin(), probleme.end(), [](const TProblem& p) { return p.Sperrt; });
    return probleme;
}

// Looks through the whole list, so it doesn't depend on the sorting in Pruefen; an empty list
// blocks nothing.
bool TWerkstattpruefung::Gesperrt(const std::vector<TProblem>& probleme) {
    return std::any_of(probleme.begin(), probleme.end(), [](const TProblem& p) { return p.Sperrt; });
}
