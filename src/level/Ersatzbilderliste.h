// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bilderliste.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// One replacement picture: it is drawn over the picture of the element kind with that code.
struct TErsatzbild {
    int32_t Elementcode = 0;
    std::string Adresse;
    bool Transparent = false;
    int32_t TransparenteFarbe = 0;
};

// The replacement element pictures of a playfield ("ErsatzElementeBilder-Position+Daten",
// version 0).
struct TErsatzbilderliste {
    static constexpr std::string_view Kennung = "ErsatzElementeBilder-Position+Daten";
    // A list with more entries than this counts as damaged; that many are read.
    static constexpr uint32_t MaxEintraege = 256;

    TListenstand Stand = TListenstand::Unbrauchbar;
    std::vector<TErsatzbild> Eintraege;

    static TErsatzbilderliste Lesen(const QByteArray& daten);
    QByteArray Schreiben() const;
};
