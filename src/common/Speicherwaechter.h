// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Meldung.h"

#include <QString>
#include <set>

// Tells the player of a failed save when it happens: the first failure of a file shows "Fehler
// beim speichern der Datei: <full path>" under "Dateifehler"; later failures of that file say
// nothing until a save of it has succeeded again. Knows which files stand unsaved.
class TSpeicherwaechter {
public:
    explicit TSpeicherwaechter(TMeldungsfenster meldung) : Meldung(std::move(meldung)) {}

    // The outcome of a save of `pfad`; gives `gelungen` back.
    bool Melden(const QString& pfad, bool gelungen);
    // Whether the last save of some file failed.
    bool Ungesichert() const { return !Gescheitert.empty(); }

    // Whether a file of `bytes` bytes can be written into the folder now (made if missing): a
    // trial file written and deleted again. False for a folder that cannot be written and on a
    // full disk.
    static bool Beschreibbar(const QString& ordner, int bytes = 4096);

private:
    TMeldungsfenster Meldung;
    // The files whose last save failed (told already).
    std::set<QString> Gescheitert;
};
