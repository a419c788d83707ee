// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Downloadliste.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// One picture of a picture list: where it is drawn on the playfield picture and the link its
// rectangle opens.
struct TBildverweis {
    std::string Verweis;
    std::string Adresse;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Breite = 0;
    int32_t Hoehe = 0;
};

// The picture list of a playfield ("Bilder-Position+Daten", version 0).
struct TBilderliste {
    static constexpr std::string_view Kennung = "Bilder-Position+Daten";
    // A list may name at most this many pictures; one naming more counts as damaged.
    static constexpr uint32_t MaxEintraege = 256;

    TListenstand Stand = TListenstand::Unbrauchbar;
    std::vector<TBildverweis> Eintraege;

    static TBilderliste Lesen(const QByteArray& daten);
    QByteArray Schreiben() const;
};
