// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldquelle.h"

#include "Quellfelder.h"
#include "Rasterkodierung.h"

#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "common/Ansi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>

namespace {

using namespace Quellfelder;
using Rasterkodierung::Bilddatei;
using Rasterkodierung::RechteckeAusRaster;

// Reads one source into the stored form of a playfield: encodings, file bytes and rectangles,
// without decoded pixels. A mistake leaves through Fehler, which must not return, as the code
// behind each check relies on the check having passed; TSpielfeldquelle::Lesen catches the
// exception. One object serves one source, because Angaben collects over the whole run.
class TQuellleser {
public:
    // The folder is made absolute, so relative picture names are resolved against the source and
    // not against the working directory.
    explicit TQuellleser(const QString& pfad) : Ordner(QFileInfo(pfad).absoluteDir()) {}

    void Lesen(const QJsonObject& quelle, TSpielfelddaten& d);

    // Filled along the way by Bild and RasterLesen; the caller gets it only after the whole source
    // has passed.
    TQuellangaben Angaben;

private:
    QDir Ordner;

    QByteArray DateiLesen(const QString& name, const QString& feld) const;
    TBildeintrag Bild(const QJsonValue& v, const QString& feld);
    TBildeintrag Teilbild(const QJsonValue& v, const QString& feld);
    void RasterLesen(const QJsonValue& v, TSpielfelddaten& d);
};

QByteArray TQuellleser::DateiLesen(const QString& name, const QString& feld) const {
    QFile datei(Ordner.filePath(name));
    if (!datei.open(QIODevice::ReadOnly))
        Fehler(feld, "Datei '" + name + "' nicht lesbar");
    return datei.readAll();
}

// Encoding 0 takes a size with rectangles or one colour, encoding 1 a file that is converted to
// BMP, anything else a file whose bytes are kept. Keys of another encoding are refused rather than
// ignored. {"datei": "wiese.jpg"} alone gives encoding 2, code byte 2 and the name "wiese.jpg".
TBildeintrag TQuellleser::Bild(const QJsonValue& v, const QString& feld) {
    const QJsonObject o = Objekt(v, feld);
    NurFelder(o, feld, {"datei", "kodierung", "kodierbyte", "breite", "hoehe", "rechtecke", "farbe"});
    const bool hatDatei = o.contains("datei");
    if (!hatDatei && !o.contains("kodierung"))
        Fehler(feld, "\"datei\" oder \"kodierung\" fehlt");
    // Without "kodierung" a file is meant, so 2 is assumed. The value is not limited to 2 here: a
    // higher one also takes the file branch below and becomes the code byte if "kodierbyte" does
    // not say otherwise.
    const uint8_t kodierung =
        o.contains("kodierung") ? Byte(o.value("kodierung"), Unterfeld(feld, "kodierung")) : uint8_t{2};

    TBildeintrag eintrag;
    if (kodierung == 0) {
        for (const char* name : {"datei", "kodierbyte"})
            if (o.contains(QLatin1String(name)))
                Fehler(Unterfeld(feld, name), "gibt es bei Kodierung 0 nicht");
        eintrag.Kodierung = TBildkodierung::Rechtecke;
        eintrag.Breite = static_cast<int32_t>(
            Ganzzahl(Pflicht(o, feld, "breite"), Unterfeld(feld, "breite"), 0, TBildgrenzen::MaxSeite));
        eintrag.Hoehe = static_cast<int32_t>(
            Ganzzahl(Pflicht(o, feld, "hoehe"), Unterfeld(feld, "hoehe"), 0, TBildgrenzen::MaxSeite));
        if (o.contains("farbe") && o.contains("rechtecke"))
            Fehler(Unterfeld(feld, "farbe"), "nur \"farbe\" oder \"rechtecke\"");
        // "farbe" is short for one rectangle over the whole picture: breite 40 and hoehe 30 give
        // {colour, 0, 0, 40, 30}. The size must therefore be read before this point. With neither
        // "farbe" nor "rechtecke" the list stays empty, which is allowed.
        if (o.contains("farbe"))
            eintrag.Rechtecke.push_back(
                {static_cast<int32_t>(Farbe(o.value("farbe"), Unterfeld(feld, "farbe"))), 0, 0,
                 eintrag.Breite, eintrag.Hoehe});
        if (o.contains("rechtecke")) {
            const QString listenfeld = Unterfeld(feld, "rechtecke");
            const QJsonArray liste = Feldliste(o.value("rechtecke"), listenfeld);
            for (qsizetype i = 0; i < liste.size(); ++i) {
                const QString rfeld = Eintrag(listenfeld, i);
                const QJsonArray r = Feldliste(liste[i], rfeld);
                if (r.size() != 5)
                    Fehler(rfeld, "[FARBE, links, oben, rechts, unten] erwartet");
                // The order in the source is that of TFarbrechteck: colour, left, top, right,
                // bottom. Each number is read under its own index, so a message can name the exact
                // entry, such as the third of the second rectangle.
                eintrag.Rechtecke.push_back({static_cast<int32_t>(Farbe(r[0], Eintrag(rfeld, 0))),
                                             Int32(r[1], Eintrag(rfeld, 1)), Int32(r[2], Eintrag(rfeld, 2)),
                                             Int32(r[3], Eintrag(rfeld, 3)), Int32(r[4], Eintrag(rfeld, 4))});
            }
        }
        return eintrag;
    }

    for (const char* name : {"breite", "hoehe", "rechtecke", "farbe"})
        if (o.contains(QLatin1String(name)))
            Fehler(Unterfeld(feld, name), "gibt es nur bei Kodierung 0");
    const QString dateifeld = Unterfeld(feld, "datei");
    // Reached when "kodierung" is given without "datei", as in {"kodierung": 1}; the check at the
    // top lets that through because it asks for only one of the two.
    if (!hatDatei)
        Fehler(dateifeld, "fehlt");
    const QString name = o.value("datei").toString();
    if (!o.value("datei").isString() || name.isEmpty())
        Fehler(dateifeld, "ein Dateiname erwartet");
    const QByteArray bytes = DateiLesen(name, dateifeld);
    // The path is made absolute and cleaned so that different spellings of one file, such as
    // "../kunst/wiese.jpg" and "./../kunst/wiese.jpg", compare equal and a picture used several
    // times is listed once.
    const QString bilddatei = QDir::cleanPath(QFileInfo(Ordner.filePath(name)).absoluteFilePath());
    if (!Angaben.Bilddateien.contains(bilddatei))
        Angaben.Bilddateien.append(bilddatei);

    if (kodierung == 1) {
        if (o.contains("kodierbyte"))
            Fehler(Unterfeld(feld, "kodierbyte"), "gibt es bei Kodierung 1 nicht");
        // The format is recognised from the contents and not from the name, so any format Qt can
        // read will do here.
        QImage bild = QImage::fromData(bytes);
        if (bild.isNull())
            Fehler(dateifeld, "'" + name + "' ist kein lesbares Bild");
        eintrag.Kodierung = TBildkodierung::Bitmapdatei;
        eintrag.Kodierbyte = 1;
        // Encoding 1 stores a BMP built anew from the pixels, not the bytes of the source file.
        // The 32-bit format has no alpha channel, so transparency in the file is not carried over;
        // it is set through "transparent" and "transparenteFarbe" instead.
        eintrag.Dateidaten = Bilddatei(bild.convertToFormat(QImage::Format_RGB32), "bmp");
        return eintrag;
    }

    eintrag.Kodierung = TBildkodierung::Bilddatei;
    eintrag.Kodierbyte = o.contains("kodierbyte")
                             ? Byte(o.value("kodierbyte"), Unterfeld(feld, "kodierbyte"), 2, 255)
                             : kodierung;
    // Only the last part of the path is stored: "../kunst/wiese.jpg" becomes "wiese.jpg". Text
    // takes a JSON value, hence the wrapping, and reports a name it cannot convert under the
    // "datei" field.
    eintrag.Dateiname = Text(QJsonValue(QFileInfo(name).fileName()), dateifeld);
    const QByteArray endung = TGrafik::Endung(eintrag.Dateiname);
    if (!TGrafik::EndungBekannt(endung))
        Fehler(dateifeld, "'" + name + "': die Endung nennt kein Bildformat des Spiels (bmp, jpg, png)");
    // A trial load under the stored extension, whose result is dropped. It ties an unreadable
    // picture to its field here, where the later check of the whole playfield could only say that
    // something is wrong.
    TBild probe;
    if (!probe.DatenLaden(bytes, endung))
        Fehler(dateifeld, "'" + name + "' ist als ." + QString::fromLatin1(endung) + " nicht lesbar");
    eintrag.Dateidaten = bytes;
    return eintrag;
}

TBildeintrag TQuellleser::Teilbild(const QJsonValue& v, const QString& feld) {
    const QJsonObject o = Objekt(v, feld);
    NurFelder(o, feld, {"bild", "transparent", "transparenteFarbe"});
    // Bild returns a new entry, so the transparency has to be set after it. Keys that are missing
    // leave the values a fresh TBild starts with.
    TBildeintrag eintrag = Bild(Pflicht(o, feld, "bild"), Unterfeld(feld, "bild"));
    if (o.contains("transparent"))
        eintrag.Bild.Transparent = Wahrheit(o.value("transparent"), Unterfeld(feld, "transparent"));
    if (o.contains("transparenteFarbe"))
        eintrag.Bild.TransparenteFarbe =
            Farbe(o.value("transparenteFarbe"), Unterfeld(feld, "transparenteFarbe"));
    return eintrag;
}

// Turns the legend and the text rows into one list of codes and then stores that list in the
// chosen encoding. All checks on the rows come before the first picture is built.
void TQuellleser::RasterLesen(const QJsonValue& v, TSpielfelddaten& d) {
    const QString feld = "raster";
    const QJsonObject o = Objekt(v, feld);
    NurFelder(o, feld, {"zeilen", "legende", "kodierung", "datei", "kodierbyte"});

    const QString legendenfeld = "raster.legende";
    const QJsonObject legendenobjekt = Objekt(Pflicht(o, feld, "legende"), legendenfeld);
    std::map<char16_t, int32_t> legende;
    for (auto it = legendenobjekt.begin(); it != legendenobjekt.end(); ++it) {
        // The length counts UTF-16 units, so a character that needs two of them, such as an emoji,
        // is refused. That matches the rows below, which are compared unit by unit.
        if (it.key().size() != 1)
            Fehler(legendenfeld, "'" + it.key() + "' ist nicht genau ein Zeichen");
        const auto code =
            static_cast<int32_t>(Ganzzahl(it.value(), Unterfeld(legendenfeld, it.key()), 0, MaxFarbe));
        legende[it.key()[0].unicode()] = code;
        // Remembers which character the source used for a code, so that writing the playfield
        // again can keep the author's characters.
        Angaben.Rasterzeichen.emplace(code, it.key()[0]);
    }

    const QJsonArray zeilen = Feldliste(Pflicht(o, feld, "zeilen"), "raster.zeilen");
    if (zeilen.isEmpty())
        Fehler("raster.zeilen", "keine Zeilen");
    const auto hoehe = static_cast<int32_t>(zeilen.size());
    // -1 stands for "no row seen yet". 0 would not do, as an empty first row has that width and
    // must still fix it for the rows that follow.
    int32_t breite = -1;
    std::vector<int32_t> codes;
    for (int32_t y = 0; y < hoehe; ++y) {
        const QString zeilenfeld = Eintrag("raster.zeilen", y);
        if (!zeilen[y].isString())
            Fehler(zeilenfeld, "ein Text erwartet");
        const QString zeile = zeilen[y].toString();
        if (breite < 0)
            breite = static_cast<int32_t>(zeile.size());
        if (zeile.size() != breite)
            Fehler("raster.zeilen",
                   QString("Zeile %1 hat %2 statt %3 Zeichen").arg(y + 1).arg(zeile.size()).arg(breite));
        for (QChar z : zeile) {
            const auto code = legende.find(z.unicode());
            if (code == legende.end())
                Fehler(legendenfeld, QString("Zeichen '%1' in Zeile %2 fehlt").arg(z).arg(y + 1));
            // Codes are appended row by row from the left, the order in which RechteckeAusRaster
            // and RasterBild index them. Equal row lengths, checked above, make the list exactly
            // breite * hoehe long.
            codes.push_back(code->second);
        }
    }
    if (breite == 0)
        Fehler("raster.zeilen", "die Zeilen sind leer");
    // Keeps the grid within the side length allowed for pictures, since it is stored as one;
    // 32-bit sizes are enough from here on.
    if (breite > TBildgrenzen::MaxSeite || hoehe > TBildgrenzen::MaxSeite)
        Fehler("raster.zeilen", QString("höchstens %1 Zeilen und Spalten").arg(TBildgrenzen::MaxSeite));

    // Unlike for a picture, the default is 0 and values above 2 are refused, so the code below has
    // just three cases.
    const uint8_t kodierung =
        o.contains("kodierung") ? Byte(o.value("kodierung"), "raster.kodierung", 0, 2) : uint8_t{0};
    if (kodierung != 2)
        for (const char* name : {"datei", "kodierbyte"})
            if (o.contains(QLatin1String(name)))
                Fehler(Unterfeld(feld, name), "gibt es nur bei Kodierung 2");

    TBildeintrag& raster = d.Raster;
    raster = TBildeintrag{};
    if (kodierung == 0) {
        raster.Kodierung = TBildkodierung::Rechtecke;
        raster.Breite = breite;
        raster.Hoehe = hoehe;
        raster.Rechtecke = RechteckeAusRaster(codes, breite, hoehe);
        return;
    }

    const QImage bild = Rasterkodierung::RasterBild(codes, breite, hoehe);
    if (kodierung == 1) {
        raster.Kodierung = TBildkodierung::Bitmapdatei;
        raster.Kodierbyte = 1;
        raster.Dateidaten = Bilddatei(bild, "bmp");
        return;
    }
    raster.Kodierung = TBildkodierung::Bilddatei;
    // The code byte is stored separately from the encoding and may be anything from 2 to 255; 0
    // and 1 would denote the other two encodings.
    raster.Kodierbyte =
        o.contains("kodierbyte") ? Byte(o.value("kodierbyte"), "raster.kodierbyte", 2, 255) : 2;
    // For the raster, "datei" is only the name to store. No file is read, since the picture is
    // built from the rows.
    raster.Dateiname =
        o.contains("datei") ? Text(o.value("datei"), "raster.datei") : std::string("raster.bmp");
    const QByteArray endung = TGrafik::Endung(raster.Dateiname);
    // Each pixel carries a cell code, so the format must be lossless. JPEG could turn a 5 into a 6
    // and with it one kind of cell into another.
    if (endung != "bmp" && endung != "png")
        Fehler("raster.datei", "ein Raster wird als .bmp oder .png gespeichert");
    raster.Dateidaten = Bilddatei(bild, endung.constData());
}

// Version and kind are read before the fields that depend on them. `d` is reset first and filled
// piece by piece, so after an exception it holds only what was read up to then.
void TQuellleser::Lesen(const QJsonObject& q, TSpielfelddaten& d) {
    NurFelder(q, "",
              {"version", "kennung", "zeitvorgabe", "zeitbonus", "nachfolger", "art", "ueberspringen",
               "schrittdauer", "raster", "bilderliste", "bild", "schrittSound", "unfallSound", "elemente",
               "ersatzbilder", "kopf", "koerper", "start"});
    d = TSpielfelddaten{};
    d.Version = q.contains("version") ? Byte(q.value("version"), "version", 0, 2) : 2u;
    d.SpielfeldKennung = Int32(Pflicht(q, "", "kennung"), "kennung");
    d.Zeitvorgabe = q.contains("zeitvorgabe") ? Int32(q.value("zeitvorgabe"), "zeitvorgabe") : 0;
    d.Zeitbonus = q.contains("zeitbonus") ? Int32(q.value("zeitbonus"), "zeitbonus") : 0;

    if (q.contains("nachfolger")) {
        // The presence of the key alone sets HatNachfolger. Version 0 has no place for a
        // successor, so it is refused rather than dropped silently.
        if (d.Version < 1)
            Fehler("nachfolger", "gibt es erst ab Version 1");
        const QJsonObject n = Objekt(q.value("nachfolger"), "nachfolger");
        NurFelder(n, "nachfolger", {"immerWaehlbar", "datei", "kennung", "freispielListe"});
        d.HatNachfolger = true;
        d.ImmerWaehlbar =
            n.contains("immerWaehlbar") ? Byte(n.value("immerWaehlbar"), "nachfolger.immerWaehlbar") : 0;
        d.NachfolgerDatei = Text(Pflicht(n, "nachfolger", "datei"), "nachfolger.datei");
        d.NachfolgerKennung = Int32(Pflicht(n, "nachfolger", "kennung"), "nachfolger.kennung");
        d.FreispielListe = n.contains("freispielListe")
                               ? Text(n.value("freispielListe"), "nachfolger.freispielListe")
                               : std::string();
    }

    // Kinds 2 and 3 need version 2: art 2 with version 1 is an error, while a source without
    // "version" counts as version 2 and may use it.
    d.Spielfeldart = q.contains("art") ? Byte(q.value("art"), "art", 0, d.Version >= 2 ? 3 : 1) : 0;
    const uint8_t art = d.Spielfeldart;
    const bool adressen = art == 2 || art == 3;
    if (q.contains("ueberspringen")) {
        const QJsonArray u = Feldliste(q.value("ueberspringen"), "ueberspringen");
        // Trailing entries may be left out. For kind 0 a list of two sets the text and the number
        // and leaves the second text at its default; for the other kinds a second entry is already
        // too much.
        const qsizetype erlaubt = art == 0 ? 3 : 1;
        if (u.isEmpty() || u.size() > erlaubt)
            Fehler("ueberspringen",
                   art == 0 ? "[TEXT, ZAHL, TEXT] erwartet (Art 0)" : "[TEXT] erwartet (Art 1 bis 3)");
        d.Ueberspringtext1 = Text(u[0], "ueberspringen[0]");
        if (u.size() > 1)
            d.Ueberspringzahl = Int32(u[1], "ueberspringen[1]");
        if (u.size() > 2)
            d.Ueberspringtext2 = Text(u[2], "ueberspringen[2]");
    }
    for (const char* name : {"bilderliste", "ersatzbilder"})
        if (!adressen && q.contains(QLatin1String(name)) && q.value(QLatin1String(name)) != QJsonValue(""))
            Fehler(name, "gibt es nur bei Art 2 und 3");
    // For kinds 2 and 3 both addresses are optional, and a missing one is stored as an empty text.
    if (adressen) {
        d.BilderlistenAdresse =
            q.contains("bilderliste") ? Text(q.value("bilderliste"), "bilderliste") : std::string();
        d.ErsatzbilderAdresse =
            q.contains("ersatzbilder") ? Text(q.value("ersatzbilder"), "ersatzbilder") : std::string();
    }

    d.Schrittdauer = Int32(Pflicht(q, "", "schrittdauer"), "schrittdauer");
    RasterLesen(Pflicht(q, "", "raster"), d);
    d.Spielfeldbild = Bild(Pflicht(q, "", "bild"), "bild");
    d.SchrittSound =
        q.contains("schrittSound") ? Text(q.value("schrittSound"), "schrittSound") : std::string();
    d.UnfallSound = q.contains("unfallSound") ? Text(q.value("unfallSound"), "unfallSound") : std::string();

    if (q.contains("elemente")) {
        const QJsonArray elemente = Feldliste(q.value("elemente"), "elemente");
        for (qsizetype i = 0; i < elemente.size(); ++i) {
            const QString feld = Eintrag("elemente", i);
            const QJsonObject e = Objekt(elemente[i], feld);
            NurFelder(
                e, feld,
                {"kennfarbe", "bild", "transparent", "transparenteFarbe", "sound", "punkte", "leben", "art"});
            TSpielfelddaten::TElementeintrag element;
            const QJsonValue kennfarbe = Pflicht(e, feld, "kennfarbe");
            // A text is read as a colour and a number as a plain 32-bit value, so a code can be
            // given directly, without being written as a colour.
            element.Kennfarbe = kennfarbe.isString()
                                    ? static_cast<int32_t>(Farbe(kennfarbe, Unterfeld(feld, "kennfarbe")))
                                    : Int32(kennfarbe, Unterfeld(feld, "kennfarbe"));
            // An element keeps its picture keys on the same level as its sound and points, but
            // Teilbild accepts only its own three. They are copied into an object of their own; a
            // missing "bild" is not copied, so Teilbild reports it under this element's field.
            QJsonObject teilbild;
            for (const char* name : {"bild", "transparent", "transparenteFarbe"})
                if (e.contains(QLatin1String(name)))
                    teilbild.insert(QLatin1String(name), e.value(QLatin1String(name)));
            element.Bild = Teilbild(teilbild, feld);
            element.Sound =
                e.contains("sound") ? Text(e.value("sound"), Unterfeld(feld, "sound")) : std::string();
            element.Punkte = e.contains("punkte") ? Int32(e.value("punkte"), Unterfeld(feld, "punkte")) : 0;
            element.Leben = e.contains("leben") ? Real(e.value("leben"), Unterfeld(feld, "leben")) : 0.0;
            element.Art = e.contains("art") ? Byte(e.value("art"), Unterfeld(feld, "art")) : 0;
            d.Elemente.push_back(std::move(element));
        }
    }

    d.Kopfbild = Teilbild(Pflicht(q, "", "kopf"), "kopf");
    d.Koerperbild = Teilbild(Pflicht(q, "", "koerper"), "koerper");

    const QJsonArray start = Feldliste(Pflicht(q, "", "start"), "start");
    // The order matters: the first cell lies behind the tail, the last is the head. Whether the
    // cells lie on the grid is checked later in TSpielfeldquelle::Lesen, against the decoded
    // raster.
    if (start.size() < 3)
        Fehler("start", "mindestens drei Startzellen: hinter dem Schwanz, Körper, Kopf");
    for (qsizetype i = 0; i < start.size(); ++i) {
        const QString feld = Eintrag("start", i);
        const QJsonArray paar = Feldliste(start[i], feld);
        if (paar.size() != 2)
            Fehler(feld, "[x, y] erwartet");
        d.Startpositionen.emplace_back(Int32(paar[0], Eintrag(feld, 0)), Int32(paar[1], Eintrag(feld, 1)));
    }
}

} // namespace

// Reads the JSON, builds the playfield, then encodes and decodes it once as the game would.
// `daten` is written during the reading and may be changed even when the result is false, so use
// it only after true; `angaben` is left alone on failure.
bool TSpielfeldquelle::Lesen(const QString& pfad, TSpielfelddaten& daten, QString& fehler, TQuellangaben* angaben) {
    const QString name = QFileInfo(pfad).fileName();
    QJsonObject quelle;
    if (!Quellfelder::JsonLesen(pfad, quelle, fehler))
        return false;
    try {
        TQuellleser leser(pfad);
        leser.Lesen(quelle, daten);

        // What the game will read from it: the decoded pictures, and a check that it reads at all.
        TSpielfelddaten gelesen;
        // The reader has set only the stored form. Decoding the encoded file fills in the
        // pictures, whose sizes the checks below need.
        const TLesestand stand =
            SpielfeldDekodieren(SpielfeldKodieren(daten), SpielfeldKennungstext, gelesen);
        if (stand != TLesestand::Gelesen)
            Fehler("", "das gebaute Spielfeld ist nicht lesbar");
        const int32_t spalten = gelesen.Raster.Bild.Breite();
        const int32_t zeilen = gelesen.Raster.Bild.Hoehe();
        // A cell must be at least one pixel wide: a picture of 15 pixels cannot carry 20 columns.
        if (Zellgroesse(gelesen) < 1)
            Fehler("bild", QString("das Bild ist %1 Pixel breit, schmaler als die %2 Spalten des Rasters")
                               .arg(gelesen.Spielfeldbild.Bild.Breite())
                               .arg(spalten));
        for (size_t i = 0; i < gelesen.Startpositionen.size(); ++i) {
            const TZolkElemente& p = gelesen.Startpositionen[i];
            // Columns and rows count from 0: on a grid of 20 x 10 cells (19, 9) is the last valid
            // cell and (20, 9) is refused.
            if (p.X() < 0 || p.Y() < 0 || p.X() >= spalten || p.Y() >= zeilen)
                Fehler(Eintrag("start", static_cast<qsizetype>(i)),
                       QString("(%1, %2) liegt außerhalb des Rasters von %3 x %4 Zellen")
                           .arg(p.X())
                           .arg(p.Y())
                           .arg(spalten)
                           .arg(zeilen));
        }
        // The caller gets the decoded playfield, with its pictures, in place of the one built from
        // the source. This comes after the last check, so nothing can fail between here and the
        // return of true.
        daten = std::move(gelesen);
        if (angaben)
            *angaben = std::move(leser.Angaben);
    } catch (const TQuellfehler& f) {
        // Only mistakes found in the source are turned into a message here; other exceptions pass
        // on to the caller.
        fehler = Quellfelder::Fehlertext(name, f);
        return false;
    }
    return true;
}
