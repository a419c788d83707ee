// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// The subcommands of the `spielfeld` tool. Each takes the arguments after its name, writes its
// output and its errors to the two streams and returns the exit code: 0 done, 1 a bad source or
// a refused file, 2 wrong arguments.
namespace Spielfeldwerkzeug {

inline constexpr int Erfolg = 0;
inline constexpr int Fehlschlag = 1;
inline constexpr int Aufruffehler = 2;

// bauen QUELLE.json ZIEL.spf: builds a playfield file from its JSON source.
int Bauen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);
// zeigen DATEI.spf: prints what the game reads from a playfield file as JSON.
int Zeigen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);

} // namespace Spielfeldwerkzeug
