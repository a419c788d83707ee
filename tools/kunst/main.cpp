// SPDX-License-Identifier: GPL-3.0-or-later
// kunst: makes the playfields' pictures and the game's sounds from code.
//
// The results are committed (data/kunst, data/server/kunst, data/sound), so the normal build
// never runs this. To regenerate after changing the generator or a playfield source:
//
//   cmake --build BUILD --target kunst
//   BUILD/kunst /path/to/zolk/data
//
// It reads every playfield source of the bundled set (data/spielfelder/*.json) and of the
// download server (data/server/spielfelder/*.json) and makes exactly the pictures they name
// under "../kunst/", into the kunst folder beside their sources: "<thema>.jpg" is the background
// of that playfield (its walls and growth cells painted in, the cell size taken from the head
// picture), "<thema>_<name>.jpg" the same theme for a second grid, "<motiv><groesse>.png" (or
// .bmp) an element, head or body picture of that size. The server's catalogue source
// (data/server/katalog.json) adds the pictures of its picture lists, "kunst/<schild>.png" (or
// .jpg) painted at the size of their rectangle, and its replacement pictures
// "kunst/<motiv><groesse>.png". It then writes the sounds into data/sound. Output is
// deterministic: every picture has a fixed random seed.

#include "Hintergruende.h"
#include "Klaenge.h"
#include "Motive.h"
#include "Schilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr int JpegQualitaet = 85;
const QString Kunstvorsilbe = QStringLiteral("../kunst/");

struct TAuftrag {
    QString Quelle;        // the source that names the picture
    kunst::TRaster Raster; // backgrounds only
    int Zelle = 0;
    int Breite = 0; // signs only: the rectangle they fill
    int Hoehe = 0;
};

// Pictures to paint by their path below the data folder ("kunst/wiese.jpg").
using TAuftraege = std::map<QString, TAuftrag>;

void Fehler(const QString& text) {
    std::fprintf(stderr, "kunst: %s\n", qPrintable(text));
}

QString Bilddatei(const QJsonValue& bild) {
    const QString datei = bild.toObject().value("datei").toString();
    return datei.startsWith(Kunstvorsilbe) ? datei.mid(Kunstvorsilbe.size()) : QString();
}

bool RasterLesen(const QJsonObject& quelle, kunst::TRaster& raster) {
    const QJsonObject r = quelle.value("raster").toObject();
    const QJsonArray zeilen = r.value("zeilen").toArray();
    const QJsonObject legende = r.value("legende").toObject();
    if (zeilen.isEmpty())
        return false;
    raster.Zeilen = static_cast<int>(zeilen.size());
    raster.Spalten = static_cast<int>(zeilen.first().toString().size());
    raster.Codes.clear();
    for (const QJsonValue& zeile : zeilen) {
        const QString text = zeile.toString();
        if (text.size() != raster.Spalten)
            return false;
        for (const QChar zeichen : text) {
            const QJsonValue code = legende.value(QString(zeichen));
            if (!code.isDouble())
                return false;
            raster.Codes.push_back(static_cast<int32_t>(code.toInt()));
        }
    }
    return true;
}

// Cell size of a playfield: the size of its head picture.
int Zellgroesse(const QJsonObject& quelle) {
    const QJsonObject kopf = quelle.value("kopf").toObject().value("bild").toObject();
    if (kopf.contains("breite"))
        return kopf.value("breite").toInt();
    static const QRegularExpression ziffern(QStringLiteral("(\\d+)\\.[a-z]+$"));
    const auto treffer = ziffern.match(kopf.value("datei").toString());
    return treffer.hasMatch() ? treffer.captured(1).toInt() : 0;
}

bool Schreiben(const QString& pfad, const QByteArray& daten) {
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(daten) != daten.size() || !datei.commit()) {
        Fehler("cannot write " + pfad);
        return false;
    }
    return true;
}

bool JsonLesen(const QString& pfad, QJsonObject& objekt) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        Fehler("cannot read " + pfad);
        return false;
    }
    QJsonParseError fehler;
    objekt = QJsonDocument::fromJson(datei.readAll(), &fehler).object();
    if (fehler.error != QJsonParseError::NoError) {
        Fehler(pfad + ": " + fehler.errorString());
        return false;
    }
    return true;
}

// Collects the pictures the playfield sources in `ordner` ("spielfelder" or
// "server/spielfelder" below the data folder) name; they go to the kunst folder beside it.
bool QuellenLesen(const QDir& daten, const QString& ordner, TAuftraege& auftraege, bool& gut) {
    const QDir quellen(daten.filePath(ordner));
    const QString kunstordner = QFileInfo(ordner).path() == "." ? QStringLiteral("kunst/")
                                                                 : QFileInfo(ordner).path() + "/kunst/";
    const QStringList jsons = quellen.entryList({"*.json"}, QDir::Files, QDir::Name);
    if (jsons.isEmpty()) {
        Fehler("no playfield sources in " + quellen.path());
        return false;
    }
    for (const QString& name : jsons) {
        QJsonObject quelle;
        if (!JsonLesen(quellen.filePath(name), quelle))
            return false;
        QStringList bilder{Bilddatei(quelle.value("bild")),
                           Bilddatei(quelle.value("kopf").toObject().value("bild")),
                           Bilddatei(quelle.value("koerper").toObject().value("bild"))};
        for (const QJsonValue& element : quelle.value("elemente").toArray())
            bilder << Bilddatei(element.toObject().value("bild"));
        for (const QString& bild : bilder) {
            if (bild.isEmpty())
                continue;
            TAuftrag auftrag{name, {}, 0, 0, 0};
            if (bild.endsWith(".jpg")) {
                if (!RasterLesen(quelle, auftrag.Raster)) {
                    Fehler(name + ": grid rows or legend unusable");
                    return false;
                }
                auftrag.Zelle = Zellgroesse(quelle);
                const auto alt = auftraege.find(kunstordner + bild);
                if (alt != auftraege.end() && alt->second.Raster.Codes != auftrag.Raster.Codes) {
                    Fehler(bild + " is the background of two different grids");
                    gut = false;
                }
            }
            auftraege.emplace(kunstordner + bild, auftrag);
        }
    }
    return true;
}

// The catalogue source names the pictures of the picture lists (with their rectangles) and the
// replacement pictures, relative to its own folder.
bool KatalogLesen(const QDir& daten, const QString& pfad, TAuftraege& auftraege, bool& gut) {
    QJsonObject katalog;
    if (!JsonLesen(daten.filePath(pfad), katalog))
        return false;
    const QString ordner = QFileInfo(pfad).path() + "/";
    const QString name = QFileInfo(pfad).fileName();
    for (const QJsonValue& s : katalog.value("spielfelder").toArray()) {
        for (const QJsonValue& b : s.toObject().value("bilder").toArray()) {
            const QJsonObject bild = b.toObject();
            TAuftrag auftrag{name, {}, 0, bild.value("breite").toInt(), bild.value("hoehe").toInt()};
            const QString ziel = ordner + bild.value("bild").toString();
            const auto alt = auftraege.find(ziel);
            if (alt != auftraege.end() && (alt->second.Breite != auftrag.Breite || alt->second.Hoehe != auftrag.Hoehe)) {
                Fehler(ziel + " fills rectangles of two different sizes");
                gut = false;
            }
            auftraege.emplace(ziel, auftrag);
        }
        for (const QJsonValue& e : s.toObject().value("ersatzbilder").toArray())
            auftraege.emplace(ordner + e.toObject().value("bild").toString(), TAuftrag{name, {}, 0, 0, 0});
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        Fehler("usage: kunst DATA_FOLDER (the repository's data folder)");
        return 2;
    }
    const QDir daten(QString::fromLocal8Bit(argv[1]));
    TAuftraege auftraege;
    bool gut = true;
    if (!QuellenLesen(daten, "spielfelder", auftraege, gut) ||
        !QuellenLesen(daten, "server/spielfelder", auftraege, gut) ||
        !KatalogLesen(daten, "server/katalog.json", auftraege, gut))
        return 1;

    static const QRegularExpression hintergrund(QStringLiteral("^([a-z]+)(_[a-z]+)?\\.jpg$"));
    static const QRegularExpression motivmuster(QStringLiteral("^([a-z]+)(\\d+)\\.(png|bmp)$"));
    static const QRegularExpression schildmuster(QStringLiteral("^([a-z_]+)\\.(png|jpg)$"));
    QDir().mkpath(daten.filePath("sound"));
    for (const auto& [pfad, auftrag] : auftraege) {
        const QString bild = QFileInfo(pfad).fileName();
        const QString ziel = daten.filePath(pfad);
        QDir().mkpath(QFileInfo(ziel).path());
        const auto flaeche = hintergrund.match(bild);
        const auto motiv = motivmuster.match(bild);
        const auto schild = schildmuster.match(bild);
        QImage ergebnis;
        const char* format = nullptr;
        if (auftrag.Breite > 0 && auftrag.Hoehe > 0 && schild.hasMatch() &&
            kunst::SchildBekannt(schild.captured(1))) {
            ergebnis = kunst::SchildMalen(schild.captured(1), auftrag.Breite, auftrag.Hoehe);
            format = schild.captured(2) == "png" ? "PNG" : "JPG";
        } else if (auftrag.Breite == 0 && flaeche.hasMatch() && kunst::HintergrundBekannt(flaeche.captured(1)) &&
                   auftrag.Zelle > 0) {
            ergebnis = kunst::HintergrundMalen(flaeche.captured(1), auftrag.Raster, auftrag.Zelle);
            format = "JPG";
        } else if (auftrag.Breite == 0 && motiv.hasMatch() && kunst::MotivBekannt(motiv.captured(1))) {
            ergebnis = kunst::MotivMalen(motiv.captured(1), motiv.captured(2).toInt());
            format = motiv.captured(3) == "png" ? "PNG" : "BMP";
        } else {
            Fehler(auftrag.Quelle + " names " + pfad + ", which the generator cannot make");
            gut = false;
            continue;
        }
        if (!ergebnis.save(ziel, format, std::strcmp(format, "JPG") == 0 ? JpegQualitaet : -1)) {
            Fehler("cannot write " + ziel);
            gut = false;
        }
        std::printf("%-32s %5d x %-5d %7lld bytes\n", qPrintable(pfad), ergebnis.width(), ergebnis.height(),
                    static_cast<long long>(QFileInfo(ziel).size()));
    }

    for (const kunst::TKlang& klang : kunst::KlaengeErzeugen()) {
        gut = Schreiben(daten.filePath("sound/" + klang.Datei), klang.Wav) && gut;
        std::printf("%-32s %7lld bytes\n", qPrintable("sound/" + klang.Datei),
                    static_cast<long long>(klang.Wav.size()));
    }

    // pictures nobody names any more only make the repository bigger
    for (const QString& ordner : {QStringLiteral("kunst"), QStringLiteral("server/kunst")})
        for (const QString& vorhanden : QDir(daten.filePath(ordner)).entryList(QDir::Files))
            if (!auftraege.count(ordner + "/" + vorhanden))
                Fehler(ordner + "/" + vorhanden + " is not used by any playfield");
    return gut ? 0 : 1;
}
