#include "Unit1.h"
#include "selection/Katalog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#ifndef ZOLK_SERVER
#define ZOLK_SERVER ""
#endif

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zolk"));

    QCommandLineParser befehlszeile;
    befehlszeile.addHelpOption();
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Der Server mit dem Spielfeldkatalog (HOST oder HOST:PORT)."),
                                    QStringLiteral("HOST[:PORT]"), QStringLiteral(ZOLK_SERVER));
    befehlszeile.addOption(server);
    befehlszeile.process(anwendung);
    const QString host = befehlszeile.value(server);
    if (!host.isEmpty() && Katalogadresse(host).isEmpty()) {
        std::fprintf(stderr, "zolk: --server erwartet HOST oder HOST:PORT, nicht \"%s\"\n", qPrintable(host));
        return 2;
    }

    TForm1 form1(QCoreApplication::applicationDirPath());
    form1.ServerSetzen(host);
    form1.show();
    anwendung.exec();
    return 0;
}
