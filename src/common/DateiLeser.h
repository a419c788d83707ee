// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads the field kinds of every file the game reads from a byte buffer holding the file.
// A file reader never raises: a field that runs past the end reads as 0, false or the empty
// text (or the part of a text that is there), and the position then stands at the end.
// No length from the file is trusted beyond the bytes that are left.
class TDateiLeser {
public:
    explicit TDateiLeser(QByteArray daten) : Daten(std::move(daten)) {}

    // The whole file, or nothing when it does not exist, is no regular file or cannot be read.
    static std::optional<TDateiLeser> Oeffnen(const QString& pfad);

    int32_t Int32();
    uint8_t Byte();
    bool Flag();
    double Real();

    std::string StringLesen();
    bool KennungPruefen(std::string_view kennung);
    std::string CodiertLesen(uint8_t schluessel);

    // Up to n bytes (fewer when the file ends; none for a negative n).
    QByteArray Bytes(int64_t n);

    qsizetype Position() const { return Pos; }
    qsizetype Rest() const { return Daten.size() - Pos; }
    bool AmEnde() const { return Pos >= Daten.size(); }
    // True once any field ran past the end of the file.
    bool ZuKurz() const { return Kurz; }

private:
    QByteArray Daten;
    qsizetype Pos = 0;
    bool Kurz = false;
};
