// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Padrichtung.h"
#include "Padtaste.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>

struct _SDL_GameController;

// The gamepads, read through SDL's game-controller part and its mapping database, so that common
// pads work without set-up. Any pad connected steers; pads come and go while the program runs.
//
// It costs nothing while no pad is pressed: no timer runs. A watch on /dev/input (on /dev while
// that folder is missing) has SDL look for new devices when something changed there, and each
// open pad's own device (the event or hidraw node SDL names) wakes the reader when the pad has
// something to tell; only then is SDL read. A pad for which SDL names no device that can be
// watched is read on a timer every few milliseconds while it is open. Everything runs on the main
// thread.
class TSpielpad : public QObject {
    Q_OBJECT
public:
    // How often a pad without a device to watch is read.
    static constexpr int AbfrageMs = 4;

    explicit TSpielpad(QObject* eltern = nullptr);
    ~TSpielpad() override;
    TSpielpad(const TSpielpad&) = delete;
    TSpielpad& operator=(const TSpielpad&) = delete;

    // Starts SDL's controller part, takes the pads connected and watches for more. False, with
    // SDL's reason in Fehler(), when SDL refused: then there is no pad and nothing runs.
    bool Starten();
    bool Gestartet() const { return SdlGestartet; }
    QString Fehler() const { return Grund; }

    // Has SDL look for pads connected or removed and reads what the open pads did; the watch on
    // the device folder calls it, and so does anyone who connected a pad SDL cannot see there
    // (SDL's virtual pads). What the pads did is handed over before it returns.
    void Nachsehen();

    // Reads the open pads and hands the directions taken since the last read over at once: the
    // window calls it as a step begins, so that a pad's turn reaches the step that a key pressed
    // at the same moment reaches. Does nothing while no pad is open.
    void RichtungenVorziehen();

    // The pads open.
    int Anzahl() const { return static_cast<int>(Pads.size()); }
    // Whether the pads are watched (while one is open and the reader is not resting).
    bool Liest() const;
    // Whether a pad is read on a timer (a pad without a device to watch).
    bool Abfragt() const { return Abfrage.isActive(); }

    // A resting reader watches nothing and hands nothing over; what the pads did meanwhile is
    // dropped when it wakes (the workshop reads the pad only during a try). Pads coming and going
    // are still taken when it wakes.
    void Ruhen(bool ruhen);
    bool Ruht() const { return Ruhend; }

    // Hands the presses held back over, from the event loop (after Zurueckhalten said yes).
    void Freigeben();

    // A direction taken or a button pressed, on any pad. Runs from the event loop, one at a time
    // in the order they came; it may open a modal dialog, whose loop goes on reading the pads.
    std::function<void(TPadtaste)> Gedrueckt;
    // A pad was removed.
    std::function<void()> Entfernt;
    // Asked before each press is handed over: while it says yes, the presses wait in order (a
    // step or a sound wait is under way) until Freigeben().
    std::function<bool()> Zurueckhalten;
    // The node that wakes the reader for one of SDL's virtual pads, which has no device of its
    // own (tests put in a pipe that their pads write to); without it such a pad is read when
    // someone calls Nachsehen().
    std::function<QString()> VirtuellerWeckpfad;

private:
    struct TPad {
        _SDL_GameController* Steuerung = nullptr;
        TPadrichtung Stick;
        // The pad's own device, opened for the wake-up only: its events are read by SDL.
        int Geraet = -1;
        std::unique_ptr<QSocketNotifier> Wecker;
        // Neither a device nor a wake-up node: read on the timer.
        bool Abzufragen = false;
    };
    // Opens the pad's device for the wake-up, or marks it to be read on the timer.
    void WeckerAnlegen(TPad& pad, int geraeteindex);
    static void WeckerSchliessen(TPad& pad);
    // The device woke the reader: what it holds is drained (SDL reads its own copy).
    void Geweckt(int kennung);

    // Has SDL read the pads and queues what they did; true when a pad was removed.
    bool Lesen();
    static bool IstRichtung(TPadtaste taste);
    // Hands the queued presses over.
    void Ausliefern();
    // For the timers: reads, and hands over from the event loop, not from the timer's own slot.
    // A press that opens a dialog runs the dialog's loop inside the hand-over, and Qt holds back a
    // timer whose slot is still running: the pads would go unread while the dialog is open.
    void LesenUndWeitergeben();
    void OrdnerBeobachten();
    // After a change in the device folder: SDL is asked again a few times, since a new device node
    // becomes readable only once udev has set it up.
    void SpaeterNachsehen();
    void AbfrageAnpassen();

    bool SdlGestartet = false;
    bool Ruhend = false;
    QString Grund;
    std::map<int, TPad> Pads; // by SDL's instance id
    std::deque<TPadtaste> Warteschlange;
    QTimer Abfrage;
    QTimer Nachzuegler;
    int Nachzueglerrest = 0;
    QFileSystemWatcher Beobachter;
};
