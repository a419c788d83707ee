// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The command line of the game and the workshop, read before the program makes its
// QApplication, so that nothing of it needs a display.
namespace Befehlszeile {

// The arguments without Qt's own options of the window system and the widgets (-platform xcb,
// -style=fusion, --reverse …, each with its value): the QApplication made later takes them.
QStringList OhneQtOptionen(const QStringList& argumente);

// Whether the window system can be reached at all: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
// is set, or the line names a platform or display.
bool AnzeigeDa(const QStringList& argumente);

// What is wrong with a line the parser refused, in German, without the program's name.
QString Fehlertext(const QCommandLineParser& parser, const QStringList& argumente);

// Reads the line in a core application of its own: --help and --version print (German, version
// with a newline) and give 0, an option error goes to the standard error output and gives 2, a
// start without any display says so and gives 1. Nothing when the program goes on. `einrichten` adds the
// program's description and options (help and version are added here); `benennen` names the application and
// its version; `pruefen` says what is wrong with the values read (empty: nothing).
std::optional<int> Vorpruefen(int argc, char* argv[], const std::function<void()>& benennen,
                              const std::function<void(QCommandLineParser&)>& einrichten,
                              const std::function<QString(const QCommandLineParser&)>& pruefen = {});

} // namespace Befehlszeile
