// SPDX-License-Identifier: GPL-3.0-or-later
#include "Klang.h"

#include <QFile>
#include <algorithm>
#include <cstdint>

namespace {

// Works out how long a WAV file plays by walking its RIFF chunks. Le32 decodes the little-endian
// lengths and the byte rate, and WavDauer holds the rate from "fmt " until it meets "data", so the
// format chunk has to come first. Going through uint8_t keeps a byte of 0x80 or more from
// sign-extending over the higher bits.
uint32_t Le32(const char* p) {
    return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24);
}

} // namespace

std::optional<int64_t> WavDauer(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    const int64_t groesse = datei.size();
    char kopf[12];
    if (datei.read(kopf, 12) != 12 || QByteArray(kopf, 4) != "RIFF" || QByteArray(kopf + 8, 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    // Walk the chunks; every step moves forward, so a damaged file ends the walk.
    while (datei.pos() + 8 <= groesse) {
        char chunk[8];
        if (datei.read(chunk, 8) != 8)
            return std::nullopt;
        const QByteArray art(chunk, 4);
        const int64_t laenge = Le32(chunk + 4);
        const int64_t daten = datei.pos();
        if (art == "fmt ") {
            char fmt[12];
            if (laenge < 12 || datei.read(fmt, 12) != 12)
                return std::nullopt;
            byteRate = Le32(fmt + 8);
        } else if (art == "data") {
            if (byteRate == 0)
                return std::nullopt;
            // The length field may claim more than the file holds, so only the bytes present
            // count. 88200 bytes at 176400 per second give 500 ms.
            const int64_t vorhanden = std::min(laenge, groesse - daten);
            return vorhanden * 1000 / byteRate;
        }
        // Chunks are padded to an even length.
        if (!datei.seek(daten + laenge + (laenge & 1)))
            return std::nullopt;
    }
    return std::nullopt;
}
