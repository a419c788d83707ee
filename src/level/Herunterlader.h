#pragma once

#include "Entfernbareselement.h"

#include <QString>
#include <string>
#include <vector>

class TBild;

// The network side of loading a playfield: fetching an Internet playfield, its picture list and
// its replacement element pictures. This base has no network: every download fails, as a failed
// download does, silently.
class THerunterlader {
public:
    virtual ~THerunterlader() = default;

    // Fetches the Internet playfield `name` into the file `pfad` (its folder may not exist yet).
    // True when the file is there and complete; a failure leaves no file behind.
    virtual bool SpielfeldHolen(const std::string& name, const QString& pfad);

    // Fetches the picture list at `adresse`, draws its pictures into `bild`, fills their
    // rectangles of `verweiskarte` (already sized and zero) with link number + 1 and appends the
    // link targets to `verweise`. False when the list cannot be fetched or used, or every picture
    // failed.
    virtual bool BilderHolen(const std::string& adresse, TBild& bild, TBild& verweiskarte,
                             std::vector<std::string>& verweise);

    // Fetches the replacement pictures at `adresse` and draws them over the pictures of the
    // listed kinds. A failure leaves the pictures as they are.
    virtual void ErsatzbilderHolen(const std::string& adresse, std::vector<TEntfernbaresElement>& elemente);
};
