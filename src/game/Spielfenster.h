// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Meldung.h"

#include <cstdint>
#include <string>
#include <vector>

class TLeinwand;
struct TRechteck;

// What the game controller needs of the main window. The window implements it; tests use a
// small fake with an image as its canvas.
class TSpielfenster {
public:
    virtual ~TSpielfenster() = default;

    // The window's canvas: a client-sized surface that the paint event shows. What is drawn
    // through it shows whole with the next paint.
    virtual TLeinwand& Leinwand() = 0;
    // The same canvas for a step: what is drawn through it shows only where
    // BereichNeuzeichnen names it.
    virtual TLeinwand& LeinwandOhneNeuzeichnen() = 0;
    virtual int ClientBreite() const = 0;
    virtual int ClientHoehe() const = 0;
    // A full repaint soon.
    virtual void Neuzeichnen() = 0;
    // A repaint soon of this rectangle of the window, already drawn on the canvas.
    virtual void BereichNeuzeichnen(const TRechteck& bereich) = 0;
    // Runs the window's pending messages (queued steps of the tick thread among them).
    virtual void NachrichtenVerarbeiten() = 0;
    // The controller works on a hand-over of the tick thread (a step, the end of an attempt),
    // which may wait in a nested event loop (a sound, a message, a download): the window must
    // not let the controller go before it has ended.
    virtual void SchrittBeginnt() {}
    virtual void SchrittEndet() {}

    // The play list (the selection dialog's destination list) in order, and its free-play box.
    virtual std::vector<std::string> Spielliste() const = 0;
    virtual bool Freispiel() const = 0;

    // The list chosen in the list chooser.
    virtual int32_t ListenKennung() const = 0;
    virtual std::string ListenTitel() const = 0;

    // A download is running.
    virtual bool DownloadLaeuft() const = 0;

    // Modal message box with OK and Cancel.
    virtual TAntwort Meldung(const QString& text, const QString& titel) = 0;
};
