// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

// The player's name for new high-score entries and the prompt that asks for it at most once per
// game. The player-name dialog fills Dialog; tests put in their own.
class TSpielernamenfrage {
public:
    // The name (8-bit text) given last; the edit field offers it.
    std::string Spielername;
    // The prompt has been shown during the current game.
    bool Gefragt = false;

    // Shows the dialog modally with the name to offer. Returns the name to take: the typed text
    // on OK, "?" on Cancel; nothing when the window was closed by its frame (the name stays).
    std::function<std::optional<std::string>(const std::string& vorschlag)> Dialog;

    // Shows the dialog unless it was shown during this game already.
    void EinmalFragen() {
        if (Gefragt)
            return;
        if (Dialog) {
            if (std::optional<std::string> name = Dialog(Spielername))
                Spielername = *name;
        }
        Gefragt = true;
    }
};
