// SPDX-License-Identifier: GPL-3.0-or-later
#include "Befehlszeile.h"
#include "Desktopanmeldung.h"
#include "Qtuebersetzung.h"
#include "Signalwaechter.h"
#include "Spielsperre.h"
#include "Unit1.h"
#include "common/Anwendung.h"
#include "common/Spielordner.h"
#include "netz/Katalog.h"
#include "settings/Eigeneinstellungen.h"
#include "settings/Einstellungen.h"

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

// The game's options.
struct TOptionen {
    QCommandLineOption Ordner{QStringLiteral("ordner"),
                              QStringLiteral("Der Ordner für Einstellungen, Bestenliste und eigene Spielfelder "
                                             "(sonst der Ordner des Programms, wenn er beschreibbar ist und "
                                             "Spielfelder enthält, oder der Ordner des Benutzers)."),
                              QStringLiteral("ORDNER")};
    QCommandLineOption Server{QStringLiteral("server"),
                              QStringLiteral("Der Server mit dem Spielfeldkatalog (HOST oder HOST:PORT)."),
                              QStringLiteral("HOST[:PORT]"), QStringLiteral(ZOLK_SERVER)};

    void Einrichten(QCommandLineParser& parser) const {
        parser.setApplicationDescription(
            QStringLiteral("Zolk, ein Schlangenspiel. Installiert liegt das Spiel in /usr/games/zolk."));
        parser.addOption(Ordner);
        parser.addOption(Server);
    }

    // What is wrong with the values given; empty when nothing is.
    QString Pruefen(const QCommandLineParser& parser) const {
        const QString host = parser.value(Server);
        if (!host.isEmpty() && Katalogadresse(host).isEmpty())
            return QStringLiteral("--server erwartet HOST oder HOST:PORT, nicht \"%1\"").arg(host);
        if (parser.isSet(Ordner) && parser.value(Ordner).isEmpty())
            return QStringLiteral("--ordner erwartet einen Ordner");
        if (!parser.positionalArguments().isEmpty())
            return QStringLiteral("unerwartetes Argument „%1“").arg(parser.positionalArguments().front());
        return {};
    }
};

void Benennen() {
    QCoreApplication::setApplicationName(QStringLiteral("Zolk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOLK_VERSION));
}

} // namespace

int main(int argc, char* argv[]) {
    // Help, version, every option error and a display that does not open end here, before any
    // platform plugin loads.
    const TOptionen optionen;
    const Befehlszeile::TVorpruefung pruefung = Befehlszeile::Vorpruefen(
        argc, argv, Benennen, [&](QCommandLineParser& p) { optionen.Einrichten(p); },
        [&](const QCommandLineParser& p) { return optionen.Pruefen(p); });
    if (pruefung.Ende)
        return *pruefung.Ende;

    Befehlszeile::TQtArgumente qtArgumente(argc, argv, pruefung.Plattform);
    TAnwendung anwendung(qtArgumente.Anzahl(), qtArgumente.Werte());
    Benennen();
    Qtuebersetzung::Laden(anwendung);
    AmDesktopAnmelden(QStringLiteral("zolk"), QStringLiteral("invalid.zolk.Zolk"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    optionen.Einrichten(parser);
    parser.process(anwendung); // read without fault before
    const QCommandLineOption& ordner = optionen.Ordner;
    const QString host = parser.value(optionen.Server);

    const QString benutzerdaten =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zolk"));
    const TSpielordner spielordner = SpielordnerWaehlen(
        OrdnerlageErmitteln(QCoreApplication::applicationDirPath(), parser.value(ordner), benutzerdaten,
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
    // A save killed while it wrote left its new file behind.
    sperre.UeberresteEntfernen({QString::fromLatin1(EinstellungenDateiname),
                                QString::fromLatin1(EigeneEinstellungenDateiname), QStringLiteral("Bestenliste.dat")});

    TForm1 form1(spielordner);
    form1.ServerSetzen(host);
    // A logout, a shutdown or Ctrl+C close the game as its window's close does.
    const TSignalwaechter signale([&form1](int) { form1.Beenden(); });
    QObject::connect(&anwendung, &QGuiApplication::commitDataRequest, &form1,
                     [&form1](QSessionManager&) { form1.Sichern(); });
    form1.show();
    anwendung.exec();
    // A file that could not be saved at the end (told on the standard error output after a
    // signal) makes the run a failure.
    return form1.Ungesichert() ? 1 : 0;
}
