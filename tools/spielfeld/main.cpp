#include "werkzeuge/Kopflosspiel.h"
#include "werkzeuge/Spielfeldwerkzeug.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <string_view>

namespace {

using TAusfuehren = int (*)(const QStringList& argumente, QTextStream& aus, QTextStream& fehler);

struct TBefehl {
    std::string_view Name;
    std::string_view Aufruf;
    TAusfuehren Ausfuehren;
};

// Every subcommand: its name, its arguments, and the library function that runs it.
constexpr TBefehl Befehle[] = {
    {"bauen", "bauen QUELLE.json ZIEL.spf", Spielfeldwerkzeug::Bauen},
    {"zeigen", "zeigen DATEI.spf", Spielfeldwerkzeug::Zeigen},
    {"spielen", "spielen DATEI.spf --zuege FOLGE", Kopflosspiel::Spielen},
    {"bild", "bild DATEI.spf [--zuege FOLGE] ZIEL.png", Kopflosspiel::Bild},
};

QtMessageHandler QtMeldungen = nullptr;

// Qt's notes pass through, except the one about a missing runtime folder that every headless
// start prints.
void Meldungen(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (!text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        QtMeldungen(art, ort, text);
}

int Aufruf(QTextStream& fehler) {
    fehler << "Aufruf:\n";
    for (const TBefehl& befehl : Befehle)
        fehler << "  spielfeld " << QString::fromLatin1(befehl.Aufruf) << "\n";
    return Spielfeldwerkzeug::Aufruffehler;
}

} // namespace

int main(int argc, char* argv[]) {
    // Pictures and fonts need a GUI application; the tool runs without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtMeldungen = qInstallMessageHandler(Meldungen);
    QGuiApplication anwendung(argc, argv);
    QTextStream aus(stdout);
    QTextStream fehler(stderr);

    const QStringList argumente = anwendung.arguments().mid(1);
    if (argumente.isEmpty())
        return Aufruf(fehler);
    for (const TBefehl& befehl : Befehle)
        if (argumente[0] == QLatin1String(befehl.Name))
            return befehl.Ausfuehren(argumente.mid(1), aus, fehler);
    fehler << "unbekannter Befehl: " << argumente[0] << "\n";
    return Aufruf(fehler);
}
