// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <functional>
#include <utility>

// One load: the requests that belong together and end together (a playfield with its picture
// list and replacement list, a walk through the play list with its playfields, the selection's
// catalogue fetch). One cancel (Esc, the close) ends all of them, and one deadline bounds them
// together. Every loop over requests asks it before the next request.
class TLadung {
public:
    explicit TLadung(int fristMs) : Frist(fristMs) {}

    void Abbrechen() { Abgebrochen = true; }
    // Cancelled, or its time is up.
    bool Beendet() const { return Abgebrochen || Frist.hasExpired(); }
    // The time left for the load's requests.
    const QDeadlineTimer& Ende() const { return Frist; }

private:
    bool Abgebrochen = false;
    QDeadlineTimer Frist;
};

// Holds a load open for as long as it lives; an empty one (a load was open already, or there is
// no network) holds nothing.
class TLadeklammer {
public:
    TLadeklammer() = default;
    explicit TLadeklammer(std::function<void()> schliessen) : Schliessen(std::move(schliessen)) {}
    ~TLadeklammer() {
        if (Schliessen)
            Schliessen();
    }
    TLadeklammer(TLadeklammer&& andere) noexcept : Schliessen(std::exchange(andere.Schliessen, {})) {}
    TLadeklammer& operator=(TLadeklammer&&) = delete;
    TLadeklammer(const TLadeklammer&) = delete;
    TLadeklammer& operator=(const TLadeklammer&) = delete;

private:
    std::function<void()> Schliessen;
};
