// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Testhilfen.h"
#include "level/Spielfelddatei.h"

#include <string>

// The head of a playfield file up to Spielfeldart, as the scan reads it, and a few bytes of what
// follows.
struct TKopfangaben {
    std::string Kennung = "ZolkSpielfeld";
    int32_t Version = 2;
    int32_t SpielfeldKennung = 1;
    bool HatNachfolger = false;
    uint8_t ImmerWaehlbar = 1;
    std::string FreispielListe = "Kette";
    uint8_t Spielfeldart = 0;
};

inline QByteArray Spielfeldkopf(const TKopfangaben& k) {
    TBytes b;
    b.Str(k.Kennung).I32(k.Version).I32(k.SpielfeldKennung).I32(90).I32(10); // Zeitvorgabe, Zeitbonus
    if (k.Version >= 1) {
        b.U8(k.HatNachfolger ? 1 : 0);
        if (k.HatNachfolger)
            b.U8(k.ImmerWaehlbar)
                .Cod("Weiter.spf", Spielfeldschluessel::Nachfolger)
                .I32(k.SpielfeldKennung + 1)
                .Cod(k.FreispielListe, Spielfeldschluessel::Freispiel);
    }
    b.U8(k.Version == 2 ? k.Spielfeldart : (k.Spielfeldart != 0 ? 1 : 0));
    b.Cod("", Spielfeldschluessel::Ueberspringen).I32(120); // what follows: a skipped text, Schrittdauer
    return b;
}
