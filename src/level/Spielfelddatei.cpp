// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfelddatei.h"

#include "Grafik.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "common/OhneAbdeckung.h"

#include <QImage>
#include <algorithm>
#include <unordered_map>

namespace {

// The fewest bytes an element record can take: int32, a picture record of encoding 1 with no
// bytes (5), flag, int32, an empty coded string (4), int32, real, byte.
constexpr int64_t Elementbytes = 4 + 5 + 1 + 4 + 4 + 4 + 8 + 1;
// A start cell: int32 x and int32 y.
constexpr int64_t Startbytes = 8;

// Kinds 2 and 3 carry two address texts, one after the grid and one after the elements. Reader and
// writer both ask here, so that their layouts agree.
bool MitAdressen(uint8_t art) {
    return art == 2 || art == 3;
}

// The kind that decides the layout: a byte in version 2, a flag read as 0 or 1 before.
uint8_t Layoutart(const TSpielfelddaten& daten) {
    // A file before version 2 can hold only the flag, so a kind such as 3 is written there as 1
    // and gets no address texts.
    if (daten.Version >= 2)
        return daten.Spielfeldart;
    return daten.Spielfeldart != 0 ? 1 : 0;
}

// Reads a count and checks it against the bytes that are left, so nothing absurd is allocated.
bool AnzahlLesen(TDateiLeser& leser, int64_t bytesJeEintrag, int32_t& anzahl) {
    anzahl = leser.Int32();
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
    // With 31 bytes per element and 100 bytes left, a count of 3 passes and 4 is refused.
    return !leser.ZuKurz() && anzahl >= 0 && anzahl <= leser.Rest() / bytesJeEintrag;
}

// Reads the element records in the field order SpielfeldKodieren writes. The pictures draw on the
// budget in `grenzen` that the file's other pictures also use.
bool ElementeLesen(TDateiLeser& leser, TSpielfelddaten& daten, TBildgrenzen& grenzen) {
    int32_t anzahl = 0;
    if (!AnzahlLesen(leser, Elementbytes, anzahl))
        return false;
    // The count has been checked against the remaining bytes, so the file's own size limits this
    // allocation.
    daten.Elemente.resize(static_cast<size_t>(anzahl));
    for (TSpielfelddaten::TElementeintrag& element : daten.Elemente) {
        element.Kennfarbe = leser.Int32();
        if (!TGrafik::TeilbildLesen(leser, element.Bild, grenzen))
            return false;
        element.Sound = leser.CodiertLesen(Spielfeldschluessel::Element);
        element.Punkte = leser.Int32();
        element.Leben = leser.Real();
        element.Art = leser.Byte();
        // Checked for each record, so that a file cut short ends the loop at once instead of
        // filling the remaining entries.
        if (leser.ZuKurz())
            return false;
    }
    return true;
}

bool StartpositionenLesen(TDateiLeser& leser, TSpielfelddaten& daten) {
    int32_t anzahl = 0;
    if (!AnzahlLesen(leser, Startbytes, anzahl))
        return false;
    // The cells are appended, so any left from an earlier read must go first.
    daten.Startpositionen.clear();
    daten.Startpositionen.reserve(static_cast<size_t>(anzahl));
    for (int32_t i = 0; i < anzahl; ++i) {
        const int32_t x = leser.Int32();
        const int32_t y = leser.Int32();
        daten.Startpositionen.emplace_back(x, y);
    }
    return !leser.ZuKurz();
}

// Whether the grid's element cells stay within the bounds of TBildgrenzen: their number, and the
// pixels that drawing each with the picture of its kind writes at the load.
ZOLK_OHNE_ABDECKUNG bool ElementzellenTragbar(const TSpielfelddaten& daten) {
    // Counts the cells of each code in one pass over the grid, then prices each code with its
    // element picture. Grid, playfield picture and elements must therefore have been read before.
    const TBild& raster = daten.Raster.Bild;
    std::unordered_map<int32_t, int64_t> anzahl;
    int64_t zellen = 0;
    int32_t letzter = 0;
    int64_t* zaehler = nullptr;
    const QImage& punkte = raster.Bilddaten();
    const int breite = punkte.width();
    const int hoehe = punkte.height();
    for (int y = 0; y < hoehe; ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(punkte.constScanLine(y));
        for (int x = 0; x < breite; ++x) {
            const auto code = static_cast<int32_t>(FarbeAusRgb(zeile[x]));
            // Only even codes above 100 count as element cells: 102 counts, 100 and 101 do not.
            if ((code & 1) != 0 || code <= 100)
                continue;
            ++zellen;
            // Neighbouring cells often share a code, so the counter is looked up only when the
            // code changes. The pointer stays valid because an unordered_map does not move its
            // values when it grows.
            if (zaehler == nullptr || code != letzter) {
                zaehler = &anzahl[code];
                letzter = code;
            }
            ++*zaehler;
        }
        // Tested after each row, so an overfull grid is refused without scanning the rest.
        if (zellen > TBildgrenzen::MaxElementzellen)
            return false;
    }
    const int32_t bildBreite = daten.Spielfeldbild.Bild.Breite();
    const int32_t bildHoehe = daten.Spielfeldbild.Bild.Hoehe();
    int64_t pixel = 0;
    for (const TSpielfelddaten::TElementeintrag& element : daten.Elemente) {
        // Only the first kind of a code is ever drawn.
        const auto treffer = anzahl.find(element.Kennfarbe);
        // An element whose code is not in the grid costs nothing.
        if (treffer == anzahl.end())
            continue;
        // Cells times pixels per cell: 10 cells at 400 pixels each add 4000. The limit is tested
        // after each kind, before the sum can grow further.
        pixel += treffer->second * TBildgrenzen::Zeichenpixel(element.Bild.Bild, bildBreite, bildHoehe);
        if (pixel > TBildgrenzen::MaxElementzeichenpixel)
            return false;
        // With the code removed, a later element of the same code finds no cells and is not
        // counted again.
        anzahl.erase(treffer);
    }
    return true;
}

// Whether setting up the snake stays within MaxFigurenpixel: start cell 0 lies behind the tail,
// the last is the head, every cell between is a body part drawn with the whole body picture.
bool SchlangeTragbar(const TSpielfelddaten& daten) {
    // Five start cells give three body parts; with head and body of 20 x 20 that is 400 + 3 * 400
    // = 1600 pixels. The size is made signed before subtracting, so fewer than two cells give 0
    // instead of a huge number.
    const int64_t teile = std::max<int64_t>(static_cast<int64_t>(daten.Startpositionen.size()) - 2, 0);
    const int64_t kopf = int64_t{daten.Kopfbild.Bild.Breite()} * daten.Kopfbild.Bild.Hoehe();
    const int64_t koerper = int64_t{daten.Koerperbild.Bild.Breite()} * daten.Koerperbild.Bild.Hoehe();
    return kopf + teile * koerper <= TBildgrenzen::MaxFigurenpixel;
}

// Both limits are inclusive. Checking the sides singly also refuses a long thin picture whose
// pixel count alone would pass.
bool FigurTragbar(const TBildeintrag& figur) {
    return figur.Bild.Breite() <= TBildgrenzen::MaxFigurenbreite && figur.Bild.Hoehe() <= TBildgrenzen::MaxFigurenhoehe;
}

} // namespace

// Reads the fields up to the playfield kind and leaves the reader right behind it, where
// SpielfeldDekodieren goes on. `daten` is filled along the way, so after any result but Gelesen it
// may be partly overwritten.
TLesestand SpielfeldkopfLesen(TDateiLeser& leser, std::string_view kennung, TSpielfelddaten& daten,
                              const std::function<bool(int32_t spielfeldKennung)>& kennungPruefen) {
    // Emptied before the tag is checked, so even a file refused at once leaves no old list behind.
    daten.FreispielListe.clear();
    if (!leser.KennungPruefen(kennung))
        return TLesestand::FalscheKennung;
    // As an unsigned number a negative version becomes very large and is refused by the same
    // comparison as one above 2.
    const auto version = static_cast<uint32_t>(leser.Int32());
    if (leser.ZuKurz())
        return TLesestand::Defekt;
    if (version > 2)
        return TLesestand::FalscheVersion;
    daten.Version = version;
    daten.SpielfeldKennung = leser.Int32();
    if (leser.ZuKurz())
        return TLesestand::Defekt;
    // The caller can refuse the identity here, before any picture is decoded; an empty function
    // accepts every identity.
    if (kennungPruefen && !kennungPruefen(daten.SpielfeldKennung))
        return TLesestand::Abgelehnt;
    daten.Zeitvorgabe = leser.Int32();
    daten.Zeitbonus = leser.Int32();

    // Version 0 has no successor fields: they keep what `daten` held.
    if (version >= 1) {
        daten.HatNachfolger = leser.Flag();
        // Without a successor the file holds none of these four fields: the list is then empty,
        // while the other three keep their earlier values.
        if (daten.HatNachfolger) {
            daten.ImmerWaehlbar = leser.Byte();
            daten.NachfolgerDatei = leser.CodiertLesen(Spielfeldschluessel::Nachfolger);
            daten.NachfolgerKennung = leser.Int32();
            daten.FreispielListe = leser.CodiertLesen(Spielfeldschluessel::Freispiel);
        }
    }

    // Before version 2 the kind is a flag, so only 0 and 1 can result and the address texts are
    // never expected.
    daten.Spielfeldart = version >= 2 ? leser.Byte() : (leser.Flag() ? 1 : 0);
    return leser.ZuKurz() ? TLesestand::Defekt : TLesestand::Gelesen;
}

// The format has no offsets: each field begins where the one before ended, so the order of the
// reads is the layout and must match SpielfeldKodieren.
TLesestand SpielfeldDekodieren(const QByteArray& datei, std::string_view kennung, TSpielfelddaten& daten,
                               const std::function<bool(int32_t spielfeldKennung)>& kennungPruefen) {
    TDateiLeser leser(datei);
    TBildgrenzen grenzen;
    if (const TLesestand kopf = SpielfeldkopfLesen(leser, kennung, daten, kennungPruefen);
        kopf != TLesestand::Gelesen)
        return kopf;

    const uint8_t art = daten.Spielfeldart;
    daten.Ueberspringtext1 = leser.CodiertLesen(Spielfeldschluessel::Ueberspringen);
    // Only kind 0 stores this number; for other kinds nothing may be read here, or all that
    // follows would shift.
    daten.Ueberspringzahl = art == 0 ? leser.Int32() : 0;
    daten.Ueberspringtext2.clear();
    daten.Schrittdauer = leser.Int32();
    if (leser.ZuKurz())
        return TLesestand::Defekt;

    // The grid is decoded within its own, smaller budget, which the file's budget pays for.
    TBildgrenzen rastergrenzen = grenzen;
    // The grid gets at most MaxRasterzellen pixels, and less when the file's budget holds less.
    rastergrenzen.PixelRest = std::min(grenzen.PixelRest, TBildgrenzen::MaxRasterzellen);
    const bool rasterGelesen = TGrafik::BildLesen(leser, daten.Raster, rastergrenzen);
    // Takes off what the grid used, its starting budget minus what is left of it. With 1000 in the
    // file's budget, a grid limit of 300 and 200 left over, 100 were used and 900 remain.
    grenzen.PixelRest -= std::min(grenzen.PixelRest, TBildgrenzen::MaxRasterzellen) - rastergrenzen.PixelRest;
    // The fill budget was copied uncut, so what is left of it is carried back directly.
    grenzen.FuellRest = rastergrenzen.FuellRest;
    if (!rasterGelesen)
        return TLesestand::Defekt;
    daten.BilderlistenAdresse =
        MitAdressen(art) ? leser.CodiertLesen(Spielfeldschluessel::Adresse) : std::string();
    // Checked before the column test, so that a file ending inside the address counts as damaged
    // and not as one with an empty grid.
    if (leser.ZuKurz())
        return TLesestand::Defekt;
    // A grid without columns ends the read quietly; nothing after it is read. One of columns
    // but no rows reads on.
    if (Rasterspalten(daten) <= 0)
        return TLesestand::LeeresRaster;

    if (!TGrafik::BildLesen(leser, daten.Spielfeldbild, grenzen))
        return TLesestand::Defekt;
    daten.SchrittSound = leser.CodiertLesen(Spielfeldschluessel::Schritt);
    daten.UnfallSound = leser.CodiertLesen(Spielfeldschluessel::Unfall);
    if (!ElementeLesen(leser, daten, grenzen))
        return TLesestand::Defekt;
    daten.ErsatzbilderAdresse =
        MitAdressen(art) ? leser.CodiertLesen(Spielfeldschluessel::Adresse) : std::string();

    // The size limit is tested directly after decoding, so an oversized head ends the read before
    // the body picture is decoded.
    if (!TGrafik::TeilbildLesen(leser, daten.Kopfbild, grenzen) || !FigurTragbar(daten.Kopfbild))
        return TLesestand::Defekt;
    // For kind 0 a second text stands between the head and the body picture.
    if (art == 0)
        daten.Ueberspringtext2 = leser.CodiertLesen(Spielfeldschluessel::Ueberspringen);
    if (!TGrafik::TeilbildLesen(leser, daten.Koerperbild, grenzen) || !FigurTragbar(daten.Koerperbild))
        return TLesestand::Defekt;
    // The snake's cost needs the head, the body and the start cells, so it can be tested only once
    // all three are read.
    if (!StartpositionenLesen(leser, daten) || !SchlangeTragbar(daten))
        return TLesestand::Defekt;
    // Comes last because it scans the whole grid and also needs the elements and the playfield
    // picture.
    if (!ElementzellenTragbar(daten))
        return TLesestand::Defekt;
    return TLesestand::Gelesen;
}

// Writes the layout that SpielfeldDekodieren reads, including the fields that depend on version
// and kind. A field added or moved here must change there in the same way.
QByteArray SpielfeldKodieren(const TSpielfelddaten& daten) {
    TDateiSchreiber s;
    s.KennungSchreiben(SpielfeldKennungstext);
    s.Int32(static_cast<int32_t>(daten.Version));
    s.Int32(daten.SpielfeldKennung);
    s.Int32(daten.Zeitvorgabe);
    s.Int32(daten.Zeitbonus);

    // Version 0 ends its head with the time values and the kind; the reader skips the successor
    // block under the same condition.
    if (daten.Version >= 1) {
        s.Flag(daten.HatNachfolger);
        if (daten.HatNachfolger) {
            s.Byte(daten.ImmerWaehlbar);
            s.CodiertSchreiben(daten.NachfolgerDatei, Spielfeldschluessel::Nachfolger);
            s.Int32(daten.NachfolgerKennung);
            s.CodiertSchreiben(daten.FreispielListe, Spielfeldschluessel::Freispiel);
        }
    }

    const uint8_t art = Layoutart(daten);
    // One byte serves all versions: before version 2 Layoutart gives only 0 or 1, which the reader
    // takes as a flag.
    s.Byte(art);
    s.CodiertSchreiben(daten.Ueberspringtext1, Spielfeldschluessel::Ueberspringen);
    // The layout follows `art` and not daten.Spielfeldart, since the reader sees only the kind
    // written above.
    if (art == 0)
        s.Int32(daten.Ueberspringzahl);
    s.Int32(daten.Schrittdauer);

    TGrafik::BildSchreiben(s, daten.Raster);
    if (MitAdressen(art))
        s.CodiertSchreiben(daten.BilderlistenAdresse, Spielfeldschluessel::Adresse);

    TGrafik::BildSchreiben(s, daten.Spielfeldbild);
    s.CodiertSchreiben(daten.SchrittSound, Spielfeldschluessel::Schritt);
    s.CodiertSchreiben(daten.UnfallSound, Spielfeldschluessel::Unfall);
    // The count goes before the records, because the reader checks it against the remaining bytes.
    s.Int32(static_cast<int32_t>(daten.Elemente.size()));
    for (const TSpielfelddaten::TElementeintrag& element : daten.Elemente) {
        s.Int32(element.Kennfarbe);
        TGrafik::TeilbildSchreiben(s, element.Bild);
        s.CodiertSchreiben(element.Sound, Spielfeldschluessel::Element);
        s.Int32(element.Punkte);
        s.Real(element.Leben);
        s.Byte(element.Art);
    }
    if (MitAdressen(art))
        s.CodiertSchreiben(daten.ErsatzbilderAdresse, Spielfeldschluessel::Adresse);

    TGrafik::TeilbildSchreiben(s, daten.Kopfbild);
    if (art == 0)
        s.CodiertSchreiben(daten.Ueberspringtext2, Spielfeldschluessel::Ueberspringen);
    TGrafik::TeilbildSchreiben(s, daten.Koerperbild);

    s.Int32(static_cast<int32_t>(daten.Startpositionen.size()));
    // The order carries meaning: the first cell lies behind the tail and the last is the head.
    for (const TZolkElemente& p : daten.Startpositionen) {
        s.Int32(p.X());
        s.Int32(p.Y());
    }
    return s.Inhalt();
}

int32_t Rasterspalten(const TSpielfelddaten& daten) {
    // For this encoding the columns come from the stored width, with a negative one counted as 0;
    // otherwise the decoded picture's width gives them.
    if (daten.Raster.Kodierung == TBildkodierung::Rechtecke)
        return std::max(daten.Raster.Breite, 0);
    return daten.Raster.Bild.Breite();
}

int32_t Zellgroesse(const TSpielfelddaten& daten) {
    const int spalten = Rasterspalten(daten);
    // Whole pixels per column: a picture 410 wide over 20 columns gives 20 and leaves 10 pixels
    // over. The result is also 0 when the picture has fewer pixels across than the grid has
    // columns.
    return spalten > 0 ? daten.Spielfeldbild.Bild.Breite() / spalten : 0;
}
