#include "common/Spielordner.h"
#include "werkstatt/Werkstattfenster.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>
#include <cstdio>

#ifndef ZOLK_VERSION
#define ZOLK_VERSION ""
#endif
#ifndef ZOLK_DATENORDNER_RELATIV
#define ZOLK_DATENORDNER_RELATIV "../share/zolk"
#endif

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zolk Werkstatt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOLK_VERSION));
    QIcon symbol;
    for (const int groesse : {16, 24, 32, 48, 64, 128, 256})
        symbol.addFile(QStringLiteral(":/symbol/zolk-werkstatt-%1.png").arg(groesse), QSize(groesse, groesse));
    QApplication::setWindowIcon(symbol);
    QGuiApplication::setDesktopFileName(QStringLiteral("invalid.zolk.Werkstatt"));

    QCommandLineParser befehlszeile;
    befehlszeile.setApplicationDescription(QStringLiteral("Zolk Werkstatt: Spielfelder für Zolk zeichnen, ausprobieren "
                                                          "und weitergeben."));
    befehlszeile.addHelpOption();
    befehlszeile.addVersionOption();
    const QCommandLineOption ordner(QStringLiteral("ordner"),
                                    QStringLiteral("Der Ordner des Spiels für eigene Spielfelder (wie zolk --ordner)."),
                                    QStringLiteral("ORDNER"));
    befehlszeile.addOption(ordner);
    befehlszeile.addPositionalArgument(QStringLiteral("DATEI"),
                                       QStringLiteral("Eine Spielfelddatei (.spf) oder Spielfeldquelle (.json)."));
    befehlszeile.process(anwendung);
    if (befehlszeile.isSet(ordner) && befehlszeile.value(ordner).isEmpty()) {
        std::fprintf(stderr, "zolk-werkstatt: --ordner erwartet einen Ordner\n");
        return 2;
    }

    const QString benutzerdaten =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zolk"));
    const TSpielordner spielordner = SpielordnerWaehlen(
        OrdnerlageErmitteln(QCoreApplication::applicationDirPath(), befehlszeile.value(ordner), benutzerdaten,
                            QStringLiteral(ZOLK_DATENORDNER_RELATIV)));

    TWerkstattfenster fenster(spielordner);
    fenster.show();
    const QStringList dateien = befehlszeile.positionalArguments();
    if (!dateien.isEmpty())
        fenster.Oeffnen(dateien.front());
    return anwendung.exec();
}
