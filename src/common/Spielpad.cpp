// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielpad.h"

#include <QDir>
#include <SDL2/SDL.h>
#include <array>
#include <optional>

namespace {

constexpr const char* Geraeteordner = "/dev/input";
// After a change in the device folder SDL is asked again after these waits (ms, each from the
// one before): udev names and opens up a new node a moment after it appears, and SDL without
// udev looks at the folder only every three seconds.
constexpr std::array<int, 4> Nachzueglerwartezeiten = {100, 400, 1000, 2000};

std::optional<TPadtaste> TasteVon(uint8_t knopf) {
    switch (knopf) {
    case SDL_CONTROLLER_BUTTON_A:
        return TPadtaste::Sued;
    case SDL_CONTROLLER_BUTTON_B:
        return TPadtaste::Ost;
    case SDL_CONTROLLER_BUTTON_X:
        return TPadtaste::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return TPadtaste::Nord;
    case SDL_CONTROLLER_BUTTON_START:
        return TPadtaste::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return TPadtaste::Zurueck;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return TPadtaste::Links;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return TPadtaste::Rechts;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return TPadtaste::Oben;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return TPadtaste::Unten;
    default:
        return std::nullopt;
    }
}

} // namespace

TSpielpad::TSpielpad(QObject* eltern) : QObject(eltern) {
    Abfrage.setInterval(AbfrageMs);
    Abfrage.setTimerType(Qt::PreciseTimer);
    connect(&Abfrage, &QTimer::timeout, this, [this] { LesenUndWeitergeben(); });
    Nachzuegler.setSingleShot(true);
    connect(&Nachzuegler, &QTimer::timeout, this, [this] {
        LesenUndWeitergeben();
        if (Nachzueglerrest > 0) {
            const size_t naechste = Nachzueglerwartezeiten.size() - static_cast<size_t>(Nachzueglerrest);
            --Nachzueglerrest;
            Nachzuegler.start(Nachzueglerwartezeiten[naechste]);
        }
    });
    connect(&Beobachter, &QFileSystemWatcher::directoryChanged, this, [this] {
        OrdnerBeobachten();
        SpaeterNachsehen();
    });
}

TSpielpad::~TSpielpad() {
    for (auto& [kennung, pad] : Pads)
        SDL_GameControllerClose(pad.Steuerung);
    Pads.clear();
    if (SdlGestartet)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool TSpielpad::Starten() {
    if (SdlGestartet)
        return true;
    // The program's own signal handling stays (SDL would take SIGINT and SIGTERM for its quit
    // event), and the face buttons go by place, not by label: South is South on every pad. The
    // hints override what the environment says (SDL_NO_SIGNAL_HANDLERS=0 …).
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Grund = QString::fromUtf8(SDL_GetError());
        return false;
    }
    SdlGestartet = true;
    OrdnerBeobachten();
    LesenUndWeitergeben(); // the pads connected already
    return true;
}

void TSpielpad::OrdnerBeobachten() {
    // /dev/input may come and go (a container, a system without input devices yet).
    const QString ordner = QDir(QString::fromLatin1(Geraeteordner)).exists() ? QString::fromLatin1(Geraeteordner)
                                                                               : QStringLiteral("/dev");
    const QStringList bisher = Beobachter.directories();
    if (bisher.size() == 1 && bisher.front() == ordner)
        return;
    if (!bisher.isEmpty())
        Beobachter.removePaths(bisher);
    Beobachter.addPath(ordner);
}

void TSpielpad::SpaeterNachsehen() {
    Nachzueglerrest = static_cast<int>(Nachzueglerwartezeiten.size()) - 1;
    Nachzuegler.start(Nachzueglerwartezeiten.front());
}

void TSpielpad::LesenUndWeitergeben() {
    if (Lesen() && Entfernt)
        Entfernt();
    if (!Warteschlange.empty())
        QMetaObject::invokeMethod(this, &TSpielpad::Ausliefern, Qt::QueuedConnection);
}

void TSpielpad::Nachsehen() {
    if (!SdlGestartet)
        return;
    if (Lesen() && Entfernt)
        Entfernt();
    Ausliefern();
}

bool TSpielpad::IstRichtung(TPadtaste taste) {
    return taste == TPadtaste::Links || taste == TPadtaste::Rechts || taste == TPadtaste::Oben ||
           taste == TPadtaste::Unten;
}

void TSpielpad::RichtungenVorziehen() {
    if (Pads.empty())
        return;
    const bool entfernt = Lesen();
    // Directions at the head of the queue go over now; what stands behind anything else waits for
    // the event loop, so that the order of the presses holds. A removed pad pauses from the loop
    // too, never in the middle of a step.
    while (!Warteschlange.empty() && IstRichtung(Warteschlange.front())) {
        const TPadtaste taste = Warteschlange.front();
        Warteschlange.pop_front();
        if (Gedrueckt)
            Gedrueckt(taste);
    }
    if (!Warteschlange.empty())
        QMetaObject::invokeMethod(this, &TSpielpad::Ausliefern, Qt::QueuedConnection);
    if (entfernt)
        QMetaObject::invokeMethod(
            this, [this] { if (Entfernt) Entfernt(); }, Qt::QueuedConnection);
}

bool TSpielpad::Lesen() {
    // SDL finds devices and reads the open ones here; its events say what happened.
    SDL_PumpEvents();
    bool entfernt = false;
    SDL_Event ereignis;
    while (SDL_PollEvent(&ereignis) == 1) {
        switch (ereignis.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* steuerung = SDL_GameControllerOpen(ereignis.cdevice.which);
            if (steuerung == nullptr)
                break;
            const int kennung = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(steuerung));
            if (Pads.contains(kennung))
                SDL_GameControllerClose(steuerung); // told twice: it stays open once
            else
                Pads[kennung].Steuerung = steuerung;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto pad = Pads.find(ereignis.cdevice.which);
            if (pad != Pads.end()) {
                SDL_GameControllerClose(pad->second.Steuerung);
                Pads.erase(pad);
                entfernt = true;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (Pads.contains(ereignis.cbutton.which))
                if (const std::optional<TPadtaste> taste = TasteVon(ereignis.cbutton.button))
                    Warteschlange.push_back(*taste);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (ereignis.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ereignis.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                break;
            const auto pad = Pads.find(ereignis.caxis.which);
            if (pad == Pads.end())
                break;
            SDL_GameController* steuerung = pad->second.Steuerung;
            if (const std::optional<TPadtaste> richtung =
                    pad->second.Stick.Stellung(SDL_GameControllerGetAxis(steuerung, SDL_CONTROLLER_AXIS_LEFTX),
                                               SDL_GameControllerGetAxis(steuerung, SDL_CONTROLLER_AXIS_LEFTY)))
                Warteschlange.push_back(*richtung);
            break;
        }
        default:
            break; // the joystick view of the same pads, and whatever else SDL tells
        }
    }
    AbfrageAnpassen();
    return entfernt;
}

void TSpielpad::AbfrageAnpassen() {
    if (Pads.empty())
        Abfrage.stop();
    else if (!Abfrage.isActive())
        Abfrage.start();
}

void TSpielpad::Ausliefern() {
    // One at a time, oldest first: a press that opens a dialog returns only when it closes, and
    // meanwhile the dialog's loop reads the pads and delivers the presses that came after it.
    while (!Warteschlange.empty()) {
        const TPadtaste taste = Warteschlange.front();
        Warteschlange.pop_front();
        if (Gedrueckt)
            Gedrueckt(taste);
    }
}
