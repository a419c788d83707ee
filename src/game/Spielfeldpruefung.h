// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Spielordner.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class TBestenliste;
class THerunterlader;

// What the header of a playfield file says about it.
struct TKopfpruefung {
    bool Spielbar = false;
    bool Freispielfaehig = false; // the file names a successor (HatNachfolger)

    bool operator==(const TKopfpruefung&) const = default;
};

// Checks the header of one playfield file, reading only up to Spielfeldart. Every file that
// passes tag and version registers its time list with the book; one with a successor also its
// free-play list. A successor playfield with ImmerWaehlbar 0 is playable only once its time
// list has an entry. A header that ends before Spielfeldart is not playable.
TKopfpruefung KopfdatenPruefen(const QString& pfad, std::string_view kennung, TBestenliste& buch);

// The names (8-bit texts) of the files in the folders' Spielfelder (the user's first, see
// TSpielordner::Finden) that are playable and,
// in free-play mode, also free-play capable, in input order. A name that is no plain file name
// (a path separator, a drive colon, a line break, "." or "..") is left out unread.
std::vector<std::string> SpielfelderPruefen(const std::vector<std::string>& namen, std::string_view kennung,
                                            bool freispiel, const TSpielordner& ordner,
                                            TBestenliste& buch);

// Whether a name from the list may stand for a file in the playfield folder.
bool SchlichterDateiname(const std::string& name);

// Deletes the downloaded playfields in <programmordner>/Spielfelder/Internet that the catalogue
// no longer lists, then removes the folder if it is empty. Runs only while a catalogue read to
// its end is held; touches only regular files directly in that folder.
void InternetOrdnerBereinigen(const QString& programmordner, THerunterlader& netz);
