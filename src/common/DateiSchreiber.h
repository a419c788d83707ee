// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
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

    // Writes the bytes to the path atomically (new file, then rename). False on any failure.
    bool Speichern(const QString& pfad) const;
    // The same for a file that comes from outside (a download): the new file is made in the
    // path's folder, which must be no link itself, and renamed over the path's name, so a link
    // standing there is replaced, never followed. False on any failure; nothing is left behind.
    bool Ersetzen(const QString& pfad) const;
    // The same in an open folder (a descriptor): `name` is a name in it, no path.
    bool ErsetzenIn(int ordner, const QByteArray& name) const;

    // Deletes what saves to the path left behind when the program was killed while writing:
    // the new files "<name>.XXXXXX" (six letters or digits) beside it, which were never renamed.
    static void UeberresteEntfernen(const QString& pfad);

private:
    QByteArray Daten;
};
