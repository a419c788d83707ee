// SPDX-License-Identifier: GPL-3.0-or-later
#include "Speicherwaechter.h"

#include "DateiSchreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Remembers failed saves by absolute path, so relative and absolute spellings of one file share
// one entry, and tests folders by a real write.
bool TSpeicherwaechter::Melden(const QString& pfad, bool gelungen) {
    const QString schluessel = QFileInfo(pfad).absoluteFilePath();
    if (gelungen) {
        Gescheitert.erase(schluessel);
        return true;
    }
    if (Gescheitert.insert(schluessel).second)
        SpeichernFehlerMelden(Meldung, pfad);
    return false;
}

bool TSpeicherwaechter::Beschreibbar(const QString& ordner, int bytes) {
    if (!QDir().mkpath(ordner))
        return false;
    const QString probe = QDir(ordner).filePath(QStringLiteral(".Schreibprobe"));
    TDateiSchreiber schreiber;
    schreiber.Bytes(QByteArray(bytes, '\0'));
    const bool geschrieben = schreiber.Speichern(probe);
    // Runs after a failed write too, so that nothing stays under the trial name.
    QFile::remove(probe);
    return geschrieben;
}
