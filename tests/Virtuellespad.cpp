// SPDX-License-Identifier: GPL-3.0-or-later
#include "Virtuellespad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Presents a software-made controller to SDL and wakes its readers through a named pipe. The
// constructor attaches a virtual joystick and opens it; Knopf and Achse change it through that
// handle and then write to the pipe, so a woken reader finds the new value set. The pads of a
// process share the one pipe that Leitung() creates at first use. If a step in SDL fails, Joystick
// stays null and no input is set.
struct TWeckleitung {
    QTemporaryDir Ordner;
    QString Pfad = Ordner.filePath(QStringLiteral("weck"));
    int Schreiber = -1;
    TWeckleitung() {
        if (::mkfifo(QFile::encodeName(Pfad).constData(), 0600) == 0)
            // Open for reading too, so that writing never blocks and never fails for want of a reader.
            Schreiber = ::open(QFile::encodeName(Pfad).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
};

TWeckleitung& Leitung() {
    static TWeckleitung leitung;
    return leitung;
}

} // namespace

QString TVirtuellesPad::Weckpfad() {
    return Leitung().Pfad;
}

void TVirtuellesPad::Wecken() {
    const char zeichen = 1;
    if (Leitung().Schreiber >= 0) {
        // The result may be ignored: a full pipe refuses the byte, but the unread ones already
        // keep it readable.
        [[maybe_unused]] const ssize_t n = ::write(Leitung().Schreiber, &zeichen, 1);
    }
}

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
    // The instance ID stays with the device, while its index can shift when other pads come or go;
    // Abziehen finds the pad by it.
    if (Joystick != nullptr)
        Kennung = SDL_JoystickInstanceID(Joystick);
}

TVirtuellesPad::~TVirtuellesPad() {
    Abziehen();
    // SDL counts the starts of a subsystem, so only a successful start is matched by a quit.
    if (SdlGestartet)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TVirtuellesPad::Knopf(SDL_GameControllerButton knopf, bool gedrueckt) {
    if (Joystick != nullptr)
        SDL_JoystickSetVirtualButton(Joystick, knopf, gedrueckt ? SDL_PRESSED : SDL_RELEASED);
    Wecken();
}

bool TVirtuellesPad::Gelesen(SDL_GameControllerButton knopf) const {
    return Joystick != nullptr && SDL_JoystickGetButton(Joystick, knopf) == SDL_PRESSED;
}

void TVirtuellesPad::Achse(SDL_GameControllerAxis achse, int wert) {
    // SDL's axes run from -32768 to 32767; a larger `wert` would wrap in the cast, 32768 to
    // -32768.
    if (Joystick != nullptr)
        SDL_JoystickSetVirtualAxis(Joystick, achse, static_cast<Sint16>(wert));
    Wecken();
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
    Wecken();
}
