// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Ladung.h"
#include "level/Entfernbareselement.h"

#include <QString>
#include <string>
#include <vector>

class TBild;

// How fetching a picture list went.
enum class TBilderstand {
    Bereit,         // the playfield picture is ready: no list, or at least one picture drawn
    Fehlgeschlagen, // the list could not be fetched or used, or every picture failed: quiet
    Defekt,         // the list ends inside an entry: the file error message is due
};

// The network side of loading a playfield: the catalogue lookup, fetching an Internet playfield,
// its picture list and its replacement element pictures. This base has no network and no
// catalogue: every download fails, as a failed download does, silently.
class THerunterlader {
public:
    virtual ~THerunterlader() = default;

    // The download address the catalogue gives for a playfield name; empty when no catalogue is
    // held or it does not list the name.
    virtual std::string SpielfeldAdresse(const std::string& name);
    // A catalogue is held that was read to its end with the right tag and version, so a
    // downloaded playfield it does not list is one the server no longer offers.
    virtual bool KatalogVollstaendig() const;

    // Opens a load: the fetches until the guard goes end together at one cancel (a playfield
    // with its picture and replacement lists, a walk through the play list). A load opened
    // inside another belongs to that one.
    virtual TLadeklammer LadungBeginnen();
    // The open load was cancelled or ran out of time: nothing more is fetched for it.
    virtual bool LadungBeendet() const;

    // Fetches the Internet playfield `name` into the file `pfad` (its folder may not exist yet).
    // True when the file is there and complete; a failure leaves no file behind.
    virtual bool SpielfeldHolen(const std::string& name, const QString& pfad);

    // Fetches the picture list at `adresse`, draws its pictures into `bild`, fills their
    // rectangles of `verweiskarte` (already sized and zero) with link number + 1 and appends the
    // link targets to `verweise`.
    virtual TBilderstand BilderHolen(const std::string& adresse, TBild& bild, TBild& verweiskarte,
                                     std::vector<std::string>& verweise);

    // Fetches the replacement pictures at `adresse` and draws them over the pictures of the
    // listed kinds; a picture that fails leaves its kind's picture as it is. False only when the
    // list ends inside an entry.
    virtual bool ErsatzbilderHolen(const std::string& adresse, std::vector<TEntfernbaresElement>& elemente);
};
