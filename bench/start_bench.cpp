// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as the player waits for it: from starting the game's process to its first painted
// menu, with the bundled playfields and with 2000 playfields in the folder. The game, started
// with ZOLK_STARTMESSUNG set, writes a line when it has painted the menu and closes; the time is
// taken from before the process start to the arrival of that line. A memcpy of the window
// surface, measured in the same run, is a yardstick; the floor is an empty 920 x 710 window built
// with the same Qt (leerfenster), started in turn with the game in BM_StartGegenLeerfenster.
//
// With --xvfb the programs show their windows on an Xvfb of the benchmark's own with openbox, so
// that the time runs to the window mapped, framed and painted.
#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Seconds from the start of the program to its line saying that it has painted; negative on
// failure.
double Gezeichnet(const QString& programm) {
    QProcess prozess;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("ZOLK_STARTMESSUNG"), QStringLiteral("1"));
    prozess.setProcessEnvironment(umgebung);
    prozess.setProgram(programm);
    const auto anfang = std::chrono::steady_clock::now();
    prozess.start();
    double sekunden = -1;
    QByteArray gelesen;
    while (prozess.waitForReadyRead(30'000)) {
        gelesen += prozess.readAllStandardOutput();
        if (gelesen.contains("gezeichnet")) {
            sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
            break;
        }
    }
    if (!prozess.waitForFinished(30'000))
        prozess.kill();
    return sekunden;
}

// An X server of the benchmark's own (Xvfb, on the display it picks) with openbox; DISPLAY and
// the xcb platform are set for the programs started while it lives.
class TXvfb {
public:
    TXvfb() {
        Server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray nummer;
        while (!nummer.contains('\n') && Server.waitForReadyRead(10'000))
            nummer += Server.readAllStandardOutput();
        if (nummer.trimmed().isEmpty())
            return;
        Anzeige = QStringLiteral(":") + QString::fromLatin1(nummer.trimmed());
        qputenv("DISPLAY", Anzeige.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        Verwalter.start(QStringLiteral("openbox"), {});
        // Up when it has named itself on the root window.
        for (int i = 0; i < 100; ++i) {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            xprop.waitForFinished(5000);
            if (xprop.readAllStandardOutput().contains("window id"))
                break;
            QThread::msleep(50);
        }
    }
    ~TXvfb() {
        for (QProcess* p : {&Verwalter, &Server}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }
    QString Anzeige;

private:
    QProcess Server;
    QProcess Verwalter;
};

double Median(std::vector<double> werte) {
    if (werte.empty())
        return 0;
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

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
    double Starten() const { return Gezeichnet(Programm); }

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

// The game with its bundled playfields and the empty window, started in turn: the iteration time
// is the game's; the counters give the medians of both in milliseconds and their ratio.
void BM_StartGegenLeerfenster(benchmark::State& state) {
    const TSpielordner ordner(0);
    std::vector<double> spiel;
    std::vector<double> leer;
    for (auto _ : state) {
        const double l = Gezeichnet(QStringLiteral(ZOLK_LEERFENSTER));
        const double s = ordner.Starten();
        if (l < 0 || s < 0) {
            state.SkipWithError(l < 0 ? "the empty window painted nothing" : "the game painted no menu");
            return;
        }
        leer.push_back(l * 1000);
        spiel.push_back(s * 1000);
        state.SetIterationTime(s);
    }
    state.counters["spiel_ms"] = Median(spiel);
    state.counters["leer_ms"] = Median(leer);
    state.counters["verhaeltnis"] = Median(leer) > 0 ? Median(spiel) / Median(leer) : 0;
    state.counters["xvfb"] = qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("xcb") ? 1 : 0;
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
BENCHMARK(BM_StartGegenLeerfenster)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fensterkopie)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The game shows its window off-screen unless a platform is given (xcb under Xvfb, say) or
    // --xvfb asks for an X server of the benchmark's own.
    std::vector<char*> argumente;
    bool mitXvfb = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--xvfb") == 0)
            mitXvfb = true;
        else
            argumente.push_back(argv[i]);
    }
    argc = static_cast<int>(argumente.size());
    argv = argumente.data();
    QCoreApplication anwendung(argc, argv);
    std::unique_ptr<TXvfb> xvfb;
    if (mitXvfb) {
        xvfb = std::make_unique<TXvfb>();
        if (xvfb->Anzeige.isEmpty()) {
            std::fputs("start_bench: Xvfb startet nicht\n", stderr);
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
