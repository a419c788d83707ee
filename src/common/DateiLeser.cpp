// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateiLeser.h"

#include "Schluessel.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

// Holds a whole file in memory and reads little-endian numbers and length-prefixed texts from it
// in sequence. Each read moves Pos on, so fields must be asked for in file order. A field that
// runs out sets Kurz, which stays set, so a caller can check ZuKurz once after a whole series of
// reads.
std::optional<TDateiLeser> TDateiLeser::Oeffnen(const QString& pfad) {
    QFileInfo info(pfad);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray daten = datei.readAll();
    // readAll returns what it got even after an error, so only this check catches a partly read
    // file.
    if (datei.error() != QFileDevice::NoError)
        return std::nullopt;
    return TDateiLeser(std::move(daten));
}

int32_t TDateiLeser::Int32() {
    if (Rest() < 4) {
        Pos = Daten.size();
        Kurz = true;
        return 0;
    }
    uint32_t wert = 0;
    // The highest byte comes last in the file: 10 27 00 00 (hex) gives 0x2710 = 10000.
    for (int i = 3; i >= 0; --i)
        wert = (wert << 8) | static_cast<uint8_t>(Daten[Pos + i]);
    Pos += 4;
    return static_cast<int32_t>(wert);
}

uint8_t TDateiLeser::Byte() {
    if (Rest() < 1) {
        Kurz = true;
        return 0;
    }
    return static_cast<uint8_t>(Daten[Pos++]);
}

bool TDateiLeser::Flag() {
    return Byte() != 0;
}

double TDateiLeser::Real() {
    if (Rest() < 8) {
        Pos = Daten.size();
        Kurz = true;
        return 0.0;
    }
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<uint8_t>(Daten[Pos + i]);
    Pos += 8;
    double wert;
    std::memcpy(&wert, &bits, sizeof wert);
    return wert;
}

QByteArray TDateiLeser::Bytes(int64_t n) {
    if (n <= 0)
        return {};
    if (n > Rest()) {
        Kurz = true;
        n = Rest();
    }
    QByteArray teil = Daten.mid(Pos, static_cast<qsizetype>(n));
    Pos += static_cast<qsizetype>(n);
    return teil;
}

std::string TDateiLeser::StringLesen() {
    const int32_t n = Int32();
    if (n <= 0)
        return {};
    const QByteArray puffer = Bytes(n);
    // The text ends at the first NUL, but the position has already moved past all n bytes.
    const auto ende = puffer.indexOf('\0');
    return std::string(puffer.constData(), static_cast<size_t>(ende < 0 ? puffer.size() : ende));
}

bool TDateiLeser::KennungPruefen(std::string_view kennung) {
    return StringLesen() == kennung;
}

std::string TDateiLeser::CodiertLesen(uint8_t schluessel) {
    const int32_t n = Int32();
    const uint8_t k = Schluesselbyte(schluessel, n);
    if (n <= 1)
        return {};
    // The length counts one more than the bytes stored: n = 4 means 3 bytes.
    const QByteArray roh = Bytes(static_cast<int64_t>(n) - 1);
    std::string text(static_cast<size_t>(roh.size()), '\0');
    // Undoes the addition in CodiertSchreiben modulo 256: byte 0x02 with k = 5 gives 0xFD.
    for (qsizetype i = 0; i < roh.size(); ++i)
        text[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint8_t>(roh[i]) - k);
    return text;
}
