// SPDX-License-Identifier: GPL-3.0-or-later
#include "Grafik.h"

#include "Spielfelddatei.h"
#include "common/Bild.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "common/OhneAbdeckung.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace {

// Bytes of the smallest rectangle of an encoding-0 picture: five int32.
constexpr int64_t Rechteckbytes = 20;

// The Qt format for a stored extension, or empty when the game does not decode it.
QByteArray Decoderformat(const QByteArray& endung) {
    // Expects the lower-case form that Endung returns; "BMP" would not match. Several extensions
    // share one decoder, and an empty result means refusal for the callers.
    if (endung == "bmp" || endung == "dib")
        return "bmp";
    if (endung == "jpg" || endung == "jpeg" || endung == "jpe" || endung == "jfif")
        return "jpg";
    if (endung == "png")
        return endung;
    return {};
}

// Whether every chunk of a PNG file lies inside its bytes. The PNG decoder allocates a text
// chunk at its declared length (up to 2 GB) before it finds that the bytes end.
bool PngVollstaendig(const QByteArray& daten) {
    constexpr qsizetype Signatur = 8;
    constexpr qsizetype Rahmen = 12; // length, type, CRC
    // Only the length of the signature matters here; its content is left to the decoder.
    if (daten.size() < Signatur)
        return false;
    for (qsizetype pos = Signatur; pos < daten.size();) {
        // A chunk takes at least its 12 frame bytes, even with no data. This check also keeps the
        // subtraction below from going negative.
        if (daten.size() - pos < Rahmen)
            return false;
        uint32_t laenge = 0;
        // The length is stored with its highest byte first: 00 00 01 02 gives 258. The cast to
        // unsigned stops a byte from 0x80 up from spreading its sign bit over the sum.
        for (int i = 0; i < 4; ++i)
            laenge = (laenge << 8) | static_cast<uint8_t>(daten[pos + i]);
        // Because the length must fit into what is left, pos never passes the end of the data.
        if (laenge > static_cast<uint64_t>(daten.size() - pos - Rahmen))
            return false;
        // IEND closes the picture, so bytes behind it are not examined.
        const bool ende = daten.mid(pos + 4, 4) == "IEND";
        pos += Rahmen + static_cast<qsizetype>(laenge);
        if (ende)
            return true;
    }
    // The chunks ended exactly with the data but without IEND. No length was wrong, so the decoder
    // decides.
    return true;
}

// Decodes picture file bytes into a 32-bit picture within the file's pixel budget. The header
// is asked for the size first, so an oversized picture is refused before it is allocated.
bool Dekodieren(const QByteArray& daten, const QByteArray& format, TBild& bild, TBildgrenzen& grenzen,
                bool alsGespeichert = false) {
    if (format == "png" && !PngVollstaendig(daten))
        return false;
    {
        // QBuffer wants a QByteArray it may change, and `daten` is const. The copy shares its
        // bytes.
        QByteArray kopie = daten;
        QBuffer puffer(&kopie);
        puffer.open(QIODevice::ReadOnly);
        QImageReader kopf(&puffer, format);
        // The format given by the caller stays in charge; the content does not pick another
        // decoder.
        kopf.setDecideFormatFromContent(false);
        const QSize groesse = kopf.size();
        // A header that yields no size is let through here and caught by the second check after
        // decoding. The product is taken in 64 bits, since two int sides could overflow.
        if (groesse.isValid() &&
            static_cast<int64_t>(groesse.width()) * static_cast<int64_t>(groesse.height()) >
                grenzen.PixelRest)
            return false;
    }
    if (!(alsGespeichert ? bild.BitmapLaden(daten) : bild.DatenLaden(daten, format)))
        return false;
    const int64_t flaeche = static_cast<int64_t>(bild.Breite()) * static_cast<int64_t>(bild.Hoehe());
    // The decoded size is what counts. An oversized picture is dropped at once, and the budget is
    // charged only for a picture that is kept.
    if (flaeche > grenzen.PixelRest) {
        bild = TBild();
        return false;
    }
    grenzen.PixelRest -= flaeche;
    return true;
}

// Fills from links up to but not including rechts, and likewise oben to unten. It checks nothing,
// so the caller must have clipped the bounds to a 32-bit picture.
ZOLK_OHNE_ABDECKUNG void RechteckFuellen(QImage& pixel, int32_t links, int32_t oben, int32_t rechts,
                                        int32_t unten, QRgb farbe) {
    for (int32_t y = oben; y < unten; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(pixel.scanLine(y));
        std::fill(zeile + links, zeile + rechts, farbe);
    }
}

// Reads size and count, then all rectangles, and only then allocates and paints. Each number is
// checked before anything is sized by it.
bool RechteckeLesen(TDateiLeser& leser, TBildeintrag& eintrag, TBildgrenzen& grenzen) {
    eintrag.Breite = leser.Int32();
    eintrag.Hoehe = leser.Int32();
    const int32_t anzahl = leser.Int32();
    if (leser.ZuKurz())
        return false;
    const int32_t w = eintrag.Breite;
    const int32_t h = eintrag.Hoehe;
    if (w < 0 || h < 0 || w > TBildgrenzen::MaxSeite || h > TBildgrenzen::MaxSeite)
        return false;
    // The side limit alone is not enough: 8192 x 8192 is 67,108,864 pixels, while a fresh budget
    // holds 16,777,216.
    const int64_t flaeche = static_cast<int64_t>(w) * h;
    if (flaeche > grenzen.PixelRest)
        return false;
    grenzen.PixelRest -= flaeche;
    // The count must fit the bytes left before the vector is resized: with 50 bytes left, at most
    // 2 rectangles are accepted. A huge count thus cannot force a huge allocation.
    if (anzahl < 0 || anzahl > leser.Rest() / Rechteckbytes)
        return false;

    eintrag.Rechtecke.resize(static_cast<size_t>(anzahl));
    for (TFarbrechteck& r : eintrag.Rechtecke) {
        r.Farbe = leser.Int32();
        r.Links = leser.Int32();
        r.Oben = leser.Int32();
        r.Rechts = leser.Int32();
        r.Unten = leser.Int32();
    }
    if (leser.ZuKurz())
        return false;

    eintrag.Bild.NeueGroesse(w, h);
    // A picture without area may stay empty; one with area that is empty here could not be
    // allocated.
    if (flaeche > 0 && eintrag.Bild.Leer())
        return false;
    QImage& pixel = eintrag.Bild.Bilddaten();
    for (const TFarbrechteck& r : eintrag.Rechtecke) {
        // Only these local bounds are clipped. eintrag.Rechtecke keeps the stored values, so
        // BildSchreiben gives them back unchanged.
        const int32_t links = std::clamp(r.Links, 0, w);
        const int32_t rechts = std::clamp(r.Rechts, 0, w);
        const int32_t oben = std::clamp(r.Oben, 0, h);
        const int32_t unten = std::clamp(r.Unten, 0, h);
        // Reversed rectangles and those wholly outside paint nothing and cost nothing.
        if (links >= rechts || oben >= unten)
            continue;
        // Each rectangle pays for its full clipped area, even where it covers an earlier one. Many
        // full-size rectangles on one picture therefore use up FuellRest although the picture
        // itself is small.
        const int64_t kosten = static_cast<int64_t>(rechts - links) * (unten - oben);
        if (kosten > grenzen.FuellRest)
            return false;
        grenzen.FuellRest -= kosten;
        const QRgb farbe = RgbAusFarbe(static_cast<TFarbe>(r.Farbe));
        RechteckFuellen(pixel, links, oben, rechts, unten, farbe);
    }
    return true;
}

// Length, then that many bytes. The length is compared with the rest of the file before the bytes
// are taken; 0 passes and leaves the verdict to the decoder.
bool DateibytesLesen(TDateiLeser& leser, TBildeintrag& eintrag) {
    const int32_t groesse = leser.Int32();
    if (leser.ZuKurz() || groesse < 0 || groesse > leser.Rest())
        return false;
    eintrag.Dateidaten = leser.Bytes(groesse);
    return !leser.ZuKurz();
}

} // namespace

bool TGrafik::BildLesen(TDateiLeser& leser, TBildeintrag& eintrag, TBildgrenzen& grenzen) {
    // Starts from a blank entry, so nothing of an earlier picture survives. After a failure the
    // entry may be partly filled.
    eintrag = TBildeintrag{};
    const uint8_t kodierbyte = leser.Byte();
    if (leser.ZuKurz())
        return false;
    eintrag.Kodierbyte = kodierbyte;
    switch (kodierbyte) {
    case 0:
        eintrag.Kodierung = TBildkodierung::Rechtecke;
        return RechteckeLesen(leser, eintrag, grenzen);
    case 1:
        eintrag.Kodierung = TBildkodierung::Bitmapdatei;
        // A bitmap record is used as stored: an alpha mask in its header does not hide colours.
        return DateibytesLesen(leser, eintrag) &&
               Dekodieren(eintrag.Dateidaten, "bmp", eintrag.Bild, grenzen, true);
    default: {
        eintrag.Kodierung = TBildkodierung::Bilddatei;
        // The coded name comes before the length and bytes. The bytes are read before the
        // extension is judged, so they are in the entry even when its format is not decoded.
        eintrag.Dateiname = leser.CodiertLesen(Spielfeldschluessel::Schritt);
        if (!DateibytesLesen(leser, eintrag))
            return false;
        const QByteArray format = Decoderformat(Endung(eintrag.Dateiname));
        return !format.isEmpty() && Dekodieren(eintrag.Dateidaten, format, eintrag.Bild, grenzen);
    }
    }
}

bool TGrafik::BildLesen(TDateiLeser& leser, TBildeintrag& eintrag) {
    // A fresh budget for this one picture. Readers of a whole file must pass their own, or the
    // limits would not add up over its pictures.
    TBildgrenzen grenzen;
    return BildLesen(leser, eintrag, grenzen);
}

bool TGrafik::TeilbildLesen(TDateiLeser& leser, TBildeintrag& eintrag, TBildgrenzen& grenzen) {
    // The transparency follows the picture record, so it can be read only when that record was
    // taken completely.
    if (!BildLesen(leser, eintrag, grenzen))
        return false;
    eintrag.Bild.Transparent = leser.Flag();
    eintrag.Bild.TransparenteFarbe = static_cast<TFarbe>(leser.Int32());
    return !leser.ZuKurz();
}

bool TGrafik::TeilbildLesen(TDateiLeser& leser, TBildeintrag& eintrag) {
    TBildgrenzen grenzen;
    return TeilbildLesen(leser, eintrag, grenzen);
}

// Writes from the stored fields, not from the decoded picture: changes made to eintrag.Bild alone
// do not reach the file.
void TGrafik::BildSchreiben(TDateiSchreiber& schreiber, const TBildeintrag& eintrag) {
    switch (eintrag.Kodierung) {
    case TBildkodierung::Rechtecke:
        schreiber.Byte(0);
        schreiber.Int32(eintrag.Breite);
        schreiber.Int32(eintrag.Hoehe);
        schreiber.Int32(static_cast<int32_t>(eintrag.Rechtecke.size()));
        for (const TFarbrechteck& r : eintrag.Rechtecke) {
            schreiber.Int32(r.Farbe);
            schreiber.Int32(r.Links);
            schreiber.Int32(r.Oben);
            schreiber.Int32(r.Rechts);
            schreiber.Int32(r.Unten);
        }
        return;
    case TBildkodierung::Bitmapdatei:
        schreiber.Byte(1);
        schreiber.Int32(static_cast<int32_t>(eintrag.Dateidaten.size()));
        schreiber.Bytes(eintrag.Dateidaten);
        return;
    case TBildkodierung::Bilddatei:
        // 0 and 1 would send the reader into the other encodings, so such a byte becomes 2. A byte
        // of 2 or more, such as 7, is kept as it was read.
        schreiber.Byte(eintrag.Kodierbyte >= 2 ? eintrag.Kodierbyte : 2);
        schreiber.CodiertSchreiben(eintrag.Dateiname, Spielfeldschluessel::Schritt);
        schreiber.Int32(static_cast<int32_t>(eintrag.Dateidaten.size()));
        schreiber.Bytes(eintrag.Dateidaten);
        return;
    }
}

void TGrafik::TeilbildSchreiben(TDateiSchreiber& schreiber, const TBildeintrag& eintrag) {
    BildSchreiben(schreiber, eintrag);
    schreiber.Flag(eintrag.Bild.Transparent);
    schreiber.Int32(static_cast<int32_t>(eintrag.Bild.TransparenteFarbe));
}

void TGrafik::DrehungenErzeugen(const TBild& bild, TBild& drehungen) {
    const int w = bild.Breite();
    const int h = bild.Hoehe();
    // The target is cleared before the source is read, so both arguments must not be the same
    // object. An empty source leaves an empty target that still carries its transparency.
    drehungen = TBild();
    drehungen.Transparent = bild.Transparent;
    drehungen.TransparenteFarbe = bild.TransparenteFarbe;
    if (bild.Leer())
        return;
    drehungen.NeueGroesse(2 * w, 2 * h);
    if (drehungen.Leer())
        return;
    const QImage& quelle = bild.Bilddaten();
    QImage& ziel = drehungen.Bilddaten();
    const int zielhoehe = 2 * h;
    // Row addresses taken once: scanLine() of a writable picture checks for sharing every time.
    uchar* const anfang = ziel.bits();
    const auto zeilenlaenge = static_cast<size_t>(ziel.bytesPerLine());
    // Only y needs a check. With y below w, every x used lies between 0 and 2w - 1, but rows run
    // up to 2w - 1 and the surface has just 2h: a 20 x 8 picture asks for row 39 of 16.
    const auto setzen = [&](int x, int y, QRgb p) {
        if (y < zielhoehe)
            reinterpret_cast<QRgb*>(anfang + static_cast<size_t>(y) * zeilenlaenge)[x] = p;
    };
    // Rows from w on are skipped in a tall picture, as w - 1 - y would turn negative. For w = 16
    // the pixel (0, 0) goes to (15, 15), (16, 0), (0, 31) and (31, 16), one in each quarter.
    for (int y = 0; y < std::min(w, h); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(quelle.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = zeile[x];
            setzen(w - 1 - x, w - 1 - y, p);
            setzen(w + x, y, p);
            setzen(y, 2 * w - 1 - x, p);
            setzen(2 * w - 1 - y, w + x, p);
        }
    }
}

QByteArray TGrafik::Endung(const std::string& dateiname) {
    // Cuts the folder part at either kind of slash, so a dot in a folder name is not taken for the
    // extension: "a.b\Kopf.PNG" gives "png", "a.b\Kopf" gives nothing.
    const size_t trenner = dateiname.find_last_of("/\\");
    const std::string name = trenner == std::string::npos ? dateiname : dateiname.substr(trenner + 1);
    const size_t punkt = name.rfind('.');
    QByteArray endung;
    if (punkt == std::string::npos)
        return endung;
    // Characters other than ASCII letters and digits are dropped, not refused: "jp g" becomes
    // "jpg". The case is changed by hand and so does not depend on the locale.
    for (size_t i = punkt + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c >= 'A' && c <= 'Z')
            endung.append(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            endung.append(c);
    }
    return endung;
}

bool TGrafik::BildDekodieren(const QByteArray& daten, const QByteArray& endung, TBild& bild,
                             TBildgrenzen& grenzen) {
    const QByteArray format = Decoderformat(endung);
    // An unknown format is refused before any byte is looked at and without touching the budget.
    return !format.isEmpty() && Dekodieren(daten, format, bild, grenzen);
}

bool TGrafik::EndungBekannt(const QByteArray& endung) {
    return !Decoderformat(endung).isEmpty();
}

int64_t TBildgrenzen::Zeichenpixel(const TBild& elementbild, int32_t bildBreite, int32_t bildHoehe) {
    // Each side is limited to the playfield picture and a negative size counts as 0: a 40 x 40
    // element on a 30 x 100 picture costs 30 * 40 = 1200. The first factor is widened so that the
    // product is taken in 64 bits.
    return int64_t{std::clamp(elementbild.Breite(), 0, std::max(bildBreite, 0))} *
           std::clamp(elementbild.Hoehe(), 0, std::max(bildHoehe, 0));
}
