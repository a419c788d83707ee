// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

// Writes the field kinds of every file the game writes into memory; Speichern then replaces
// the file on disk in one step, so a failed or interrupted save leaves the old file intact.
class TDateiSchreiber {
public:
    void Int32(int32_t wert);
    void Byte(uint8_t wert);
    void Flag(bool wert) { Byte(wert ? 1 : 0); }
    void Real(double wert);
    void Bytes(const QByteArray& bytes) { Daten.append(bytes); }

    bool KennungSchreiben(std::string_view kennung) { return StringSchreiben(kennung); }
    bool StringSchreiben(std::string_view text);
    bool CodiertSchreiben(std::string_view text, uint8_t schluessel);

    const QByteArray& Inhalt() const { return Daten; }

    // Writes the bytes to the path atomically (a new file beside it, synced to the disk, then
    // renamed over it); a link at the path is followed, the permissions of a file there are kept.
    // False on any failure; nothing is left behind. With `festlegen`, it is asked once the new
    // file is on the disk, right before the rename: false (a save cancelled meanwhile) leaves the
    // old file as it was and gives false.
    bool Speichern(const QString& pfad, const std::function<bool()>& festlegen = {}) const;
    // The same for a file that comes from outside (a download): the new file is made in the
    // path's folder, which must be no link itself, and renamed over the path's name, so a link
    // standing there is replaced, never followed. False on any failure; nothing is left behind.
    bool Ersetzen(const QString& pfad) const;
    // The same in an open folder (a descriptor): `name` is a name in it, no path.
    bool ErsetzenIn(int ordner, const QByteArray& name) const;

    // Deletes what saves to the path left behind when the program was killed while writing: the
    // new files ".<name>.zolk-neu.XXXXXX" (six letters or digits) beside it, which were never
    // renamed. Nothing else: a player's own copies ("<name>.backup") stay. Call it only while no
    // other program can be writing there.
    static void UeberresteEntfernen(const QString& pfad);
    // Whether `dateiname` is such a new file of the file named `name`.
    static bool IstUeberrest(const QString& dateiname, const QString& name);

private:
    QByteArray Daten;
};
