// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>

// What may hold the close of the main window: each of them runs a nested event loop or stands
// on the stack of one, and the controller must outlive it.
enum class TWarteart {
    Aufruf,      // a handler of the window (key, mouse, activation)
    Schritt,     // a step or the end of an attempt, handed over by the tick thread
    Klang,       // a sound played to its end
    Namensfrage, // the name prompt of a result
    Meldung,     // a message box
    Dialog,      // one of the window's modal dialogs
    Download,    // a request of the download service
};

// The close of the main window as a state machine. A close asked for while something is under
// way waits until all of it has unwound; meanwhile the download under way is cancelled, the
// open dialogs close as their frames would, and nothing new waits for the player. The close
// itself then runs from the event loop, never inside the stack of a wait.
//
//   Offen --close, nothing under way--> Schliesst --done--> Geschlossen
//   Offen --close, something under way--> Wartet --all unwound--> Schliesst
class TSchliessablauf {
public:
    enum class TZustand { Offen, Wartet, Schliesst, Geschlossen };

    // What the close does; every one may be empty.
    struct THandlungen {
        // Cancels the request under way and refuses later ones.
        std::function<void()> DownloadSperren;
        // Closes the open modal dialogs as their frames would.
        std::function<void()> DialogeSchliessen;
        // Calls Weiter() once the event under way has been handled (a posted call).
        std::function<void()> Nachholen;
        // The close itself: the game stops, the files are written, the controller goes.
        std::function<void()> Schliessen;
        // Closes the window after the close has run (Schliessen() then answers true).
        std::function<void()> FensterSchliessen;
    };

    explicit TSchliessablauf(THandlungen handlungen) : Handlungen(std::move(handlungen)) {}

    // A wait begins or ends; ends match begins.
    void Beginnen(TWarteart art);
    void Beenden(TWarteart art);

    // The window is asked to close; `ohneRueckfrage` when nobody is to be asked any more (a
    // signal, the session ending). True when the window may close now: the close has run (now
    // or earlier). False while it waits, or while it runs already.
    bool Schliessen(bool ohneRueckfrage);
    // The posted continuation of a waiting close.
    void Weiter();

    // Whether a wait of this kind may begin now: once a close is asked for, no dialog opens and
    // no request starts; a message or name prompt is shown only by the close itself, and only
    // when the player may still be asked.
    bool Darf(TWarteart art) const;

    TZustand Zustand() const { return Stand; }
    bool OhneRueckfrage() const { return Rueckfragelos; }
    // Waits under way, of one kind or all.
    int Unterwegs(TWarteart art) const { return Zaehler[static_cast<size_t>(art)]; }
    int Unterwegs() const;

private:
    void Ausfuehren();
    static void Rufen(const std::function<void()>& handlung) {
        if (handlung)
            handlung();
    }

    THandlungen Handlungen;
    TZustand Stand = TZustand::Offen;
    bool Rueckfragelos = false;
    std::array<int, 7> Zaehler{};
};

// Counts a wait for as long as it lives.
class TWarten {
public:
    TWarten(TSchliessablauf& ablauf, TWarteart art) : Ablauf(ablauf), Art(art) { Ablauf.Beginnen(Art); }
    ~TWarten() { Ablauf.Beenden(Art); }
    TWarten(const TWarten&) = delete;
    TWarten& operator=(const TWarten&) = delete;

private:
    TSchliessablauf& Ablauf;
    TWarteart Art;
};
