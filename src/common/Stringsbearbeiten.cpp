#include "Stringsbearbeiten.h"

#include <QDateTime>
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
    const uint32_t s = ZeitInSekunden(spanne);
    char text[32];
    std::snprintf(text, sizeof text, "%.2u:%.2u", s / 60, s % 60);
    return text;
}

TDatumZeit SekundenAlsZeit(uint32_t sekunden) {
    return static_cast<double>(static_cast<long double>(sekunden) * (1.0L / 86400.0L));
}

TDatumZeit JetztLokal() {
    const QDateTime jetzt = QDateTime::currentDateTime();
    const double tage = static_cast<double>(QDate(1899, 12, 30).daysTo(jetzt.date()));
    const double ms = static_cast<double>(jetzt.time().msecsSinceStartOfDay());
    return tage + ms / 86400000.0;
}
