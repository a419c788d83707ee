// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window with one of SDL's virtual pads attached, for trying the pad on the real
// program under a window manager (tests/app/padprobe.sh). Test aid only, never installed: the
// game itself has no way to attach a pad from outside.
//
//   zolk-padprobe ORDNER [NAME]  the window on ORDNER, NAME as the name given last; without a
//                              Spielfelder folder there, it gets one with "Haken": the snake runs
//                              right along the top row to a goal, must be turned down the right
//                              edge and left along the bottom row to the second goal (walls only
//                              stop it meanwhile), and "Gerade": a straight run to one goal.
//
// Reads one command a line on the standard input and answers each with the game's state:
//   druecken KNOPF     press and release (a b x y back start dpup dpdown dpleft dpright ...)
//   stick X Y          the left stick's axes, -32768 to 32767
//   abziehen | anstecken | minimieren | zustand
// Each state line has words NAME=VALUE (spaces in values as "_"); "beendet" when the window ended.
#include "Virtuellespad.h"
#include "level/Spielfeldbau.h"
#include "app/Unit1.h"
#include "common/Spielpad.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/SpielernameEingabe.h"
#include "common/Buchstabenraster.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// A text without spaces, for a line of words.
std::string Wort(QString text) {
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text.isEmpty() ? std::string("-") : text.toStdString();
}

void Zustand(TForm1& fenster) {
    TZolk* spiel = fenster.Spiel();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* fokus = modal ? modal->focusWidget() : nullptr;
    QString fokustext = "-";
    if (auto* knopf = qobject_cast<QAbstractButton*>(fokus))
        fokustext = knopf->text();
    else if (auto* raster = qobject_cast<TBuchstabenraster*>(fokus))
        fokustext = QStringLiteral("Raster:") + raster->AktuellerText();
    else if (fokus)
        fokustext = fokus->metaObject()->className();
    QStringList spielliste;
    for (const std::string& datei : fenster.Spielliste())
        spielliste.append(TZolk::Spielfeldname(datei));
    auto* eingabe = qobject_cast<TSpielernameEingabe1*>(modal);
    std::printf("pads=%d laeuft=%d aktion=%d pause=%d richtung=%d punkte=%d ton=%d name=%s modal=%s aktiv=%s "
                "min=%d menue=%d fokus=%s liste=%s spielliste=%s eingabe=%s hinweis=%s ruht=%d\n",
                fenster.Spielpad().Anzahl(), spiel && spiel->Laeuft(), spiel && spiel->AktionLaeuft(),
                spiel && spiel->Pausiert(), spiel ? spiel->Richtung() : -1, spiel ? spiel->Punkte() : -1,
                fenster.TonAn(), fenster.Namensfrage().Spielername.c_str(),
                modal ? modal->metaObject()->className() : "-",
                QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "-",
                fenster.isMinimized(), spiel ? spiel->Menuefokuszelle() : -1, Wort(fokustext).c_str(),
                Wort(QString::fromStdString(fenster.ListenTitel())).c_str(), Wort(spielliste.join(',')).c_str(),
                eingabe ? Wort(eingabe->Edit1->text()).c_str() : "-", Wort(spiel ? spiel->Hinweistext() : QString()).c_str(),
                fenster.Spielpad().Abfragt());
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
    {
        // A second playfield: a straight run to one goal.
        Spielfeldbau::Schreiben(ordner, "Gerade.spf",
                                Spielfeldbau::Plan({"##########", "#.......g#", "##########"}, {{1, 1}, {2, 1}, {3, 1}}));
        Spielfeldbau::Schreiben(ordner, "Haken.spf",
                                Spielfeldbau::Plan({"############", "#.........g#", "#.########.#", "#.########.#",
                                                    "#g.........#", "############"},
                                                   {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    }
    TForm1 fenster(ordner);
    if (argc == 3)
        fenster.Namensfrage().Spielername = argv[2];
    // The virtual pad wakes the reader through its pipe, as a real pad through its device.
    fenster.Spielpad().VirtuellerWeckpfad = &TVirtuellesPad::Weckpfad;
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
                // Let go after a moment, as a thumb does, but not before the reader has seen it:
                // on a busy machine the window may not read the pads for longer than a press.
                auto* loslassen = new QTimer(&fenster);
                loslassen->setInterval(10);
                QObject::connect(loslassen, &QTimer::timeout, &fenster,
                                 [&pad, knopf, loslassen, seit = std::chrono::steady_clock::now()] {
                    const auto vergangen = std::chrono::steady_clock::now() - seit;
                    if (pad && vergangen < std::chrono::milliseconds(80))
                        return;
                    if (pad && !pad->Gelesen(knopf) && vergangen < std::chrono::seconds(5))
                        return;
                    if (pad)
                        pad->Knopf(knopf, false);
                    loslassen->deleteLater();
                    loslassen->stop();
                });
                loslassen->start();
            } else if (befehl == "stick" && teile.size() == 3 && pad) {
                pad->Achse(SDL_CONTROLLER_AXIS_LEFTX, teile[1].toInt());
                pad->Achse(SDL_CONTROLLER_AXIS_LEFTY, teile[2].toInt());
            } else if (befehl == "minimieren") {
                fenster.showMinimized();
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
    std::printf("beendet\n");
    std::fflush(stdout);
    return 0;
}
