// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as the player waits for it: from starting the game's process to its first painted
// menu, with the bundled playfields and with 2000 playfields in the folder. The game, started
// with ZOLK_STARTMESSUNG set, writes a line when it has painted the menu and closes; the time is
// taken from before the process start to the arrival of that line. A memcpy of the window
// surface, measured in the same run, is the yardstick.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// The game in a folder of its own with the playfields asked for: the bundled ones, or `anzahl`
// copies of them under names of their own.
class TSpielordner {
public:
    explicit TSpielordner(int anzahl) {
        const QDir ordner(Ordner.path());
        Programm = ordner.filePath(QStringLiteral("zolk"));
        QFile::copy(QStringLiteral(ZOLK_PROGRAMM), Programm);
        QFile(Programm).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ordner.mkpath(QStringLiteral("Spielfelder"));
        const QDir quelle(QStringLiteral(ZOLK_SPIELFELDER));
        const QStringList felder = quelle.entryList({QStringLiteral("*.spf")}, QDir::Files, QDir::Name);
        const QDir ziel(ordner.filePath(QStringLiteral("Spielfelder")));
        if (anzahl == 0) {
            for (const QString& name : felder)
                QFile::copy(quelle.filePath(name), ziel.filePath(name));
        } else {
            for (int i = 0; i < anzahl && !felder.isEmpty(); ++i)
                QFile::copy(quelle.filePath(felder[i % felder.size()]),
                            ziel.filePath(QStringLiteral("Feld%1.spf").arg(i, 4, 10, QLatin1Char('0'))));
        }
        Felder = static_cast<int>(ziel.entryList({QStringLiteral("*.spf")}, QDir::Files).size());
    }

    // Seconds from the process start to the line of the painted menu; negative on failure.
    double Starten() const {
        QProcess spiel;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("ZOLK_STARTMESSUNG"), QStringLiteral("1"));
        spiel.setProcessEnvironment(umgebung);
        spiel.setProgram(Programm);
        const auto anfang = std::chrono::steady_clock::now();
        spiel.start();
        double sekunden = -1;
        while (spiel.waitForReadyRead(30'000)) {
            if (spiel.readAllStandardOutput().contains("Menue gezeichnet")) {
                sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
                break;
            }
        }
        if (!spiel.waitForFinished(30'000))
            spiel.kill();
        return sekunden;
    }

    int Felder = 0;

private:
    QTemporaryDir Ordner;
    QString Programm;
};

void BM_Start(benchmark::State& state) {
    const TSpielordner ordner(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const double sekunden = ordner.Starten();
        if (sekunden < 0) {
            state.SkipWithError("the game painted no menu");
            return;
        }
        state.SetIterationTime(sekunden);
    }
    state.counters["spielfelder"] = ordner.Felder;
}

// The yardstick: the whole 920 x 710 window surface copied with memcpy.
void BM_Fensterkopie(benchmark::State& state) {
    const size_t bytes = size_t{920} * 710 * 4;
    std::vector<unsigned char> quelle(bytes, 0x5A);
    std::vector<unsigned char> ziel(bytes);
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), bytes);
        benchmark::DoNotOptimize(ziel.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Start)->Arg(0)->Arg(2000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fensterkopie)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The game shows its window off-screen unless a platform is given (xcb under Xvfb, say).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
