// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads on 127.0.0.1.
// Through tinyproxy: a catalogue of 1000 entries fetched and listed in the playfield selection,
// and a playfield file of about 1 MB fetched, checked and stored.
// From nginx serving files, over HTTP and over HTTPS (HTTP/2, a test authority's certificate):
// a catalogue of 20 000 entries fetched and listed, and 100 playfields of 1 MB fetched in turn.
// From a server that answers with one chunk of 2^63 - 1 bytes sent as fast as the connection takes
// them: the catalogue, a playfield and a picture list, each cut by its cap or cancelled (Esc) 5 ms
// after it began.
// From servers that send trailers without end, a chunk extension without end, or chunks of one
// byte under extensions of 16 KiB: the catalogue's request, with the bytes the server got rid of
// and the memory it took.
// One Esc in the real window: a playfield whose picture and replacement lists name 256 pictures
// each that hang, and a walk through 15 playfields that trickle; the time from the Esc until the
// window is free.
// Needs tinyproxy, nginx and openssl (the test command installs them).
#include "../tests/level/Spielfeldbau.h"
#include "../tests/netz/Flutserver.h"
#include "../tests/netz/Testnginx.h"
#include "../tests/netz/Testserver.h"
#include "../tests/netz/Testzertifikate.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "common/Bild.h"
#include "netz/Netzherunterlader.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "level/Spielfelddatei.h"
#include "netz/Katalog.h"
#include "selection/SpielfeldAuswahl.h"
#include "netz/Downloaddienst.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TUmgebung {
    TTestserver Server;
    std::unique_ptr<TTestproxy> Proxy = std::make_unique<TTestproxy>();
    TDownloaddienst Dienst;
    QTemporaryDir Ordner;

    TUmgebung() {
        Dienst.Proxy = [this] { return TProxyangabe{"127.0.0.1", std::to_string(Proxy->Port())}; };
    }
};

// The servers live until main() ends them, before the application object goes.
std::unique_ptr<TUmgebung> Proxyumgebung;

TUmgebung& Umgebung() {
    if (!Proxyumgebung)
        Proxyumgebung = std::make_unique<TUmgebung>();
    return *Proxyumgebung;
}

// A catalogue of `anzahl` entries whose playfields lie at `basis`.
QByteArray Katalog(int anzahl, const std::string& basis) {
    std::vector<TKatalogeintrag> eintraege;
    for (int i = 0; i < anzahl; ++i)
        eintraege.push_back({1000 + i, "Feld " + std::to_string(i), basis + std::to_string(1000 + i) + ".spf"});
    return TKatalog::Schreiben(eintraege);
}

// Each iteration fetches the catalogue at `adresse` and lists it in a fresh selection.
void KatalogListen(benchmark::State& zustand, TDownloaddienst& dienst, const std::string& adresse, size_t anzahl,
                   const QString& ordner) {
    TSpielernamenfrage frage;
    TBestenliste buch(frage, [](const QString&, const QString&) { return TAntwort::OK; });
    TSpielfeldAuswahl1 auswahl(ordner, buch);
    auswahl.InternetAktiviert = [] { return true; };
    std::optional<TKatalog> katalog;
    auswahl.Katalog = [&]() -> const TKataloglesung* {
        if (!katalog) {
            auto daten = dienst.Holen(adresse, Downloadgrenze::Liste);
            if (!daten)
                return nullptr;
            katalog.emplace(std::move(*daten));
        }
        return &katalog->Lesung();
    };
    for (auto _ : zustand) {
        katalog.reset();
        auswahl.ZielTextSetzen("");
        auswahl.ListenAktualisieren(true);
        if (auswahl.Spielliste().size() != anzahl)
            zustand.SkipWithError("Katalog nicht gelistet");
    }
}

void BM_Katalog1000UeberProxy(benchmark::State& zustand) {
    TUmgebung& u = Umgebung();
    if (!u.Proxy->Laeuft()) {
        zustand.SkipWithError("tinyproxy fehlt");
        return;
    }
    const QByteArray bytes = Katalog(1000, "http://127.0.0.1/daten/");
    u.Server.Anlegen("/daten/zolk/spielfelder/Spielfelder.dat", bytes);
    const std::string adresse =
        u.Server.Adresse(QString::fromLatin1(TKatalog::Pfad.data(), TKatalog::Pfad.size())).toStdString();
    KatalogListen(zustand, u.Dienst, adresse, 1000, u.Ordner.path());
    zustand.counters["Bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Katalog1000UeberProxy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QByteArray EinMegabyteSpielfeld() {
    TSpielfelddaten daten =
        Spielfeldbau::Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    QImage bild(1000, 350, QImage::Format_RGB32);
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
    QByteArray bmp;
    QBuffer puffer(&bmp);
    puffer.open(QIODevice::WriteOnly);
    bild.convertToFormat(QImage::Format_ARGB32).save(&puffer, "BMP");
    daten.Spielfeldbild.Kodierung = TBildkodierung::Bitmapdatei;
    daten.Spielfeldbild.Kodierbyte = 1;
    daten.Spielfeldbild.Dateidaten = bmp;
    return SpielfeldKodieren(daten);
}

void BM_Spielfeld1MBUeberProxy(benchmark::State& zustand) {
    TUmgebung& u = Umgebung();
    if (!u.Proxy->Laeuft()) {
        zustand.SkipWithError("tinyproxy fehlt");
        return;
    }
    const QByteArray feld = EinMegabyteSpielfeld();
    u.Server.Anlegen("/gross.spf", feld);
    const std::string adresse = u.Server.Adresse(QStringLiteral("/gross.spf")).toStdString();
    TNetzherunterlader netz([&u](const std::string& a, int64_t h) { return u.Dienst.Holen(a, h); },
                            TKatalogauskunft{[&](const std::string&) { return adresse; }, [] { return true; }});
    const QString pfad = QDir(u.Ordner.path()).filePath(QStringLiteral("Spielfelder/Internet/Gross.spf"));
    for (auto _ : zustand) {
        QFile::remove(pfad);
        if (!netz.SpielfeldHolen("Gross", pfad))
            zustand.SkipWithError("Spielfeld nicht geholt");
    }
    zustand.counters["Bytes"] = static_cast<double>(feld.size());
}
BENCHMARK(BM_Spielfeld1MBUeberProxy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

struct TNginxumgebung {
    TTestzertifikate Zertifikate;
    TTestnginx Nginx{&Zertifikate};
    TDownloaddienst Dienst;
    QTemporaryDir Ordner;
    QByteArray Feld = EinMegabyteSpielfeld();
    int Katalogbytes = 0;

    TNginxumgebung() {
        Dienst.StellenHinzufuegen(Zertifikate.Stelle());
        const QDir wurzel(Nginx.Wurzel());
        wurzel.mkpath(QStringLiteral("daten/zolk/spielfelder"));
        // 100 playfields of 1 MB: one file under 100 names.
        const QString erstes = wurzel.filePath(QStringLiteral("daten/zolk/spielfelder/1000.spf"));
        QFile datei(erstes);
        if (datei.open(QIODevice::WriteOnly))
            datei.write(Feld);
        datei.close();
        for (int i = 1; i < 100; ++i)
            QFile::link(erstes, wurzel.filePath(QStringLiteral("daten/zolk/spielfelder/%1.spf").arg(1000 + i)));
        QDir(Ordner.path()).mkpath(QStringLiteral("Spielfelder/Internet"));
    }

    // The server's address for the protocol (0 http, 1 https), ending in '/'.
    std::string Basis(int64_t https) const {
        return https ? "https://127.0.0.1:" + std::to_string(Nginx.Https()) + "/"
                     : "http://127.0.0.1:" + std::to_string(Nginx.Http()) + "/";
    }
};

std::unique_ptr<TNginxumgebung> Nginxzeiger;

TNginxumgebung& Nginxumgebung() {
    if (!Nginxzeiger)
        Nginxzeiger = std::make_unique<TNginxumgebung>();
    return *Nginxzeiger;
}

void BM_Katalog20000VonNginx(benchmark::State& zustand) {
    TNginxumgebung& u = Nginxumgebung();
    if (!u.Nginx.Laeuft()) {
        zustand.SkipWithError("nginx oder openssl fehlt");
        return;
    }
    const std::string basis = u.Basis(zustand.range(0));
    const QByteArray bytes = Katalog(20000, basis + "daten/zolk/spielfelder/");
    QFile datei(QDir(u.Nginx.Wurzel()).filePath(QString::fromLatin1(TKatalog::Pfad.data() + 1, TKatalog::Pfad.size() - 1)));
    if (!datei.open(QIODevice::WriteOnly) || datei.write(bytes) != bytes.size()) {
        zustand.SkipWithError("Katalog nicht geschrieben");
        return;
    }
    datei.close();
    KatalogListen(zustand, u.Dienst, basis + std::string(TKatalog::Pfad.substr(1)), 20000, u.Ordner.path());
    zustand.counters["Bytes"] = static_cast<double>(bytes.size());
    zustand.counters["HTTP2"] = u.Dienst.UeberHttp2() ? 1 : 0;
}
BENCHMARK(BM_Katalog20000VonNginx)->ArgName("https")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(3)->ReportAggregatesOnly(true);

void BM_100Spielfelder1MBVonNginx(benchmark::State& zustand) {
    TNginxumgebung& u = Nginxumgebung();
    if (!u.Nginx.Laeuft()) {
        zustand.SkipWithError("nginx oder openssl fehlt");
        return;
    }
    const std::string basis = u.Basis(zustand.range(0)) + "daten/zolk/spielfelder/";
    TNetzherunterlader netz([&u](const std::string& a, int64_t h) { return u.Dienst.Holen(a, h); },
                            TKatalogauskunft{[&](const std::string& name) { return basis + name + ".spf"; },
                                             [] { return true; }});
    const QDir internet(QDir(u.Ordner.path()).filePath(QStringLiteral("Spielfelder/Internet")));
    for (auto _ : zustand) {
        for (int i = 0; i < 100; ++i) {
            const std::string name = std::to_string(1000 + i);
            const QString pfad = internet.filePath(QString::fromStdString(name) + ".spf");
            QFile::remove(pfad);
            if (!netz.SpielfeldHolen(name, pfad)) {
                zustand.SkipWithError("Spielfeld nicht geholt");
                return;
            }
        }
    }
    zustand.counters["Bytes"] = static_cast<double>(u.Feld.size());
    // Time per request: the inverse of the requests per second.
    zustand.counters["s_je_Anfrage"] =
        benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    zustand.counters["HTTP2"] = u.Dienst.UeberHttp2() ? 1 : 0;
}
BENCHMARK(BM_100Spielfelder1MBVonNginx)->ArgName("https")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// Per use (0 catalogue, 1 playfield, 2 picture list), with or without Esc: Esc_ms from the cancel to the return of the
// fetch (when the fetch was still running then), Pause_ms the longest time the event loop was
// held during the flood (what a key press may wait), Spitze_MiB the peak resident memory above
// the state before, MiB_Grenze the use's cap.
void BM_FlutEinStueck(benchmark::State& zustand) {
    TFlutserver flut(TFlutserver::TArt::EinStueck);
    const std::string adresse = flut.Adresse(QStringLiteral("/flut")).toStdString();
    TDownloaddienst dienst;
    QTemporaryDir ordner;
    const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("Spielfelder/Internet/Flut.spf"));
    TNetzherunterlader netz([&](const std::string& a, int64_t h) { return dienst.Holen(a, h); },
                            TKatalogauskunft{[&](const std::string&) { return adresse; }, [] { return true; }});
    const int64_t nutzung = zustand.range(0);
    const bool mitEsc = zustand.range(1) != 0;
    const int64_t grenze = nutzung == 1 ? Downloadgrenze::Spielfeld : Downloadgrenze::Liste;
    double esc = 0, pause = 0, spitze = 0;
    int abgebrochen = 0, laeufe = 0;
    for (auto _ : zustand) {
        SpitzenspeicherZuruecksetzen();
        const int64_t grund = Spitzenspeicher();
        QElapsedTimer uhr;
        qint64 abbruch = -1;
        qint64 letzterTakt = 0;
        qint64 laengste = 0;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            laengste = std::max(laengste, uhr.elapsed() - letzterTakt);
            letzterTakt = uhr.elapsed();
        });
        dienst.Beginn = [&] {
            uhr.start();
            takt.start(1);
            if (!mitEsc)
                return;
            QTimer::singleShot(5, [&] {
                if (dienst.Laeuft())
                    abbruch = uhr.nsecsElapsed();
                dienst.Abbrechen();
            });
        };
        if (nutzung == 0) {
            dienst.Holen(adresse, grenze);
        } else if (nutzung == 1) {
            netz.SpielfeldHolen("Flut", pfad);
        } else {
            TBild bild(10, 10);
            TBild karte(10, 10);
            std::vector<std::string> verweise;
            netz.BilderHolen(adresse, bild, karte, verweise);
        }
        const qint64 ende = uhr.nsecsElapsed();
        takt.stop();
        laengste = std::max<qint64>(laengste, ende / 1000000 - letzterTakt);
        ++laeufe;
        if (abbruch >= 0) {
            ++abgebrochen;
            esc = std::max(esc, static_cast<double>(ende - abbruch) / 1e6);
        }
        pause = std::max(pause, static_cast<double>(laengste));
        spitze = std::max(spitze, static_cast<double>(Spitzenspeicher() - grund) / (1 << 20));
    }
    zustand.counters["Esc_ms"] = esc;
    zustand.counters["Pause_ms"] = pause;
    zustand.counters["Spitze_MiB"] = spitze;
    zustand.counters["MiB_Grenze"] = static_cast<double>(grenze) / (1 << 20);
    zustand.counters["Anteil_abgebrochen"] = laeufe ? static_cast<double>(abgebrochen) / laeufe : 0;
}
BENCHMARK(BM_FlutEinStueck)->ArgNames({"Nutzung", "Esc"})->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(20);

// Hostile forms that no write callback sees: each iteration is one catalogue request.
void BM_FlutOhneKoerper(benchmark::State& zustand) {
    const auto art = static_cast<TFlutserver::TArt>(zustand.range(0));
    TFlutserver flut(art);
    const std::string adresse = flut.Adresse(QStringLiteral("/flut")).toStdString();
    TDownloaddienst dienst;
    double gesendet = 0, spitze = 0;
    for (auto _ : zustand) {
        SpitzenspeicherZuruecksetzen();
        const int64_t grund = Spitzenspeicher();
        const int64_t vorher = flut.Gesendet();
        benchmark::DoNotOptimize(dienst.Holen(adresse, Downloadgrenze::Liste));
        gesendet = std::max(gesendet, static_cast<double>(flut.Gesendet() - vorher) / (1 << 20));
        spitze = std::max(spitze, static_cast<double>(Spitzenspeicher() - grund) / (1 << 20));
    }
    zustand.counters["Server_MiB"] = gesendet;
    zustand.counters["Spitze_MiB"] = spitze;
    zustand.counters["MiB_Grenze"] = static_cast<double>(Downloadgrenze::Liste) / (1 << 20);
}
BENCHMARK(BM_FlutOhneKoerper)->ArgName("Art")->Arg(static_cast<int>(TFlutserver::TArt::Nachspann))
    ->Arg(static_cast<int>(TFlutserver::TArt::Erweiterung))->Arg(static_cast<int>(TFlutserver::TArt::Erweiterungen))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Esc in the real window while a load hangs: 0 = a playfield whose picture list and replacement
// list name 256 pictures each, Esc while the second picture hangs; 1 = a walk through 15
// playfields that trickle, Esc while the first one comes. Each iteration: S, then Esc; the time
// from the Esc until the window takes keys again. Requests_nach_Esc counts the requests that
// followed the Esc (there should be none).
void BM_EscLadung(benchmark::State& zustand) {
    const bool wanderung = zustand.range(0) != 0;
    TTestserver server;
    QTemporaryDir ordner;
    const TTestserver::TAntwort haengt{200, "x", {}, TTestserver::TVerhalten::Stocken};
    const auto adresse = [&](const std::string& pfad) { return server.Adresse(QString::fromStdString(pfad)).toStdString(); };
    std::vector<TKatalogeintrag> katalog;
    QByteArray warten;
    if (!wanderung) {
        TSpielfelddaten daten = Spielfeldbau::Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
        daten.SpielfeldKennung = 31;
        daten.Spielfeldart = 2;
        daten.BilderlistenAdresse = adresse("/bilder.dat");
        daten.ErsatzbilderAdresse = adresse("/ersatz.dat");
        server.Anlegen("/Bilder.spf", SpielfeldKodieren(daten));
        katalog.push_back({31, "Bilder", adresse("/Bilder.spf")});
        TBilderliste bilder;
        TErsatzbilderliste ersatz;
        for (int i = 0; i < 256; ++i) {
            const std::string bild = "/bild" + std::to_string(i) + ".png";
            const std::string ersatzbild = "/ersatz" + std::to_string(i) + ".png";
            bilder.Eintraege.push_back({"https://zolk.example/", adresse(bild), 0, 0, 4, 4});
            ersatz.Eintraege.push_back({0, adresse(ersatzbild)});
            server.Anlegen(QByteArray::fromStdString(bild), haengt);
            server.Anlegen(QByteArray::fromStdString(ersatzbild), haengt);
        }
        QImage rot(2, 2, QImage::Format_RGB32);
        rot.fill(Qt::red);
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        rot.save(&puffer, "PNG");
        server.Anlegen("/bild0.png", png);
        server.Anlegen("/bilder.dat", bilder.Schreiben());
        server.Anlegen("/ersatz.dat", ersatz.Schreiben());
        warten = "/bild1.png";
    } else {
        for (int i = 0; i < 15; ++i) {
            const std::string name = "Feld" + std::to_string(i);
            katalog.push_back({100 + i, name, adresse("/" + name + ".spf")});
            server.Anlegen(QByteArray::fromStdString("/" + name + ".spf"),
                           {200, QByteArray(200000, 't'), {}, TTestserver::TVerhalten::Tropfen, 2000, 100});
        }
        warten = "/Feld0.spf";
    }
    server.Anlegen("/daten/zolk/spielfelder/Spielfelder.dat", TKatalog::Schreiben(katalog));
    auto fenster = std::make_unique<TForm1>(ordner.path(), std::make_unique<TStummerKlang>());
    fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
    fenster->ServerSetzen(server.HostMitPort());
    fenster->Downloaddienst().StilleMs = 60000;
    fenster->Downloaddienst().FristMs = 120000;
    fenster->show();
    if (!QTest::qWaitForWindowExposed(fenster.get()))
        zustand.SkipWithError("no window");
    QTest::qWait(100);
    double laengste = 0;
    size_t nachEsc = 0;
    for (auto _ : zustand) {
        const int vorher = server.AnzahlFuer(warten);
        QElapsedTimer uhr;
        size_t anfragen = 0;
        QTimer esc;
        QObject::connect(&esc, &QTimer::timeout, [&] {
            if (server.AnzahlFuer(warten) > vorher && fenster->DownloadLaeuft()) {
                esc.stop();
                anfragen = server.Anfragen().size();
                uhr.start();
                QTest::keyClick(fenster.get(), Qt::Key_Escape);
            }
        });
        esc.start(5);
        QTest::keyClick(fenster.get(), Qt::Key_S);
        const double ms = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
        zustand.SetIterationTime(ms / 1000);
        laengste = std::max(laengste, ms);
        nachEsc += server.Anfragen().size() - anfragen;
        QDir(QDir(ordner.path()).filePath(QStringLiteral("Spielfelder/Internet"))).removeRecursively();
    }
    zustand.counters["Laengste_ms"] = laengste;
    zustand.counters["Anfragen_nach_Esc"] = static_cast<double>(nachEsc);
    fenster->close();
}
BENCHMARK(BM_EscLadung)->ArgName("Wanderung")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Nginxzeiger.reset();
    Proxyumgebung.reset();
    return 0;
}
