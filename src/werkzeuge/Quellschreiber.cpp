// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quellschreiber.h"

#include "Quellfelder.h"
#include "Rasterkodierung.h"

#include "common/Ansi.h"
#include "common/DateiSchreiber.h"
#include "level/Grafik.h"
#include "level/Spielfelddaten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>
#include <map>

namespace {

// Turns playfield data into a JSON source plus the picture files it refers to, and saves them
// together. TSchreiber builds the JSON as text; while Quelle runs, Bild adds pictures to the
// shared list `Dateien` through DateiAblegen, unless Verweis finds a known file that yields the
// same record. Erzeugen appends the JSON afterwards, so it is the last entry, and Schreiben works
// through that list to make the folders and write the files. Data that a source cannot express
// raises TSchreibfehler, which Erzeugen turns into an error text.
struct TSchreibfehler {
    QString Text;
};

// The largest picture file a reference is checked against.
constexpr qint64 MaxBilddatei = 64 * 1024 * 1024;

// A rectangle list longer than this is written six rectangles a line.
constexpr qsizetype MaxRechteckeInZeile = 24;

// A JSON string.
QString Zeichenkette(const QString& text) {
    QString s = "\"";
    for (QChar z : text) {
        switch (z.unicode()) {
        case '"': s += "\\\""; break;
        case '\\': s += "\\\\"; break;
        case '\n': s += "\\n"; break;
        case '\r': s += "\\r"; break;
        case '\t': s += "\\t"; break;
        case '\b': s += "\\b"; break;
        case '\f': s += "\\f"; break;
        default:
            if (z.unicode() < 0x20)
                s += QString("\\u%1").arg(z.unicode(), 4, 16, QChar('0'));
            else
                s += z;
        }
    }
    return s + "\"";
}

QString Ansitext(const std::string& text) {
    return Zeichenkette(AnsiZuText(text));
}

// The shortest form that reads back as the same number, with a decimal point when it is whole.
QString Kommazahl(double wert) {
    char puffer[64];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
    if (fehler != std::errc())
        throw TSchreibfehler{"Zahl nicht darstellbar"};
    QString text = QString::fromLatin1(puffer, ende - puffer);
    // 3 becomes "3.0", while 0.5 and 1e+30 stay as they are. The tests for inf and nan only keep
    // the suffix off; Quelle refuses such values before it gets here.
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan"))
        text += ".0";
    return text;
}

// `wert` must already be finished JSON: strings go through Zeichenkette or Ansitext first, numbers
// through Zahl or Kommazahl.
QString Feld(const char* name, const QString& wert) {
    return Zeichenkette(QLatin1String(name)) + ": " + wert;
}

QString Zahl(qint64 wert) {
    return QString::number(wert);
}

// `{"a": 1, "b": 2}`
QString Objekt(const QStringList& felder) {
    return "{" + felder.join(", ") + "}";
}

// A stored file name that can stand as a file name in a folder: no folders, no hidden names,
// no control characters.
bool Sicherername(const QString& name) {
    // The test for a leading dot also refuses "." and "..", which would name folders.
    if (name.isEmpty() || name.startsWith('.') || name.size() > 100)
        return false;
    for (QChar z : name)
        if (z == '/' || z == '\\' || z == ':' || z.unicode() < 0x20)
            return false;
    return true;
}

class TSchreiber {
public:
    // Angaben and Dateien are kept as references, so both must outlive the writer. For
    // "Wiese.json" the pictures go below "Wiese-bilder".
    TSchreiber(const QString& pfad, const TQuellangaben& angaben, TQuellschreiber::TDateien& dateien)
        : Ordner(QFileInfo(pfad).absoluteDir()), Bildordner(QFileInfo(pfad).completeBaseName() + "-bilder"),
          Angaben(angaben), Dateien(dateien) {}

    QString Quelle(const TSpielfelddaten& d) const;

private:
    QDir Ordner;
    QString Bildordner;
    const TQuellangaben& Angaben;
    // Being a reference, the list can grow although the methods that add to it are const.
    TQuellschreiber::TDateien& Dateien;

    QString Verweis(const TBildeintrag& e) const;
    QString DateiAblegen(const QString& rolle, const QString& name, const QByteArray& bytes) const;
    QString Bild(const TBildeintrag& e, const QString& rolle, const QString& einzug) const;
    QStringList Teilbildfelder(const TBildeintrag& e, const QString& rolle, const QString& einzug) const;
    QString Raster(const TSpielfelddaten& d) const;
};

// The path, relative to the source's folder, of a known picture file that the reader turns into
// exactly this record; empty when there is none. Only files that were read or imported are
// looked at, and only plain files in the source's folder or below the folder above it (as
// "../kunst/wiese.jpg" beside "spielfelder/Wiese.json").
QString TSchreiber::Verweis(const TBildeintrag& e) const {
    for (const QString& datei : Angaben.Bilddateien) {
        const QFileInfo info(datei);
        // A leading ':' marks a Qt resource, which has no place on disk. A relative path would
        // depend on the current folder, so it is skipped as well.
        if (datei.startsWith(':') || !info.isAbsolute() || !info.isFile())
            continue;
        if (e.Kodierung == TBildkodierung::Bilddatei) {
            // For this encoding the record holds the file's name as well as its bytes, so an equal
            // picture under another name does not match. The size is compared first to spare
            // reading files that cannot be equal.
            const std::string name = TextZuAnsi(info.fileName());
            if (AnsiZuText(name) != info.fileName() || name != e.Dateiname || info.size() != e.Dateidaten.size())
                continue;
        } else if (info.size() > MaxBilddatei) {
            continue;
        }
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // A Bilddatei record larger than the limit cannot match, because fewer bytes are read than
        // it holds; its bytes are then stored as a new file.
        const QByteArray bytes = f.read(MaxBilddatei);
        // A Bitmapdatei record holds a converted bitmap, not the bytes of the file it came from.
        // The candidate is therefore converted the same way before comparing, which lets a PNG or
        // JPEG match too.
        const bool gleich =
            e.Kodierung == TBildkodierung::Bilddatei
                ? bytes == e.Dateidaten
                : Rasterkodierung::Bilddatei(QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32), "bmp") ==
                      e.Dateidaten;
        if (!gleich)
            continue;
        // Inside the folder above the source's, so that the two folders move together.
        const QString relativ = Ordner.relativeFilePath(QDir::cleanPath(info.absoluteFilePath()));
        // For a file on another Windows drive relativeFilePath returns an absolute path, which the
        // second test sorts out.
        if (!relativ.isEmpty() && QDir::isRelativePath(relativ) && !relativ.startsWith(QLatin1String("../../")))
            return relativ;
    }
    return {};
}

// Only notes the file; Schreiben puts it on disk later. Each picture has a role of its own
// ("bild", "kopf", "element1"), so two pictures with the same stored name end up in different
// folders.
QString TSchreiber::DateiAblegen(const QString& rolle, const QString& name, const QByteArray& bytes) const {
    const QString relativ = Bildordner + "/" + rolle + "/" + name;
    Dateien.emplace_back(relativ, bytes);
    return relativ;
}

// `einzug` is the indentation of the line that the picture field stands on; it matters only when a
// long rectangle list is broken into lines.
QString TSchreiber::Bild(const TBildeintrag& e, const QString& rolle, const QString& einzug) const {
    switch (e.Kodierung) {
    case TBildkodierung::Rechtecke: {
        QStringList rechtecke;
        for (const TFarbrechteck& r : e.Rechtecke)
            rechtecke << "[" + Zeichenkette(Quellfelder::Farbtext(static_cast<TFarbe>(r.Farbe))) + ", " +
                             Zahl(r.Links) + ", " + Zahl(r.Oben) + ", " + Zahl(r.Rechts) + ", " + Zahl(r.Unten) + "]";
        QString liste;
        if (rechtecke.size() > MaxRechteckeInZeile) {
            QStringList zeilen;
            // 25 rectangles give five lines: four with six and one with a single rectangle.
            for (qsizetype i = 0; i < rechtecke.size(); i += 6)
                zeilen << einzug + "  " + rechtecke.mid(i, 6).join(", ");
            liste = "[\n" + zeilen.join(",\n") + "\n" + einzug + "]";
        } else {
            liste = "[" + rechtecke.join(", ") + "]";
        }
        return Objekt({Feld("kodierung", "0"), Feld("breite", Zahl(e.Breite)), Feld("hoehe", Zahl(e.Hoehe)),
                       Feld("rechtecke", liste)});
    }
    case TBildkodierung::Bitmapdatei: {
        QString datei = Verweis(e);
        if (datei.isEmpty())
            datei = DateiAblegen(rolle, rolle + ".bmp", e.Dateidaten);
        return Objekt({Feld("datei", Zeichenkette(datei)), Feld("kodierung", "1")});
    }
    case TBildkodierung::Bilddatei:
        break;
    }
    // Only Bilddatei gets here, since the other encodings returned inside the switch.
    QString datei = Verweis(e);
    if (datei.isEmpty()) {
        QString name = AnsiZuText(e.Dateiname);
        // The stored name comes from the data and may contain folders or be empty. It is then
        // replaced by the role with the ending that Endung gives, while the bytes stay the same.
        if (!Sicherername(name))
            name = rolle + "." + QString::fromLatin1(TGrafik::Endung(e.Dateiname));
        datei = DateiAblegen(rolle, name, e.Dateidaten);
    }
    QStringList felder{Feld("datei", Zeichenkette(datei))};
    // Written only when it differs from 2, so a source without this field stands for 2.
    if (e.Kodierbyte != 2)
        felder << Feld("kodierbyte", Zahl(e.Kodierbyte));
    return Objekt(felder);
}

QStringList TSchreiber::Teilbildfelder(const TBildeintrag& e, const QString& rolle, const QString& einzug) const {
    return {Feld("bild", Bild(e, rolle, einzug)), Feld("transparent", e.Bild.Transparent ? "true" : "false"),
            Feld("transparenteFarbe", Zeichenkette(Quellfelder::Farbtext(e.Bild.TransparenteFarbe)))};
}

QString TSchreiber::Raster(const TSpielfelddaten& d) const {
    const QImage& bild = d.Raster.Bild.Bilddaten();
    const int breite = d.Raster.Bild.Breite();
    const int hoehe = d.Raster.Bild.Hoehe();
    if (breite <= 0 || hoehe <= 0)
        throw TSchreibfehler{"das Raster ist leer"};
    // Codes to characters: those the source had, the usual ones, then letters, digits and
    // further characters.
    std::map<int32_t, QChar> zeichen;
    // Holds the characters already given out. Each may stand for one code only, or the legend
    // would have the same key twice; `vergib` is the one place that adds to the map and to this
    // string, which keeps them in step.
    QString vergeben;
    auto vergib = [&](int32_t code, QChar z) {
        zeichen.emplace(code, z);
        vergeben += z;
    };
    QString vorrat = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    char16_t naechstes = 0x00C0;
    std::vector<int32_t> codes;
    codes.reserve(static_cast<size_t>(breite) * static_cast<size_t>(hoehe));
    for (int y = 0; y < hoehe; ++y) {
        // The cast reads four bytes per pixel, so the grid picture must be in a 32-bit format.
        const auto* punkte = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < breite; ++x)
            codes.push_back(static_cast<int32_t>(FarbeAusRgb(punkte[x])));
    }
    // Sorted and without duplicates, so characters from the source go only to codes that still
    // occur, and if two codes claim the same character, the smaller one gets it.
    std::vector<int32_t> vorkommende = codes;
    std::sort(vorkommende.begin(), vorkommende.end());
    vorkommende.erase(std::unique(vorkommende.begin(), vorkommende.end()), vorkommende.end());
    for (int32_t code : vorkommende) {
        const auto alt = Angaben.Rasterzeichen.find(code);
        // A row holds one QChar per cell. Half of a surrogate pair is no character by itself and
        // would be lost in the conversion to UTF-8, and control characters would make the row
        // unreadable.
        if (alt != Angaben.Rasterzeichen.end() && !vergeben.contains(alt->second) && alt->second.unicode() >= 0x20 &&
            !alt->second.isSurrogate())
            vergib(code, alt->second);
    }
    // Both codes get their usual character even when the grid does not contain them, and so appear
    // in the legend. If the source already uses '.' for another code, 0 is treated like any other
    // code below.
    for (auto [code, z] : {std::pair<int32_t, QChar>{0, '.'}, std::pair<int32_t, QChar>{100, '#'}})
        if (!zeichen.contains(code) && !vergeben.contains(z))
            vergib(code, z);
    QStringList zeilen;
    for (int y = 0; y < hoehe; ++y) {
        QString zeile;
        zeile.reserve(breite);
        for (int x = 0; x < breite; ++x) {
            const int32_t code = codes[static_cast<size_t>(y) * static_cast<size_t>(breite) + static_cast<size_t>(x)];
            auto treffer = zeichen.find(code);
            // New characters are handed out in the order in which codes are first met, row by row
            // from the top left.
            if (treffer == zeichen.end()) {
                QChar z;
                // The supply has 62 characters. With none of them taken before, the 63rd new code
                // gets U+00C0, and the search goes on upwards from there.
                while (!vorrat.isEmpty() && vergeben.contains(vorrat.front()))
                    vorrat.remove(0, 1);
                if (!vorrat.isEmpty()) {
                    z = vorrat.front();
                    vorrat.remove(0, 1);
                } else {
                    while (naechstes < 0xD7FF && vergeben.contains(QChar(naechstes)))
                        ++naechstes;
                    // The search ends just below the surrogate range, which begins at 0xD800.
                    if (naechstes >= 0xD7FF)
                        throw TSchreibfehler{"zu viele verschiedene Codes im Raster"};
                    z = QChar(naechstes++);
                }
                vergib(code, z);
                treffer = zeichen.find(code);
            }
            zeile.append(treffer->second);
        }
        zeilen << "      " + Zeichenkette(zeile);
    }
    // The legend: free, wall, the kinds' codes in their order, then the others by value.
    std::vector<int32_t> reihe;
    // Leaves out codes that have no character, such as an element's Kennfarbe that does not occur
    // in the grid, and codes already listed; the calls below may therefore overlap.
    auto anhaengen = [&](int32_t code) {
        if (zeichen.contains(code) && std::find(reihe.begin(), reihe.end(), code) == reihe.end())
            reihe.push_back(code);
    };
    anhaengen(0);
    anhaengen(100);
    for (const auto& e : d.Elemente)
        anhaengen(e.Kennfarbe);
    // The map is ordered by code, which puts the remaining entries in ascending order.
    for (const auto& [code, z] : zeichen)
        anhaengen(code);
    QStringList legende;
    for (int32_t code : reihe)
        legende << Zeichenkette(QString(zeichen.at(code))) + ": " + Zahl(code);

    QStringList felder{"    " + Feld("zeilen", "[\n" + zeilen.join(",\n") + "\n    ]"),
                       "    " + Feld("legende", Objekt(legende))};
    switch (d.Raster.Kodierung) {
    case TBildkodierung::Rechtecke:
        felder << "    " + Feld("kodierung", "0");
        break;
    case TBildkodierung::Bitmapdatei:
        felder << "    " + Feld("kodierung", "1");
        break;
    case TBildkodierung::Bilddatei: {
        felder << "    " + Feld("kodierung", "2");
        const QByteArray endung = TGrafik::Endung(d.Raster.Dateiname);
        const QString name = AnsiZuText(d.Raster.Dateiname);
        // The grid itself is written as rows of text, so only a file name is noted and no picture
        // is stored. Its pixels are codes, which a lossy format such as JPEG would alter; names
        // with endings other than bmp and png are therefore replaced.
        felder << "    " + Feld("datei", Zeichenkette((endung == "bmp" || endung == "png") && Sicherername(name)
                                                           ? name
                                                           : QStringLiteral("raster.png")));
        if (d.Raster.Kodierbyte != 2)
            felder << "    " + Feld("kodierbyte", Zahl(d.Raster.Kodierbyte));
        break;
    }
    }
    return "{\n" + felder.join(",\n") + "\n  }";
}

QString TSchreiber::Quelle(const TSpielfelddaten& d) const {
    // Only version 2 and later keep the kind as it is; for older data it is reduced to 0 or 1
    // below, so a larger value does no harm there.
    if (d.Version >= 2 && d.Spielfeldart > 3)
        throw TSchreibfehler{QString("Art %1 lässt sich in einer Quelle nicht angeben").arg(d.Spielfeldart)};
    QStringList q;
    q << Feld("version", Zahl(d.Version)) << Feld("kennung", Zahl(d.SpielfeldKennung))
      << Feld("zeitvorgabe", Zahl(d.Zeitvorgabe)) << Feld("zeitbonus", Zahl(d.Zeitbonus));
    if (d.Version >= 1 && d.HatNachfolger)
        q << Feld("nachfolger", Objekt({Feld("immerWaehlbar", Zahl(d.ImmerWaehlbar)),
                                        Feld("datei", Ansitext(d.NachfolgerDatei)),
                                        Feld("kennung", Zahl(d.NachfolgerKennung)),
                                        Feld("freispielListe", Ansitext(d.FreispielListe))}));
    // In version 1 a Spielfeldart of 7 is written as 1, while in version 2 it has already been
    // refused above.
    const uint8_t art = d.Version >= 2 ? d.Spielfeldart : (d.Spielfeldart != 0 ? 1 : 0);
    q << Feld("art", Zahl(art));
    // Skip texts only when they say something: empty ones are what the reader assumes.
    if (art == 0 && (!d.Ueberspringtext1.empty() || d.Ueberspringzahl != 0 || !d.Ueberspringtext2.empty()))
        q << Feld("ueberspringen", "[" + Ansitext(d.Ueberspringtext1) + ", " + Zahl(d.Ueberspringzahl) + ", " +
                                       Ansitext(d.Ueberspringtext2) + "]");
    else if (art != 0 && !d.Ueberspringtext1.empty())
        q << Feld("ueberspringen", "[" + Ansitext(d.Ueberspringtext1) + "]");
    // The addresses of kinds 2 and 3 only when they name something, as the skip texts.
    const bool adressen = art == 2 || art == 3;
    q << Feld("schrittdauer", Zahl(d.Schrittdauer)) << Feld("raster", Raster(d));
    if (adressen && !d.BilderlistenAdresse.empty())
        q << Feld("bilderliste", Ansitext(d.BilderlistenAdresse));
    q << Feld("bild", Bild(d.Spielfeldbild, "bild", "  ")) << Feld("schrittSound", Ansitext(d.SchrittSound))
      << Feld("unfallSound", Ansitext(d.UnfallSound));
    QStringList elemente;
    for (size_t i = 0; i < d.Elemente.size(); ++i) {
        const TSpielfelddaten::TElementeintrag& e = d.Elemente[i];
        // JSON has no notation for infinity or NaN, so such a value ends the writing. The message
        // counts elements from 1, as do the picture folders "element1", "element2".
        if (!std::isfinite(e.Leben))
            throw TSchreibfehler{QString("Element %1: die Leben sind keine Zahl").arg(i + 1)};
        QStringList felder{Feld("kennfarbe", Zahl(e.Kennfarbe))};
        felder << Teilbildfelder(e.Bild, QString("element%1").arg(i + 1), "    ");
        felder << Feld("sound", Ansitext(e.Sound)) << Feld("punkte", Zahl(e.Punkte))
               << Feld("leben", Kommazahl(e.Leben)) << Feld("art", Zahl(e.Art));
        elemente << "    " + Objekt(felder);
    }
    q << Feld("elemente", elemente.isEmpty() ? QStringLiteral("[]") : "[\n" + elemente.join(",\n") + "\n  ]");
    if (adressen && !d.ErsatzbilderAdresse.empty())
        q << Feld("ersatzbilder", Ansitext(d.ErsatzbilderAdresse));
    q << Feld("kopf", Objekt(Teilbildfelder(d.Kopfbild, "kopf", "  ")))
      << Feld("koerper", Objekt(Teilbildfelder(d.Koerperbild, "koerper", "  ")));
    QStringList start;
    for (const TZolkElemente& p : d.Startpositionen)
        start << "[" + Zahl(p.X()) + ", " + Zahl(p.Y()) + "]";
    q << Feld("start", "[" + start.join(", ") + "]");
    return "{\n  " + q.join(",\n  ") + "\n}\n";
}

} // namespace

bool TQuellschreiber::Erzeugen(const TSpielfelddaten& daten, const QString& pfad, TDateien& dateien, QString& fehler,
                                const TQuellangaben& angaben) {
    dateien.clear();
    try {
        // Quelle has to finish before the JSON is added, because it fills `dateien` with the
        // pictures on the way; Schreiben depends on the JSON being last.
        const QByteArray quelle = TSchreiber(pfad, angaben, dateien).Quelle(daten).toUtf8();
        dateien.emplace_back(QFileInfo(pfad).fileName(), quelle);
    } catch (const TSchreibfehler& f) {
        fehler = QFileInfo(pfad).fileName() + ": " + f.Text;
        // Pictures noted before the fault are dropped again, so the caller does not get half a
        // set.
        dateien.clear();
        return false;
    }
    return true;
}

bool TQuellschreiber::Schreiben(const TSpielfelddaten& daten, const QString& pfad, QString& fehler,
                                const TQuellangaben& angaben, const std::function<bool()>& festlegen) {
    TDateien dateien;
    if (!Erzeugen(daten, pfad, dateien, fehler, angaben))
        return false;
    const QDir ordner = QFileInfo(pfad).absoluteDir();
    // The folders this save makes, deepest last: a save that ends unwritten takes them away again.
    QStringList angelegt;
    for (const auto& [relativ, bytes] : dateien) {
        QStringList fehlend;
        // For "Wiese-bilder/kopf/a.png" this visits "Wiese-bilder/kopf", then "Wiese-bilder", and
        // stops at ".". Prepending puts the parent first, which mkdir needs because it makes one
        // level at a time. The JSON lies directly in the folder and adds nothing.
        for (QString unterordner = QFileInfo(relativ).path(); unterordner != QStringLiteral(".");
             unterordner = QFileInfo(unterordner).path()) {
            if (!ordner.exists(unterordner) && !angelegt.contains(unterordner))
                fehlend.prepend(unterordner);
        }
        angelegt << fehlend;
    }
    const auto aufraeumen = [&] {
        // Runs backwards because rmdir removes only empty folders, so the inner ones must go
        // first. For entries that were not made yet the call simply fails.
        for (auto i = angelegt.crbegin(); i != angelegt.crend(); ++i)
            ordner.rmdir(*i);
    };
    for (const QString& unterordner : std::as_const(angelegt)) {
        if (!ordner.mkdir(unterordner)) {
            fehler = QFileInfo(pfad).fileName() + ": Ordner '" + unterordner + "' nicht anlegbar";
            aufraeumen();
            return false;
        }
    }
    // Every file is first written beside its place; the renames follow only once all of them are
    // on the disk and `festlegen` agreed, so a failure or a cancel before that changes no file.
    // Each file's rename waits inside the next file's gate, the JSON's gate asks `festlegen`.
    QString misslungen;
    const std::function<bool(size_t)> einsetzen = [&](size_t i) {
        // Past the last file there is nothing left to prepare, so the caller is asked here;
        // without a `festlegen` the answer is yes.
        if (i == dateien.size())
            return !festlegen || festlegen();
        const auto& [relativ, bytes] = dateien[i];
        TDateiSchreiber datei;
        datei.Bytes(bytes);
        bool weiter = true;
        // With two pictures and the JSON the calls nest 0, 1, 2, and `festlegen` is asked from the
        // gate of 2. The renames then follow on the way back, the JSON's first and that of file 0
        // last.
        const bool gut = datei.Speichern(ordner.filePath(relativ), [&] { return weiter = einsetzen(i + 1); });
        // `weiter` turns false only when the gate refused, that is when a later file or
        // `festlegen` said no. If it is still true, this file itself failed; the files around it
        // then see a refusal and do not overwrite the name.
        if (!gut && weiter && misslungen.isEmpty())
            misslungen = relativ;
        return gut;
    };
    if (!einsetzen(0)) {
        aufraeumen();
        // No failed file means that `festlegen` declined, so the message speaks of not saving
        // rather than of a write error.
        if (misslungen.isEmpty())
            fehler = QFileInfo(pfad).fileName() + ": nicht gespeichert";
        else
            fehler = QFileInfo(pfad).fileName() + ": " +
                     (misslungen == QFileInfo(pfad).fileName() ? QStringLiteral("nicht schreibbar")
                                                               : "Datei '" + misslungen + "' nicht schreibbar");
        return false;
    }
    return true;
}
