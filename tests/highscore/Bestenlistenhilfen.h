// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Meldung.h"
#include "highscore/Bestenlistendaten.h"
#include "highscore/Spielernamenfrage.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

// A name prompt that counts how often it is shown and answers with a fixed name.
struct TTestfrage {
    TSpielernamenfrage Frage;
    int Gezeigt = 0;

    explicit TTestfrage(std::string antwort = "Anna") {
        Frage.Dialog = [this, antwort](const std::string&) -> std::optional<std::string> {
            ++Gezeigt;
            return antwort;
        };
    }
};

// Collects the message boxes shown as (text, caption).
struct TTestmeldungen {
    std::vector<std::pair<QString, QString>> Gezeigt;

    TMeldungsfenster Fenster() {
        return [this](const QString& text, const QString& titel) {
            Gezeigt.emplace_back(text, titel);
            return TAntwort::OK;
        };
    }
};

inline std::vector<TBestenlistenDaten> Alteintraege(std::initializer_list<uint32_t> werte) {
    std::vector<TBestenlistenDaten> eintraege;
    for (uint32_t wert : werte)
        eintraege.push_back({"alt", wert, false});
    return eintraege;
}

inline std::vector<uint32_t> Werte(const std::vector<TBestenlistenDaten>& eintraege) {
    std::vector<uint32_t> werte;
    for (const TBestenlistenDaten& eintrag : eintraege)
        werte.push_back(eintrag.Wert);
    return werte;
}
