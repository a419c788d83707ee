// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The two folders the game keeps its files in. `Benutzer` is written: "Daten.dat",
// "Bestenliste.dat", "Spielfelder/Internet", and a player's own playfields and sounds.
// `Daten` is only read: the bundled "Spielfelder" and "Sound". Run from a writable folder
// that holds the playfields (the build tree), both are that folder.
struct TSpielordner {
    QString Benutzer;
    QString Daten;

    TSpielordner() = default;
    // One folder for both; an empty folder means a game without files.
    TSpielordner(QString ordner) : Benutzer(ordner), Daten(std::move(ordner)) {} // NOLINT: implicit on purpose
    TSpielordner(QString benutzer, QString daten) : Benutzer(std::move(benutzer)), Daten(std::move(daten)) {}

    bool Leer() const { return Benutzer.isEmpty(); }
    // <Benutzer>/name, for the files the game writes.
    QString BenutzerDatei(const QString& name) const;
    // <Benutzer>/unterordner/name if it exists, else <Daten>/unterordner/name: a player's file
    // stands before the bundled one of the same name.
    QString Finden(const QString& unterordner, const QString& name) const;
    // The folders <ordner>/unterordner to read, the user's first; one folder when both are one.
    QStringList Lesordner(const QString& unterordner) const;

    bool operator==(const TSpielordner&) const = default;
};

// What the program finds when it starts, the facts the choice of folders depends on.
struct TOrdnerlage {
    QString Programmordner;       // the executable's folder
    bool ProgrammordnerBeschreibbar = false;
    bool ProgrammordnerHatSpielfelder = false; // <Programmordner>/Spielfelder exists
    QString Ausdruecklich;        // --ordner DIR, or empty
    QString Benutzerdaten;        // the platform's per-user data folder of the game
    QString Installiert;          // the installed data folder (<prefix>/share/zolk)
    bool InstalliertDa = false;   // ... and it exists
};

// The folders for that situation. A writable program folder keeps everything beside the
// executable, as long as it holds playfields or no installed data folder lies beside it (the
// build folder, a copy of the program); otherwise the game writes to --ordner DIR or to the
// per-user folder and reads the bundled files from the program folder if it holds them, else
// from the installed data folder.
TSpielordner SpielordnerWaehlen(const TOrdnerlage& lage);

// The facts on this machine: `relativerDatenordner` leads from the executable's folder to the
// installed data folder; `benutzerdaten` is the per-user data folder.
TOrdnerlage OrdnerlageErmitteln(const QString& programmordner, const QString& ausdruecklich,
                                const QString& benutzerdaten, const QString& relativerDatenordner);

// Whether the download folder <Benutzer>/Spielfelder/Internet, given by its path, is the
// game's own: neither it nor "Spielfelder" above it is a symbolic link. Files are downloaded into
// it and deleted from it only then.
bool DownloadordnerEigen(const QString& ordner);

// Creates the user folder and its "Spielfelder" where missing; false if that failed.
bool SpielordnerAnlegen(const TSpielordner& ordner);
