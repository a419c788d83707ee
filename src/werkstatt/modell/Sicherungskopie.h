// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Dateistand.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TWerkstattdokument;
class TWerkstattmodell;

// The recovery copy of a workshop's unsaved playfield: a playfield file and a note of the file it
// belongs to, in a folder of the workshop's own (never beside the maker's file, which it never
// touches). Each session writes its own copy under a random name of its own and holds a lock
// (flock) on the lock file beside it while it runs; a copy whose lock is free was left by a
// session that ended without saving, whatever process ids say. A session removes only its own
// copy, or one it holds the lock of.
class TSicherungskopie {
public:
    // A session's copy in `ordner`; nothing is written before Schreiben.
    explicit TSicherungskopie(QString ordner);
    ~TSicherungskopie();
    TSicherungskopie(const TSicherungskopie&) = delete;
    TSicherungskopie& operator=(const TSicherungskopie&) = delete;

    // The file's state the copy notes: to tell later whether the file was changed since.
    struct TStand {
        TDateistand Datei;
        QByteArray Pruefsumme; // SHA-256 of the content, hexadecimal; empty when there is no file
        bool operator==(const TStand&) const = default;
        static TStand Von(const QString& pfad);
    };

    // Takes the session's lock, making the folder: false with a German `fehler` when no copy can
    // be kept there.
    bool Sperren(QString& fehler);
    // Writes the copy of the playfield (the file it was opened from or saved to: `pfad`, with that
    // file's state now). False with a German `fehler` when it cannot be written; the lock is taken
    // first, an earlier copy stays whole until the new one is.
    bool Schreiben(const TWerkstattmodell& modell, const QString& pfad, QString& fehler);
    // Removes this session's copy (its lock stays held while the session runs).
    void Entfernen() const;
    bool Vorhanden() const;
    // The session's name for its files.
    const QString& Kennung() const { return Name; }

    struct TFund {
        QString Spielfeld; // the copy's playfield file
        QString Notiz;
        QString Pfad;      // the maker's file; empty for a playfield never saved
        QDateTime Zeit;
        bool Mauern = false;
        // The maker's file as it was when the copy was written (none in a copy of a new playfield).
        bool StandBekannt = false;
        TStand Stand;
        // The copy's lock, held while the finder has the copy: no other session offers it meanwhile.
        std::shared_ptr<int> Sperre;
    };
    // Copies whose lock is free, the newest first; each is held locked while its TFund lives.
    static std::vector<TFund> Liegengebliebene(const QString& ordner);
    // Reads a copy into the model: changed, not saved, the walls drawn in as they were.
    static bool Laden(const TFund& fund, TWerkstattdokument& modell, QString& fehler);
    // Removes a copy found (and held) by Liegengebliebene.
    static void Verwerfen(const TFund& fund);

    // How the maker's file differs from what the copy noted, in words for the offer
    // ("am 18.12.26 07:10 geändert, jetzt 2.310 statt 2.118 Bytes"); empty when it is unchanged.
    static QString Aenderung(const TFund& fund);

private:
    QString Ordner;
    QString Name;
    QString Spielfeld;
    QString Notiz;
    QString Sperrdatei;
    int Sperre = -1;
    // The last state whose checksum was taken, so a file is read again only when it changed.
    mutable TStand Zuletzt;
};
