// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

struct TEinstellungen;

// The bundled and server playfields were once named without umlauts ("03 Fruehling"); they are
// now named as they are spoken ("03 Frühling"). A player's settings written before still name
// the old spellings: these functions carry them over. Names are Windows-1252 bytes, as in the
// settings file.
namespace Spielfeldnamen {

// The new spelling of an old playfield name, with or without ".spf"; any other name unchanged.
std::string NeuerName(const std::string& name);

// Carries the old names over in the play list, the available list (one name a line, lines ended
// by CR LF) and the chosen list's title; every name keeps its place. True when anything changed.
bool Umstellen(TEinstellungen& werte);

// Renames downloaded playfields in the download folder <ordner> ("Spielfelder/Internet") from an
// old name to the new one, so that they are found offline under it: only a regular file, never
// through a symbolic link, only in the game's own download folder, and only where no file of the
// new name stands. Gives the number renamed.
int DownloadsUmbenennen(const QString& ordner);

} // namespace Spielfeldnamen
