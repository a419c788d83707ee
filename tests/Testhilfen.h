// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <string>

// Builds byte fixtures from the field kinds, so a test shows the bytes it feeds a reader.
class TBytes {
public:
    TBytes& I32(int32_t wert);
    TBytes& U8(uint8_t wert);
    TBytes& Roh(std::initializer_list<int> bytes);
    TBytes& Text(const std::string& text);                    // the bytes alone, no length, no terminator
    TBytes& Str(const std::string& text);                     // string: N, bytes, 0
    TBytes& Cod(const std::string& text, uint8_t schluessel); // coded string
    TBytes& Real(double wert);
    const QByteArray& Daten() const { return Inhalt; }
    operator QByteArray() const { return Inhalt; }

private:
    QByteArray Inhalt;
};

// A picture file of one colour in the format named ("PNG", "JPEG", "BMP").
QByteArray Bildbytes(int breite, int hoehe, unsigned farbe, const char* format = "PNG");

QByteArray DateiInhalt(const QString& pfad);
void DateiAnlegen(const QString& pfad, const QByteArray& inhalt);
