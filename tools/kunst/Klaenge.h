// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game's sounds, synthesised: 16-bit PCM mono WAV files at 22050 Hz.

#include <QByteArray>
#include <QString>
#include <vector>

namespace kunst {

struct TKlang {
    QString Datei;
    QByteArray Wav;
};

std::vector<TKlang> KlaengeErzeugen();

} // namespace kunst
