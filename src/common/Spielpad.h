// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Padrichtung.h"
#include "Padtaste.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

struct _SDL_GameController;

// The gamepads, read through SDL's game-controller part and its mapping database, so that common
// pads work without set-up. Any pad connected steers; pads come and go while the program runs.
//
// It costs nothing while no pad is there: no timer runs, only a watch on /dev/input (on /dev
// while that folder is missing) has SDL look for new devices when something changed there.
// While a pad is open, SDL is read every few milliseconds. Everything runs on the main thread.
class TSpielpad : public QObject {
    Q_OBJECT
public:
    // How often an open pad is read: a direction reaches the game within this time.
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
    // Whether the pads are being read on a timer (only while one is open).
    bool Liest() const { return Abfrage.isActive(); }

    // A direction taken or a button pressed, on any pad. Runs from the event loop, one at a time
    // in the order they came; it may open a modal dialog, whose loop goes on reading the pads.
    std::function<void(TPadtaste)> Gedrueckt;
    // A pad was removed.
    std::function<void()> Entfernt;

private:
    struct TPad {
        _SDL_GameController* Steuerung = nullptr;
        TPadrichtung Stick;
    };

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
    QString Grund;
    std::map<int, TPad> Pads; // by SDL's instance id
    std::deque<TPadtaste> Warteschlange;
    QTimer Abfrage;
    QTimer Nachzuegler;
    int Nachzueglerrest = 0;
    QFileSystemWatcher Beobachter;
};
