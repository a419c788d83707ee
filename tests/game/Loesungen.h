// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Move sequences that solve playfields ("NAME MOVES" a line; the name may hold blanks), and a
// check that plays one with the engine to completion.

#include <QString>
#include <QStringList>
#include <vector>

struct TLoesung {
    QString Spielfeld;
    QString Zuege;
};

// The lines of a solutions file; empty when it cannot be read.
std::vector<TLoesung> LoesungenLesen(const QString& pfad);

// Plays `zuege` on the playfield file `datei` headless (with the further arguments `mehr`) and
// expects it completed with every goal taken, points won and no life lost. `name` labels
// failures.
void LoesungPruefen(const QString& name, const QString& datei, const QString& zuege, const QStringList& mehr = {});
