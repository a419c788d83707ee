#include "Quellschreiber.h"

#include "level/Grafik.h"
#include "level/Spielfelddaten.h"
#include "common/Ansi.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <map>

namespace {

struct TSchreibfehler {
    QString Text;
};

class TSchreiber {
public:
    explicit TSchreiber(const QString& pfad)
        : Ordner(QFileInfo(pfad).absoluteDir()), Bildordner(QFileInfo(pfad).completeBaseName() + "-bilder") {}

    QJsonObject Quelle(const TSpielfelddaten& d);

private:
    QDir Ordner;
    QString Bildordner;

    QString DateiAblegen(const QString& rolle, const QString& name, const QByteArray& bytes) const;
    QJsonObject Bild(const TBildeintrag& e, const QString& rolle) const;
    QJsonObject Teilbild(const TBildeintrag& e, const QString& rolle) const;
    QJsonObject Raster(const TSpielfelddaten& d) const;
};

// A stored file name that can stand as a file name in a folder: no folders, no hidden names,
// no control characters.
bool Sicherername(const QString& name) {
    if (name.isEmpty() || name.startsWith('.') || name.size() > 100)
        return false;
    for (QChar z : name)
        if (z == '/' || z == '\\' || z == ':' || z.unicode() < 0x20)
            return false;
    return true;
}

QString TSchreiber::DateiAblegen(const QString& rolle, const QString& name, const QByteArray& bytes) const {
    const QString relativ = Bildordner + "/" + rolle + "/" + name;
    if (!Ordner.mkpath(Bildordner + "/" + rolle))
        throw TSchreibfehler{"Ordner '" + Bildordner + "/" + rolle + "' nicht anlegbar"};
    QSaveFile datei(Ordner.filePath(relativ));
    if (!datei.open(QIODevice::WriteOnly) || datei.write(bytes) != bytes.size() || !datei.commit())
        throw TSchreibfehler{"Datei '" + relativ + "' nicht schreibbar"};
    return relativ;
}

QJsonObject TSchreiber::Bild(const TBildeintrag& e, const QString& rolle) const {
    QJsonObject o;
    switch (e.Kodierung) {
    case TBildkodierung::Rechtecke: {
        o["kodierung"] = 0;
        o["breite"] = e.Breite;
        o["hoehe"] = e.Hoehe;
        QJsonArray rechtecke;
        for (const TFarbrechteck& r : e.Rechtecke)
            rechtecke.append(QJsonArray{static_cast<qint64>(static_cast<uint32_t>(r.Farbe)), r.Links, r.Oben,
                                        r.Rechts, r.Unten});
        o["rechtecke"] = rechtecke;
        return o;
    }
    case TBildkodierung::Bitmapdatei:
        o["kodierung"] = 1;
        o["datei"] = DateiAblegen(rolle, rolle + ".bmp", e.Dateidaten);
        return o;
    case TBildkodierung::Bilddatei:
        break;
    }
    QString name = AnsiZuText(e.Dateiname);
    if (!Sicherername(name))
        name = rolle + "." + QString::fromLatin1(TGrafik::Endung(e.Dateiname));
    o["datei"] = DateiAblegen(rolle, name, e.Dateidaten);
    if (e.Kodierbyte != 2)
        o["kodierbyte"] = e.Kodierbyte;
    return o;
}

QJsonObject TSchreiber::Teilbild(const TBildeintrag& e, const QString& rolle) const {
    QJsonObject o;
    o["bild"] = Bild(e, rolle);
    o["transparent"] = e.Bild.Transparent;
    o["transparenteFarbe"] = static_cast<qint64>(e.Bild.TransparenteFarbe);
    return o;
}

QJsonObject TSchreiber::Raster(const TSpielfelddaten& d) const {
    const QImage& bild = d.Raster.Bild.Bilddaten();
    const int breite = d.Raster.Bild.Breite();
    const int hoehe = d.Raster.Bild.Hoehe();
    if (breite <= 0 || hoehe <= 0)
        throw TSchreibfehler{"das Raster ist leer"};
    // Codes to characters: the usual ones first, then letters, digits and further characters.
    std::map<int32_t, QChar> zeichen{{0, '.'}, {100, '#'}};
    QString vorrat = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    char16_t naechstes = 0x00C0;
    QJsonArray zeilen;
    for (int y = 0; y < hoehe; ++y) {
        QString zeile;
        zeile.reserve(breite);
        const auto* punkte = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < breite; ++x) {
            const auto code = static_cast<int32_t>(FarbeAusRgb(punkte[x]));
            auto treffer = zeichen.find(code);
            if (treffer == zeichen.end()) {
                QChar z;
                if (!vorrat.isEmpty()) {
                    z = vorrat.front();
                    vorrat.remove(0, 1);
                } else {
                    if (naechstes >= 0xD7FF)
                        throw TSchreibfehler{"zu viele verschiedene Codes im Raster"};
                    z = QChar(naechstes++);
                }
                treffer = zeichen.emplace(code, z).first;
            }
            zeile.append(treffer->second);
        }
        zeilen.append(zeile);
    }
    QJsonObject legende;
    for (const auto& [code, z] : zeichen)
        legende[QString(z)] = code;
    QJsonObject o;
    o["zeilen"] = zeilen;
    o["legende"] = legende;
    switch (d.Raster.Kodierung) {
    case TBildkodierung::Rechtecke:
        o["kodierung"] = 0;
        break;
    case TBildkodierung::Bitmapdatei:
        o["kodierung"] = 1;
        break;
    case TBildkodierung::Bilddatei: {
        o["kodierung"] = 2;
        const QByteArray endung = TGrafik::Endung(d.Raster.Dateiname);
        const QString name = AnsiZuText(d.Raster.Dateiname);
        o["datei"] = (endung == "bmp" || endung == "png") && Sicherername(name) ? name : QStringLiteral("raster.png");
        if (d.Raster.Kodierbyte != 2)
            o["kodierbyte"] = d.Raster.Kodierbyte;
        break;
    }
    }
    return o;
}

QJsonObject TSchreiber::Quelle(const TSpielfelddaten& d) {
    if (d.Version >= 2 && d.Spielfeldart > 3)
        throw TSchreibfehler{QString("Art %1 lässt sich in einer Quelle nicht angeben").arg(d.Spielfeldart)};
    QJsonObject q;
    q["version"] = static_cast<int>(d.Version);
    q["kennung"] = d.SpielfeldKennung;
    q["zeitvorgabe"] = d.Zeitvorgabe;
    q["zeitbonus"] = d.Zeitbonus;
    if (d.Version >= 1 && d.HatNachfolger) {
        QJsonObject n;
        n["immerWaehlbar"] = d.ImmerWaehlbar;
        n["datei"] = AnsiZuText(d.NachfolgerDatei);
        n["kennung"] = d.NachfolgerKennung;
        n["freispielListe"] = AnsiZuText(d.FreispielListe);
        q["nachfolger"] = n;
    }
    const uint8_t art = d.Version >= 2 ? d.Spielfeldart : (d.Spielfeldart != 0 ? 1 : 0);
    q["art"] = art;
    if (art == 0)
        q["ueberspringen"] = QJsonArray{AnsiZuText(d.Ueberspringtext1), d.Ueberspringzahl, AnsiZuText(d.Ueberspringtext2)};
    else
        q["ueberspringen"] = QJsonArray{AnsiZuText(d.Ueberspringtext1)};
    if (art == 2 || art == 3) {
        q["bilderliste"] = AnsiZuText(d.BilderlistenAdresse);
        q["ersatzbilder"] = AnsiZuText(d.ErsatzbilderAdresse);
    }
    q["schrittdauer"] = d.Schrittdauer;
    q["raster"] = Raster(d);
    q["bild"] = Bild(d.Spielfeldbild, "bild");
    q["schrittSound"] = AnsiZuText(d.SchrittSound);
    q["unfallSound"] = AnsiZuText(d.UnfallSound);
    QJsonArray elemente;
    for (size_t i = 0; i < d.Elemente.size(); ++i) {
        const TSpielfelddaten::TElementeintrag& e = d.Elemente[i];
        if (!std::isfinite(e.Leben))
            throw TSchreibfehler{QString("Element %1: die Leben sind keine Zahl").arg(i + 1)};
        QJsonObject o = Teilbild(e.Bild, QString("element%1").arg(i + 1));
        o["kennfarbe"] = e.Kennfarbe;
        o["sound"] = AnsiZuText(e.Sound);
        o["punkte"] = e.Punkte;
        o["leben"] = e.Leben;
        o["art"] = e.Art;
        elemente.append(o);
    }
    q["elemente"] = elemente;
    q["kopf"] = Teilbild(d.Kopfbild, "kopf");
    q["koerper"] = Teilbild(d.Koerperbild, "koerper");
    QJsonArray start;
    for (const TZolkElemente& p : d.Startpositionen)
        start.append(QJsonArray{p.X(), p.Y()});
    q["start"] = start;
    return q;
}

} // namespace

bool TQuellschreiber::Schreiben(const TSpielfelddaten& daten, const QString& pfad, QString& fehler) {
    try {
        const QJsonObject quelle = TSchreiber(pfad).Quelle(daten);
        QSaveFile datei(pfad);
        const QByteArray text = QJsonDocument(quelle).toJson(QJsonDocument::Indented);
        if (!datei.open(QIODevice::WriteOnly) || datei.write(text) != text.size() || !datei.commit())
            throw TSchreibfehler{"nicht schreibbar"};
    } catch (const TSchreibfehler& f) {
        fehler = QFileInfo(pfad).fileName() + ": " + f.Text;
        return false;
    }
    return true;
}
