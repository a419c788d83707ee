// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The command line of the game and the workshop, read before the program makes its
// QApplication, so that nothing of it needs a display.
namespace Befehlszeile {

// The arguments without Qt's own options of the window system and the widgets (-platform xcb,
// -style=fusion, --reverse …, each with its value): the QApplication made later takes them.
QStringList OhneQtOptionen(const QStringList& argumente);

// The value of Qt's option `name` on the line ("-name WERT", "--name WERT", "-name=WERT" …; the
// last one counts, as for Qt); null when the line does not give it.
QString QtOption(const QStringList& argumente, const QString& name);

// What is wrong with a line the parser refused, in German, without the program's name.
QString Fehlertext(const QCommandLineParser& parser, const QStringList& argumente);

// What the check of the line found.
struct TVorpruefung {
    // The program ends with this status: --help and --version printed (0), an option error (2),
    // no display that opens (1).
    std::optional<int> Ende;
    // The platform the program's QApplication runs on instead of the one Qt would choose (which
    // does not open, or "offscreen" for a job without a window); empty: Qt's own.
    QString Plattform;
};

// Reads the line in a core application of its own: --help and --version print (German, version
// with a newline) and give 0, an option error goes to the standard error output and gives 2, a
// start where no display opens says so and gives 1. `einrichten` adds the program's description
// and options (help and version are added here); `benennen` names the application and its version;
// `pruefen` says what is wrong with the values read (empty: nothing); `ohneFenster` says whether
// the line asks for a job that needs no window (it runs on the "offscreen" platform).
TVorpruefung Vorpruefen(int argc, char* argv[], const std::function<void()>& benennen,
                        const std::function<void(QCommandLineParser&)>& einrichten,
                        const std::function<QString(const QCommandLineParser&)>& pruefen = {},
                        const std::function<bool(const QCommandLineParser&)>& ohneFenster = {});

// The arguments for the program's QApplication: Qt's options written "-name=WERT" become the two
// words Qt reads, and the platform of the check replaces any the line named. Lives as long as the
// application, which keeps a reference to the count.
class TQtArgumente {
public:
    TQtArgumente(int argc, char* argv[], const QString& plattform);
    TQtArgumente(const TQtArgumente&) = delete;
    TQtArgumente& operator=(const TQtArgumente&) = delete;

    int& Anzahl() { return Zahl; }
    char** Werte() { return Zeiger.data(); }

private:
    std::vector<QByteArray> Texte;
    std::vector<char*> Zeiger;
    int Zahl = 0;
};

} // namespace Befehlszeile
