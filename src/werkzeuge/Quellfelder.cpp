// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quellfelder.h"

#include "common/Ansi.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace Quellfelder {

// Checks and converts the values of a JSON source one field at a time and stops at the first fault
// by throwing TQuellfehler with the field's path. A reader typically fetches a value with Pflicht
// and passes it to a converter such as Ganzzahl, Text or Farbe, with nested paths built by
// Unterfeld and Eintrag. JsonLesen comes before all this and reports through its return value and
// an error text instead of throwing. Fehlertext turns a caught fault into a line for the user.
void Fehler(const QString& feld, const QString& text) {
    throw TQuellfehler{feld, text};
}

QString Unterfeld(const QString& feld, const QString& name) {
    return feld.isEmpty() ? name : feld + "." + name;
}

QString Eintrag(const QString& feld, qsizetype i) {
    return feld + "[" + QString::number(i) + "]";
}

// Without this check a misspelt optional key would pass as a missing one and its value would be
// dropped silently.
void NurFelder(const QJsonObject& o, const QString& feld, std::initializer_list<const char*> erlaubt) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool bekannt = false;
        for (const char* name : erlaubt)
            bekannt = bekannt || it.key() == QLatin1String(name);
        if (!bekannt)
            Fehler(Unterfeld(feld, it.key()), "unbekanntes Feld");
    }
}

QJsonValue Pflicht(const QJsonObject& o, const QString& feld, const char* name) {
    if (!o.contains(QLatin1String(name)))
        Fehler(Unterfeld(feld, name), "fehlt");
    return o.value(QLatin1String(name));
}

QJsonObject Objekt(const QJsonValue& v, const QString& feld) {
    if (!v.isObject())
        Fehler(feld, "ein Objekt erwartet");
    return v.toObject();
}

QJsonArray Feldliste(const QJsonValue& v, const QString& feld) {
    if (!v.isArray())
        Fehler(feld, "eine Liste erwartet");
    return v.toArray();
}

int64_t Ganzzahl(const QJsonValue& v, const QString& feld, int64_t min, int64_t max) {
    if (!v.isDouble())
        Fehler(feld, "eine Zahl erwartet");
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d)
        Fehler(feld, "eine ganze Zahl erwartet");
    // The range is tested on the double before the cast, since casting a value outside the
    // integer's range is undefined. 3.0 is accepted as 3, while 3.5 has already been refused
    // above.
    if (d < static_cast<double>(min) || d > static_cast<double>(max))
        Fehler(feld, QString("%1 liegt nicht zwischen %2 und %3").arg(d, 0, 'f', 0).arg(min).arg(max));
    return static_cast<int64_t>(d);
}

int32_t Int32(const QJsonValue& v, const QString& feld) {
    return static_cast<int32_t>(
        Ganzzahl(v, feld, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The cast keeps the value only while `min` and `max` lie within 0 to 255.
uint8_t Byte(const QJsonValue& v, const QString& feld, int64_t min, int64_t max) {
    return static_cast<uint8_t>(Ganzzahl(v, feld, min, max));
}

double Real(const QJsonValue& v, const QString& feld) {
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        Fehler(feld, "eine Zahl erwartet");
    return v.toDouble();
}

bool Wahrheit(const QJsonValue& v, const QString& feld) {
    if (v.isBool())
        return v.toBool();
    // Besides true and false, the numbers 0 and 1 are accepted; 2 is refused by the range.
    return Ganzzahl(v, feld, 0, 1) != 0;
}

TFarbe Farbe(const QJsonValue& v, const QString& feld) {
    if (v.isString()) {
        const QString text = v.toString();
        bool ok = text.size() == 7 && text[0] == '#';
        const uint rgb = ok ? text.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            Fehler(feld, "'" + text + "' ist keine Farbe der Form #RRGGBB");
        // For "#102030" red is 0x10, but the other two arguments still carry higher bits (0x1020
        // and 0x102030), so this relies on FarbeWert keeping the low byte of each.
        return FarbeWert(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
    }
    return static_cast<TFarbe>(Ganzzahl(v, feld, 0, MaxFarbe));
}

std::string Text(const QJsonValue& v, const QString& feld) {
    if (!v.isString())
        Fehler(feld, "ein Text erwartet");
    const QString text = v.toString();
    const std::string ansi = TextZuAnsi(text);
    // A character that Windows-1252 lacks does not survive the way there and back. The loop only
    // finds the first such character for the message; the general message remains for text whose
    // characters all pass singly.
    if (AnsiZuText(ansi) != text) {
        for (QChar z : text)
            if (AnsiZuText(TextZuAnsi(QString(z))) != QString(z))
                Fehler(feld, QString("Zeichen '%1' gibt es in Windows-1252 nicht").arg(z));
        Fehler(feld, "Text ist nicht in Windows-1252 darstellbar");
    }
    if (ansi.find('\0') != std::string::npos)
        Fehler(feld, "Text enthält ein Nullzeichen");
    return ansi;
}


namespace {

// Line and column of a byte offset, for JSON syntax errors.
QString Stelle(const QByteArray& text, qsizetype offset) {
    qsizetype zeile = 1;
    qsizetype spalte = 1;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++zeile;
            spalte = 1;
        } else {
            ++spalte;
        }
    }
    return QString("Zeile %1, Spalte %2").arg(zeile).arg(spalte);
}

} // namespace

bool JsonLesen(const QString& pfad, QJsonObject& objekt, QString& fehler) {
    const QString name = QFileInfo(pfad).fileName();
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = name + ": Datei nicht lesbar";
        return false;
    }
    const QByteArray text = datei.readAll();
    QJsonParseError syntax;
    const QJsonDocument dokument = QJsonDocument::fromJson(text, &syntax);
    if (syntax.error != QJsonParseError::NoError) {
        fehler = name + ": " + Stelle(text, syntax.offset) + ": " + syntax.errorString();
        return false;
    }
    if (!dokument.isObject()) {
        fehler = name + ": ein JSON-Objekt erwartet";
        return false;
    }
    // `objekt` is assigned only on success; on failure the caller's object stays as it was.
    objekt = dokument.object();
    return true;
}

QString Fehlertext(const QString& dateiname, const TQuellfehler& fehler) {
    return fehler.Feld.isEmpty() ? dateiname + ": " + fehler.Text
                                 : dateiname + ": \"" + fehler.Feld + "\": " + fehler.Text;
}

QString Farbtext(TFarbe farbe) {
    // Red sits in the low byte, so 0x302010 becomes "#102030". The width of 2 with '0' as filler
    // keeps six digits for small values.
    return QString("#%1%2%3")
        .arg(farbe & 0xFF, 2, 16, QChar('0'))
        .arg((farbe >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((farbe >> 16) & 0xFF, 2, 16, QChar('0'))
        .toUpper();
}

} // namespace Quellfelder
