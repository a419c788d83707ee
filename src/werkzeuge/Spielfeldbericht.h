// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "level/Spielfelddatei.h"
#include "level/Spielfelddaten.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What the game reads from a playfield file, as JSON: the header, the successor, the kind, the
// step period, the grid with its codes row by row, the cell size, the element kinds, the start
// cells and the size and encoding of every picture. Keys follow the playfield source.
class TSpielfeldbericht {
public:
    // The report of a file that was read; `stand` Gelesen gives every field, any other result
    // only the file, the result's name and its German description.
    static QJsonObject Bericht(const QString& datei, TLesestand stand, const TSpielfelddaten& daten);

    static const char* Standname(TLesestand stand);
    static QString Standtext(TLesestand stand);

    // Indented JSON in which a list of plain values stays on one line, so that a grid row reads
    // as one line of numbers.
    static QByteArray JsonText(const QJsonValue& wert);
};
