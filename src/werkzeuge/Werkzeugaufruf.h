// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>
#include <span>
#include <string_view>

// A subcommand of a tool: its name, how it is called, and the function that runs it.
struct TWerkzeugbefehl {
    using TAusfuehren = int (*)(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);
    std::string_view Name;
    std::string_view Aufruf;
    TAusfuehren Ausfuehren;
};

// The whole of a tool's main(): a headless GUI application (pictures and fonts need one), the
// subcommand named by the first argument, and the list of calls for anything else (exit code 2).
int WerkzeugAusfuehren(int argc, char* argv[], std::string_view werkzeug, std::span<const TWerkzeugbefehl> befehle);

// Keeps Qt's note about a missing runtime folder, which every start without a desktop session
// prints, off the standard error output; Qt's other messages pass.
void LaufzeitordnerhinweisAusblenden();
