// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Farbe.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>

// Reading the fields of the tools' JSON sources. A bad field raises TQuellfehler naming it, so a
// reader states what it expects and the first fault ends the reading with a clear message.
namespace Quellfelder {

// A fault in a source: the field it lies in (empty for the whole file) and what is wrong.
struct TQuellfehler {
    QString Feld;
    QString Text;
};

// A 24-bit colour value: the largest code a grid picture can hold.
inline constexpr int64_t MaxFarbe = 0xFFFFFF;

[[noreturn]] void Fehler(const QString& feld, const QString& text);
// "feld.name" and "feld[i]", the way messages name nested fields.
QString Unterfeld(const QString& feld, const QString& name);
QString Eintrag(const QString& feld, qsizetype i);

// Refuses every key of `o` not named in `erlaubt`.
void NurFelder(const QJsonObject& o, const QString& feld, std::initializer_list<const char*> erlaubt);
QJsonValue Pflicht(const QJsonObject& o, const QString& feld, const char* name);
QJsonObject Objekt(const QJsonValue& v, const QString& feld);
QJsonArray Feldliste(const QJsonValue& v, const QString& feld);
int64_t Ganzzahl(const QJsonValue& v, const QString& feld, int64_t min, int64_t max);
int32_t Int32(const QJsonValue& v, const QString& feld);
uint8_t Byte(const QJsonValue& v, const QString& feld, int64_t min = 0, int64_t max = 255);
double Real(const QJsonValue& v, const QString& feld);
bool Wahrheit(const QJsonValue& v, const QString& feld);
// A colour value (red in the low byte) or "#RRGGBB".
TFarbe Farbe(const QJsonValue& v, const QString& feld);
// "#RRGGBB" of a colour value, as Farbe reads it.
QString Farbtext(TFarbe farbe);
// A text as the game stores it: Windows-1252, without a null character.
std::string Text(const QJsonValue& v, const QString& feld);

// Reads a JSON file whose top is an object; false with `fehler` naming the file and, for a
// syntax error, the line and column.
bool JsonLesen(const QString& pfad, QJsonObject& objekt, QString& fehler);
// `Wiese.json: "raster.legende": text`, or `Wiese.json: text` for the whole file.
QString Fehlertext(const QString& dateiname, const TQuellfehler& fehler);

} // namespace Quellfelder
