// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Testhilfen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>

// Everything beneath a folder, links not followed: each entry's kind and its bytes or target.
inline std::map<QString, QByteArray> Bestand(const QString& wurzel) {
    std::map<QString, QByteArray> bestand;
    // Hidden and System are needed for dot files and for links whose target is missing.
    QDirIterator gang(wurzel, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (gang.hasNext()) {
        const QFileInfo info(gang.next());
        // Names relative to the root let the contents of two different folders be compared
        // directly.
        const QString name = QDir(wurzel).relativeFilePath(info.filePath());
        // Links are tested first, because isDir follows them and would report a link to a folder
        // as a folder.
        if (info.isSymLink())
            bestand[name] = "Verweis " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            bestand[name] = "Ordner";
        else
            bestand[name] = DateiInhalt(info.filePath());
    }
    return bestand;
}
