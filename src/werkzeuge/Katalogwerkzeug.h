// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// The subcommands of the `katalog` tool, with the exit codes of the playfield tool: 0 done,
// 1 a bad source or a refused file, 2 wrong arguments.
namespace Katalogwerkzeug {

// bauen QUELLE.json ZIELORDNER [--basis URL]: builds the served folder of a download server.
int Bauen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);
// zeigen DATEI: prints a catalogue, picture list or replacement list as JSON.
int Zeigen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);

} // namespace Katalogwerkzeug
