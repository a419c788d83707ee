// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DateiSchreiber.h"
#include "StromLeser.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <string_view>

// How reading a downloaded list ended.
enum class TListenstand {
    Gelesen,     // tag, version and every entry were there
    Unbrauchbar, // empty, another tag or another version: the list names nothing
    Abgebrochen, // the list ends inside an entry or holds more than its cap: a damaged download
};

// Reads a downloaded list: its tag, version 0, the count taken as unsigned, then each entry
// through `eintragLesen(TStromLeser&)`, which raises TLesefehler when the bytes end. A count above
// `hoechstens` reads that many entries and counts as a damaged list: what it holds past them is
// not known, so nothing may be concluded from what it lacks.
template <class TEintragLesen>
TListenstand ListeLesen(const QByteArray& daten, std::string_view kennung, uint32_t hoechstens,
                        TEintragLesen&& eintragLesen) {
    if (daten.isEmpty())
        return TListenstand::Unbrauchbar;
    TStromLeser leser(daten);
    try {
        if (!leser.StreamKennungPruefen(kennung) || leser.Int32() != 0)
            return TListenstand::Unbrauchbar;
        const auto angegeben = static_cast<uint32_t>(leser.Int32());
        const uint32_t anzahl = std::min(angegeben, hoechstens);
        for (uint32_t i = 0; i < anzahl; ++i)
            eintragLesen(leser);
        return angegeben > hoechstens ? TListenstand::Abgebrochen : TListenstand::Gelesen;
    } catch (const TLesefehler&) {
        return TListenstand::Abgebrochen;
    }
}

// Writes a list as ListeLesen reads it: tag, version 0, count, then each entry through
// `eintragSchreiben(TDateiSchreiber&, const Eintrag&)`.
template <class TEintraege, class TEintragSchreiben>
QByteArray ListeSchreiben(std::string_view kennung, const TEintraege& eintraege, TEintragSchreiben&& eintragSchreiben) {
    TDateiSchreiber schreiber;
    schreiber.KennungSchreiben(kennung);
    schreiber.Int32(0);
    schreiber.Int32(static_cast<int32_t>(eintraege.size()));
    for (const auto& eintrag : eintraege)
        eintragSchreiben(schreiber, eintrag);
    return schreiber.Inhalt();
}
