// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bilderliste.h"

TBilderliste TBilderliste::Lesen(const QByteArray& daten) {
    TBilderliste liste;
    // The entry is appended before its fields are read, so a list that breaks off leaves a
    // half-filled last entry behind.
    liste.Stand = ListeLesen(daten, Kennung, MaxEintraege, [&liste](TStromLeser& leser) {
        TBildverweis& eintrag = liste.Eintraege.emplace_back();
        eintrag.Verweis = leser.StreamStringLesen();
        eintrag.Adresse = leser.StreamStringLesen();
        eintrag.X = leser.Int32();
        eintrag.Y = leser.Int32();
        eintrag.Breite = leser.Int32();
        eintrag.Hoehe = leser.Int32();
    });
    // Entries count only after a complete read. Otherwise the caller gets the reason in Stand and
    // an empty list, without the partial entry.
    if (liste.Stand != TListenstand::Gelesen)
        liste.Eintraege.clear();
    return liste;
}

QByteArray TBilderliste::Schreiben() const {
    // The field order must stay that of Lesen, since the fields carry no tags.
    return ListeSchreiben(Kennung, Eintraege, [](TDateiSchreiber& schreiber, const TBildverweis& eintrag) {
        schreiber.StringSchreiben(eintrag.Verweis);
        schreiber.StringSchreiben(eintrag.Adresse);
        schreiber.Int32(eintrag.X);
        schreiber.Int32(eintrag.Y);
        schreiber.Int32(eintrag.Breite);
        schreiber.Int32(eintrag.Hoehe);
    });
}
