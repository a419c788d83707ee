// SPDX-License-Identifier: GPL-3.0-or-later
// The sorted lists with many names: the start of the game with a high-score file of many time
// lists (the list chooser is filled at the start), and the selection dialog's ">>", "<<" and the
// restore of its lists from the settings file. Names are German-looking and unsorted.
#include "app/Unit1.h"
#include "game/Klang.h"
#include "highscore/Bestenliste.h"
#include "highscore/Bestenlistenauswahl.h"
#include "highscore/Spielernamenfrage.h"
#include "selection/SpielfeldAuswahl.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// n distinct names in no order, some with umlauts (Windows-1252), some in lower case.
std::vector<std::string> Namen(int n) {
    static const char* const Woerter[] = {"Wiese", "\xC4pfel", "acker", "Moor", "\xDC" "ber", "Stra\xDF" "e", "birne",
                                          "\xD6l", "Zaun", "ende"};
    std::vector<std::string> namen;
    namen.reserve(static_cast<size_t>(n));
    uint32_t zufall = 4711;
    for (int i = 0; i < n; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        namen.push_back(std::string(Woerter[(zufall >> 16) % 10]) + " " + std::to_string((zufall >> 8) % 100000) + "-" +
                        std::to_string(i));
    }
    return namen;
}

std::string Listentext(const std::vector<std::string>& namen) {
    std::string text;
    for (const std::string& name : namen)
        text += name + "\r\n";
    return text;
}

// The whole start: the book reads a file of n time lists, the window is shown and its activation
// fills the list chooser.
void BM_StartMitZeitlisten(benchmark::State& zustand) {
    const int n = static_cast<int>(zustand.range(0));
    QTemporaryDir ordner;
    {
        TSpielernamenfrage frage;
        frage.Gefragt = true;
        TBestenliste buch(frage, {});
        const std::vector<std::string> namen = Namen(n);
        for (int i = 0; i < n; ++i) {
            buch.ZeitlisteAnmelden(i + 1, namen[static_cast<size_t>(i)]);
            buch.ErgebnisEintragen(60, i + 1, ""); // an entry, so the list is kept
        }
        QFile datei(QDir(ordner.path()).filePath(QStringLiteral("Bestenliste.dat")));
        datei.open(QIODevice::WriteOnly);
        datei.write(buch.Daten(BestenlisteKennung));
    }
    for (auto _ : zustand) {
        QElapsedTimer uhr;
        uhr.start();
        auto fenster = std::make_unique<TForm1>(ordner.path(), std::make_unique<TStummerKlang>());
        fenster->show();
        while (fenster->Bestenlistenauswahl1().ComboBox1->count() < n + 1)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        zustand.SetIterationTime(static_cast<double>(uhr.nsecsElapsed()) * 1e-9);
        fenster.reset(); // writes the book back: not measured
    }
}
BENCHMARK(BM_StartMitZeitlisten)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListenwahlFuellen(benchmark::State& zustand) {
    const std::vector<std::string> namen = Namen(static_cast<int>(zustand.range(0)));
    TBestenlistenauswahl1 auswahl;
    for (auto _ : zustand)
        auswahl.Fuellen(namen);
}
BENCHMARK(BM_ListenwahlFuellen)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

class TAuswahlbank {
public:
    QTemporaryDir Ordner;
    TSpielernamenfrage Frage;
    TBestenliste Buch{Frage, {}};
    TSpielfeldAuswahl1 Dialog{Ordner.path(), Buch};
};

// ">>": every name of the source list to the end of the play list.
void BM_AlleZumZiel(benchmark::State& zustand) {
    const std::string text = Listentext(Namen(static_cast<int>(zustand.range(0))));
    TAuswahlbank bank;
    for (auto _ : zustand) {
        zustand.PauseTiming();
        bank.Dialog.ZielTextSetzen("");
        bank.Dialog.QuellTextSetzen(text);
        bank.Dialog.SetButtons();
        zustand.ResumeTiming();
        bank.Dialog.IncAllBtn->click();
    }
}
BENCHMARK(BM_AlleZumZiel)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// "<<": every name of the play list sorted into a source list that already holds as many.
void BM_AlleZurQuelle(benchmark::State& zustand) {
    const int n = static_cast<int>(zustand.range(0));
    const std::vector<std::string> namen = Namen(2 * n);
    const std::string quelle = Listentext({namen.begin(), namen.begin() + n});
    const std::string ziel = Listentext({namen.begin() + n, namen.end()});
    TAuswahlbank bank;
    for (auto _ : zustand) {
        zustand.PauseTiming();
        bank.Dialog.QuellTextSetzen(quelle);
        bank.Dialog.ZielTextSetzen(ziel);
        bank.Dialog.SetButtons();
        zustand.ResumeTiming();
        bank.Dialog.ExAllBtn->click();
    }
}
BENCHMARK(BM_AlleZurQuelle)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// "<" with every name of the play list selected.
void BM_AuswahlZurQuelle(benchmark::State& zustand) {
    const int n = static_cast<int>(zustand.range(0));
    const std::string ziel = Listentext(Namen(n));
    TAuswahlbank bank;
    for (auto _ : zustand) {
        zustand.PauseTiming();
        bank.Dialog.QuellTextSetzen("");
        bank.Dialog.ZielTextSetzen(ziel);
        bank.Dialog.DstList->selectAll();
        bank.Dialog.SetButtons();
        zustand.ResumeTiming();
        bank.Dialog.ExcludeBtn->click();
    }
}
BENCHMARK(BM_AuswahlZurQuelle)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The restore of both lists from the settings file at the start (the source list sorts).
void BM_ListenWiederherstellen(benchmark::State& zustand) {
    const int n = static_cast<int>(zustand.range(0));
    const std::string text = Listentext(Namen(n));
    TAuswahlbank bank;
    for (auto _ : zustand) {
        bank.Dialog.ZielTextSetzen(text);
        bank.Dialog.QuellTextSetzen(text);
    }
}
BENCHMARK(BM_ListenWiederherstellen)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
