// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop: one painted cell with its repaint on a 1024 x 1024 grid (model step, the cell
// drawn anew by the workshop's picture, the view's update of that cell painted), opening a
// playfield next to the game's own load of it, and how long an edit blocks the window on a
// 1024 x 1024 grid over a 3072 x 3072 photo-like JPEG.
//
// The playfield to open is the first argument left after the benchmark's own, or the largest
// .spf in the "Spielfelder" folder of the build.
#include "level/Level.h"
#include "level/Levelsteuerung.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfelddaten.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/modell/Auswahlbefehle.h"
#include "werkstatt/fenster/Werkstattansicht.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Werkstattpruefung.h"

#include "werkstatt/fenster/Werkstattfenster.h"
#include "werkstatt/fenster/Wertepanel.h"
#include "game/Klang.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>

namespace {

QString Spielfeld;

// A goal kind of code 200 whose picture is a blue square of the given side.
TSpielfelddaten::TElementeintrag Zielart(int32_t seite) {
    TSpielfelddaten::TElementeintrag ziel;
    ziel.Kennfarbe = 200;
    ziel.Art = 1;
    ziel.Bild.Kodierung = TBildkodierung::Rechtecke;
    ziel.Bild.Breite = seite;
    ziel.Bild.Hoehe = seite;
    ziel.Bild.Rechtecke = {{0x2020E0, 0, 0, seite, seite}};
    ziel.Bild.Bild.NeueGroesse(seite, seite);
    ziel.Bild.Bild.Bilddaten().fill(RgbAusFarbe(0x2020E0));
    return ziel;
}

// 1024 x 1024 cells of 2 pixels (a 2048 x 2048 playfield picture) with a goal kind whose picture
// is 6 pixels wide, so that a cell's element reaches into its neighbours.
void Grossfeld(TWerkstattdokument& modell) {
    modell.Neu(1024, 1024, 2, 2, 1);
    TSpielfelddaten werte = modell.Werte();
    werte.Elemente.push_back(Zielart(6));
    modell.WerteAendern("Ziel", werte);
    for (int32_t i = 0; i < 1000; ++i)
        modell.Pinseln(40 + (i * 37) % 980, 40 + (i * 91) % 980, 200);
}

// The view in a scroll area of 1000 x 700 as the window has it, at the zoom of the argument
// (percent); the cells painted lie in the visible part.
void BM_ZelleMitNeuzeichnen(benchmark::State& state) {
    TWerkstattdokument modell;
    Grossfeld(modell);
    QScrollArea flaeche;
    auto* ansicht = new TWerkstattansicht(modell);
    flaeche.setWidget(ansicht);
    flaeche.resize(1000, 700);
    ansicht->ZoomSetzen(static_cast<double>(state.range(0)) / 100.0);
    flaeche.show();
    QApplication::processEvents();
    const int32_t sichtbar = std::max<int32_t>(8, 600 / (2 * static_cast<int32_t>(state.range(0)) / 100));
    int64_t i = 0;
    for (auto _ : state) {
        const int32_t x = 4 + static_cast<int32_t>(i % sichtbar);
        const int32_t y = 4 + static_cast<int32_t>((i / sichtbar) % sichtbar);
        modell.Pinseln(x, y, (i & 1) != 0 ? 200 : ZelleMauer);
        ansicht->Aktualisieren();
        for (const QRect& r : ansicht->LetzteBereiche())
            ansicht->repaint(r);
        ++i;
    }
    state.counters["Bereichspixel"] = static_cast<double>(ansicht->LetzteBereiche().front().width()) *
                                      ansicht->LetzteBereiche().front().height();
}
BENCHMARK(BM_ZelleMitNeuzeichnen)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// Without the paint: the model's step and the workshop picture's cell.
void BM_ZelleOhneMalen(benchmark::State& state) {
    TWerkstattdokument modell;
    Grossfeld(modell);
    TWerkstattbild bild;
    bild.Aufbauen(modell);
    modell.AenderungenAbholen();
    int64_t i = 0;
    for (auto _ : state) {
        const int32_t x = 100 + static_cast<int32_t>(i % 800);
        const int32_t y = 100 + static_cast<int32_t>((i / 800) % 800);
        modell.Pinseln(x, y, (i & 1) != 0 ? 200 : ZelleMauer);
        benchmark::DoNotOptimize(bild.Aktualisieren(modell));
        ++i;
    }
}
BENCHMARK(BM_ZelleOhneMalen)->Unit(benchmark::kMicrosecond);

// The checks over the whole 1024 x 1024 playfield, as they run shortly after an edit.
void BM_Pruefen(benchmark::State& state) {
    TWerkstattdokument modell;
    Grossfeld(modell);
    modell.Pinseln(5, 5, ZelleMauer);
    for (auto _ : state)
        benchmark::DoNotOptimize(TWerkstattpruefung::Pruefen(modell));
}
BENCHMARK(BM_Pruefen)->Unit(benchmark::kMillisecond);

// A 256 x 256 region of the 1024 x 1024 playfield, a checkerboard of walls and goals so that
// every cell changes: moved by one cell (an arrow key: the step joined with the one before) or
// its inverse pasted over it, with the view's repaint, in a scroll area of 1000 x 700 at 100 %.
// The second argument: 0 the model's step alone, 1 with the workshop picture, 2 with the repaint.
void BM_BereichMitNeuzeichnen(benchmark::State& state) {
    const bool einfuegen = state.range(0) != 0;
    const int64_t teile = state.range(1);
    TWerkstattdokument modell;
    Grossfeld(modell);
    TWerkstattbereich brett(256, 256);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x)
            brett.Setzen(x, y, (x + y) % 2 == 0 ? ZelleMauer : 200);
    const TWerkstattbereich umgekehrt = brett.Waagerecht();
    modell.BereichErsetzen("Brett", TZolkElemente(100, 60), TWerkstattbereich(), TZolkElemente(100, 60), brett);
    QScrollArea flaeche;
    auto* ansicht = new TWerkstattansicht(modell);
    flaeche.setWidget(ansicht);
    flaeche.resize(1000, 700);
    ansicht->ZoomSetzen(1.0);
    flaeche.show();
    QApplication::processEvents();
    TWerkzeugumgebung& u = ansicht->Umgebung();
    u.Auswahl.Ort = TZolkElemente(100, 60);
    u.Auswahl.Bereich = brett;
    QMimeData her;
    her.setData(TWerkstattbereich::MimeTyp, umgekehrt.Bytes());
    int64_t i = 0;
    for (auto _ : state) {
        if (einfuegen) {
            // The paste before taken back untimed: the undo list does not grow by a region a
            // round.
            if (i > 0) {
                state.PauseTiming();
                modell.Rueckgaengig();
                ansicht->Aktualisieren();
                QApplication::processEvents();
                state.ResumeTiming();
            }
            TAuswahlbefehle::Einfuegen(u, her, TZolkElemente(100, 60));
        }
        else
            TAuswahlbefehle::Verschieben(u, (i & 1) != 0 ? 1 : -1, 0);
        if (teile >= 1)
            ansicht->Aktualisieren();
        else
            modell.AenderungenAbholen();
        if (teile >= 2) {
            // What the view asked to repaint, painted as the event loop does it.
            ansicht->AuswahlGeaendert();
            QApplication::processEvents();
        }
        ++i;
    }
}
BENCHMARK(BM_BereichMitNeuzeichnen)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// One step of Ctrl+wheel about the mouse at 1024 x 1024 with the repaint of the scroll area,
// in and out between fit and 800 %.
void BM_Radzoom(benchmark::State& state) {
    TWerkstattdokument modell;
    Grossfeld(modell);
    QScrollArea flaeche;
    auto* ansicht = new TWerkstattansicht(modell);
    flaeche.setWidget(ansicht);
    flaeche.setAlignment(Qt::AlignCenter);
    flaeche.resize(1000, 700);
    flaeche.show();
    ansicht->ZoomSetzen(ansicht->Einpassfaktor());
    QApplication::processEvents();
    int stufe = 1;
    for (auto _ : state) {
        const QPointF punkt = ansicht->mapFrom(flaeche.viewport(), QPoint(500, 350));
        QWheelEvent rad(punkt, ansicht->mapToGlobal(punkt), QPoint(), QPoint(0, 120 * stufe), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ansicht, &rad);
        flaeche.viewport()->repaint();
        if (ansicht->Zoom() >= TWerkstattansicht::HoechsterZoom)
            stufe = -1;
        else if (ansicht->Zoom() <= ansicht->Einpassfaktor())
            stufe = 1;
    }
}
BENCHMARK(BM_Radzoom)->Unit(benchmark::kMillisecond);

class TStillsteuerung final : public TLevelsteuerung {
public:
    uint8_t Richtung() const override { return Wert; }
    void RichtungSetzen(uint8_t richtung) override { Wert = richtung; }
    uint8_t Startrichtung() const override { return 1; }
    void LevelwerteZeichnen(TLeinwand&) override {}
    void PunkteZeichnen(TLeinwand&) override {}
    uint8_t Wert = 1;
};

// The game's load: the file read into the level and the snake set up.
void BM_SpielLaedt(benchmark::State& state) {
    TStillsteuerung steuerung;
    QImage flaeche(920, 710, QImage::Format_RGB32);
    TLeinwand leinwand(flaeche);
    for (auto _ : state) {
        TLevel level(TSpielordner(), steuerung, [](const QString&, const QString&) { return TAntwort::OK; });
        if (!level.SpielfeldLesen(Spielfeld, SpielfeldKennungstext, leinwand))
            state.SkipWithError("nicht lesbar");
        level.LevelZeigen(leinwand, QSize(920, 710));
    }
}
BENCHMARK(BM_SpielLaedt)->Unit(benchmark::kMillisecond);

// The workshop's open: the file read, taken into the model, its picture made by the level.
void BM_WerkstattOeffnet(benchmark::State& state) {
    for (auto _ : state) {
        TSpielfelddaten daten;
        QString fehler;
        if (!TWerkstattdatei::Laden(Spielfeld, daten, fehler))
            state.SkipWithError("nicht lesbar");
        TWerkstattdokument modell;
        modell.Uebernehmen(std::move(daten));
        TWerkstattbild bild;
        bild.Aufbauen(modell);
    }
}
BENCHMARK(BM_WerkstattOeffnet)->Unit(benchmark::kMillisecond);

// A picture like a photo: colour gradients under fine noise, which JPEG cannot squeeze away.
QByteArray Fotobytes(int seite) {
    QImage bild(seite, seite, QImage::Format_RGB32);
    uint32_t zufall = 12345;
    for (int y = 0; y < seite; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < seite; ++x) {
            zufall = zufall * 1664525u + 1013904223u;
            const int rauschen = static_cast<int>(zufall >> 27) - 16;
            const auto kanal = [&](int wert) { return std::clamp(wert + rauschen, 0, 255); };
            zeile[x] = qRgb(kanal(x * 200 / seite + 30), kanal(y * 180 / seite + 40), kanal((x + y) * 120 / seite + 20));
        }
    }
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPEG", 90);
    return bytes;
}

// CPU time of the calling thread in nanoseconds: what the window's thread itself spent, apart from
// the time other processes of a loaded machine took from it.
int64_t Fadenzeit() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

class TStill final : public TKlang {
public:
    void Abspielen(const QString&, bool) override {}
};

// One wall painted with the mouse (or, with argument 1, a step of a spin box) in the window on a 1024 x 1024 grid of 3-pixel cells over a
// 3072 x 3072 photo-like JPEG: the longest time the window's event loop was busy with one thing
// from the click until 1.5 s later (the checks after an edit included).
void BM_BearbeitungMitFoto(benchmark::State& state) {
    QTemporaryDir ordner;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner.filePath("einstellungen"));
    TWerkstattdokument modell;
    modell.Neu(1024, 1024, 3, 2, 1);
    TSpielfelddaten werte = modell.Werte();
    werte.Spielfeldbild = TBildeintrag{};
    werte.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    werte.Spielfeldbild.Kodierbyte = 2;
    werte.Spielfeldbild.Dateiname = "foto.jpg";
    werte.Spielfeldbild.Dateidaten = Fotobytes(3072);
    werte.Spielfeldbild.Bild.DatenLaden(werte.Spielfeldbild.Dateidaten, "jpg");
    werte.Elemente.push_back(Zielart(3));
    modell.WerteAendern("Foto", werte);
    for (int32_t i = 0; i < 200; ++i)
        modell.Pinseln(40 + (i * 37) % 980, 40 + (i * 91) % 980, 200);
    const QString datei = ordner.filePath("Foto.spf");
    QString fehler;
    if (!TWerkstattdatei::SpielfeldSpeichern(modell, datei, fehler)) {
        state.SkipWithError(fehler.toStdString().c_str());
        return;
    }
    state.counters["Dateibytes"] = static_cast<double>(QFileInfo(datei).size());

    TWerkstattfenster fenster(TSpielordner(ordner.filePath("spiel")), std::make_unique<TStill>());
    fenster.resize(1100, 760);
    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster) || !fenster.Oeffnen(datei)) {
        state.SkipWithError("nicht geöffnet");
        return;
    }
    fenster.ZoomWaehlen(1.0);
    fenster.WerkzeugWaehlen(0);
    fenster.PinselWaehlen(1);
    QTest::qWait(3000); // the checks after the load
    // Argument 1: a step of the points spin box of the goal kind in the values panel instead.
    fenster.Werte().ArtWaehlen(0);
    QSpinBox* punkte = state.range(0) == 1 ? fenster.Werte().findChild<QSpinBox*>("Punkte") : nullptr;
    if (state.range(0) == 1 && !punkte) {
        state.SkipWithError("kein Feld „Punkte“");
        return;
    }
    int64_t i = 0;
    double klick = 0;
    double fadenHoechstens = 0;
    for (auto _ : state) {
        TWerkstattansicht& ansicht = fenster.Ansicht();
        const QPoint punkt = ansicht.Zellmitte(10 + static_cast<int32_t>(i % 50), 10 + static_cast<int32_t>(i / 50));
        QElapsedTimer uhr;
        uhr.start();
        int64_t faden = Fadenzeit();
        if (punkte) {
            punkte->stepUp();
        } else {
            QTest::mousePress(&ansicht, Qt::LeftButton, {}, punkt);
            QTest::mouseRelease(&ansicht, Qt::LeftButton, {}, punkt);
        }
        qint64 laengste = uhr.nsecsElapsed();
        int64_t rechnen = Fadenzeit() - faden;
        klick = std::max<double>(klick, static_cast<double>(laengste) / 1e6);
        while (uhr.elapsed() < 1500) {
            const qint64 anfang = uhr.nsecsElapsed();
            faden = Fadenzeit();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            laengste = std::max(laengste, uhr.nsecsElapsed() - anfang);
            rechnen = std::max(rechnen, Fadenzeit() - faden);
            QThread::usleep(200);
        }
        fadenHoechstens = std::max(fadenHoechstens, static_cast<double>(rechnen) / 1e6);
        state.SetIterationTime(static_cast<double>(laengste) / 1e9);
        ++i;
    }
    // The longest click alone (the edit and its cell drawn), in milliseconds.
    state.counters["Klick_ms"] = klick;
    // The most CPU time the window's thread spent in one go, in milliseconds.
    state.counters["Faden_ms"] = fadenHoechstens;
}
BENCHMARK(BM_BearbeitungMitFoto)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// The photo playfield of BM_BearbeitungMitFoto as a file: 1024 x 1024 cells of 3 pixels over a
// 3072 x 3072 photo-like JPEG, 200 goals spread over it. Made once a run.
QString Fotodatei(QTemporaryDir& ordner) {
    static QString datei;
    if (!datei.isEmpty())
        return datei;
    TWerkstattdokument modell;
    modell.Neu(1024, 1024, 3, 2, 1);
    TSpielfelddaten werte = modell.Werte();
    werte.Spielfeldbild = TBildeintrag{};
    werte.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    werte.Spielfeldbild.Kodierbyte = 2;
    werte.Spielfeldbild.Dateiname = "foto.jpg";
    werte.Spielfeldbild.Dateidaten = Fotobytes(3072);
    werte.Spielfeldbild.Bild.DatenLaden(werte.Spielfeldbild.Dateidaten, "jpg");
    werte.Elemente.push_back(Zielart(3));
    modell.WerteAendern("Foto", werte);
    for (int32_t i = 0; i < 200; ++i)
        modell.Pinseln(40 + (i * 37) % 980, 40 + (i * 91) % 980, 200);
    QString fehler;
    const QString pfad = ordner.filePath("Foto.spf");
    if (TWerkstattdatei::SpielfeldSpeichern(modell, pfad, fehler))
        datei = pfad;
    return datei;
}

// The event loop driven as a window's runs: the longest time one go of it took (the command's
// own event first) and the time until `fertig` said the command was done, in milliseconds.
struct TBlockmessung {
    double Laengste = 0;
    // The command's own event alone.
    double Befehl = 0;
    double Gesamt = 0;
    bool Fertig = false;
};

TBlockmessung Blockmessen(const std::function<void()>& tun, const std::function<bool()>& fertig,
                          int nachlauf = 300) {
    TBlockmessung m;
    QElapsedTimer uhr;
    uhr.start();
    tun();
    qint64 laengste = uhr.nsecsElapsed();
    m.Befehl = static_cast<double>(laengste) / 1e6;
    qint64 ende = -1;
    while (uhr.elapsed() < 60000) {
        if (ende < 0 && fertig())
            ende = uhr.nsecsElapsed();
        if (ende >= 0 && uhr.nsecsElapsed() - ende > qint64{nachlauf} * 1000000)
            break;
        const qint64 anfang = uhr.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        laengste = std::max(laengste, uhr.nsecsElapsed() - anfang);
        QThread::usleep(500);
    }
    m.Laengste = static_cast<double>(laengste) / 1e6;
    m.Gesamt = static_cast<double>(ende >= 0 ? ende : uhr.nsecsElapsed()) / 1e6;
    m.Fertig = ende >= 0;
    return m;
}

// An action of the window's menus by the start of its text.
QAction* Aktion(QWidget& fenster, const QString& anfang) {
    for (QAction* a : fenster.findChildren<QAction*>())
        if (a->text().startsWith(anfang))
            return a;
    return nullptr;
}

// The workshop's window on the photo playfield, opened and settled (its checks done).
struct TFotofenster {
    QTemporaryDir Ordner;
    std::unique_ptr<TWerkstattfenster> Fenster;
    bool Bereit = false;

    TFotofenster() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Ordner.filePath("einstellungen"));
        static QTemporaryDir dateiordner;
        const QString datei = Fotodatei(dateiordner);
        if (datei.isEmpty())
            return;
        QFile::copy(datei, Ordner.filePath("Foto.spf"));
        Fenster = std::make_unique<TWerkstattfenster>(TSpielordner(Ordner.filePath("spiel")), std::make_unique<TStill>());
        Fenster->resize(1100, 760);
        Fenster->show();
        if (!QTest::qWaitForWindowExposed(Fenster.get()) || !Fenster->Oeffnen(Ordner.filePath("Foto.spf")))
            return;
        Fenster->ZoomWaehlen(1.0);
        QTest::qWait(2500);
        Bereit = true;
    }
    TWerkstattdokument& Modell() { return Fenster->Dokument(); }
    void Ausloesen(const QString& anfang) {
        if (QAction* a = Aktion(*Fenster, anfang))
            a->trigger();
    }
    void Klicken(int32_t x, int32_t y) {
        const QPoint punkt = Fenster->Ansicht().Zellmitte(x, y);
        QTest::mousePress(&Fenster->Ansicht(), Qt::LeftButton, {}, punkt);
        QTest::mouseRelease(&Fenster->Ansicht(), Qt::LeftButton, {}, punkt);
    }
};

enum class TFotobefehl {
    Groesse,      // 1024 -> 1000 columns
    Fuellen,      // the free area (nearly the whole grid) filled with walls
    FuellenZurueck,
    Einfuegen,    // a 512 x 512 region pasted
    Speichern,
    Mauerbild,    // the walls drawn into the picture
    MauerbildZurueck,
    Zurueck500,   // 500 undos, then 500 redos (the counter Wiederholen_ms)
    Zauberstab,
    Spiegeln,     // a mirror of the whole grid selected
    Drehen,       // a turn of the whole grid selected
    Verschieben   // the whole grid selected, moved by one cell with an arrow key (then once more: Zweiter_ms)
};

// Each command on the photo playfield as a maker gives it: the longest time the window's event
// loop was blocked from the command until it was done and 0.3 s after (the manual time), and the
// time until done (Gesamt_ms).
void BM_FotoBefehl(benchmark::State& state) {
    const auto befehl = static_cast<TFotobefehl>(state.range(0));
    TFotofenster f;
    if (!f.Bereit) {
        state.SkipWithError("nicht geöffnet");
        return;
    }
    TWerkstattfenster& fenster = *f.Fenster;
    TWerkstattdokument& modell = f.Modell();
    fenster.PinselWaehlen(1); // walls
    const auto immer = [] { return true; };
    // Done when the command is and the view shows it (a large picture is made on a thread).
    const auto messen = [&](const std::function<void()>& tun, const std::function<bool()>& fertig) {
        return Blockmessen(tun, [&] { return fertig() && !fenster.Ansicht().Baut(); });
    };
    for (auto _ : state) {
        TBlockmessung m;
        switch (befehl) {
        case TFotobefehl::Groesse:
            m = messen([&] { fenster.GroesseAendern(1000, 1024, TZolkElemente(0, 0), 3, TBildanpassung::Mitwandern); },
                            [&] { return modell.Spalten() == 1000; });
            break;
        case TFotobefehl::Fuellen:
        case TFotobefehl::FuellenZurueck:
            fenster.WerkzeugWaehlen(static_cast<int>(TWerkzeug::Fuellen));
            m = messen([&] { f.Klicken(0, 0); }, [&] { return modell.Code(0, 0) == ZelleMauer; });
            if (befehl == TFotobefehl::FuellenZurueck)
                m = messen([&] { f.Ausloesen(QStringLiteral("&Rückgängig")); },
                                [&] { return modell.Code(0, 0) == ZelleFrei; });
            break;
        case TFotobefehl::Einfuegen: {
            TWerkstattbereich brett(512, 512);
            for (int32_t y = 0; y < 512; ++y)
                for (int32_t x = 0; x < 512; ++x)
                    brett.Setzen(x, y, (x + y) % 2 == 0 ? ZelleMauer : 200);
            auto* daten = new QMimeData;
            daten->setData(TWerkstattbereich::MimeTyp, brett.Bytes());
            QGuiApplication::clipboard()->setMimeData(daten);
            m = messen([&] { f.Ausloesen(QStringLiteral("&Einfügen")); },
                            [&] { return modell.Code(0, 0) == ZelleMauer; });
            break;
        }
        case TFotobefehl::Speichern:
            modell.Pinseln(3, 3, ZelleMauer);
            m = messen([&] { f.Ausloesen(QStringLiteral("&Speichern")); }, [&] { return !modell.Geaendert(); });
            break;
        case TFotobefehl::Mauerbild:
        case TFotobefehl::MauerbildZurueck:
            m = messen([&] { f.Ausloesen(QStringLiteral("&Mauern ins Spielfeldbild")); },
                            [&] { return modell.MauernImBild(); });
            if (befehl == TFotobefehl::MauerbildZurueck)
                m = messen([&] { f.Ausloesen(QStringLiteral("&Rückgängig")); },
                                [&] { return !modell.MauernImBild(); });
            break;
        case TFotobefehl::Zurueck500: {
            // 500 clicks of the pencil, each a step.
            fenster.WerkzeugWaehlen(static_cast<int>(TWerkzeug::Stift));
            for (int32_t i = 0; i < 500; ++i)
                f.Klicken(10 + i % 100, 10 + 2 * (i / 100));
            QTest::qWait(500);
            const size_t schritte = modell.Schrittanzahl();
            QAction* zurueck = Aktion(fenster, QStringLiteral("&Rückgängig"));
            m = messen(
                [&] {
                    for (int i = 0; i < 500; ++i) {
                        zurueck->trigger();
                        QCoreApplication::processEvents();
                    }
                },
                [&] { return modell.Schrittanzahl() == schritte - 500; });
            QAction* vor = Aktion(fenster, QStringLiteral("&Wiederholen"));
            const TBlockmessung w = messen(
                [&] {
                    for (int i = 0; i < 500; ++i) {
                        vor->trigger();
                        QCoreApplication::processEvents();
                    }
                },
                [&] { return modell.Schrittanzahl() == schritte; });
            state.counters["Wiederholen_ms"] = w.Gesamt;
            state.counters["WiederholenLaengste_ms"] = w.Laengste;
            break;
        }
        case TFotobefehl::Zauberstab:
            fenster.WerkzeugWaehlen(static_cast<int>(TWerkzeug::Zauberstab));
            m = messen([&] { f.Klicken(0, 0); }, immer);
            break;
        case TFotobefehl::Spiegeln:
        case TFotobefehl::Drehen: {
            modell.Pinseln(0, 0, ZelleMauer);
            f.Ausloesen(QStringLiteral("Alles aus&wählen"));
            QTest::qWait(300);
            const bool spiegeln = befehl == TFotobefehl::Spiegeln;
            m = messen([&] { f.Ausloesen(spiegeln ? QStringLiteral("&Waagerecht spiegeln") : QStringLiteral("Nach &rechts drehen")); },
                            [&] { return modell.Code(spiegeln ? 1023 : 1023, 0) == ZelleMauer; });
            break;
        }
        case TFotobefehl::Verschieben: {
            modell.Pinseln(0, 0, ZelleMauer);
            modell.Pinseln(1, 0, ZelleFrei);
            modell.Pinseln(2, 0, ZelleFrei);
            f.Ausloesen(QStringLiteral("Alles aus&wählen"));
            QTest::qWait(300);
            const auto rechts = [&] { QTest::keyClick(&fenster.Ansicht(), Qt::Key_Right); };
            m = messen(rechts, [&] { return modell.Code(1, 0) == ZelleMauer; });
            const TBlockmessung zweiter = messen(rechts, [&] { return modell.Code(2, 0) == ZelleMauer; });
            state.counters["Zweiter_ms"] = zweiter.Laengste;
            break;
        }
        }
        if (!m.Fertig)
            state.SkipWithError("nicht fertig geworden");
        state.SetIterationTime(m.Laengste / 1e3);
        state.counters["Gesamt_ms"] = m.Gesamt;
        state.counters["Befehl_ms"] = m.Befehl;
    }
}
BENCHMARK(BM_FotoBefehl)->DenseRange(0, 11)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak memory in KiB since the last reset of the mark.
int64_t Spitzenspeicher() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

void SpitzeZuruecksetzen() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A filled rectangle dragged with brush 5 from the top left to the bottom right corner of the
// 1024 x 1024 grid in 10 moves: the memory the preview took above what was held before
// (Spitze_MiB), the longest move (the manual time) and the release that paints it (Loslassen_ms).
void BM_Formvorschau(benchmark::State& state) {
    TFotofenster f;
    if (!f.Bereit) {
        state.SkipWithError("nicht geöffnet");
        return;
    }
    TWerkstattfenster& fenster = *f.Fenster;
    TWerkstattansicht& ansicht = fenster.Ansicht();
    fenster.ZoomWaehlen(0.25);
    fenster.WerkzeugWaehlen(static_cast<int>(TWerkzeug::Rechteck));
    fenster.PinselWaehlen(1);
    fenster.PinselgroesseWaehlen(5);
    ansicht.Umgebung().Gefuellt = true;
    QTest::qWait(300);
    for (auto _ : state) {
        SpitzeZuruecksetzen();
        const int64_t vorher = Spitzenspeicher();
        QTest::mousePress(&ansicht, Qt::LeftButton, {}, ansicht.Zellmitte(0, 0));
        qint64 laengste = 0;
        for (int k = 1; k <= 10; ++k) {
            const int32_t z = 1023 * k / 10;
            const QPoint punkt = ansicht.Zellmitte(z, z);
            QMouseEvent bewegung(QEvent::MouseMove, punkt, ansicht.mapToGlobal(punkt), Qt::NoButton, Qt::LeftButton, {});
            QElapsedTimer uhr;
            uhr.start();
            QApplication::sendEvent(&ansicht, &bewegung);
            QCoreApplication::processEvents();
            laengste = std::max(laengste, uhr.nsecsElapsed());
        }
        const int64_t spitze = Spitzenspeicher();
        const TBlockmessung los = Blockmessen(
            [&] { QTest::mouseRelease(&ansicht, Qt::LeftButton, {}, ansicht.Zellmitte(1023, 1023)); },
            [&] { return f.Modell().Code(1023, 1023) == ZelleMauer; });
        state.SetIterationTime(static_cast<double>(laengste) / 1e9);
        state.counters["Spitze_MiB"] = static_cast<double>(spitze - vorher) / 1024.0;
        state.counters["Loslassen_ms"] = los.Laengste;
    }
}
BENCHMARK(BM_Formvorschau)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

QString GroesstesSpielfeld() {
    const QDir ordner(QCoreApplication::applicationDirPath() + QStringLiteral("/../Spielfelder"));
    const QFileInfoList dateien = ordner.entryInfoList({QStringLiteral("*.spf")}, QDir::Files, QDir::Size);
    return dateien.isEmpty() ? QString() : dateien.front().absoluteFilePath();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    Spielfeld = argc > 1 ? QString::fromLocal8Bit(argv[1]) : GroesstesSpielfeld();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
