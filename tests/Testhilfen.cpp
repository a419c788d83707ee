// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"

#include "common/Schluessel.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cstring>

// Builds byte fixtures and small files for tests. The TBytes methods append to one buffer and
// return the object, so calls chain in the order the bytes will lie. Numbers are split by shifts,
// lowest byte first, whatever the machine's own order.
TBytes& TBytes::I32(int32_t wert) {
    const auto u = static_cast<uint32_t>(wert);
    for (int i = 0; i < 4; ++i)
        Inhalt.append(static_cast<char>((u >> (8 * i)) & 0xFF));
    return *this;
}

TBytes& TBytes::U8(uint8_t wert) {
    Inhalt.append(static_cast<char>(wert));
    return *this;
}

TBytes& TBytes::Roh(std::initializer_list<int> bytes) {
    for (int b : bytes)
        Inhalt.append(static_cast<char>(b));
    return *this;
}

TBytes& TBytes::Text(const std::string& text) {
    Inhalt.append(text.data(), static_cast<qsizetype>(text.size()));
    return *this;
}

TBytes& TBytes::Str(const std::string& text) {
    // The length counts the closing zero: "ab" becomes 3 0 0 0, 'a', 'b', 0.
    I32(static_cast<int32_t>(text.size() + 1));
    Text(text);
    return U8(0);
}

TBytes& TBytes::Cod(const std::string& text, uint8_t schluessel) {
    // The count is one more than the coded bytes that follow, as no terminator is written: "ab"
    // gives 3 and then two bytes. The shift `k` depends on this count too, and sums wrap at 256.
    const auto n = static_cast<int32_t>(text.size() + 1);
    const uint8_t k = Schluesselbyte(schluessel, n);
    I32(n);
    for (char c : text)
        U8(static_cast<uint8_t>(static_cast<uint8_t>(c) + k));
    return *this;
}

TBytes& TBytes::Real(double wert) {
    uint64_t bits;
    std::memcpy(&bits, &wert, sizeof bits);
    for (int i = 0; i < 8; ++i)
        Inhalt.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return *this;
}

QByteArray DateiInhalt(const QString& pfad) {
    QFile datei(pfad);
    // A file that cannot be opened reads the same as an empty one.
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

void DateiAnlegen(const QString& pfad, const QByteArray& inhalt) {
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        datei.write(inhalt);
}

QByteArray Bildbytes(int breite, int hoehe, unsigned farbe, const char* format) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // Quality 100 keeps a JPEG's colour as near to `farbe` as the format allows.
    bild.save(&puffer, format, 100);
    return bytes;
}
