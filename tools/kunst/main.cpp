// kunst: makes the bundled playfields' pictures and the game's sounds from code.
//
// The results are committed (data/kunst, data/sound), so the normal build never runs this.
// To regenerate after changing the generator or a playfield source:
//
//   cmake --build BUILD --target kunst
//   BUILD/kunst /path/to/zolk/data
//
// It reads every playfield source data/spielfelder/*.json and makes exactly the pictures they
// name under "../kunst/": "<thema>.jpg" is the background of that playfield (its walls and
// growth cells painted in, the cell size taken from the head picture), "<motiv><groesse>.png"
// (or .bmp) an element, head or body picture of that size. It then writes the sounds into
// data/sound. Output is deterministic: every picture has a fixed random seed.

#include "Hintergruende.h"
#include "Klaenge.h"
#include "Motive.h"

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
#include <map>
#include <set>

namespace {

constexpr int JpegQualitaet = 85;
const QString Kunstvorsilbe = QStringLiteral("../kunst/");

struct TAuftrag {
    QString Quelle;        // the playfield source that names the picture
    kunst::TRaster Raster; // backgrounds only
    int Zelle = 0;
};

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        Fehler("usage: kunst DATA_FOLDER (the repository's data folder)");
        return 2;
    }
    const QDir daten(QString::fromLocal8Bit(argv[1]));
    const QDir quellen(daten.filePath("spielfelder"));
    const QStringList jsons = quellen.entryList({"*.json"}, QDir::Files, QDir::Name);
    if (jsons.isEmpty()) {
        Fehler("no playfield sources in " + quellen.path());
        return 1;
    }

    std::map<QString, TAuftrag> auftraege; // picture file name -> what to paint
    bool gut = true;
    for (const QString& name : jsons) {
        QFile datei(quellen.filePath(name));
        if (!datei.open(QIODevice::ReadOnly)) {
            Fehler("cannot read " + name);
            return 1;
        }
        QJsonParseError fehler;
        const QJsonObject quelle = QJsonDocument::fromJson(datei.readAll(), &fehler).object();
        if (fehler.error != QJsonParseError::NoError) {
            Fehler(name + ": " + fehler.errorString());
            return 1;
        }
        QStringList bilder{Bilddatei(quelle.value("bild")),
                           Bilddatei(quelle.value("kopf").toObject().value("bild")),
                           Bilddatei(quelle.value("koerper").toObject().value("bild"))};
        for (const QJsonValue& element : quelle.value("elemente").toArray())
            bilder << Bilddatei(element.toObject().value("bild"));
        for (const QString& bild : bilder) {
            if (bild.isEmpty())
                continue;
            TAuftrag auftrag{name, {}, 0};
            if (bild.endsWith(".jpg")) {
                if (!RasterLesen(quelle, auftrag.Raster)) {
                    Fehler(name + ": grid rows or legend unusable");
                    return 1;
                }
                auftrag.Zelle = Zellgroesse(quelle);
                const auto alt = auftraege.find(bild);
                if (alt != auftraege.end() && alt->second.Raster.Codes != auftrag.Raster.Codes) {
                    Fehler(bild + " is the background of two different grids");
                    gut = false;
                }
            }
            auftraege.emplace(bild, auftrag);
        }
    }

    static const QRegularExpression muster(QStringLiteral("^([a-z]+)(\\d*)\\.(jpg|png|bmp)$"));
    QDir().mkpath(daten.filePath("kunst"));
    QDir().mkpath(daten.filePath("sound"));
    for (const auto& [bild, auftrag] : auftraege) {
        const auto teile = muster.match(bild);
        const QString motiv = teile.captured(1);
        const QString pfad = daten.filePath("kunst/" + bild);
        QImage ergebnis;
        if (teile.hasMatch() && teile.captured(3) == "jpg" && teile.captured(2).isEmpty() &&
            kunst::HintergrundBekannt(motiv) && auftrag.Zelle > 0) {
            ergebnis = kunst::HintergrundMalen(motiv, auftrag.Raster, auftrag.Zelle);
            if (!ergebnis.save(pfad, "JPG", JpegQualitaet)) {
                Fehler("cannot write " + pfad);
                gut = false;
            }
        } else if (teile.hasMatch() && teile.captured(3) != "jpg" && !teile.captured(2).isEmpty() &&
                   kunst::MotivBekannt(motiv)) {
            ergebnis = kunst::MotivMalen(motiv, teile.captured(2).toInt());
            if (!ergebnis.save(pfad, teile.captured(3) == "png" ? "PNG" : "BMP")) {
                Fehler("cannot write " + pfad);
                gut = false;
            }
        } else {
            Fehler(auftrag.Quelle + " names " + bild + ", which the generator cannot make");
            gut = false;
            continue;
        }
        std::printf("%-24s %5d x %-5d %7lld bytes\n", qPrintable("kunst/" + bild), ergebnis.width(),
                    ergebnis.height(), static_cast<long long>(QFileInfo(pfad).size()));
    }

    for (const kunst::TKlang& klang : kunst::KlaengeErzeugen()) {
        gut = Schreiben(daten.filePath("sound/" + klang.Datei), klang.Wav) && gut;
        std::printf("%-24s %7lld bytes\n", qPrintable("sound/" + klang.Datei),
                    static_cast<long long>(klang.Wav.size()));
    }

    // pictures nobody names any more only make the repository bigger
    for (const QString& vorhanden : QDir(daten.filePath("kunst")).entryList(QDir::Files))
        if (!auftraege.count(vorhanden))
            Fehler("kunst/" + vorhanden + " is not used by any playfield");
    return gut ? 0 : 1;
}
