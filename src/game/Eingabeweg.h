// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Klang.h"
#include "common/Padtaste.h"
#include "settings/Eigeneinstellungen.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>

class TZolk;

class TZolk;

// Where the game stands, as far as input is concerned. A step and a sound played to its end are
// under way inside the event loop: no input acts then.
enum class TEingabelage { Menue, Wartet, Laeuft, Pausiert, Schritt, Klang };

// What an input asks the window to do.
enum class TBefehl {
    Keiner,
    Links,
    Rechts,
    Oben,
    Unten,
    SpielStarten,
    RundeStarten,
    PauseUmschalten,
    SpielAbbrechen,
    Hilfe,
    Ton,
    Spielfeldauswahl,
    Interneteinstellung,
    Bestenlistenauswahl,
    BestenlisteLoeschen,
    Tastenwahl,
    // The menu's focus moves; the focused entry is chosen.
    FokusLinks,
    FokusRechts,
    FokusOben,
    FokusUnten,
    FokusWaehlen,
    // Between games: asks whether the program is to end.
    Beenden,
};

// Virtual key codes of the commands, as the window's key map names them.
namespace Tastencode {
inline constexpr int Esc = 27;
inline constexpr int Leer = 32;
inline constexpr int Links = 37;
inline constexpr int Oben = 38;
inline constexpr int Rechts = 39;
inline constexpr int Unten = 40;
inline constexpr int Pause = 19;
inline constexpr int F1 = 112;
} // namespace Tastencode

// The words that the hints use for the keys or buttons that start an attempt and end a pause.
struct THinweistasten {
    QString Los = QStringLiteral("Leertaste");
    QString Weiter = QStringLiteral("P oder Leertaste");
};

// The one way from a key (own keys included) or a pad press to a command of the game: the game's
// window and the workshop's try both go through it, so they cannot differ. It also remembers
// whether the player uses keys or a pad, so that the hints name what is in the player's hands,
// and counts the steps and sound waits under way, during which no input acts: a key waits in the
// window system's queue then, and a pad press is held back until they have ended.
class TEingabeweg {
public:
    using TEingabe = std::variant<int, TPadtaste>;

    // The own keys in force; none by default.
    TEigeneTasten Tasten{};

    // The virtual key code of a Qt key: the commands' keys, letters and digits; 0 for others.
    static int Tastencode(int qtTaste);

    // The command for a key (virtual key code) or a pad press where the game stands. Pure.
    TBefehl Befehl(TEingabe eingabe, TEingabelage lage) const;
    // Where `spiel` stands, with the waits counted here.
    TEingabelage Lage(const TZolk* spiel) const;
    // The command for an input now; the input counts as the player's last. A key whose code names
    // no command does not count.
    TBefehl Nehmen(TEingabe eingabe, const TZolk* spiel);

    // A step (or the end of an attempt) and a sound played to its end begin and end. `Frei` runs
    // when the last of them has ended.
    void SchrittBeginnt() { ++Schritte; }
    void SchrittEndet();
    void KlangBeginnt() { ++Klaenge; }
    void KlangEndet();
    bool Beschaeftigt() const { return Schritte > 0 || Klaenge > 0; }
    std::function<void()> Frei;

    // The player's last input came from a pad (not from a key or the mouse).
    bool PadZuletzt() const { return Pad; }
    void MausBenutzt() { Pad = false; }
    // What the hints name for the start and for going on from a pause: the pad's buttons after a
    // pad press, else the keys, own keys included.
    THinweistasten Hinweistasten() const;

    // The menu's cells as the focus moves over them: 0 Spiel starten, 1 Spielfeldauswahl,
    // 2 Interneteinstellung in the upper row, 3 Bestenlisteauswahl, 4 Bestenliste löschen below.
    static constexpr int Menuezellen = 5;
    static int FokusBewegen(int fokus, TBefehl richtung);
    // The direction code a steering command sets (1 right, 2 left, 3 up, 4 down); 0 for others.
    static uint8_t Richtungscode(TBefehl befehl);
    // The command that a menu cell stands for.
    static TBefehl Menuebefehl(int fokus);
    // Carries out what an attempt does alike in the game and in the workshop's try (steering, a
    // round's start, pause); false, doing nothing, for every other command.
    static bool AmSpielAusfuehren(TZolk& spiel, TBefehl befehl);

private:
    TBefehl Tastenbefehl(int taste, TEingabelage lage) const;
    static TBefehl Padbefehl(TPadtaste taste, TEingabelage lage);

    int Schritte = 0;
    int Klaenge = 0;
    bool Pad = false;
};

// A sound played to its end, counted for the input path while it plays.
class TKlangwarten {
public:
    explicit TKlangwarten(TEingabeweg& weg) : Weg(weg) { Weg.KlangBeginnt(); }
    ~TKlangwarten() { Weg.KlangEndet(); }
    TKlangwarten(const TKlangwarten&) = delete;
    TKlangwarten& operator=(const TKlangwarten&) = delete;

private:
    TEingabeweg& Weg;
};

// A player whose sounds played to their end count as waits of the input path.
class TEingabeklang final : public TKlang {
public:
    TEingabeklang(TKlang& spieler, TEingabeweg& weg) : Spieler(spieler), Weg(weg) {}
    void Abspielen(const QString& pfad, bool warten) override {
        if (!warten) {
            Spieler.Abspielen(pfad, false);
            return;
        }
        const TKlangwarten wartet(Weg);
        Spieler.Abspielen(pfad, true);
    }

private:
    TKlang& Spieler;
    TEingabeweg& Weg;
};
