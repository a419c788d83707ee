// SPDX-License-Identifier: GPL-3.0-or-later
#include "Befehlszeile.h"

#include "Anzeigewahl.h"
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
// Names are kept without dashes, as OptionLesen returns them. The list an option stands in decides
// whether the next word goes with it: an option that takes a value but is listed here would leave
// that value behind as an argument of the program.
constexpr std::array<std::string_view, 6> QtOhneWert = {"reverse", "widgetcount", "nograb",
                                                        "dograb",  "sync",        "testability"};

// The name of a single- or double-dash option, and its value when written with "=".
struct TOption {
    // Without the dashes, so "-style" and "--style" both give "style".
    QString Name;
    bool MitGleich = false;
    QString Wert; // after "="
};

// Splits one word of the line: "--style=fusion" gives the name "style" and the value "fusion",
// "-geometry" the name alone. Words without a leading dash, and "-" and "--" by themselves, are no
// options and give nullopt.
std::optional<TOption> OptionLesen(const QString& argument) {
    if (!argument.startsWith(u'-') || argument == QStringLiteral("-") || argument == QStringLiteral("--"))
        return std::nullopt;
    QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    // Only the first "=" splits, so a value may hold further ones. "-title=" sets MitGleich with
    // an empty value, which tells it from "-title", whose value is the next word.
    const qsizetype gleich = name.indexOf(u'=');
    TOption option;
    if (gleich >= 0) {
        option.MitGleich = true;
        option.Wert = name.mid(gleich + 1);
        name.truncate(gleich);
    }
    option.Name = name;
    return option;
}

// Compares the whole name and its case; no abbreviations are accepted.
template <size_t N> bool Enthalten(const std::array<std::string_view, N>& namen, const QString& name) {
    for (const std::string_view n : namen)
        if (name == QLatin1StringView(n.data(), static_cast<qsizetype>(n.size())))
            return true;
    return false;
}

// "/usr/bin/zolk" becomes "zolk"; the fixed name stands in only when the list has no first entry.
QString Programmname(const QStringList& argumente) {
    return argumente.isEmpty() ? QStringLiteral("zolk") : QFileInfo(argumente.front()).fileName();
}

} // namespace

namespace Befehlszeile {

// Filters in one pass and keeps the order: "zolk -platform xcb --foo" leaves "zolk --foo". The
// parser would otherwise refuse Qt's options as unknown.
QStringList OhneQtOptionen(const QStringList& argumente) {
    QStringList rest;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString& argument = argumente[i];
        if (argument == QStringLiteral("--")) {
            // After "--" nothing is an option any more, so the rest is kept unread, the "--"
            // included for the parser.
            rest.append(argumente.mid(i));
            break;
        }
        // The first entry is the program itself and stays, whatever it looks like.
        const std::optional<TOption> option = i == 0 ? std::nullopt : OptionLesen(argument);
        if (option && Enthalten(QtOhneWert, option->Name))
            continue;
        if (option && Enthalten(QtMitWert, option->Name)) {
            // The next word is skipped unread, even when it starts with a dash. If the option is
            // last on the line, the index just runs past the end and the loop stops.
            if (!option->MitGleich)
                ++i; // its value
            continue;
        }
        rest.append(argument);
    }
    return rest;
}

QString QtOption(const QStringList& argumente, const QString& name) {
    QString wert;
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        if (argumente[i] == QStringLiteral("--"))
            break;
        const std::optional<TOption> option = OptionLesen(argumente[i]);
        if (!option || option->Name != name)
            continue;
        // A later occurrence overwrites an earlier one. The option as the last word without a
        // value changes nothing, so "-display :1 -display" still gives ":1".
        if (option->MitGleich)
            wert = option->Wert;
        else if (i + 1 < argumente.size())
            wert = argumente[++i];
    }
    return wert;
}

// Goes from the most exact message to the most general: first the first unknown option, then an
// option at the end of the line without "=", then the parser's own text. Expects the list the
// parser was given, program name first.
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

// Checks in a fixed order: help and version, errors of the line, the job without a window, and the
// display last. Thus neither --help nor an option error depends on a display. If Ende is set the
// program is to end with it; otherwise Plattform goes on to TQtArgumente.
TVorpruefung Vorpruefen(int argc, char* argv[], const std::function<void()>& benennen,
                        const std::function<void(QCommandLineParser&)>& einrichten,
                        const std::function<QString(const QCommandLineParser&)>& pruefen,
                        const std::function<bool(const QCommandLineParser&)>& ohneFenster) {
    // A core application needs no display; it goes before the program makes its own.
    QCoreApplication kern(argc, argv);
    // Done before any output, because the version text is made from the application's name and
    // version.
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
    // parse() only reports a refusal, where process() would end the program itself; so the message
    // and the status 2 are chosen below.
    const bool gelesen = parser.parse(rest);
    TVorpruefung pruefung;
    // Only a line that was read without error gets here: --help beside an unknown option ends as
    // an error. "help-all" is asked by name because addHelpOption() adds it but returns only the
    // help option.
    if (gelesen &&
        (parser.isSet(hilfe) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version))) {
        parser.process(rest); // prints and ends the program with 0
        pruefung.Ende = 0;
        return pruefung;
    }
    // `pruefen` sees the values only after a successful parse; without it, a line that parsed
    // counts as good.
    const QString fehler = !gelesen ? Fehlertext(parser, rest) : (pruefen ? pruefen(parser) : QString());
    const QString programm = Programmname(argumente);
    if (!fehler.isEmpty()) {
        std::fprintf(stderr, "%s: %s\nMehr mit „%s --help“.\n", qPrintable(programm), qPrintable(fehler),
                     qPrintable(programm));
        pruefung.Ende = 2;
        return pruefung;
    }
    // Asked before the display is tried, so such a job also runs where there is none.
    if (ohneFenster && ohneFenster(parser)) {
        pruefung.Plattform = QStringLiteral("offscreen");
        return pruefung;
    }
    // Qt would end the program with an abort where its platform cannot open the display.
    const TAnzeigewahl wahl = TAnzeigewahl::Waehlen(
        TAnzeigewahl::Umgebung(QtOption(argumente, QStringLiteral("platform")),
                               QtOption(argumente, QStringLiteral("display"))),
        TAnzeigewahl::Proben());
    if (!wahl.Fehler.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(programm), qPrintable(wahl.Fehler));
        pruefung.Ende = 1;
        return pruefung;
    }
    // Empty leaves the choice to Qt, and TQtArgumente then keeps a -platform from the line.
    pruefung.Plattform = wahl.Plattform;
    return pruefung;
}

// With "offscreen", "zolk -platform xcb -style=fusion" becomes "zolk -platform offscreen -style
// fusion", so Zahl is 5.
TQtArgumente::TQtArgumente(int argc, char* argv[], const QString& plattform) {
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (i == 0) {
            Texte.push_back(argument);
            if (!plattform.isEmpty()) {
                Texte.push_back("-platform");
                Texte.push_back(plattform.toLocal8Bit());
            }
            continue;
        }
        // The rest is copied unchanged; the inner loop uses up the index, so the outer one ends
        // here.
        if (argument == "--") {
            for (; i < argc; ++i)
                Texte.emplace_back(argv[i]);
            break;
        }
        const std::optional<TOption> option = OptionLesen(QString::fromLocal8Bit(argument));
        const bool mitWert = option && Enthalten(QtMitWert, option->Name);
        // The replacement already stands behind the program name; a platform left here would come
        // later and win, as the last one counts.
        if (mitWert && !plattform.isEmpty() && option->Name == QStringLiteral("platform")) {
            if (!option->MitGleich)
                ++i; // its value
            continue;
        }
        if (mitWert && option->MitGleich) {
            Texte.push_back("-" + option->Name.toLocal8Bit());
            Texte.push_back(option->Wert.toLocal8Bit());
            continue;
        }
        Texte.push_back(argument);
    }
    // The pointers lead into the buffers of Texte, so they are taken only when the list is
    // complete. Changing Texte afterwards would leave them dangling.
    for (QByteArray& text : Texte)
        Zeiger.push_back(text.data());
    // argv ends with a null pointer that the count leaves out, hence Zahl comes from Texte and not
    // from Zeiger.
    Zeiger.push_back(nullptr);
    Zahl = static_cast<int>(Texte.size());
}

} // namespace Befehlszeile
