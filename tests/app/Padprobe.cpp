// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window with one of SDL's virtual pads attached, for trying the pad on the real
// program under a window manager (tests/app/padprobe.sh). Test aid only, never installed: the
// game itself has no way to attach a pad from outside.
//
//   zolk-padprobe ORDNER [NAME]  the window on ORDNER, NAME as the name given last; without a Spielfelder folder there, it
//                              gets one with "Haken": the snake runs right along the top row to
//                              a goal, must be turned down the right edge and left along the
//                              bottom row to the second goal (walls only stop it meanwhile).
//
// Reads one command a line on the standard input and answers each with the game's state:
//   druecken KNOPF     press and release (a b x y back start dpup dpdown dpleft dpright ...)
//   stick X Y          the left stick's axes, -32768 to 32767
//   abziehen | anstecken | zustand
#include "Virtuellespad.h"
#include "level/Spielfeldbau.h"
#include "app/Unit1.h"
#include "common/Spielpad.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void Zustand(TForm1& fenster) {
    TZolk* spiel = fenster.Spiel();
    QWidget* modal = QApplication::activeModalWidget();
    std::printf("pads=%d laeuft=%d aktion=%d pause=%d richtung=%d punkte=%d ton=%d name=%s modal=%s aktiv=%s\n",
                fenster.Spielpad().Anzahl(), spiel && spiel->Laeuft(), spiel && spiel->AktionLaeuft(),
                spiel && spiel->Pausiert(), spiel ? spiel->Richtung() : -1, spiel ? spiel->Punkte() : -1,
                fenster.TonAn(), fenster.Namensfrage().Spielername.c_str(),
                modal ? modal->metaObject()->className() : "-",
                QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "-");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Aufruf: zolk-padprobe ORDNER [NAME]\n");
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    if (!QDir(ordner).exists(QStringLiteral("Spielfelder")))
        Spielfeldbau::Schreiben(ordner, "Haken.spf",
                                Spielfeldbau::Plan({"############", "#.........g#", "#.########.#", "#.########.#",
                                                    "#g.........#", "############"},
                                                   {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    TForm1 fenster(ordner);
    if (argc == 3)
        fenster.Namensfrage().Spielername = argv[2];
    fenster.show();
    auto pad = std::make_unique<TVirtuellesPad>();
    QTimer::singleShot(500, &fenster, [&] { fenster.Spielpad().Nachsehen(); });

    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray rest;
    QObject::connect(&eingabe, &QSocketNotifier::activated, &fenster, [&] {
        char puffer[512];
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0) {
            eingabe.setEnabled(false);
            return;
        }
        rest.append(puffer, n);
        for (qsizetype ende; (ende = rest.indexOf('\n')) >= 0;) {
            const QList<QByteArray> teile = rest.left(ende).simplified().split(' ');
            rest.remove(0, ende + 1);
            const QByteArray befehl = teile.value(0);
            if (befehl == "druecken" && teile.size() == 2 && pad) {
                const SDL_GameControllerButton knopf = SDL_GameControllerGetButtonFromString(teile[1].constData());
                pad->Knopf(knopf, true);
                // Let go once the reader has seen it, as a thumb does after a moment.
                QTimer::singleShot(80, &fenster, [&pad, knopf] {
                    if (pad)
                        pad->Knopf(knopf, false);
                });
            } else if (befehl == "stick" && teile.size() == 3 && pad) {
                pad->Achse(SDL_CONTROLLER_AXIS_LEFTX, teile[1].toInt());
                pad->Achse(SDL_CONTROLLER_AXIS_LEFTY, teile[2].toInt());
            } else if (befehl == "abziehen") {
                pad.reset();
            } else if (befehl == "anstecken" && !pad) {
                pad = std::make_unique<TVirtuellesPad>();
                fenster.Spielpad().Nachsehen();
            }
            QTimer::singleShot(150, &fenster, [&fenster] { Zustand(fenster); });
        }
    });
    anwendung.exec();
    return 0;
}
