// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielpad.h"

#include <QDir>
#include <QFile>
#include <SDL2/SDL.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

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
    for (auto& [kennung, pad] : Pads) {
        WeckerSchliessen(pad);
        SDL_GameControllerClose(pad.Steuerung);
    }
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

bool TSpielpad::Liest() const {
    if (Ruhend)
        return false;
    for (const auto& [kennung, pad] : Pads)
        if (pad.Wecker || pad.Abzufragen)
            return true;
    return false;
}

void TSpielpad::WeckerAnlegen(TPad& pad, int geraeteindex) {
    QString pfad;
    if (SDL_JoystickIsVirtual(geraeteindex) == SDL_TRUE) {
        if (VirtuellerWeckpfad)
            pfad = VirtuellerWeckpfad();
    } else if (const char* sdlpfad = SDL_JoystickPath(SDL_GameControllerGetJoystick(pad.Steuerung))) {
        pfad = QString::fromLocal8Bit(sdlpfad);
    }
    // Opened only to be woken: SDL reads the pad through its own handle, and each handle of an
    // event or hidraw node gets every event.
    const int geraet = pfad.isEmpty() ? -1 : ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (geraet < 0) {
        pad.Abzufragen = true;
        return;
    }
    pad.Geraet = geraet;
    pad.Wecker = std::make_unique<QSocketNotifier>(geraet, QSocketNotifier::Read);
    const int kennung = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.Steuerung));
    connect(pad.Wecker.get(), &QSocketNotifier::activated, this, [this, kennung] { Geweckt(kennung); });
    pad.Wecker->setEnabled(!Ruhend);
}

void TSpielpad::WeckerSchliessen(TPad& pad) {
    if (pad.Wecker) {
        pad.Wecker->setEnabled(false);
        // It may be the notifier whose signal runs right now.
        pad.Wecker.release()->deleteLater();
    }
    if (pad.Geraet >= 0)
        ::close(pad.Geraet);
    pad.Geraet = -1;
}

namespace {

// Reads what the node holds; false when it is gone (end of file or an error other than "empty").
bool Leeren(int geraet) {
    std::array<char, 4096> puffer;
    for (;;) {
        const ssize_t n = ::read(geraet, puffer.data(), puffer.size());
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

} // namespace

void TSpielpad::Geweckt(int kennung) {
    const auto pad = Pads.find(kennung);
    if (pad == Pads.end())
        return;
    if (!Leeren(pad->second.Geraet)) {
        // Pulled out: SDL tells of it at its next look; the pad is not watched any more.
        WeckerSchliessen(pad->second);
        pad->second.Abzufragen = false;
    }
    LesenUndWeitergeben();
}

void TSpielpad::Ruhen(bool ruhen) {
    if (ruhen == Ruhend)
        return;
    Ruhend = ruhen;
    Warteschlange.clear();
    for (auto& [kennung, pad] : Pads) {
        if (pad.Geraet >= 0 && !ruhen && !Leeren(pad.Geraet))
            WeckerSchliessen(pad);
        if (pad.Wecker)
            pad.Wecker->setEnabled(!ruhen);
    }
    if (ruhen) {
        Nachzuegler.stop();
    } else if (SdlGestartet) {
        // Pads that came or went are taken; what was pressed meanwhile is not for now.
        if (Lesen() && Entfernt)
            Entfernt();
        Warteschlange.clear();
    }
    AbfrageAnpassen();
}

void TSpielpad::Freigeben() {
    if (!Warteschlange.empty())
        QMetaObject::invokeMethod(this, &TSpielpad::Ausliefern, Qt::QueuedConnection);
}

void TSpielpad::LesenUndWeitergeben() {
    if (Ruhend)
        return;
    if (Lesen() && Entfernt)
        Entfernt();
    if (!Warteschlange.empty())
        QMetaObject::invokeMethod(this, &TSpielpad::Ausliefern, Qt::QueuedConnection);
}

void TSpielpad::Nachsehen() {
    if (!SdlGestartet || Ruhend)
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
    if (Pads.empty() || Ruhend || (Zurueckhalten && Zurueckhalten()))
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
            if (Pads.contains(kennung)) {
                SDL_GameControllerClose(steuerung); // told twice: it stays open once
            } else {
                TPad& pad = Pads[kennung];
                pad.Steuerung = steuerung;
                WeckerAnlegen(pad, ereignis.cdevice.which);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto pad = Pads.find(ereignis.cdevice.which);
            if (pad != Pads.end()) {
                WeckerSchliessen(pad->second);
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
    bool abzufragen = false;
    for (const auto& [kennung, pad] : Pads)
        abzufragen = abzufragen || pad.Abzufragen;
    if (!abzufragen || Ruhend)
        Abfrage.stop();
    else if (!Abfrage.isActive())
        Abfrage.start();
}

void TSpielpad::Ausliefern() {
    // One at a time, oldest first: a press that opens a dialog returns only when it closes, and
    // meanwhile the dialog's loop reads the pads and delivers the presses that came after it.
    while (!Warteschlange.empty() && !Ruhend) {
        if (Zurueckhalten && Zurueckhalten())
            return; // Freigeben() goes on
        const TPadtaste taste = Warteschlange.front();
        Warteschlange.pop_front();
        if (Gedrueckt)
            Gedrueckt(taste);
    }
}
