#include "Ersatzbilderliste.h"

#include "common/DateiSchreiber.h"
#include "common/StromLeser.h"

#include <algorithm>

TErsatzbilderliste TErsatzbilderliste::Lesen(const QByteArray& daten) {
    TErsatzbilderliste liste;
    if (daten.isEmpty())
        return liste;
    TStromLeser leser(daten);
    try {
        if (!leser.StreamKennungPruefen(Kennung) || leser.Int32() != 0)
            return liste;
        const uint32_t anzahl = std::min(static_cast<uint32_t>(leser.Int32()), MaxEintraege);
        for (uint32_t i = 0; i < anzahl; ++i) {
            TErsatzbild eintrag;
            eintrag.Elementcode = leser.Int32();
            eintrag.Adresse = leser.StreamStringLesen();
            eintrag.Transparent = leser.Byte() != 0;
            eintrag.TransparenteFarbe = leser.Int32();
            liste.Eintraege.push_back(std::move(eintrag));
        }
        liste.Stand = TListenstand::Gelesen;
    } catch (const TLesefehler&) {
        liste.Stand = TListenstand::Abgebrochen;
    }
    return liste;
}

QByteArray TErsatzbilderliste::Schreiben() const {
    TDateiSchreiber schreiber;
    schreiber.KennungSchreiben(Kennung);
    schreiber.Int32(0);
    schreiber.Int32(static_cast<int32_t>(Eintraege.size()));
    for (const TErsatzbild& eintrag : Eintraege) {
        schreiber.Int32(eintrag.Elementcode);
        schreiber.StringSchreiben(eintrag.Adresse);
        schreiber.Flag(eintrag.Transparent);
        schreiber.Int32(eintrag.TransparenteFarbe);
    }
    return schreiber.Inhalt();
}
