// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The read error of a memory stream that ends before a field does.
class TLesefehler : public std::runtime_error {
public:
    TLesefehler() : std::runtime_error("Lesefehler: der Datenstrom endet zu früh") {}
};

// Reads downloaded records from memory. Unlike the file reader it raises TLesefehler when the
// stream holds fewer bytes than a field or a length demands.
class TStromLeser {
public:
    explicit TStromLeser(QByteArray daten) : Daten(std::move(daten)) {}

    int32_t Int32();
    uint8_t Byte();

    std::string StreamStringLesen();
    bool StreamKennungPruefen(std::string_view kennung);

    qsizetype Position() const { return Pos; }
    void PositionSetzen(qsizetype p) { Pos = p < 0 ? 0 : (p > Daten.size() ? Daten.size() : p); }
    qsizetype Groesse() const { return Daten.size(); }
    const QByteArray& Inhalt() const { return Daten; }

private:
    QByteArray Daten;
    qsizetype Pos = 0;
};
