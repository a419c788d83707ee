// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

class TWerkstattdokument;
class TWerkstattmodell;

// The recovery copy of a workshop's unsaved playfield: a playfield file and a note of the file it
// belongs to, in a folder of the workshop's own (never beside the maker's file, which it never
// touches). Each running workshop writes its own copy, named after its process; a copy whose
// process no longer runs was left by a workshop that ended without saving.
class TSicherungskopie {
public:
    TSicherungskopie(QString ordner, int64_t prozess);

    // Writes the copy of the playfield (the file it was opened from or saved to: `pfad`).
    bool Schreiben(const TWerkstattmodell& modell, const QString& pfad);
    // Removes this workshop's copy.
    void Entfernen() const;
    bool Vorhanden() const;

    struct TFund {
        QString Spielfeld; // the copy's playfield file
        QString Notiz;
        QString Pfad;      // the maker's file; empty for a playfield never saved
        QDateTime Zeit;
        bool Mauern = false;
    };
    // Copies of workshops that no longer run, the newest first.
    static std::vector<TFund> Liegengebliebene(const QString& ordner);
    // Reads a copy into the model: changed, not saved, the walls drawn in as they were.
    static bool Laden(const TFund& fund, TWerkstattdokument& modell, QString& fehler);
    static void Verwerfen(const TFund& fund);

private:
    QString Ordner;
    QString Spielfeld;
    QString Notiz;
};
