// SPDX-License-Identifier: GPL-3.0-or-later
#include "Befehlszeile.h"

#include "Qtuebersetzung.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Qt's options of the GUI application and its platform plugins, with and without a value.
constexpr std::array<std::string_view, 15> QtMitWert = {"platform",        "platformpluginpath",
                                                        "platformtheme",   "plugin",
                                                        "qwindowgeometry", "geometry",
                                                        "qwindowtitle",    "title",
                                                        "qwindowicon",     "icon",
                                                        "session",         "style",
                                                        "stylesheet",      "display",
                                                        "qmljsdebugger"};
constexpr std::array<std::string_view, 6> QtOhneWert = {"reverse", "widgetcount", "nograb",
                                                        "dograb",  "sync",        "testability"};

// The name of a single- or double-dash option, and its value when written with "=".
struct TOption {
    QString Name;
    bool MitGleich = false;
};

std::optional<TOption> OptionLesen(const QString& argument) {
    if (!argument.startsWith(u'-') || argument == QStringLiteral("-") || argument == QStringLiteral("--"))
        return std::nullopt;
    QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype gleich = name.indexOf(u'=');
    TOption option;
    if (gleich >= 0) {
        option.MitGleich = true;
        name.truncate(gleich);
    }
    option.Name = name;
    return option;
}

template <size_t N> bool Enthalten(const std::array<std::string_view, N>& namen, const QString& name) {
    for (const std::string_view n : namen)
        if (name == QLatin1StringView(n.data(), static_cast<qsizetype>(n.size())))
            return true;
    return false;
}

QString Programmname(const QStringList& argumente) {
    return argumente.isEmpty() ? QStringLiteral("zolk") : QFileInfo(argumente.front()).fileName();
}

} // namespace

namespace Befehlszeile {

QStringList OhneQtOptionen(const QStringList& argumente) {
    QStringList rest;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString& argument = argumente[i];
        if (argument == QStringLiteral("--")) {
            rest.append(argumente.mid(i));
            break;
        }
        const std::optional<TOption> option = i == 0 ? std::nullopt : OptionLesen(argument);
        if (option && Enthalten(QtOhneWert, option->Name))
            continue;
        if (option && Enthalten(QtMitWert, option->Name)) {
            if (!option->MitGleich)
                ++i; // its value
            continue;
        }
        rest.append(argument);
    }
    return rest;
}

bool AnzeigeDa(const QStringList& argumente) {
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    for (const QString& argument : argumente.mid(1)) {
        const std::optional<TOption> option = OptionLesen(argument);
        if (option &&
            (option->Name == QStringLiteral("platform") || option->Name == QStringLiteral("display")))
            return true;
    }
    return false;
}

QString Fehlertext(const QCommandLineParser& parser, const QStringList& argumente) {
    const QStringList unbekannt = parser.unknownOptionNames();
    if (!unbekannt.isEmpty()) {
        const QString& name = unbekannt.front();
        return QStringLiteral("unbekannte Option „%1%2“")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    // An option that takes a value, last on the line.
    if (argumente.size() > 1) {
        if (const std::optional<TOption> option = OptionLesen(argumente.back()); option && !option->MitGleich)
            return QStringLiteral("„%1“ erwartet einen Wert").arg(argumente.back());
    }
    return parser.errorText();
}

std::optional<int> Vorpruefen(int argc, char* argv[], const std::function<void()>& benennen,
                              const std::function<void(QCommandLineParser&)>& einrichten,
                              const std::function<QString(const QCommandLineParser&)>& pruefen) {
    // A core application needs no display; it goes before the program makes its own.
    QCoreApplication kern(argc, argv);
    if (benennen)
        benennen();
    Qtuebersetzung::Laden(kern); // the parser's own texts in German too
    QCommandLineParser parser;
    const QCommandLineOption hilfe = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (einrichten)
        einrichten(parser);
    const QStringList argumente = QCoreApplication::arguments();
    const QStringList rest = OhneQtOptionen(argumente);
    const bool gelesen = parser.parse(rest);
    if (gelesen &&
        (parser.isSet(hilfe) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version))) {
        parser.process(rest); // prints and ends the program with 0
        return 0;
    }
    const QString fehler = !gelesen ? Fehlertext(parser, rest) : (pruefen ? pruefen(parser) : QString());
    const QString programm = Programmname(argumente);
    if (fehler.isEmpty()) {
        if (!AnzeigeDa(argumente)) {
            // Qt would end the program with an abort.
            std::fprintf(stderr, "%s: keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)\n",
                         qPrintable(programm));
            return 1;
        }
        return std::nullopt;
    }
    std::fprintf(stderr, "%s: %s\nMehr mit „%s --help“.\n", qPrintable(programm), qPrintable(fehler),
                 qPrintable(programm));
    return 2;
}

} // namespace Befehlszeile
