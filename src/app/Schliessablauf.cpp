// SPDX-License-Identifier: GPL-3.0-or-later
#include "Schliessablauf.h"

#include <cassert>
#include <numeric>

void TSchliessablauf::Beginnen(TWarteart art) {
    ++Zaehler[static_cast<size_t>(art)];
}

void TSchliessablauf::Beenden(TWarteart art) {
    int& zaehler = Zaehler[static_cast<size_t>(art)];
    assert(zaehler > 0);
    if (zaehler > 0)
        --zaehler;
    // A waiting close looks again once this event is handled: a dialog may have opened after
    // the request (the fetch before a dialog shows), or everything may have unwound.
    if (Stand == TZustand::Wartet)
        Rufen(Handlungen.Nachholen);
}

int TSchliessablauf::Unterwegs() const {
    return std::accumulate(Zaehler.begin(), Zaehler.end(), 0);
}

bool TSchliessablauf::Schliessen(bool ohneRueckfrage) {
    switch (Stand) {
    case TZustand::Geschlossen:
        return true;
    case TZustand::Schliesst:
        // The close runs already (a name prompt of its own may be open): a signal now only
        // stops the asking.
        if (ohneRueckfrage && !Rueckfragelos) {
            Rueckfragelos = true;
            Rufen(Handlungen.DownloadSperren);
            Rufen(Handlungen.DialogeSchliessen);
        }
        return false;
    case TZustand::Offen:
    case TZustand::Wartet:
        break;
    }
    Rueckfragelos = Rueckfragelos || ohneRueckfrage;
    // Nothing is fetched any more, whatever still has to unwind.
    Rufen(Handlungen.DownloadSperren);
    if (Unterwegs() == 0) {
        Ausfuehren();
        return true;
    }
    Stand = TZustand::Wartet;
    Rufen(Handlungen.DialogeSchliessen);
    return false;
}

void TSchliessablauf::Weiter() {
    if (Stand != TZustand::Wartet)
        return;
    Rufen(Handlungen.DialogeSchliessen);
    if (Unterwegs() != 0)
        return; // the end of the last wait calls again
    Ausfuehren();
    Rufen(Handlungen.FensterSchliessen);
}

void TSchliessablauf::Ausfuehren() {
    Stand = TZustand::Schliesst;
    Rufen(Handlungen.Schliessen);
    Stand = TZustand::Geschlossen;
}

bool TSchliessablauf::Darf(TWarteart art) const {
    switch (art) {
    case TWarteart::Dialog:
    case TWarteart::Download:
        return Stand == TZustand::Offen;
    case TWarteart::Meldung:
    case TWarteart::Namensfrage:
        return Stand == TZustand::Offen || (Stand == TZustand::Schliesst && !Rueckfragelos);
    case TWarteart::Aufruf:
    case TWarteart::Schritt:
    case TWarteart::Klang:
        return Stand != TZustand::Geschlossen;
    }
    return false;
}
