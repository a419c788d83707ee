// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktopanmeldung.h"
#include "Qtuebersetzung.h"
#include "Signalwaechter.h"
#include "Spielsperre.h"
#include "Unit1.h"
#include "common/Spielordner.h"
#include "selection/Katalog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>
#include <cstdio>

#ifndef ZOLK_SERVER
#define ZOLK_SERVER ""
#endif
#ifndef ZOLK_VERSION
#define ZOLK_VERSION ""
#endif
#ifndef ZOLK_DATENORDNER_RELATIV
#define ZOLK_DATENORDNER_RELATIV "../share/zolk"
#endif

namespace {

// The command line: the options, the help and the version.
struct TBefehlszeile {
    QCommandLineParser Parser;
    QCommandLineOption Hilfe = Parser.addHelpOption();
    QCommandLineOption Version = Parser.addVersionOption();
    QCommandLineOption Ordner{QStringLiteral("ordner"),
                              QStringLiteral("Der Ordner für Einstellungen, Bestenliste und eigene Spielfelder "
                                             "(sonst der Ordner des Programms, wenn er beschreibbar ist und "
                                             "Spielfelder enthält, oder der Ordner des Benutzers)."),
                              QStringLiteral("ORDNER")};
    QCommandLineOption Server{QStringLiteral("server"),
                              QStringLiteral("Der Server mit dem Spielfeldkatalog (HOST oder HOST:PORT)."),
                              QStringLiteral("HOST[:PORT]"), QStringLiteral(ZOLK_SERVER)};

    TBefehlszeile() {
        Parser.setApplicationDescription(
            QStringLiteral("Zolk, ein Schlangenspiel. Installiert liegt das Spiel in /usr/games/zolk."));
        Parser.addOption(Ordner);
        Parser.addOption(Server);
    }

    // Whether the line asks only for text (help, version): then no window is made and no display
    // is needed. Qt's own options of the GUI (-platform ...) are unknown here and left to the
    // application's parse.
    bool NurText(const QStringList& argumente) {
        Parser.parse(argumente);
        return Parser.isSet(Hilfe) || Parser.isSet(Version) || Parser.isSet(QStringLiteral("help-all"));
    }
};

void Benennen() {
    QCoreApplication::setApplicationName(QStringLiteral("Zolk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOLK_VERSION));
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    if (TBefehlszeile().NurText(argumente)) {
        // Help and version print and end here, before any platform plugin loads; the parser is
        // made after the translation, so that its own option texts are German too.
        QCoreApplication kern(argc, argv);
        Benennen();
        Qtuebersetzung::Laden(kern);
        TBefehlszeile().Parser.process(kern);
    }

    QApplication anwendung(argc, argv);
    Benennen();
    Qtuebersetzung::Laden(anwendung);
    AmDesktopAnmelden(QStringLiteral("zolk"), QStringLiteral("invalid.zolk.Zolk"));

    TBefehlszeile befehlszeile;
    befehlszeile.Parser.process(anwendung);
    const QCommandLineOption& ordner = befehlszeile.Ordner;
    const QString host = befehlszeile.Parser.value(befehlszeile.Server);
    if (!host.isEmpty() && Katalogadresse(host).isEmpty()) {
        std::fprintf(stderr, "zolk: --server erwartet HOST oder HOST:PORT, nicht \"%s\"\n", qPrintable(host));
        return 2;
    }
    if (befehlszeile.Parser.isSet(ordner) && befehlszeile.Parser.value(ordner).isEmpty()) {
        std::fprintf(stderr, "zolk: --ordner erwartet einen Ordner\n");
        return 2;
    }

    const QString benutzerdaten =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zolk"));
    const TSpielordner spielordner = SpielordnerWaehlen(
        OrdnerlageErmitteln(QCoreApplication::applicationDirPath(), befehlszeile.Parser.value(ordner), benutzerdaten,
                            QStringLiteral(ZOLK_DATENORDNER_RELATIV)));
    if (!SpielordnerAnlegen(spielordner))
        std::fprintf(stderr, "zolk: kann den Ordner \"%s\" nicht anlegen\n", qPrintable(spielordner.Benutzer));

    // One game per folder; a second start leaves every file of the first alone.
    const TSpielsperre sperre(spielordner.Benutzer);
    if (sperre.Vergeben()) {
        std::fprintf(stderr, "zolk: %s\n", qPrintable(sperre.Meldung()));
        QMessageBox::warning(nullptr, QStringLiteral("Zolk"), sperre.Meldung());
        return 1;
    }

    TForm1 form1(spielordner);
    form1.ServerSetzen(host);
    // A logout, a shutdown or Ctrl+C close the game as its window's close does.
    const TSignalwaechter signale([&form1](int) { form1.Beenden(); });
    QObject::connect(&anwendung, &QGuiApplication::commitDataRequest, &form1,
                     [&form1](QSessionManager&) { form1.Sichern(); });
    form1.show();
    anwendung.exec();
    return 0;
}
