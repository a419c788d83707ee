// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the file reader and the stream reader over arbitrary bytes: each byte taken from the
// input chooses the next field to read. Readers must stay inside the buffer, end in bounded
// time, and the stream reader may only fail with its read error.
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "common/StromLeser.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Each round takes at least the choice byte, so the loop ends after at most as many rounds as the
// input has bytes. The check at the end of the round holds the reader to that.
void DateiLesen(const QByteArray& daten) {
    TDateiLeser leser(daten);
    while (!leser.AmEnde()) {
        const qsizetype vorher = leser.Position();
        const uint8_t wahl = leser.Byte();
        std::string text;
        switch (wahl % 8) {
        case 0:
            leser.Int32();
            break;
        case 1:
            leser.Flag();
            break;
        case 2:
            leser.Real();
            break;
        case 3:
            text = leser.StringLesen();
            break;
        case 4:
            leser.KennungPruefen("Bestenliste");
            break;
        case 5:
            // The rest of the choice byte becomes the key, so 0 to 31 can occur: a choice of 13
            // gives 13 % 8 = 5 for this case and 13 / 8 = 1 as the key.
            text = leser.CodiertLesen(static_cast<uint8_t>(wahl / 8));
            break;
        case 6:
            // The length comes from the input itself and may be negative or huge. Whatever it is,
            // the reader may not hand out more bytes than the whole input holds.
            if (leser.Bytes(leser.Int32()).size() > daten.size())
                std::abort();
            break;
        default:
            text = leser.CodiertLesen(0);
            break;
        }
        if (leser.Position() <= vorher || leser.Position() > daten.size() ||
            text.size() > static_cast<size_t>(daten.size()))
            std::abort();
    }
}

void StromLesen(const QByteArray& daten) {
    TStromLeser leser(daten);
    try {
        // The loop has no exit of its own: it runs until the reader throws TLesefehler. An
        // exception of another type is not caught here and ends the run as a finding.
        for (;;) {
            const qsizetype vorher = leser.Position();
            const uint8_t wahl = leser.Byte();
            std::string text;
            switch (wahl % 4) {
            case 0:
                leser.Int32();
                break;
            case 1:
                text = leser.StreamStringLesen();
                break;
            case 2:
                leser.StreamKennungPruefen("Spielfelder-Position");
                break;
            default:
                break;
            }
            if (leser.Position() <= vorher || leser.Position() > leser.Groesse() ||
                text.size() > static_cast<size_t>(daten.size()))
                std::abort();
        }
    } catch (const TLesefehler&) {
    }
}

// Whatever text the input is, the writer's coded and plain strings read back unchanged.
void Rueckweg(const QByteArray& daten) {
    const std::string text(daten.constData(), static_cast<size_t>(daten.size()));
    std::string ohneNull = text;
    std::erase(ohneNull, '\0');
    // The input's first byte doubles as the key, so the corpus varies the key along with the text.
    const uint8_t schluessel = daten.isEmpty() ? 0 : static_cast<uint8_t>(daten[0]);
    TDateiSchreiber schreiber;
    schreiber.CodiertSchreiben(text, schluessel);
    schreiber.StringSchreiben(ohneNull);
    TDateiLeser datei(schreiber.Inhalt());
    TStromLeser strom(schreiber.Inhalt());
    // The operands run from left to right, in the order the strings were written, and after both
    // nothing may be left over.
    if (datei.CodiertLesen(schluessel) != text || datei.StringLesen() != ohneNull || !datei.AmEnde())
        std::abort();
    // Skips the coded string, which takes four bytes more than its text: after a text of 3 bytes
    // the plain string starts at 7.
    strom.PositionSetzen(4 + static_cast<qsizetype>(text.size()));
    if (strom.StreamStringLesen() != ohneNull)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray daten(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DateiLesen(daten);
    StromLesen(daten);
    Rueckweg(daten);
    return 0;
}
