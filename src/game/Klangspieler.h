// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Klang.h"

#include <QString>
#include <map>
#include <memory>

class QSoundEffect;

// Plays sound files through Qt Multimedia. Each file gets one sound effect, made on first use.
// A waiting play runs a local event loop without user input until the sound has ended, but never
// longer than the file's length from its WAV header plus a small margin; a machine without an
// audio device returns as soon as playing fails, or at that bound.
class TKlangspieler final : public TKlang {
public:
    TKlangspieler();
    ~TKlangspieler() override;

    void Abspielen(const QString& pfad, bool warten) override;
    // How many files have been given a sound effect.
    size_t Effektanzahl() const { return Effekte.size(); }

    // Added to the sound's length when waiting.
    static constexpr int64_t Spielraum = 250;

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> Effekte;
};
