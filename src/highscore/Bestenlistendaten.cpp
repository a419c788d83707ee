// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bestenlistendaten.h"

#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

bool TBestenlistenDaten::Schreiben(TDateiSchreiber& datei) const {
    datei.Int32(0);
    const bool ok = datei.CodiertSchreiben(Spieler, SpielernamenSchluessel);
    // Stored with the same 32 bits, so 4294967295 goes out as -1 and Lesen casts it back. Written
    // even when the name failed, which ok alone reports.
    datei.Int32(static_cast<int32_t>(Wert));
    return ok;
}

void TBestenlistenDaten::Lesen(TDateiLeser& datei) {
    datei.Int32(); // reserved
    Spieler = datei.CodiertLesen(SpielernamenSchluessel);
    Wert = static_cast<uint32_t>(datei.Int32());
    Neu = false;
}
