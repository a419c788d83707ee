// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// Playing a playfield file without a window or tick thread, for the `spielfeld` tool. Each letter
// of a move string is one tick: r right, l left, o up, u down set the direction, '.' keeps it;
// then one step runs. Play stops when the playfield is completed or a life is lost. The clock
// moves one step period per tick, so the time bonus follows the moves alone. The subcommands
// return 0 done, 1 a refused file, 2 wrong arguments. With --ordner ORDNER the picture and
// replacement lists a playfield names are fetched from a download server's folder (as
// `katalog bauen` writes it): the path of each address names a file below ORDNER.
namespace Kopflosspiel {

// spielen DATEI.spf --zuege FOLGE [--ordner ORDNER]: prints the state after the moves as JSON.
int Spielen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);
// bild DATEI.spf [--zuege FOLGE] [--ordner ORDNER] ZIEL.png: writes the working surface after the moves as PNG.
int Bild(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);

} // namespace Kopflosspiel
