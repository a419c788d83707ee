// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

// Keeps a second game from using the same folder: each would write its own book and settings
// at the end, and the later would overwrite the earlier's results. The lock is a file in the
// folder that names the game's process; the lock of a game that was killed is taken over.
class TSpielsperre {
public:
    explicit TSpielsperre(const QString& ordner);
    ~TSpielsperre();
    TSpielsperre(const TSpielsperre&) = delete;
    TSpielsperre& operator=(const TSpielsperre&) = delete;

    // Another game holds the folder. (A folder where no lock can be made at all, one that is
    // read-only, is not held by anybody: the game runs and says at the end what it could not save.)
    bool Vergeben() const { return AndererHaelt; }
    // What the player is told when the folder is taken.
    QString Meldung() const;
    // Deletes what saves of the named files of the folder left behind when a game was killed
    // while writing, only while this game holds the folder: no other game is writing there then.
    void UeberresteEntfernen(const QStringList& dateien) const;

    static constexpr const char* Dateiname = "Zolk.lock";

private:
    QString Ordner;
    std::unique_ptr<QLockFile> Sperre;
    bool AndererHaelt = false;
};
