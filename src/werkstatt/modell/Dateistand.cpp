// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dateistand.h"

#include <QFile>
#include <sys/stat.h>

// Takes size, change time and inode from a single stat call; an empty path or a failed call gives
// the default state, with Vorhanden false.
TDateistand TDateistand::Von(const QString& pfad) {
    TDateistand stand;
    struct stat angaben {};
    if (pfad.isEmpty() || ::stat(QFile::encodeName(pfad).constData(), &angaben) != 0)
        return stand;
    stand.Vorhanden = true;
    stand.Groesse = angaben.st_size;
    stand.Zeit = int64_t{angaben.st_mtim.tv_sec} * 1000000000 + angaben.st_mtim.tv_nsec;
    stand.Knoten = angaben.st_ino;
    return stand;
}
