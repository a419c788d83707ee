// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stringsbearbeiten.h"

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>

std::string Teilstring(const std::string& text, uint32_t& position, uint32_t ende) {
    const auto laenge = static_cast<uint64_t>(text.size());
    if (position == 0 || position > laenge)
        return {};
    uint64_t bis = ende > laenge ? laenge : ende;
    if (bis < position)
        return {};
    std::string teil = text.substr(position - 1, static_cast<size_t>(bis - position + 1));
    position = static_cast<uint32_t>(bis + 1);
    return teil;
}

std::string DateinameOhneEndung(const std::string& pfad) {
    const auto trenner = pfad.find_last_of("\\/:");
    const std::string name = trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
    const auto punkt = name.find_last_of('.');
    const size_t endung = punkt == std::string::npos ? 0 : name.size() - punkt;
    uint32_t position = 1;
    return Teilstring(name, position, static_cast<uint32_t>(name.size() - endung));
}

namespace {

// The span's fraction of a day as whole milliseconds, rounded to the nearest (0..86 399 999).
uint32_t TagesMillisekunden(TDatumZeit spanne) {
    if (!std::isfinite(spanne))
        return 0;
    double bruch = std::fabs(spanne - std::trunc(spanne));
    double ms = std::round(bruch * 86400000.0);
    if (ms >= 86400000.0)
        ms = 0.0;
    return static_cast<uint32_t>(ms);
}

} // namespace

uint32_t ZeitInSekunden(TDatumZeit spanne) {
    return TagesMillisekunden(spanne) / 1000;
}

uint32_t ZeitInMillisekunden(TDatumZeit spanne) {
    return TagesMillisekunden(spanne);
}

std::string MinutenSekundenText(TDatumZeit spanne) {
    // Minutes and seconds of two digits at least ("%.2u:%.2u"), without a formatting pass: the
    // running time is looked at in every step.
    const uint32_t s = ZeitInSekunden(spanne);
    const uint32_t minuten = s / 60;
    char text[24];
    char* ende = text;
    if (minuten < 10)
        *ende++ = '0';
    ende = std::to_chars(ende, text + 16, minuten).ptr;
    *ende++ = ':';
    *ende++ = static_cast<char>('0' + s % 60 / 10);
    *ende++ = static_cast<char>('0' + s % 10);
    return std::string(text, ende);
}

TDatumZeit SekundenAlsZeit(uint32_t sekunden) {
    return static_cast<double>(static_cast<long double>(sekunden) * (1.0L / 86400.0L));
}

TDatumZeit JetztLokal() {
    return LokaleZeit(QDateTime::currentMSecsSinceEpoch());
}

TDatumZeit LokaleZeit(int64_t utcMs) {
    // The local time's offset from UTC is looked up once a minute: the lookup asks the C library
    // for the time zone every time (a file status and more), and the clock is read in every step.
    struct TVersatz {
        int64_t Minute = INT64_MIN;
        int64_t Ms = 0;
    };
    thread_local TVersatz versatz;
    const auto unten = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    constexpr int64_t MsJeTag = 86400000;
    // Beyond these the day count leaves what QDateTime handles; no clock reads such values.
    constexpr int64_t Grenze = int64_t{1} << 52;
    utcMs = std::clamp<int64_t>(utcMs, -Grenze, Grenze);
    const int64_t minute = unten(utcMs, 60000);
    if (minute != versatz.Minute) {
        versatz.Minute = minute;
        versatz.Ms = int64_t{QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc()} * 1000;
    }
    const int64_t lokal = utcMs + versatz.Ms;
    // Days since 30 December 1899 (the Unix epoch is day 25 569) and the milliseconds of the day.
    const int64_t tag = unten(lokal, MsJeTag);
    const double tage = static_cast<double>(tag + 25569);
    const double ms = static_cast<double>(lokal - tag * MsJeTag);
    return tage + ms / 86400000.0;
}
