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
    Abgebrochen, // the list ends inside an entry: a damaged download
};

// Reads a downloaded list: its tag, version 0, the count taken as unsigned (at most `hoechstens`
// entries are read), then each entry through `eintragLesen(TStromLeser&)`, which raises
// TLesefehler when the bytes end.
template <class TEintragLesen>
TListenstand ListeLesen(const QByteArray& daten, std::string_view kennung, uint32_t hoechstens,
                        TEintragLesen&& eintragLesen) {
    if (daten.isEmpty())
        return TListenstand::Unbrauchbar;
    TStromLeser leser(daten);
    try {
        if (!leser.StreamKennungPruefen(kennung) || leser.Int32() != 0)
            return TListenstand::Unbrauchbar;
        const uint32_t anzahl = std::min(static_cast<uint32_t>(leser.Int32()), hoechstens);
        for (uint32_t i = 0; i < anzahl; ++i)
            eintragLesen(leser);
        return TListenstand::Gelesen;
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
