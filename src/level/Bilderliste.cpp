#include "Bilderliste.h"

#include "common/DateiSchreiber.h"
#include "common/StromLeser.h"

#include <algorithm>

TBilderliste TBilderliste::Lesen(const QByteArray& daten) {
    TBilderliste liste;
    if (daten.isEmpty())
        return liste;
    TStromLeser leser(daten);
    try {
        if (!leser.StreamKennungPruefen(Kennung) || leser.Int32() != 0)
            return liste;
        const uint32_t anzahl = std::min(static_cast<uint32_t>(leser.Int32()), MaxEintraege);
        for (uint32_t i = 0; i < anzahl; ++i) {
            TBildverweis eintrag;
            eintrag.Verweis = leser.StreamStringLesen();
            eintrag.Adresse = leser.StreamStringLesen();
            eintrag.X = leser.Int32();
            eintrag.Y = leser.Int32();
            eintrag.Breite = leser.Int32();
            eintrag.Hoehe = leser.Int32();
            liste.Eintraege.push_back(std::move(eintrag));
        }
        liste.Stand = TListenstand::Gelesen;
    } catch (const TLesefehler&) {
        liste.Stand = TListenstand::Abgebrochen;
    }
    return liste;
}

QByteArray TBilderliste::Schreiben() const {
    TDateiSchreiber schreiber;
    schreiber.KennungSchreiben(Kennung);
    schreiber.Int32(0);
    schreiber.Int32(static_cast<int32_t>(Eintraege.size()));
    for (const TBildverweis& eintrag : Eintraege) {
        schreiber.StringSchreiben(eintrag.Verweis);
        schreiber.StringSchreiben(eintrag.Adresse);
        schreiber.Int32(eintrag.X);
        schreiber.Int32(eintrag.Y);
        schreiber.Int32(eintrag.Breite);
        schreiber.Int32(eintrag.Hoehe);
    }
    return schreiber.Inhalt();
}
