// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktopanmeldung.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

void AmDesktopAnmelden(const QString& symbol, const QString& komponente) {
    // Read as PNG by name: a file given to the icon alone has its format guessed, and the guess
    // loads every image plugin (and libjpeg) before the window can show.
    QIcon bild;
    for (const int groesse : {16, 24, 32, 48, 64, 128, 256})
        bild.addPixmap(QPixmap(QStringLiteral(":/symbol/%1-%2.png").arg(symbol).arg(groesse), "PNG"));
    QApplication::setWindowIcon(bild);
    QGuiApplication::setDesktopFileName(komponente);
}
