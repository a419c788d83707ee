// SPDX-License-Identifier: GPL-3.0-or-later
// From a gamepad's d-pad to the direction the next step reads, beside the same for an arrow key.
// The real window waits for the start of an attempt (no step runs between), and the d-pad or the
// arrow keys turn the snake left and right in turn. A pad's time runs from SDL's virtual pad
// changing its button to the controller holding the new direction; a key's from the key press
// posted to the window (as the window system hands it over) to the same. The pad wakes the reader
// through its node, as in the game. Also the processor time of a connected pad at rest.
#include "Virtuellespad.h"
#include "app/Unit1.h"
#include "common/Spielpad.h"
#include "game/Klang.h"
#include "game/Zolk.h"
#include "level/Spielfeldbau.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>

namespace {

using Uhr = std::chrono::steady_clock;

// The window on a small playfield, its game waiting for the start, with a virtual pad taken.
struct TAufbau {
    QTemporaryDir Ordner;
    TVirtuellesPad Pad;
    std::unique_ptr<TForm1> Fenster;

    explicit TAufbau(bool mitSpiel = true) {
        const std::string mauer(36, '#');
        const std::string frei = "#" + std::string(34, '.') + "#";
        Spielfeldbau::Schreiben(Ordner.path(), "Flur.spf",
                                Spielfeldbau::Plan({mauer, frei, "#" + std::string(33, '.') + "g#", frei, mauer},
                                                   {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
        Fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        // The virtual pad wakes the reader through its pipe, as a real pad through its event node.
        Fenster->Spielpad().VirtuellerWeckpfad = &TVirtuellesPad::Weckpfad;
        Fenster->show();
        Fenster->activateWindow();
        QTest::qWaitForWindowActive(Fenster.get());
        QTest::qWaitFor([&] { return Fenster->Spielpad().Gestartet(); }, 2000);
        Fenster->Spielpad().Nachsehen();
        if (mitSpiel)
            QTest::keyClick(Fenster.get(), Qt::Key_S);
    }

    bool Bereit() const {
        return Pad.Angesteckt() && Fenster->Spielpad().Anzahl() == 1 && Fenster->Spiel()->WartetAufStart();
    }

    // Runs the event loop for 8 ms plus a random part of the reader's period, so that a press
    // falls anywhere between two of its reads, as a thumb's does.
    void Ruhen(std::mt19937& zufall) const {
        QTest::qWait(2 * TSpielpad::AbfrageMs);
        std::uniform_int_distribution<int> teil(0, TSpielpad::AbfrageMs * 1000 - 1);
        const Uhr::time_point bis = Uhr::now() + std::chrono::microseconds(teil(zufall));
        while (Uhr::now() < bis)
            QCoreApplication::processEvents();
    }

    // Seconds until the controller holds `richtung`; negative after a second without.
    double Warten(Uhr::time_point anfang, uint8_t richtung) const {
        const Uhr::time_point frist = anfang + std::chrono::seconds(1);
        while (Fenster->Spiel()->Richtung() != richtung) {
            if (Uhr::now() > frist)
                return -1;
            QCoreApplication::processEvents();
        }
        return std::chrono::duration<double>(Uhr::now() - anfang).count();
    }
};

void BM_Padrichtung(benchmark::State& state) {
    TAufbau aufbau;
    if (!aufbau.Bereit()) {
        state.SkipWithError("no virtual pad or no game");
        return;
    }
    std::mt19937 zufall(30);
    bool links = false;
    for (auto _ : state) {
        links = !links;
        // The other d-pad button is let go first, as a thumb does; the reader sees that too.
        aufbau.Pad.Knopf(links ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
        aufbau.Ruhen(zufall);
        const Uhr::time_point anfang = Uhr::now();
        aufbau.Pad.Knopf(links ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        const double sekunden = aufbau.Warten(anfang, links ? 2 : 1);
        if (sekunden < 0) {
            state.SkipWithError("the direction did not arrive");
            return;
        }
        state.SetIterationTime(sekunden);
    }
}

void BM_Tastenrichtung(benchmark::State& state) {
    TAufbau aufbau;
    if (!aufbau.Bereit()) {
        state.SkipWithError("no game");
        return;
    }
    std::mt19937 zufall(30);
    bool links = false;
    for (auto _ : state) {
        links = !links;
        aufbau.Ruhen(zufall);
        const Uhr::time_point anfang = Uhr::now();
        QCoreApplication::postEvent(aufbau.Fenster.get(),
                                    new QKeyEvent(QEvent::KeyPress, links ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier));
        const double sekunden = aufbau.Warten(anfang, links ? 2 : 1);
        if (sekunden < 0) {
            state.SkipWithError("the direction did not arrive");
            return;
        }
        state.SetIterationTime(sekunden);
    }
}

// The process's processor time while a pad is connected and nothing is pressed, as a share of one
// core: in the menu and in a paused attempt. Reported as the counter "Kernanteil_%".
void PadInRuhe(benchmark::State& state, bool pause) {
    TAufbau aufbau(pause);
    if (!aufbau.Pad.Angesteckt() || aufbau.Fenster->Spielpad().Anzahl() != 1) {
        state.SkipWithError("no virtual pad");
        return;
    }
    if (pause) {
        QTest::keyClick(aufbau.Fenster.get(), Qt::Key_Space);
        QTest::keyClick(aufbau.Fenster.get(), Qt::Key_P);
        if (!aufbau.Fenster->Spiel()->Pausiert()) {
            state.SkipWithError("no pause");
            return;
        }
    }
    QTest::qWait(200);
    double anteil = 0;
    for (auto _ : state) {
        timespec vorher{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &vorher);
        const Uhr::time_point anfang = Uhr::now();
        // The event loop itself, as in the game (QTest::qWait would poll every few milliseconds).
        QEventLoop schleife;
        QTimer::singleShot(2000, &schleife, &QEventLoop::quit);
        schleife.exec();
        timespec nachher{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &nachher);
        const double cpu = static_cast<double>(nachher.tv_sec - vorher.tv_sec) +
                           static_cast<double>(nachher.tv_nsec - vorher.tv_nsec) / 1e9;
        anteil = 100.0 * cpu / std::chrono::duration<double>(Uhr::now() - anfang).count();
    }
    state.counters["Kernanteil_%"] = anteil;
}

void BM_PadInRuheMenue(benchmark::State& state) {
    PadInRuhe(state, false);
}

void BM_PadInRuhePause(benchmark::State& state) {
    PadInRuhe(state, true);
}

BENCHMARK(BM_PadInRuheMenue)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadInRuhePause)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Padrichtung)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tastenrichtung)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
