// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldbericht.h"

#include "Quellfelder.h"

#include "level/Spielfeldmatrix.h"
#include "common/Ansi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>

namespace {

using Quellfelder::Farbtext;

QJsonValue Text(const std::string& ansi) {
    return AnsiZuText(ansi);
}

// The size comes from the decoded picture in `eintrag.Bild`, not from the entry's own Breite and
// Hoehe, so the entry must have been decoded first. Rectangles are reported by their number and
// stored files by their length in bytes; only the Bilddatei encoding also reports a file name.
QJsonObject Bildbericht(const TBildeintrag& eintrag) {
    QJsonObject bild{
        {"kodierung", static_cast<int>(eintrag.Kodierung)},
        {"kodierbyte", eintrag.Kodierbyte},
        {"breite", eintrag.Bild.Breite()},
        {"hoehe", eintrag.Bild.Hoehe()},
    };
    if (eintrag.Kodierung == TBildkodierung::Rechtecke)
        bild.insert("rechtecke", static_cast<qint64>(eintrag.Rechtecke.size()));
    else
        bild.insert("bytes", eintrag.Dateidaten.size());
    if (eintrag.Kodierung == TBildkodierung::Bilddatei)
        bild.insert("datei", Text(eintrag.Dateiname));
    return bild;
}

// The picture itself goes one level down under "bild"; Bericht adds the other keys of an element
// beside it.
QJsonObject Teilbildbericht(const TBildeintrag& eintrag) {
    return {{"bild", Bildbericht(eintrag)},
            {"transparent", eintrag.Bild.Transparent},
            {"transparenteFarbe", Farbtext(eintrag.Bild.TransparenteFarbe)}};
}

// Keys in the order of the file's fields; the rest follow alphabetically.
constexpr const char* Reihenfolge[] = {
    "datei",      "stand",       "fehler",        "version",           "kennung",      "zeitvorgabe",
    "zeitbonus",  "nachfolger",  "art",           "ueberspringen",     "schrittdauer", "kodierung",
    "kodierbyte", "breite",      "hoehe",         "rechtecke",         "bytes",        "raster",
    "zellen",     "bilderliste", "bild",          "zellgroesse",       "schrittSound", "unfallSound",
    "elemente",   "kennfarbe",   "transparent",   "transparenteFarbe", "sound",        "punkte",
    "leben",      "ziel",        "wiederkehrend", "ersatzbilder",      "kopf",         "koerper",
    "start"};

// The position in Reihenfolge is the sort key: "datei" gives 0, "version" 3. A name that is not
// listed gives the length of the list, 37, and so sorts behind the listed ones. The one list
// serves the objects of each level, so moving a name changes its place wherever that key occurs.
int Rang(const QString& schluessel) {
    int rang = 0;
    for (const char* name : Reihenfolge) {
        if (schluessel == QLatin1String(name))
            return rang;
        ++rang;
    }
    return rang;
}

QByteArray Einrueckung(int tiefe) {
    return QByteArray(2 * tiefe, ' ');
}

// Qt writes only arrays and objects as a document, so the value is wrapped in a list and the two
// brackets are cut off again: 5 becomes [5] and then 5. Quoting and escaping of texts are thereby
// left to Qt; object keys take the same way.
QByteArray Einfach(const QJsonValue& wert) {
    const QByteArray liste = QJsonDocument(QJsonArray{wert}).toJson(QJsonDocument::Compact);
    return liste.mid(1, liste.size() - 2);
}

// Appends the value at the current end of `aus`. The caller has already written the indentation or
// the key before it and adds the comma and line break after it; `tiefe` is the level of the line
// the value starts on and places its closing bracket.
void Schreiben(QByteArray& aus, const QJsonValue& wert, int tiefe) {
    if (wert.isObject()) {
        const QJsonObject o = wert.toObject();
        if (o.isEmpty()) {
            aus += "{}";
            return;
        }
        QStringList schluessel = o.keys();
        // QJsonObject hands out its keys alphabetically, and the stable sort keeps that order
        // among equal ranks. The keys of "nachfolger" come out as datei (0), kennung (4),
        // freispielListe and immerWaehlbar (both 37).
        std::stable_sort(schluessel.begin(), schluessel.end(),
                         [](const QString& a, const QString& b) { return Rang(a) < Rang(b); });
        aus += "{\n";
        for (qsizetype i = 0; i < schluessel.size(); ++i) {
            aus += Einrueckung(tiefe + 1) + Einfach(schluessel[i]) + ": ";
            Schreiben(aus, o.value(schluessel[i]), tiefe + 1);
            aus += i + 1 == schluessel.size() ? "\n" : ",\n";
        }
        aus += Einrueckung(tiefe) + "}";
        return;
    }
    if (wert.isArray()) {
        const QJsonArray a = wert.toArray();
        // A list stays on one line only if none of its entries is a list or an object. An empty
        // list passes too and gives []. The start cells, a list of pairs, break after each pair
        // while the pair itself stays whole.
        bool flach = true;
        for (const QJsonValue& v : a)
            flach = flach && !v.isArray() && !v.isObject();
        if (flach) {
            aus += "[";
            for (qsizetype i = 0; i < a.size(); ++i)
                aus += (i == 0 ? "" : ", ") + Einfach(a[i]);
            aus += "]";
            return;
        }
        aus += "[\n";
        for (qsizetype i = 0; i < a.size(); ++i) {
            aus += Einrueckung(tiefe + 1);
            Schreiben(aus, a[i], tiefe + 1);
            aus += i + 1 == a.size() ? "\n" : ",\n";
        }
        aus += Einrueckung(tiefe) + "]";
        return;
    }
    aus += Einfach(wert);
}

} // namespace

// These names end up in the report under "stand", so renaming one changes the output for its
// readers. The returned pointer refers to a literal and need not be freed; a value outside the
// enumeration gives "?".
const char* TSpielfeldbericht::Standname(TLesestand stand) {
    switch (stand) {
    case TLesestand::Gelesen:
        return "Gelesen";
    case TLesestand::FalscheKennung:
        return "FalscheKennung";
    case TLesestand::FalscheVersion:
        return "FalscheVersion";
    case TLesestand::Defekt:
        return "Defekt";
    case TLesestand::Abgelehnt:
        return "Abgelehnt";
    case TLesestand::LeeresRaster:
        return "LeeresRaster";
    }
    return "?";
}

QString TSpielfeldbericht::Standtext(TLesestand stand) {
    switch (stand) {
    case TLesestand::Gelesen:
        return "gelesen";
    case TLesestand::FalscheKennung:
        return "keine Spielfelddatei: die Kennung ist nicht \"ZolkSpielfeld\"";
    case TLesestand::FalscheVersion:
        return "unbekannte Version (über 2)";
    case TLesestand::Defekt:
        return "beschädigt: ein Bild ist nicht lesbar, die Datei endet zu früh oder nennt unsinnige Größen";
    case TLesestand::Abgelehnt:
        return "die Kennung wurde abgelehnt";
    case TLesestand::LeeresRaster:
        return "das Raster hat keine Spalten; das Spiel liest nicht weiter";
    }
    return {};
}

QJsonObject TSpielfeldbericht::Bericht(const QString& datei, TLesestand stand, const TSpielfelddaten& d) {
    QJsonObject bericht{{"datei", datei}, {"stand", Standname(stand)}};
    // For any other result the contents of `d` are not looked at, so the caller may pass data that
    // was filled only in part.
    if (stand != TLesestand::Gelesen) {
        bericht.insert("fehler", Standtext(stand));
        return bericht;
    }

    bericht.insert("version", static_cast<qint64>(d.Version));
    bericht.insert("kennung", d.SpielfeldKennung);
    bericht.insert("zeitvorgabe", d.Zeitvorgabe);
    bericht.insert("zeitbonus", d.Zeitbonus);
    // A successor counts only from version 1 on and when the flag is set. Otherwise the key stays
    // in the report with null, so a reader can tell "none" from a key that is missing.
    if (d.Version >= 1 && d.HatNachfolger)
        bericht.insert("nachfolger", QJsonObject{{"immerWaehlbar", d.ImmerWaehlbar},
                                                 {"datei", Text(d.NachfolgerDatei)},
                                                 {"kennung", d.NachfolgerKennung},
                                                 {"freispielListe", Text(d.FreispielListe)}});
    else
        bericht.insert("nachfolger", QJsonValue::Null);
    bericht.insert("art", d.Spielfeldart);
    QJsonArray ueberspringen{Text(d.Ueberspringtext1)};
    // The number and the second text belong to kind 0 alone; the other kinds report a list with
    // just the first text, the same shape the source takes.
    if (d.Spielfeldart == 0) {
        ueberspringen.append(d.Ueberspringzahl);
        ueberspringen.append(Text(d.Ueberspringtext2));
    }
    bericht.insert("ueberspringen", ueberspringen);
    bericht.insert("schrittdauer", d.Schrittdauer);

    // The cells are read through the matrix from the decoded raster picture, not from the stored
    // rectangles or file bytes, so the three encodings share one way to their codes.
    TSpielfeldMatrix matrix;
    matrix.RasterUebernehmen(d.Raster.Bild, Rasterspalten(d));
    QJsonObject raster = Bildbericht(d.Raster);
    QJsonArray zellen;
    for (int32_t y = 0; y < matrix.Hoehe(); ++y) {
        QJsonArray zeile;
        for (int32_t x = 0; x < matrix.Breite(); ++x)
            zeile.append(matrix.Wert(x, y));
        zellen.append(zeile);
    }
    raster.insert("zellen", zellen);
    bericht.insert("raster", raster);
    if (d.Spielfeldart == 2 || d.Spielfeldart == 3) {
        bericht.insert("bilderliste", Text(d.BilderlistenAdresse));
        bericht.insert("ersatzbilder", Text(d.ErsatzbilderAdresse));
    }
    bericht.insert("bild", Bildbericht(d.Spielfeldbild));
    bericht.insert("zellgroesse", Zellgroesse(d));
    bericht.insert("schrittSound", Text(d.SchrittSound));
    bericht.insert("unfallSound", Text(d.UnfallSound));

    QJsonArray elemente;
    for (const TSpielfelddaten::TElementeintrag& e : d.Elemente) {
        // The kind byte is reported twice: raw as "art" and split by ArtSetzen into "ziel" and
        // "wiederkehrend", so that a reader need not know its coding.
        TEntfernbaresElement art;
        art.ArtSetzen(e.Art);
        QJsonObject element = Teilbildbericht(e.Bild);
        element.insert("kennfarbe", e.Kennfarbe);
        element.insert("sound", Text(e.Sound));
        element.insert("punkte", e.Punkte);
        element.insert("leben", e.Leben);
        element.insert("art", e.Art);
        element.insert("ziel", art.Ziel);
        element.insert("wiederkehrend", art.Wiederkehrend);
        elemente.append(element);
    }
    bericht.insert("elemente", elemente);
    bericht.insert("kopf", Teilbildbericht(d.Kopfbild));
    bericht.insert("koerper", Teilbildbericht(d.Koerperbild));

    // The order of the cells is kept, since it carries meaning: the source lists them from behind
    // the tail to the head.
    QJsonArray start;
    for (const TZolkElemente& p : d.Startpositionen)
        start.append(QJsonArray{p.X(), p.Y()});
    bericht.insert("start", start);
    return bericht;
}

QByteArray TSpielfeldbericht::JsonText(const QJsonValue& wert) {
    QByteArray aus;
    Schreiben(aus, wert, 0);
    return aus + "\n";
}
