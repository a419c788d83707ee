// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads through a real proxy on 127.0.0.1: a catalogue of 1000 entries fetched and listed in
// the playfield selection, and a playfield file of about 1 MB fetched, checked and stored.
// Needs tinyproxy (the test command installs it).
#include "../tests/level/Spielfeldbau.h"
#include "../tests/netz/Testserver.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "level/Netzherunterlader.h"
#include "level/Spielfelddatei.h"
#include "selection/Katalog.h"
#include "selection/SpielfeldAuswahl.h"
#include "settings/Downloaddienst.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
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

TUmgebung& Umgebung() {
    static TUmgebung umgebung;
    return umgebung;
}

void BM_Katalog1000UeberProxy(benchmark::State& zustand) {
    TUmgebung& u = Umgebung();
    if (!u.Proxy->Laeuft()) {
        zustand.SkipWithError("tinyproxy fehlt");
        return;
    }
    std::vector<TKatalogeintrag> eintraege;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "Feld " + std::to_string(i);
        eintraege.push_back({1000 + i, name, "http://127.0.0.1/daten/" + std::to_string(i) + ".spf"});
    }
    const QByteArray bytes = TKatalog::Schreiben(eintraege);
    u.Server.Anlegen("/daten/zolk/spielfelder/Spielfelder.dat", bytes);
    const std::string adresse =
        u.Server.Adresse(QString::fromLatin1(TKatalog::Pfad.data(), TKatalog::Pfad.size())).toStdString();

    TSpielernamenfrage frage;
    TBestenliste buch(frage, [](const QString&, const QString&) { return TAntwort::OK; });
    TSpielfeldAuswahl1 auswahl(u.Ordner.path(), buch);
    auswahl.InternetAktiviert = [] { return true; };
    std::optional<TKatalog> katalog;
    auswahl.Katalog = [&]() -> const TKataloglesung* {
        if (!katalog) {
            auto daten = u.Dienst.Holen(adresse, Downloadgrenze::Liste);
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
        if (auswahl.Spielliste().size() != 1000)
            zustand.SkipWithError("Katalog nicht gelistet");
    }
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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
