// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// What a file on the disk is at one moment: whether it exists, its size, its time of change to
// the nanosecond and its inode (a program that saves by renaming a new file changes that). Two
// states that differ mean the file was written in between.
struct TDateistand {
    bool Vorhanden = false;
    int64_t Groesse = 0;
    int64_t Zeit = 0;
    uint64_t Knoten = 0;

    static TDateistand Von(const QString& pfad);
    bool operator==(const TDateistand&) const = default;
};
