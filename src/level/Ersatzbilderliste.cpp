// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ersatzbilderliste.h"

TErsatzbilderliste TErsatzbilderliste::Lesen(const QByteArray& daten) {
    TErsatzbilderliste liste;
    // Kennung and the entry limit go to the shared list reader; the lambda only takes one record
    // apart, in the order Schreiben uses.
    liste.Stand = ListeLesen(daten, Kennung, MaxEintraege, [&liste](TStromLeser& leser) {
        TErsatzbild& eintrag = liste.Eintraege.emplace_back();
        eintrag.Elementcode = leser.Int32();
        eintrag.Adresse = leser.StreamStringLesen();
        // Any byte other than 0 counts as transparent.
        eintrag.Transparent = leser.Byte() != 0;
        eintrag.TransparenteFarbe = leser.Int32();
    });
    // Drops entries read before a failure, so Eintraege is filled only when Stand is Gelesen.
    if (liste.Stand != TListenstand::Gelesen)
        liste.Eintraege.clear();
    return liste;
}

QByteArray TErsatzbilderliste::Schreiben() const {
    return ListeSchreiben(Kennung, Eintraege, [](TDateiSchreiber& schreiber, const TErsatzbild& eintrag) {
        schreiber.Int32(eintrag.Elementcode);
        schreiber.StringSchreiben(eintrag.Adresse);
        schreiber.Flag(eintrag.Transparent);
        schreiber.Int32(eintrag.TransparenteFarbe);
    });
}
