// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktopanmeldung.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

void AmDesktopAnmelden(const QString& symbol, const QString& komponente) {
    // Read as the PNGs they are: a reader that may guess the format loads every image plugin
    // (and libjpeg) to ask it, before the window can show.
    QIcon bild;
    for (const int groesse : {16, 24, 32, 48, 64, 128, 256}) {
        QImageReader leser(QStringLiteral(":/symbol/%1-%2.png").arg(symbol).arg(groesse), "png");
        leser.setAutoDetectImageFormat(false);
        bild.addPixmap(QPixmap::fromImage(leser.read()));
    }
    QApplication::setWindowIcon(bild);
    QGuiApplication::setDesktopFileName(komponente);
}
