// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <SDL2/SDL.h>

// One of SDL's virtual game controllers: a pad without hardware whose buttons and axes the test
// sets. SDL reads it as a pad of the standard layout, so the game's reader sees it as any other;
// it looks for it when told (TSpielpad::Nachsehen), since no device node comes with it. Every
// change is also written to a pipe (Weckpfad), as the kernel makes a real pad's event node
// readable: a reader that watches it (TSpielpad::VirtuellerWeckpfad) wakes as for a real pad.
class TVirtuellesPad {
public:
    TVirtuellesPad();
    ~TVirtuellesPad();
    TVirtuellesPad(const TVirtuellesPad&) = delete;
    TVirtuellesPad& operator=(const TVirtuellesPad&) = delete;

    bool Angesteckt() const { return Joystick != nullptr; }
    void Knopf(SDL_GameControllerButton knopf, bool gedrueckt);
    void Achse(SDL_GameControllerAxis achse, int wert);
    // Whether SDL has read the button as pressed since it was set (a reader looked at the pads):
    // a press let go before that is never seen, as a real pad's press shorter than a poll.
    bool Gelesen(SDL_GameControllerButton knopf) const;
    // Pulls the pad out; SDL reports it gone at its next look.
    void Abziehen();

    // The pipe that every virtual pad of the process writes to when it changes.
    static QString Weckpfad();

private:
    static void Wecken();
    bool SdlGestartet = false;
    SDL_Joystick* Joystick = nullptr;
    SDL_JoystickID Kennung = -1;
};
