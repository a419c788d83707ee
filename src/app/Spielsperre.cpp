// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielsperre.h"

#include "common/DateiSchreiber.h"

#include <QDir>
#include <QLockFile>

TSpielsperre::TSpielsperre(const QString& ordner)
    : Ordner(ordner), Sperre(std::make_unique<QLockFile>(QDir(ordner).filePath(QString::fromLatin1(Dateiname)))) {
    // A game runs for hours: only a lock whose process is gone counts as stale, never an old one.
    Sperre->setStaleLockTime(0);
    AndererHaelt = !Sperre->tryLock(0) && Sperre->error() == QLockFile::LockFailedError;
}

TSpielsperre::~TSpielsperre() = default;

QString TSpielsperre::Meldung() const {
    return QStringLiteral("Zolk läuft bereits mit dem Ordner „%1“. Beende zuerst das andere Spiel: "
                          "zwei Spiele würden sich gegenseitig Bestenliste und Einstellungen überschreiben.")
        .arg(QDir::toNativeSeparators(Ordner));
}

void TSpielsperre::UeberresteEntfernen(const QStringList& dateien) const {
    if (!Sperre->isLocked())
        return;
    for (const QString& datei : dateien)
        TDateiSchreiber::UeberresteEntfernen(QDir(Ordner).filePath(datei));
}
