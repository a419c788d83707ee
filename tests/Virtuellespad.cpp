// SPDX-License-Identifier: GPL-3.0-or-later
#include "Virtuellespad.h"

TVirtuellesPad::TVirtuellesPad() {
    // As the game's reader starts SDL: its signal handling stays the program's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    SdlGestartet = true;
    SDL_VirtualJoystickDesc beschreibung;
    SDL_zero(beschreibung);
    beschreibung.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    beschreibung.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    beschreibung.naxes = SDL_CONTROLLER_AXIS_MAX;
    beschreibung.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    beschreibung.name = "Virtuelles Pad";
    const int index = SDL_JoystickAttachVirtualEx(&beschreibung);
    if (index < 0)
        return;
    Joystick = SDL_JoystickOpen(index);
    if (Joystick != nullptr)
        Kennung = SDL_JoystickInstanceID(Joystick);
}

TVirtuellesPad::~TVirtuellesPad() {
    Abziehen();
    if (SdlGestartet)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TVirtuellesPad::Knopf(SDL_GameControllerButton knopf, bool gedrueckt) {
    if (Joystick != nullptr)
        SDL_JoystickSetVirtualButton(Joystick, knopf, gedrueckt ? SDL_PRESSED : SDL_RELEASED);
}

void TVirtuellesPad::Achse(SDL_GameControllerAxis achse, int wert) {
    if (Joystick != nullptr)
        SDL_JoystickSetVirtualAxis(Joystick, achse, static_cast<Sint16>(wert));
}

void TVirtuellesPad::Abziehen() {
    if (Joystick == nullptr)
        return;
    SDL_JoystickClose(Joystick);
    Joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == Kennung) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}
