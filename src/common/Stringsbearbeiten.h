// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// A date-time value: a real number of days, the time of day as the fraction.
using TDatumZeit = double;

// The characters from position to end (both 1-based, inclusive); position ends at end + 1.
std::string Teilstring(const std::string& text, uint32_t& position, uint32_t ende);

// The file name of a path without folder (backslash, slash or drive colon) and extension.
std::string DateinameOhneEndung(const std::string& pfad);

// The span's fraction of a day in whole seconds / milliseconds; whole days are dropped.
uint32_t ZeitInSekunden(TDatumZeit spanne);
uint32_t ZeitInMillisekunden(TDatumZeit spanne);

// "%.2d:%.2d" of total minutes (hours included) and seconds of the span's day fraction.
std::string MinutenSekundenText(TDatumZeit spanne);

// The span of a number of seconds.
TDatumZeit SekundenAlsZeit(uint32_t sekunden);

// The current local date-time in days since 30 December 1899, with milliseconds.
TDatumZeit JetztLokal();
// The local time of the moment given in milliseconds since 1970 UTC, as JetztLokal gives it.
TDatumZeit LokaleZeit(int64_t utcMs);
