// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkzeugaufruf.h"

#include "Spielfeldwerkzeug.h"

#include <QGuiApplication>

namespace {

// Runs a command-line tool from its table of subcommands: it sets up Qt without a display, finds
// the entry named by the first argument and returns that function's exit code. QtMeldungen keeps
// the handler that was in place before, to which Meldungen forwards what it lets pass.
QtMessageHandler QtMeldungen = nullptr;

// Qt's notes pass through, except the one about a missing runtime folder that every headless
// start prints.
void Meldungen(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (!text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        QtMeldungen(art, ort, text);
}

int Aufruf(QTextStream& fehler, std::string_view werkzeug, std::span<const TWerkzeugbefehl> befehle) {
    fehler << "Aufruf:\n";
    for (const TWerkzeugbefehl& befehl : befehle)
        fehler << "  " << QString::fromLatin1(werkzeug.data(), static_cast<qsizetype>(werkzeug.size())) << " "
               << QString::fromLatin1(befehl.Aufruf.data(), static_cast<qsizetype>(befehl.Aufruf.size())) << "\n";
    return Spielfeldwerkzeug::Aufruffehler;
}

} // namespace

void LaufzeitordnerhinweisAusblenden() {
    // Being static, the handler is exchanged once per process. A second exchange would return
    // Meldungen itself, which would then call itself without end.
    static const QtMessageHandler vorher = qInstallMessageHandler(Meldungen);
    QtMeldungen = vorher;
}

int WerkzeugAusfuehren(int argc, char* argv[], std::string_view werkzeug, std::span<const TWerkzeugbefehl> befehle) {
    // Has to come before the QGuiApplication, which picks its platform when constructed; a
    // platform already set in the environment stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LaufzeitordnerhinweisAusblenden();
    QGuiApplication anwendung(argc, argv);
    QTextStream aus(stdout);
    QTextStream fehler(stderr);

    // For `spielfeld bauen a b` this is [bauen, a, b], and the subcommand receives [a, b].
    const QStringList argumente = anwendung.arguments().mid(1);
    if (argumente.isEmpty())
        return Aufruf(fehler, werkzeug, befehle);
    for (const TWerkzeugbefehl& befehl : befehle)
        if (argumente[0] == QLatin1String(befehl.Name.data(), static_cast<qsizetype>(befehl.Name.size())))
            return befehl.Ausfuehren(argumente.mid(1), aus, fehler);
    fehler << "unbekannter Befehl: " << argumente[0] << "\n";
    return Aufruf(fehler, werkzeug, befehle);
}
