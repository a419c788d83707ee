// SPDX-License-Identifier: GPL-3.0-or-later
#include "Klaenge.h"

#include "Werkzeug.h"

#include <QDataStream>
#include <QIODevice>
#include <cmath>
#include <functional>

namespace kunst {
namespace {

// Synthesises short sound effects in memory as mono 16-bit WAV data, using no samples. Each effect
// function starts from a silent track, mixes tones and filtered noise into it, and returns the raw
// doubles, which may exceed 1. Pitch and loudness are passed in as functions of the time since a
// layer began. Wav then fades, limits and encodes the finished track, so layers can be added in
// any order before that step but not after it.
constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using TSpur = std::vector<double>;
using TVerlauf = std::function<double(double)>;

enum class TWelle { Sinus, Dreieck, Rechteck, Saege };

double Welle(TWelle art, double phase) {
    switch (art) {
    case TWelle::Sinus:
        return std::sin(phase);
    case TWelle::Dreieck:
        // The arcsine unfolds the sine into straight ramps within ±Pi/2, and 2/Pi scales them to
        // ±1.
        return 2.0 / Pi * std::asin(std::sin(phase));
    case TWelle::Rechteck: // soft: the first odd harmonics only
        return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) * 0.8;
    case TWelle::Saege: {
        double summe = 0;
        for (int k = 1; k <= 6; ++k)
            summe += std::sin(k * phase) / k;
        return summe * 0.6;
    }
    }
    return 0;
}

// The length is truncated to whole samples: 0.03 s gives 661, not 661.5.
TSpur Stille(double sekunden) {
    return TSpur(static_cast<size_t>(sekunden * Rate), 0.0);
}

// Adds a tone from `start` for `dauer` seconds; frequency and envelope are functions of
// the time since the tone's start.
void Ton(TSpur& spur, double start, double dauer, const TVerlauf& frequenz, const TVerlauf& huelle,
         double lautstaerke, TWelle art) {
    double phase = 0;
    const size_t von = static_cast<size_t>(start * Rate);
    const size_t anzahl = static_cast<size_t>(dauer * Rate);
    for (size_t i = 0; i < anzahl && von + i < spur.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        // Phase is accumulated rather than computed as frequency times t, so a gliding or wobbling
        // pitch stays continuous. Samples are added to the track, so layers overlap, and whatever
        // runs past its end is cut off.
        phase += 2 * Pi * frequenz(t) / Rate;
        spur[von + i] += lautstaerke * huelle(t) * Welle(art, phase);
    }
}

// Noise through a one-pole low pass (`glaettung` near 1: bright, near 0: dull); `hochpass`
// removes the same filter's output once more for a thinner, crunchier sound.
void Rauschen(TSpur& spur, double start, double dauer, const TVerlauf& huelle, double lautstaerke,
              double glaettung, bool hochpass, uint64_t saat) {
    TZufall z(saat);
    double tief = 0, tiefer = 0;
    const size_t von = static_cast<size_t>(start * Rate);
    const size_t anzahl = static_cast<size_t>(dauer * Rate);
    for (size_t i = 0; i < anzahl && von + i < spur.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double weiss = z.Real(-1, 1);
        tief += glaettung * (weiss - tief);
        // A second, slower low pass with a fixed factor follows the first. Subtracting it takes
        // out the rumble and leaves the band between the two.
        tiefer += 0.05 * (tief - tiefer);
        const double wert = hochpass ? tief - tiefer : tief;
        spur[von + i] += lautstaerke * huelle(t) * wert;
    }
}

TVerlauf Fest(double wert) {
    return [=](double) { return wert; };
}

// Rises linearly over `anstieg` seconds while decaying exponentially, down to about 37% after one
// `zeitkonstante`. `anstieg` must not be zero, as t = 0 would then give 0/0.
TVerlauf Abklingen(double zeitkonstante, double anstieg = 0.002) {
    return [=](double t) { return std::min(1.0, t / anstieg) * std::exp(-t / zeitkonstante); };
}

// Takes the track by value, so the fades work on its own copy. They last 44 samples (2 ms) at
// most; the quarter limit keeps the two ramps from meeting on very short tracks, and below four
// samples there is no fade.
QByteArray Wav(TSpur spur) {
    // short fades against clicks, then a soft limiter
    const size_t rand = std::min<size_t>(spur.size() / 4, Rate / 500);
    for (size_t i = 0; i < rand; ++i) {
        spur[i] *= static_cast<double>(i) / rand;
        spur[spur.size() - 1 - i] *= static_cast<double>(i) / rand;
    }
    QByteArray daten;
    QDataStream aus(&daten, QIODevice::WriteOnly);
    aus.setByteOrder(QDataStream::LittleEndian);
    const auto bytes = static_cast<quint32>(spur.size() * 2);
    // Tags go out as raw bytes because streaming a C string would prepend its length. The RIFF
    // size counts everything after its own field: 36 header bytes plus the samples.
    aus.writeRawData("RIFF", 4);
    aus << quint32(36 + bytes);
    aus.writeRawData("WAVEfmt ", 8);
    aus << quint32(16) << quint16(1) << quint16(1) << quint32(Rate) << quint32(Rate * 2) << quint16(2)
        << quint16(16);
    aus.writeRawData("data", 4);
    aus << bytes;
    // tanh squeezes loud mixes instead of clipping them: 1.0 becomes 24371, and no sum can pass
    // ±32000, which fits 16 bits.
    for (const double wert : spur)
        aus << static_cast<qint16>(std::lround(std::tanh(wert) * 32000.0));
    return daten;
}

TSpur Schritt() {
    TSpur s = Stille(0.03);
    Rauschen(s, 0, 0.03, Abklingen(0.004, 0.0005), 0.10, 0.35, true, 11);
    Ton(s, 0, 0.03, Fest(1400.0), Abklingen(0.005, 0.0005), 0.035, TWelle::Sinus);
    return s;
}

TSpur Unfall() {
    TSpur s = Stille(0.6);
    // A thud that drops quickly from 125 Hz towards 45 Hz.
    const TVerlauf dumpf = [](double t) { return 45 + 80 * std::exp(-t / 0.05); };
    Ton(s, 0, 0.6, dumpf, Abklingen(0.12), 0.9, TWelle::Sinus);
    Rauschen(s, 0, 0.3, Abklingen(0.04), 0.9, 0.08, false, 21);
    // the falling tone: two octaves down, with a little wobble
    const TVerlauf fallen = [](double t) {
        return 560.0 * std::pow(0.25, t / 0.5) * (1 + 0.015 * std::sin(2 * Pi * 9 * t));
    };
    // Reaches zero at 0.54 s, exactly the tone's length, and with its start at 0.06 s that is also
    // the end of the track.
    const TVerlauf ausklingen = [](double t) {
        return std::min(1.0, t / 0.01) * std::max(0.0, 1.0 - t / 0.54);
    };
    Ton(s, 0.06, 0.54, fallen, ausklingen, 0.3, TWelle::Dreieck);
    return s;
}

TSpur Happen() {
    TSpur s = Stille(0.16);
    Rauschen(s, 0, 0.06, Abklingen(0.012), 0.7, 0.5, true, 31);
    // The second crunch starts just before the first ends and uses another seed, so it is not the
    // same noise again.
    Rauschen(s, 0.055, 0.08, Abklingen(0.014), 0.55, 0.45, true, 32);
    const TVerlauf schmatzen = [](double t) { return 170 - 80 * t / 0.16; };
    Ton(s, 0, 0.16, schmatzen, Abklingen(0.04), 0.35, TWelle::Sinus);
    return s;
}

// Overtones at 2 and 3.01 times the pitch fade two and four times faster, so the strike is bright
// and the tail nearly pure. `start` must lie within the track, since the tone lasts for what
// remains of it.
void Glockenton(TSpur& s, double start, double frequenz, double lautstaerke, double abklingen) {
    const double dauer = static_cast<double>(s.size()) / Rate - start;
    Ton(s, start, dauer, Fest(frequenz), Abklingen(abklingen), lautstaerke, TWelle::Sinus);
    Ton(s, start, dauer, Fest(frequenz * 2.0), Abklingen(abklingen * 0.5), lautstaerke * 0.35, TWelle::Sinus);
    Ton(s, start, dauer, Fest(frequenz * 3.01), Abklingen(abklingen * 0.25), lautstaerke * 0.15,
        TWelle::Sinus);
}

TSpur Glocke() {
    TSpur s = Stille(0.6);
    Glockenton(s, 0, 1318.5, 0.28, 0.18);
    Glockenton(s, 0.09, 1975.5, 0.24, 0.18);
    return s;
}

TSpur Muenze() {
    TSpur s = Stille(0.4);
    // Held at full level until the higher note takes over at 0.075 s; only that one decays.
    Ton(s, 0, 0.075, Fest(987.77), Fest(1.0), 0.32, TWelle::Rechteck);
    Ton(s, 0.075, 0.325, Fest(1318.5), Abklingen(0.12, 0.001), 0.32, TWelle::Rechteck);
    return s;
}

TSpur Zauber() {
    TSpur s = Stille(0.75);
    const double noten[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) {
        const double f = noten[i];
        const TVerlauf schweben = [f](double t) { return f * (1 + 0.004 * std::sin(2 * Pi * 6 * t)); };
        // Notes enter 0.07 s apart and all ring to the end of the track, building up a chord.
        Ton(s, i * 0.07, 0.75 - i * 0.07, schweben, Abklingen(0.25), 0.16, TWelle::Sinus);
    }
    const TVerlauf glitzern = [](double t) {
        return std::exp(-t / 0.3) * (0.5 + 0.5 * std::sin(2 * Pi * 30 * t));
    };
    Rauschen(s, 0.05, 0.6, glitzern, 0.05, 0.9, true, 41);
    return s;
}

TSpur Gift() {
    TSpur s = Stille(0.5);
    // Full level from 0.02 s to 0.35 s, then a straight fall to zero at 0.5 s. Used beyond that it
    // would turn negative, so the tone must not last longer.
    const TVerlauf huelle = [](double t) {
        return std::min(1.0, t / 0.02) * std::min(1.0, (0.5 - t) / 0.15);
    };
    // two saw tones a semitone apart, sagging and wobbling
    for (const double verstimmung : {1.0, 1.06}) {
        const TVerlauf sauer = [=](double t) {
            return 220.0 * verstimmung * std::pow(0.7, t / 0.5) * (1 + 0.02 * std::sin(2 * Pi * 7 * t));
        };
        Ton(s, 0, 0.5, sauer, huelle, 0.16, TWelle::Saege);
    }
    // dull it a little
    double tief = 0;
    // Filters the finished mix in place, with the same one-pole step as the noise.
    for (double& wert : s) {
        tief += 0.35 * (wert - tief);
        wert = tief;
    }
    return s;
}

TSpur Plopp() {
    TSpur s = Stille(0.12);
    // Pitch triples every 0.08 s, from 300 Hz to 900 Hz and on upwards while the tone dies away.
    const TVerlauf steigen = [](double t) { return 300.0 * std::pow(3.0, t / 0.08); };
    Ton(s, 0, 0.12, steigen, Abklingen(0.03, 0.004), 0.5, TWelle::Sinus);
    return s;
}

} // namespace

// Renders every effect anew on each call and returns complete file contents with their names;
// nothing is written to disk here.
std::vector<TKlang> KlaengeErzeugen() {
    return {
        {"schritt.wav", Wav(Schritt())}, {"unfall.wav", Wav(Unfall())}, {"happen.wav", Wav(Happen())},
        {"glocke.wav", Wav(Glocke())},   {"muenze.wav", Wav(Muenze())}, {"zauber.wav", Wav(Zauber())},
        {"gift.wav", Wav(Gift())},       {"plopp.wav", Wav(Plopp())},
    };
}

} // namespace kunst
