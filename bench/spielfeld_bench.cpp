// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole playfield file next to decoding its background picture alone: the read should
// cost little more than the picture.
//
// The playfield is, in this order: the first argument left after the benchmark's own, the path
// in ZOLK_SPIELFELD, the largest .spf in the "Spielfelder" folder of the build, or a generated
// one with a 1600 x 1200 JPEG background.
#include "level/Spielfelddatei.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Times SpielfeldDekodieren on a complete file and QImage::fromData on that file's background
// bytes. main chooses a path, and VorlageLaden reads or generates the file and decodes it once to
// extract the picture. Both benchmark functions then work on these bytes in memory through the
// global Vorlage, so disk access stays outside the timing. Vorlage must point to a live object
// before the benchmarks run.
struct TVorlage {
    QString Name;
    QByteArray Datei;
    QByteArray Hintergrund; // the playfield picture's file bytes
    // Format name passed to QImage::fromData: "bmp" or the lower-case suffix of the stored file
    // name, such as "jpg".
    QByteArray Format;
};

// The writer fills `bytes` through the buffer; a quality of -1 selects the format's default.
QByteArray Bildbytes(const QImage& bild, const char* format, int qualitaet) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    schreiber.setQuality(qualitaet);
    schreiber.write(bild);
    return bytes;
}

// A playfield of 40 x 30 cells of 40 pixels on a JPEG with gradients and shapes, so that it
// compresses like a drawn background.
QByteArray ErzeugtesSpielfeld() {
    QImage bild(1600, 1200, QImage::Format_RGB32);
    QPainter maler(&bild);
    QLinearGradient verlauf(0, 0, 1600, 1200);
    verlauf.setColorAt(0, QColor(40, 120, 60));
    verlauf.setColorAt(1, QColor(180, 200, 90));
    maler.fillRect(bild.rect(), verlauf);
    // The multipliers scatter the shapes without random numbers, so the drawing repeats from run
    // to run: i = 10 gives hue 10, position (130, 970) and size 30 x 40.
    for (int i = 0; i < 400; ++i) {
        maler.setBrush(QColor::fromHsv((i * 37) % 360, 120, 200));
        maler.drawEllipse((i * 173) % 1600, (i * 97) % 1200, 20 + i % 60, 20 + (i * 7) % 50);
    }
    maler.end();

    TSpielfelddaten d;
    d.SpielfeldKennung = 1;
    d.Schrittdauer = 150;
    d.Raster.Breite = 40;
    d.Raster.Hoehe = 30;
    // Right and bottom edges are exclusive: {100, 0, 29, 40, 30} fills row 29 alone. The four
    // strips form a frame one cell thick.
    d.Raster.Rechtecke = {{100, 0, 0, 40, 1}, {100, 0, 29, 40, 30}, {100, 0, 0, 1, 30}, {100, 39, 0, 40, 30}};
    // One cell per column from 2 to 31, in rows 2 to 27, so inside the frame: i = 5 gives column
    // 7, row 11. The code 200 must match element.Kennfarbe below.
    for (int i = 0; i < 30; ++i)
        d.Raster.Rechtecke.push_back({200, 2 + i, 2 + (i * 7) % 26, 3 + i, 3 + (i * 7) % 26});
    d.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    d.Spielfeldbild.Kodierbyte = 2;
    d.Spielfeldbild.Dateiname = "hintergrund.jpg";
    d.Spielfeldbild.Dateidaten = Bildbytes(bild, "jpg", 85);
    TSpielfelddaten::TElementeintrag element;
    element.Kennfarbe = 200;
    element.Bild.Kodierung = TBildkodierung::Bilddatei;
    element.Bild.Dateiname = "ei.png";
    element.Bild.Dateidaten = Bildbytes(bild.copy(0, 0, 40, 40), "png", -1);
    element.Art = 1;
    d.Elemente.push_back(element);
    d.Kopfbild = element.Bild;
    d.Koerperbild = element.Bild;
    // Row 1 lies inside the frame and above the first row used by the scattered cells.
    d.Startpositionen = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    return SpielfeldKodieren(d);
}

QString GroesstesSpielfeld() {
    const QDir ordner(QCoreApplication::applicationDirPath() + "/../Spielfelder");
    // QDir::Size sorts the largest file first. No match gives an empty path, which makes
    // VorlageLaden generate a playfield.
    const QFileInfoList dateien = ordner.entryInfoList({"*.spf"}, QDir::Files, QDir::Size);
    return dateien.isEmpty() ? QString() : dateien.first().absoluteFilePath();
}

TVorlage VorlageLaden(const QString& pfad) {
    TVorlage vorlage;
    if (!pfad.isEmpty()) {
        QFile datei(pfad);
        if (datei.open(QIODevice::ReadOnly)) {
            vorlage.Name = pfad;
            vorlage.Datei = datei.readAll();
        }
    }
    // Covers an empty path, a file that does not open and one without content. A file with content
    // that fails to decode is kept, leaving Hintergrund and Format empty.
    if (vorlage.Datei.isEmpty()) {
        vorlage.Name = "erzeugt (1600 x 1200 JPEG)";
        vorlage.Datei = ErzeugtesSpielfeld();
    }
    TSpielfelddaten d;
    if (SpielfeldDekodieren(vorlage.Datei, SpielfeldKennungstext, d) == TLesestand::Gelesen) {
        vorlage.Hintergrund = d.Spielfeldbild.Dateidaten;
        const QString endung =
            QFileInfo(QString::fromStdString(d.Spielfeldbild.Dateiname)).suffix().toLower();
        vorlage.Format = d.Spielfeldbild.Kodierung == TBildkodierung::Bitmapdatei ? "bmp" : endung.toLatin1();
    }
    return vorlage;
}

const TVorlage* Vorlage = nullptr;

void SpielfeldLesen(benchmark::State& state) {
    for (auto _ : state) {
        TSpielfelddaten d;
        const TLesestand stand = SpielfeldDekodieren(Vorlage->Datei, SpielfeldKennungstext, d);
        benchmark::DoNotOptimize(stand);
        if (stand != TLesestand::Gelesen)
            state.SkipWithError("the playfield does not read");
    }
    // Throughput counts the encoded file size, not the decoded pixels.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Vorlage->Datei.size());
}

void HintergrundDekodieren(benchmark::State& state) {
    for (auto _ : state) {
        const QImage bild = QImage::fromData(Vorlage->Hintergrund, Vorlage->Format.constData());
        benchmark::DoNotOptimize(bild.constBits());
        if (bild.isNull())
            state.SkipWithError("the background does not decode");
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must precede QGuiApplication, which picks its platform on construction; a value already set
    // wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Removes the benchmark's own flags from argv, so that argv[1] below is the playfield path.
    benchmark::Initialize(&argc, argv);
    // Qt sees only the program name, and argc keeps its count for the path check.
    int qtArgc = 1;
    QGuiApplication anwendung(qtArgc, argv);

    QString pfad = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZOLK_SPIELFELD");
    if (pfad.isEmpty())
        pfad = GroesstesSpielfeld();
    const TVorlage vorlage = VorlageLaden(pfad);
    // vorlage is local to main and outlives the benchmark run below.
    Vorlage = &vorlage;
    std::printf("Spielfeld: %s, %lld Bytes, Hintergrund %lld Bytes (%s)\n", qPrintable(vorlage.Name),
                static_cast<long long>(vorlage.Datei.size()),
                static_cast<long long>(vorlage.Hintergrund.size()), vorlage.Format.constData());

    benchmark::RegisterBenchmark("SpielfeldDekodieren", SpielfeldLesen)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Hintergrund_QImage_fromData", HintergrundDekodieren)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
