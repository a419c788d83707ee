// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Herunterlader.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The largest bodies loading takes, by what it fetches.
namespace Downloadgrenze {
// catalogue, picture and replacement lists: a catalogue of 20 000 entries with addresses of
// about 80 characters takes 2 MB
inline constexpr int64_t Liste = int64_t{4} << 20;
inline constexpr int64_t Spielfeld = int64_t{16} << 20; // a playfield file
inline constexpr int64_t Bild = int64_t{8} << 20;       // one picture
} // namespace Downloadgrenze

// A GET of an address: the whole body, at most `hoechstens` bytes, or nothing on any failure.
using TAbruf = std::function<std::optional<QByteArray>(const std::string& adresse, int64_t hoechstens)>;

// The catalogue as loading needs it.
struct TKatalogauskunft {
    // The download address of a playfield name; empty when none is held or it is not listed.
    std::function<std::string(const std::string& name)> Adresse;
    // A catalogue read to its end is held.
    std::function<bool()> Vollstaendig;
};

// The loads of the HTTP client: the one open and whether it has ended; unset, every request is a
// load of its own.
struct TLadesteuerung {
    std::function<TLadeklammer()> Beginnen;
    std::function<bool()> Beendet;
};

// Loading's network side over an HTTP GET. Downloaded playfields are checked with the playfield
// reader before they are kept; pictures are decoded from memory, never through a file.
class TNetzherunterlader final : public THerunterlader {
public:
    TNetzherunterlader(TAbruf abruf, TKatalogauskunft katalog, TLadesteuerung ladung = {});

    std::string SpielfeldAdresse(const std::string& name) override;
    bool KatalogVollstaendig() const override;
    TLadeklammer LadungBeginnen() override;
    bool LadungBeendet() const override;
    bool SpielfeldHolen(const std::string& name, const QString& pfad) override;
    TBilderstand BilderHolen(const std::string& adresse, TBild& bild, TBild& verweiskarte,
                             std::vector<std::string>& verweise) override;
    bool ErsatzbilderHolen(const std::string& adresse, std::vector<TEntfernbaresElement>& elemente) override;

private:
    TAbruf Abruf;
    TKatalogauskunft Katalog;
    TLadesteuerung Ladung;
};

// The extension of a picture address that chooses its decoder: from the last dot of the last
// segment of the address's path, in lower case; empty when that segment has no dot.
QByteArray AdressEndung(const std::string& adresse);
