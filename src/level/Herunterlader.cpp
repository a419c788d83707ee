/*
 * Supplies the do-nothing bodies of the base downloader: both fetches return false, and no
 * argument is changed.
 */
#include "Herunterlader.h"

bool THerunterlader::SpielfeldHolen(const std::string&, const QString&) {
    return false;
}

bool THerunterlader::BilderHolen(const std::string&, TBild&, TBild&, std::vector<std::string>&) {
    return false;
}

void THerunterlader::ErsatzbilderHolen(const std::string&, std::vector<TEntfernbaresElement>&) {}
