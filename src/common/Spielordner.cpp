// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielordner.h"

#include <QDir>
#include <QFileInfo>

// Settles where the game writes and where it only reads. OrdnerlageErmitteln gathers the facts
// from the file system, SpielordnerWaehlen turns them into a TSpielordner without touching the
// disk, and the lookups join their paths onto its two folders. An empty Daten, or one equal to
// Benutzer, means there is no second folder to search.
QString TSpielordner::BenutzerDatei(const QString& name) const {
    return QDir(Benutzer).filePath(name);
}

QString TSpielordner::Finden(const QString& unterordner, const QString& name) const {
    const QString eigene = QDir(QDir(Benutzer).filePath(unterordner)).filePath(name);
    // Only the user's file is checked for existence; either path returned may name a file that
    // does not exist.
    if (Daten.isEmpty() || Daten == Benutzer || QFileInfo::exists(eigene))
        return eigene;
    return QDir(QDir(Daten).filePath(unterordner)).filePath(name);
}

QStringList TSpielordner::Lesordner(const QString& unterordner) const {
    QStringList ordner{QDir(Benutzer).filePath(unterordner)};
    if (!Daten.isEmpty() && Daten != Benutzer)
        ordner.append(QDir(Daten).filePath(unterordner));
    return ordner;
}

TSpielordner SpielordnerWaehlen(const TOrdnerlage& lage) {
    // Example: a writable program folder without playfields, beside an existing installed folder,
    // fails this test; the game then writes to Benutzerdaten and reads from Installiert.
    if (lage.Ausdruecklich.isEmpty() && lage.ProgrammordnerBeschreibbar &&
        (lage.ProgrammordnerHatSpielfelder || !lage.InstalliertDa))
        return TSpielordner(lage.Programmordner);
    const QString benutzer = lage.Ausdruecklich.isEmpty() ? lage.Benutzerdaten : lage.Ausdruecklich;
    const QString daten = lage.ProgrammordnerHatSpielfelder ? lage.Programmordner : lage.Installiert;
    return TSpielordner(benutzer, daten);
}

TOrdnerlage OrdnerlageErmitteln(const QString& programmordner, const QString& ausdruecklich,
                                const QString& benutzerdaten, const QString& relativerDatenordner) {
    TOrdnerlage lage;
    lage.Programmordner = QDir::cleanPath(programmordner);
    const QFileInfo programm(lage.Programmordner);
    lage.ProgrammordnerBeschreibbar = programm.isDir() && programm.isWritable();
    lage.ProgrammordnerHatSpielfelder = QFileInfo(QDir(lage.Programmordner).filePath(QStringLiteral("Spielfelder"))).isDir();
    // QDir would turn an empty path into the current directory, so empty is kept as the sign that
    // no folder was given.
    lage.Ausdruecklich = ausdruecklich.isEmpty() ? QString() : QDir(ausdruecklich).absolutePath();
    lage.Benutzerdaten = QDir::cleanPath(benutzerdaten);
    // cleanPath folds the "..": /usr/bin with ../share/zolk gives /usr/share/zolk.
    lage.Installiert = QDir::cleanPath(QDir(lage.Programmordner).filePath(relativerDatenordner));
    lage.InstalliertDa = QFileInfo(lage.Installiert).isDir();
    return lage;
}

bool SpielordnerAnlegen(const TSpielordner& ordner) {
    if (ordner.Leer())
        return true;
    return QDir().mkpath(QDir(ordner.Benutzer).filePath(QStringLiteral("Spielfelder")));
}

bool DownloadordnerEigen(const QString& ordner) {
    const QFileInfo internet(ordner);
    // absolutePath() leaves off the last name, so the second test looks at the parent folder.
    return !internet.isSymLink() && !QFileInfo(internet.absolutePath()).isSymLink();
}
