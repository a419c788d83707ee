// SPDX-License-Identifier: GPL-3.0-or-later
// One game step with its window update, the copy of the working surface into the window and the
// tick clock's punctuality, against a plain memcpy of the window surface as the yardstick.
//
// The playfield: the file given as --spielfeld=PATH or in ZOLK_BENCH_SPIELFELD (the largest
// bundled one, for example), else a generated 40 x 30 playfield with a 1600 x 1200 picture. Its
// pictures are kept and its grid replaced, so that the snake can mow the field row by row: all
// free for the ordinary step, all recurring elements for the eating step.
#include "common/Echtzeit.h"
#include "common/Leinwand.h"
#include "game/Klang.h"
#include "game/Leinwandfenster.h"
#include "game/Spielfenster.h"
#include "game/Zolk.h"
#include "highscore/Spielernamenfrage.h"
#include "level/Spielfelddatei.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FensterBreite = TLeinwandfenster::Breite;
constexpr int FensterHoehe = TLeinwandfenster::Hoehe;
constexpr int32_t CodeWiederkehrend = 302;

QString Spielfeldquelle; // from the command line or the environment; empty: generated

using Messuhr = std::chrono::steady_clock;

// A window of the size given whose screen is an image: the repaints asked for are brought from
// the canvas to the screen as the main window's paint event does, after each step. It notes when
// each step began.
class TBenchfenster final : public TSpielfenster {
public:
    TBenchfenster(int breite, int hoehe)
        : Bild(breite, hoehe, QImage::Format_RGB32), Schirm(breite, hoehe, QImage::Format_RGB32) {
        Bild.fill(Qt::black);
        Schirm.fill(Qt::black);
    }

    TLeinwand& Leinwand() override {
        Ganz = true;
        return Flaeche;
    }
    TLeinwand& LeinwandOhneNeuzeichnen() override {
        Schrittanfaenge.push_back(Messuhr::now());
        return Flaeche;
    }
    int ClientBreite() const override { return Bild.width(); }
    int ClientHoehe() const override { return Bild.height(); }
    void Neuzeichnen() override { Ganz = true; }
    void BereichNeuzeichnen(const TRechteck& bereich) override { Bereiche.push_back(bereich.Qt()); }
    void NachrichtenVerarbeiten() override { QCoreApplication::processEvents(); }
    std::vector<std::string> Spielliste() const override { return {}; }
    bool Freispiel() const override { return false; }
    int32_t ListenKennung() const override { return 0; }
    std::string ListenTitel() const override { return {}; }
    bool DownloadLaeuft() const override { return false; }
    TAntwort Meldung(const QString&, const QString&) override { return TAntwort::OK; }

    // The paint event: the rectangles asked for, or the whole surface.
    void Zeigen() {
        QPainter maler(&Schirm);
        if (Ganz) {
            maler.drawImage(0, 0, Bild);
        } else {
            for (const QRect& r : Bereiche)
                maler.drawImage(r, Bild, r);
        }
        Ganz = false;
        Bereiche.clear();
    }

    std::vector<Messuhr::time_point> Schrittanfaenge;

private:
    QImage Bild;
    QImage Schirm;
    TLeinwand Flaeche{Bild};
    std::vector<QRect> Bereiche;
    bool Ganz = true;
};

TBildeintrag Rechteckbild(int breite, int hoehe, TFarbe farbe) {
    TBildeintrag e;
    e.Breite = breite;
    e.Hoehe = hoehe;
    e.Rechtecke = {{static_cast<int32_t>(farbe), 0, 0, breite, hoehe}};
    e.Bild.NeueGroesse(breite, hoehe);
    e.Bild.Bilddaten().fill(RgbAusFarbe(farbe));
    return e;
}

TSpielfelddaten Erzeugt() {
    TSpielfelddaten d;
    d.Spielfeldart = 1;
    d.Schrittdauer = 100;
    d.Zeitvorgabe = 300;
    d.Zeitbonus = 1;
    d.Raster = Rechteckbild(40, 30, 0);
    // A picture with some structure, so that the copies move real pixels.
    TBildeintrag bild = Rechteckbild(1600, 1200, 0x206020);
    for (int y = 0; y < 1200; y += 40)
        for (int x = (y / 40) % 2 * 40; x < 1600; x += 80)
            bild.Rechtecke.push_back({0x307030, x, y, x + 40, y + 40});
    d.Spielfeldbild = bild;
    TBildeintrag kopf = Rechteckbild(40, 40, 0x0000FF);
    kopf.Rechtecke.push_back({0xFF00FF, 0, 0, 4, 4});
    kopf.Bild.Transparent = true;
    kopf.Bild.TransparenteFarbe = 0xFF00FF;
    d.Kopfbild = kopf;
    d.Koerperbild = kopf;
    return d;
}

// The playfield with its grid replaced: `fuellung` everywhere, one goal in the bottom-right
// corner (never reached, so the playfield is never completed), the snake along the top row.
QByteArray Vorbereitet(int32_t fuellung, int32_t schrittdauer) {
    TSpielfelddaten d = Erzeugt();
    if (!Spielfeldquelle.isEmpty()) {
        QFile datei(Spielfeldquelle);
        if (!datei.open(QIODevice::ReadOnly) ||
            SpielfeldDekodieren(datei.readAll(), SpielfeldKennungstext, d) != TLesestand::Gelesen) {
            d = Erzeugt();
            Spielfeldquelle.clear();
        }
    }
    const int spalten = d.Raster.Bild.Breite();
    const int reihen = d.Raster.Bild.Hoehe();
    const int zelle = Zellgroesse(d);
    d.Version = 2;
    d.Spielfeldart = 1;
    d.BilderlistenAdresse.clear();
    d.ErsatzbilderAdresse.clear();
    d.HatNachfolger = false;
    d.Schrittdauer = schrittdauer;
    d.Raster = Rechteckbild(spalten, reihen, 0);
    d.Raster.Rechtecke = {{fuellung, 0, 0, spalten, reihen}, {200, spalten - 1, reihen - 1, spalten, reihen}};
    TSpielfelddaten::TElementeintrag ziel;
    ziel.Kennfarbe = 200;
    ziel.Bild = Rechteckbild(zelle, zelle, 0x00A5FF);
    ziel.Art = 1;
    TSpielfelddaten::TElementeintrag wieder;
    wieder.Kennfarbe = CodeWiederkehrend;
    wieder.Bild = Rechteckbild(zelle, zelle, 0x808000);
    wieder.Punkte = 1;
    wieder.Art = 2;
    d.Elemente.insert(d.Elemente.begin(), {ziel, wieder});
    d.Startpositionen = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    return SpielfeldKodieren(d);
}

// A game on the prepared playfield whose snake mows the field row by row; the playfield is
// loaded again (outside the timing) when the snake reaches the second-last row's end.
class TMaehen {
public:
    TMaehen(int32_t fuellung, int breite, int hoehe, int32_t schrittdauer = 100) : Fenster(breite, hoehe) {
        Pfad = QDir(Ordner.path()).filePath(QStringLiteral("Bench.spf"));
        QFile datei(Pfad);
        datei.open(QIODevice::WriteOnly);
        datei.write(Vorbereitet(fuellung, schrittdauer));
        datei.close();
        Spiel = std::make_unique<TZolk>(QString(), Fenster, Namensfrage, Klang, TBrowser());
        Laden();
    }

    void Laden() {
        if (!Spiel->EinzelspielStarten(Pfad))
            std::abort();
        Fenster.Neuzeichnen();
        Spiel->FensterZeichnen();
        Fenster.Zeigen();
        Spalten = Spiel->Level().Matrix().Breite();
        Reihen = Spiel->Level().Matrix().Hoehe();
        Richtung = 1;
    }

    // The direction of the next step, or nothing when the field is mown.
    std::optional<uint8_t> Naechste() {
        const TZolkElemente kopf = Spiel->Level().Kopf();
        if (Richtung == 4) {
            Richtung = kopf.X() == 0 ? 1 : 2;
            return Richtung;
        }
        const bool amRand = (Richtung == 1 && kopf.X() == Spalten - 1) || (Richtung == 2 && kopf.X() == 0);
        if (!amRand)
            return Richtung;
        if (kopf.Y() >= Reihen - 2)
            return std::nullopt;
        Richtung = 4;
        return Richtung;
    }

    void Schritt(benchmark::State& state) {
        std::optional<uint8_t> richtung = Naechste();
        if (!richtung) {
            state.PauseTiming();
            Laden();
            richtung = Naechste();
            state.ResumeTiming();
        }
        Spiel->RichtungSetzen(*richtung);
        Spiel->SchrittAusfuehren();
        Fenster.Zeigen();
    }

    TZolk& Zolk() { return *Spiel; }
    TBenchfenster& Fensterseite() { return Fenster; }
    int Zellen() const { return Spalten * Reihen; }

private:
    QTemporaryDir Ordner;
    QString Pfad;
    TBenchfenster Fenster;
    TSpielernamenfrage Namensfrage;
    TStummerKlang Klang;
    std::unique_ptr<TZolk> Spiel;
    int Spalten = 0;
    int Reihen = 0;
    uint8_t Richtung = 1;
};

void Kennzahlen(benchmark::State& state, TZolk& spiel) {
    const TLevel& level = spiel.Level();
    state.counters["bild_b"] = level.BildBreite();
    state.counters["bild_h"] = level.BildHoehe();
    state.counters["anzeige_b"] = level.Anzeige().Breite();
    state.counters["anzeige_h"] = level.Anzeige().Hoehe();
}

void BM_GewoehnlicherSchritt(benchmark::State& state) {
    TMaehen maehen(0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        maehen.Schritt(state);
    Kennzahlen(state, maehen.Zolk());
    if (maehen.Zolk().Punkte() != 0 || maehen.Zolk().Rundenausgang() != TRundenausgang::Offen)
        state.SkipWithError("the snake left the free cells");
}

void BM_SchrittMitElement(benchmark::State& state) {
    TMaehen maehen(CodeWiederkehrend, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        maehen.Schritt(state);
    Kennzahlen(state, maehen.Zolk());
    if (maehen.Zolk().Punkte() == 0 || maehen.Zolk().Rundenausgang() != TRundenausgang::Offen)
        state.SkipWithError("the snake ate nothing");
}

// The working surface stretched into a 920 x 675 area of the window.
void BM_GestreckteKopie(benchmark::State& state) {
    TMaehen maehen(0, FensterBreite, FensterHoehe);
    QImage fenster(FensterBreite, FensterHoehe, QImage::Format_RGB32);
    TLeinwand leinwand(fenster);
    const TLevel& level = maehen.Zolk().Level();
    const TRechteck ziel{0, 35, FensterBreite, FensterHoehe};
    for (auto _ : state) {
        leinwand.Kopieren(ziel, level.Arbeitsflaeche().Bilddaten(), level.Quellbereich());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{ziel.Breite()} * ziel.Hoehe() * 4);
}

// The yardstick: as many bytes as the 920 x 675 area holds, copied with memcpy.
void BM_Speicherkopie(benchmark::State& state) {
    const size_t bytes = size_t{FensterBreite} * (FensterHoehe - 35) * 4;
    std::vector<unsigned char> quelle(bytes, 0x5A);
    std::vector<unsigned char> ziel(bytes);
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), bytes);
        benchmark::DoNotOptimize(ziel.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The yardstick of the targets: the whole window surface of the size given, copied with
// memcpy.
void BM_Fensterkopie(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 4;
    std::vector<unsigned char> quelle(bytes, 0x5A);
    std::vector<unsigned char> ziel(bytes);
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), bytes);
        benchmark::DoNotOptimize(ziel.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// RealtimeKit as a desktop has it, on a system bus of the benchmark's own: dbus-daemon, polkitd
// (which authorises root) and rtkit-daemon. Needs root, as these daemons do; Fall() says what
// came of it.
class TRealtimeKitUmgebung {
public:
    TRealtimeKitUmgebung() {
        const QString rtkit = QStringLiteral("/usr/libexec/rtkit-daemon");
        const QString polkit = QStringLiteral("/usr/lib/polkit-1/polkitd");
        if (geteuid() != 0 || !QFile::exists(rtkit) || !QFile::exists(polkit) ||
            QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        // The daemons drop to users of their own: they must reach the socket.
        QFile(Ordner.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QString konfiguration = QDir(Ordner.path()).filePath(QStringLiteral("bus.conf"));
        QFile datei(konfiguration);
        if (!datei.open(QIODevice::WriteOnly))
            return;
        datei.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                   "<busconfig><type>system</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                                   "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\"/>"
                                   "<allow own=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
                        .arg(Ordner.path())
                        .toUtf8());
        datei.close();
        Bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + konfiguration,
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        while (Bus.waitForReadyRead(5000) && !Bus.canReadLine()) {
        }
        Adresse = QString::fromUtf8(Bus.readLine()).trimmed();
        if (Adresse.isEmpty())
            return;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), Adresse);
        for (QProcess* dienst : {&Polkit, &Rtkit}) {
            dienst->setProcessEnvironment(umgebung);
            // rtkit-daemon limits its file size to 0: a file as its output would end it.
            dienst->setStandardOutputFile(QProcess::nullDevice());
            dienst->setStandardErrorFile(QProcess::nullDevice());
        }
        Polkit.start(polkit, {QStringLiteral("--no-debug")});
        Rtkit.start(rtkit, {});
        const QDBusConnection verbindung = QDBusConnection::connectToBus(Adresse, QStringLiteral("taktuhr_pruefen"));
        for (int i = 0; i < 200 && verbindung.isConnected(); ++i) {
            const auto* schnittstelle = verbindung.interface();
            if (schnittstelle->isServiceRegistered(QStringLiteral("org.freedesktop.RealtimeKit1")) &&
                schnittstelle->isServiceRegistered(QStringLiteral("org.freedesktop.PolicyKit1")))
                break;
            QThread::msleep(25);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("taktuhr_pruefen"));
        const QString adresse = Adresse;
        Echtzeit = std::make_shared<TEchtzeit>(
            [adresse] { return QDBusConnection::connectToBus(adresse, QStringLiteral("taktuhr")); });
    }
    ~TRealtimeKitUmgebung() {
        for (QProcess* p : {&Rtkit, &Polkit, &Bus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }

    QString Adresse;
    std::shared_ptr<TEchtzeit> Echtzeit; // none when the daemons could not be started

private:
    QTemporaryDir Ordner;
    QProcess Bus;
    QProcess Polkit;
    QProcess Rtkit;
};

std::unique_ptr<TRealtimeKitUmgebung> RealtimeKit;

// Threads that keep the cores busy at ordinary priority while they live.
class TLast {
public:
    explicit TLast(int64_t anzahl) {
        for (int64_t i = 0; i < anzahl; ++i)
            Faeden.emplace_back([this] {
                uint64_t n = 0;
                while (!Ende.load(std::memory_order_relaxed))
                    benchmark::DoNotOptimize(++n);
            });
    }
    ~TLast() {
        Ende = true;
        for (std::thread& f : Faeden)
            f.join();
    }

private:
    std::atomic<bool> Ende{false};
    std::vector<std::thread> Faeden;
};

// The tick clock in a real attempt: 300 steps at the period given (ms), driven by the tick
// thread while the main thread runs its messages, with as many busy threads as the second
// argument says. The third asks RealtimeKit (started by the benchmark, see above) for realtime
// scheduling as the game does; the label tells whether it was granted, refused or missing. Each
// step's start is compared with its schedule, the previous step's start plus the period; the
// counters give the deviation in microseconds.
void BM_Taktuhr(benchmark::State& state) {
    constexpr size_t Schritte = 300;
    const auto periode = std::chrono::milliseconds(state.range(0));
    const TLast last(state.range(1));
    std::shared_ptr<TEchtzeit> echtzeit;
    if (state.range(2) != 0) {
        if (!RealtimeKit)
            RealtimeKit = std::make_unique<TRealtimeKitUmgebung>();
        echtzeit = RealtimeKit->Echtzeit;
    }
    bool gewaehrt = false;
    std::vector<double> abweichungen;
    for (auto _ : state) {
        TMaehen maehen(0, FensterBreite, FensterHoehe, static_cast<int32_t>(state.range(0)));
        maehen.Zolk().Echtzeit = echtzeit;
        if (static_cast<size_t>(maehen.Zellen()) < Schritte + 50) {
            state.SkipWithError("the playfield is too small for 300 steps");
            return;
        }
        TBenchfenster& fenster = maehen.Fensterseite();
        fenster.Schrittanfaenge.clear();
        maehen.Zolk().RichtungSetzen(*maehen.Naechste());
        maehen.Zolk().RundeStarten();
        size_t gesehen = 0;
        gewaehrt = gewaehrt || TEchtzeit::ThreadInEchtzeit();
        while (fenster.Schrittanfaenge.size() <= Schritte && maehen.Zolk().AktionLaeuft()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (fenster.Schrittanfaenge.size() != gesehen) {
                gesehen = fenster.Schrittanfaenge.size();
                fenster.Zeigen();
                if (const std::optional<uint8_t> richtung = maehen.Naechste())
                    maehen.Zolk().RichtungSetzen(*richtung);
            }
        }
        maehen.Zolk().SpielAbbrechen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<Messuhr::time_point>& t = fenster.Schrittanfaenge;
        if (t.size() <= Schritte) {
            state.SkipWithError("the attempt ended early");
            return;
        }
        for (size_t i = 1; i <= Schritte; ++i)
            abweichungen.push_back(
                std::chrono::duration<double, std::micro>(t[i] - t[i - 1] - periode).count());
    }
    std::vector<double> betrag(abweichungen.size());
    std::transform(abweichungen.begin(), abweichungen.end(), betrag.begin(),
                   [](double a) { return a < 0 ? -a : a; });
    std::sort(betrag.begin(), betrag.end());
    const auto anteil = [&](double p) {
        return betrag[std::min(betrag.size() - 1, static_cast<size_t>(p * static_cast<double>(betrag.size())))];
    };
    state.counters["abw_median_us"] = anteil(0.5);
    state.counters["abw_p99_us"] = anteil(0.99);
    state.counters["abw_max_us"] = betrag.back();
    double summe = 0;
    for (const double a : abweichungen)
        summe += a;
    state.counters["abw_mittel_us"] = summe / static_cast<double>(abweichungen.size());
    if (state.range(2) == 0)
        state.SetLabel("ohne RealtimeKit");
    else if (!echtzeit)
        state.SetLabel("RealtimeKit fehlt (nicht root oder nicht installiert)");
    else
        state.SetLabel(gewaehrt ? "RealtimeKit gewaehrt" : "RealtimeKit verweigert");
}

BENCHMARK(BM_GewoehnlicherSchritt)
    ->Args({FensterBreite, FensterHoehe})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK(BM_SchrittMitElement)
    ->Args({FensterBreite, FensterHoehe})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK(BM_GestreckteKopie)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Speicherkopie)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Fensterkopie)
    ->Args({FensterBreite, FensterHoehe})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK(BM_Taktuhr)
    ->ArgNames({"ms", "last", "rtkit"})
    ->ArgsProduct({{100}, {0, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> argumente;
    for (int i = 0; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--spielfeld="))
            Spielfeldquelle = QString::fromLocal8Bit(a.mid(12));
        else
            argumente.push_back(argv[i]);
    }
    if (Spielfeldquelle.isEmpty())
        Spielfeldquelle = qEnvironmentVariable("ZOLK_BENCH_SPIELFELD");
    int anzahl = static_cast<int>(argumente.size());
    QGuiApplication anwendung(anzahl, argumente.data());
    benchmark::Initialize(&anzahl, argumente.data());
    if (benchmark::ReportUnrecognizedArguments(anzahl, argumente.data()))
        return 1;
    benchmark::AddCustomContext("spielfeld", Spielfeldquelle.isEmpty()
                                                 ? std::string("erzeugt 40x30, Bild 1600x1200")
                                                 : Spielfeldquelle.toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RealtimeKit.reset();
    return 0;
}
