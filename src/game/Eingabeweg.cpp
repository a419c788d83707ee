// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eingabeweg.h"

#include "Zolk.h"

#include <array>

namespace {

// Turns keys and pad buttons into commands that depend on where the game stands. Nehmen takes the
// state from Lage and lets Befehl pick the command through Tastenbefehl or Padbefehl;
// AmSpielAusfuehren then applies steering, a round's start and pause. Steps and sounds under way
// are counted, and while either count is above zero no input yields a command; each begin must be
// matched by its end, or input stays blocked. The menu's focus is kept by the caller, moved by
// FokusBewegen over the grid in Zellen and turned into a command by Menuebefehl.
bool Richtung(TBefehl befehl) {
    return befehl == TBefehl::Links || befehl == TBefehl::Rechts || befehl == TBefehl::Oben ||
           befehl == TBefehl::Unten;
}

// The menu's cells on their grid: column, row.
struct TZelle {
    int Spalte;
    int Zeile;
};
// The position in this array is the cell number that FokusBewegen returns and Menuebefehl decodes,
// so a new order means changing Menuebefehl too. Row 1 has no column 2.
constexpr std::array<TZelle, TEingabeweg::Menuezellen> Zellen = {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}};

} // namespace

int TEingabeweg::Tastencode(int qtTaste) {
    switch (qtTaste) {
    case Qt::Key_Escape:
        return Tastencode::Esc;
    case Qt::Key_Space:
        return Tastencode::Leer;
    case Qt::Key_Left:
        return Tastencode::Links;
    case Qt::Key_Up:
        return Tastencode::Oben;
    case Qt::Key_Right:
        return Tastencode::Rechts;
    case Qt::Key_Down:
        return Tastencode::Unten;
    case Qt::Key_Pause:
        return Tastencode::Pause;
    case Qt::Key_F1:
        return Tastencode::F1;
    default:
        // Relies on Qt numbering its letter and digit keys in sequence: Key_C is 2 past Key_A and
        // gives 'C'.
        if (qtTaste >= Qt::Key_A && qtTaste <= Qt::Key_Z)
            return 'A' + (qtTaste - Qt::Key_A);
        if (qtTaste >= Qt::Key_0 && qtTaste <= Qt::Key_9)
            return '0' + (qtTaste - Qt::Key_0);
        return 0;
    }
}

TBefehl TEingabeweg::Befehl(TEingabe eingabe, TEingabelage lage) const {
    if (lage == TEingabelage::Schritt || lage == TEingabelage::Klang)
        return TBefehl::Keiner;
    // The pause filter below looks at the command, not the input, so it covers arrows, own keys
    // and the pad alike.
    const TBefehl befehl = std::holds_alternative<int>(eingabe) ? Tastenbefehl(std::get<int>(eingabe), lage)
                                                               : Padbefehl(std::get<TPadtaste>(eingabe), lage);
    // The snake stands still until the pause ends.
    if (lage == TEingabelage::Pausiert && Richtung(befehl))
        return TBefehl::Keiner;
    return befehl;
}

TBefehl TEingabeweg::Tastenbefehl(int taste, TEingabelage lage) const {
    const bool zwischen = lage == TEingabelage::Menue;
    // An own key on the letter of a command that works only between games steers only during a
    // game.
    if (!zwischen || (taste > 0 && taste < 128 && TasteZwischenSpielen(static_cast<char>(taste)).isEmpty())) {
        // Slot i of Tasten is swapped for the code at i here, so both must keep the same order.
        // The swap comes before the switch, so during a game an own key on 'M' would steer instead
        // of switching the sound.
        static constexpr std::array<int, EigeneTastenzahl> Befehl = {Tastencode::Links, Tastencode::Rechts,
                                                                     Tastencode::Oben, Tastencode::Unten,
                                                                     Tastencode::Pause};
        // An empty slot is 0, and so is the code of an unknown key; without the zero test such a
        // key would steer.
        for (size_t i = 0; i < Tasten.size(); ++i)
            if (Tasten[i] != 0 && Tasten[i] == taste) {
                taste = Befehl[i];
                break;
            }
    }
    switch (taste) {
    case Tastencode::Esc:
        return zwischen ? TBefehl::Keiner : TBefehl::SpielAbbrechen;
    case Tastencode::Leer:
        // Starts an attempt; during one it pauses and goes on.
        if (zwischen)
            return TBefehl::Keiner;
        return lage == TEingabelage::Wartet ? TBefehl::RundeStarten : TBefehl::PauseUmschalten;
    case 'P':
    case Tastencode::Pause:
        return lage == TEingabelage::Laeuft || lage == TEingabelage::Pausiert ? TBefehl::PauseUmschalten
                                                                               : TBefehl::Keiner;
    case Tastencode::F1:
        return TBefehl::Hilfe;
    case 'M':
        return TBefehl::Ton;
    // The arrows give steering commands between games too, where the pad gives focus commands.
    case Tastencode::Links:
        return TBefehl::Links;
    case Tastencode::Oben:
        return TBefehl::Oben;
    case Tastencode::Rechts:
        return TBefehl::Rechts;
    case Tastencode::Unten:
        return TBefehl::Unten;
    default:
        break;
    }
    if (!zwischen)
        return TBefehl::Keiner;
    // Reached only between games, so an 'S' pressed during an attempt does nothing unless it is an
    // own key.
    switch (taste) {
    case 'A':
        return TBefehl::Spielfeldauswahl;
    case 'B':
        return TBefehl::Bestenlistenauswahl;
    case 'I':
        return TBefehl::Interneteinstellung;
    case 'L':
        return TBefehl::BestenlisteLoeschen;
    case 'S':
        return TBefehl::SpielStarten;
    case 'H':
        return TBefehl::Hilfe;
    case 'T':
        return TBefehl::Tastenwahl;
    default:
        return TBefehl::Keiner;
    }
}

TBefehl TEingabeweg::Padbefehl(TPadtaste taste, TEingabelage lage) {
    const bool zwischen = lage == TEingabelage::Menue;
    switch (taste) {
    case TPadtaste::Links:
        return zwischen ? TBefehl::FokusLinks : TBefehl::Links;
    case TPadtaste::Rechts:
        return zwischen ? TBefehl::FokusRechts : TBefehl::Rechts;
    case TPadtaste::Oben:
        return zwischen ? TBefehl::FokusOben : TBefehl::Oben;
    case TPadtaste::Unten:
        return zwischen ? TBefehl::FokusUnten : TBefehl::Unten;
    case TPadtaste::Sued:
        // Between games: the menu entry in focus (at first "Spiel starten").
        if (zwischen)
            return TBefehl::FokusWaehlen;
        return lage == TEingabelage::Wartet ? TBefehl::RundeStarten : TBefehl::PauseUmschalten;
    case TPadtaste::Start:
        // Before the snake moves there is nothing to pause: Start lets it go.
        if (zwischen)
            return TBefehl::SpielStarten;
        return lage == TEingabelage::Wartet ? TBefehl::RundeStarten : TBefehl::PauseUmschalten;
    case TPadtaste::Zurueck:
        return zwischen ? TBefehl::Beenden : TBefehl::SpielAbbrechen;
    case TPadtaste::Nord:
        return TBefehl::Ton;
    case TPadtaste::West:
        return TBefehl::Hilfe;
    case TPadtaste::Ost:
        return TBefehl::Keiner;
    }
    return TBefehl::Keiner;
}

TEingabelage TEingabeweg::Lage(const TZolk* spiel) const {
    // The waits are tested first because they hold whatever the game reports; with both under way
    // the sound wins, though Befehl treats the two alike.
    if (Klaenge > 0)
        return TEingabelage::Klang;
    if (Schritte > 0)
        return TEingabelage::Schritt;
    if (spiel == nullptr || !spiel->Laeuft())
        return TEingabelage::Menue;
    if (spiel->Pausiert())
        return TEingabelage::Pausiert;
    return spiel->AktionLaeuft() ? TEingabelage::Laeuft : TEingabelage::Wartet;
}

TBefehl TEingabeweg::Nehmen(TEingabe eingabe, const TZolk* spiel) {
    const TBefehl befehl = Befehl(eingabe, Lage(spiel));
    // A pad press counts even without a command, so Ost alone switches the hints to the pad; a key
    // needs a command.
    if (std::holds_alternative<TPadtaste>(eingabe))
        Pad = true;
    else if (befehl != TBefehl::Keiner)
        Pad = false;
    return befehl;
}

void TEingabeweg::SchrittEndet() {
    if (Schritte > 0)
        --Schritte;
    // With one step and one sound under way, the step's end leaves Klaenge at 1, and Frei waits
    // for KlangEndet.
    if (!Beschaeftigt() && Frei)
        Frei();
}

void TEingabeweg::KlangEndet() {
    if (Klaenge > 0)
        --Klaenge;
    // TKlangwarten calls this from its destructor, so an exception leaving Frei would end the
    // program.
    if (!Beschaeftigt() && Frei)
        Frei();
}

THinweistasten TEingabeweg::Hinweistasten() const {
    if (Pad)
        return {QStringLiteral("A (unten) oder Start"), QStringLiteral("Start oder A (unten)")};
    // An own pause key stands beside P, unless it is P itself.
    const char pause = Tasten[EigeneTastePause];
    // An own pause key 'O' gives "P, O oder Leertaste"; 0 means that none is set.
    const bool eigene = pause != 0 && pause != 'P';
    return {QStringLiteral("Leertaste"), (eigene ? QStringLiteral("P, ") + QChar::fromLatin1(pause) : QStringLiteral("P")) +
                                             QStringLiteral(" oder Leertaste")};
}

int TEingabeweg::FokusBewegen(int fokus, TBefehl richtung) {
    if (fokus < 0 || fokus >= Menuezellen)
        return 0;
    // Cell 4 at (1, 1) moved up lands on (1, 0), which is cell 1; moved right it aims at (2, 1),
    // where there is no cell, and stays. From cell 2 downwards the same empty place leads to cell
    // 4, hence the test of the direction below.
    TZelle ziel = Zellen[static_cast<size_t>(fokus)];
    switch (richtung) {
    case TBefehl::FokusLinks:
        --ziel.Spalte;
        break;
    case TBefehl::FokusRechts:
        ++ziel.Spalte;
        break;
    case TBefehl::FokusOben:
        --ziel.Zeile;
        break;
    case TBefehl::FokusUnten:
        ++ziel.Zeile;
        break;
    default:
        return fokus;
    }
    for (size_t i = 0; i < Zellen.size(); ++i)
        if (Zellen[i].Spalte == ziel.Spalte && Zellen[i].Zeile == ziel.Zeile)
            return static_cast<int>(i);
    // Past the lower row's end (below "Interneteinstellung"): the last cell of that row.
    if (ziel.Zeile == 1 && ziel.Spalte == 2 && richtung == TBefehl::FokusUnten)
        return 4;
    return fokus;
}

TBefehl TEingabeweg::Menuebefehl(int fokus) {
    switch (fokus) {
    case 0:
        return TBefehl::SpielStarten;
    case 1:
        return TBefehl::Spielfeldauswahl;
    case 2:
        return TBefehl::Interneteinstellung;
    case 3:
        return TBefehl::Bestenlistenauswahl;
    case 4:
        return TBefehl::BestenlisteLoeschen;
    default:
        return TBefehl::Keiner;
    }
}

bool TEingabeweg::AmSpielAusfuehren(TZolk& spiel, TBefehl befehl) {
    switch (befehl) {
    case TBefehl::Links:
    case TBefehl::Rechts:
    case TBefehl::Oben:
    case TBefehl::Unten:
        // Only the four directions get here, so the code is never 0.
        spiel.RichtungSetzen(Richtungscode(befehl));
        return true;
    case TBefehl::RundeStarten:
        spiel.RundeStarten();
        return true;
    case TBefehl::PauseUmschalten:
        spiel.PauseUmschalten();
        return true;
    default:
        return false;
    }
}

// The codes do not follow the order in TBefehl, where Links comes before Rechts, so a cast cannot
// replace the switch.
uint8_t TEingabeweg::Richtungscode(TBefehl befehl) {
    switch (befehl) {
    case TBefehl::Rechts:
        return 1;
    case TBefehl::Links:
        return 2;
    case TBefehl::Oben:
        return 3;
    case TBefehl::Unten:
        return 4;
    default:
        return 0;
    }
}
