// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Plays a sound file by its path. `warten` plays it to its end before returning; otherwise it
// starts playing and returns at once. A missing or empty file plays nothing.
class TKlang {
public:
    virtual ~TKlang() = default;
    virtual void Abspielen(const QString& pfad, bool warten) = 0;
};

// A player that plays nothing, for tools and tests.
class TStummerKlang final : public TKlang {
public:
    void Abspielen(const QString&, bool) override {}
};

// The one switch for all sounds: plays through the player it is given while switched on, and
// nothing while switched off.
class TKlangschalter final : public TKlang {
public:
    explicit TKlangschalter(TKlang& spieler) : Spieler(spieler) {}
    void Abspielen(const QString& pfad, bool warten) override {
        if (An)
            Spieler.Abspielen(pfad, warten);
    }
    bool An = true;

private:
    TKlang& Spieler;
};

// The playing time of a PCM WAV file in milliseconds, from its header: the data chunk's length
// (as far as the file holds it) over the byte rate. Nothing for a file that is no readable WAV.
std::optional<int64_t> WavDauer(const QString& pfad);
