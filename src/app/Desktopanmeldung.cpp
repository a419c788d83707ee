// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktopanmeldung.h"

#include <QApplication>
#include <QIcon>

void AmDesktopAnmelden(const QString& symbol, const QString& komponente) {
    QIcon bild;
    for (const int groesse : {16, 24, 32, 48, 64, 128, 256})
        bild.addFile(QStringLiteral(":/symbol/%1-%2.png").arg(symbol).arg(groesse), QSize(groesse, groesse));
    QApplication::setWindowIcon(bild);
    QGuiApplication::setDesktopFileName(komponente);
}
