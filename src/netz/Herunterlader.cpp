// SPDX-License-Identifier: GPL-3.0-or-later
#include "Herunterlader.h"

// Answers each call at once with a fixed result and leaves its arguments untouched; a subclass
// overrides what it can really fetch.
std::string THerunterlader::SpielfeldAdresse(const std::string&) {
    return {};
}

bool THerunterlader::KatalogVollstaendig() const {
    return false;
}

TLadeklammer THerunterlader::LadungBeginnen() {
    return {};
}

bool THerunterlader::LadungBeendet() const {
    return false;
}

bool THerunterlader::SpielfeldHolen(const std::string&, const QString&) {
    return false;
}

TBilderstand THerunterlader::BilderHolen(const std::string&, TBild&, TBild&, std::vector<std::string>&) {
    return TBilderstand::Fehlgeschlagen;
}

// True, because false would report a list ending inside an entry.
bool THerunterlader::ErsatzbilderHolen(const std::string&, std::vector<TEntfernbaresElement>&) {
    return true;
}
