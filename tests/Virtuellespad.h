// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL2/SDL.h>

// One of SDL's virtual game controllers: a pad without hardware whose buttons and axes the test
// sets. SDL reads it as a pad of the standard layout, so the game's reader sees it as any other;
// it looks for it when told (TSpielpad::Nachsehen), since no device node comes with it.
class TVirtuellesPad {
public:
    TVirtuellesPad();
    ~TVirtuellesPad();
    TVirtuellesPad(const TVirtuellesPad&) = delete;
    TVirtuellesPad& operator=(const TVirtuellesPad&) = delete;

    bool Angesteckt() const { return Joystick != nullptr; }
    void Knopf(SDL_GameControllerButton knopf, bool gedrueckt);
    void Achse(SDL_GameControllerAxis achse, int wert);
    // Pulls the pad out; SDL reports it gone at its next look.
    void Abziehen();

private:
    bool SdlGestartet = false;
    SDL_Joystick* Joystick = nullptr;
    SDL_JoystickID Kennung = -1;
};
