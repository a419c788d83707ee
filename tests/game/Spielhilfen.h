// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fakes for driving the game controller without a window: a window whose canvas is an image, a
// sound player that records, a clock the test sets.

#include "common/Farbe.h"
#include "common/Leinwand.h"
#include "common/Stringsbearbeiten.h"
#include "game/Klang.h"
#include "game/Spielfenster.h"
#include "game/Zolk.h"
#include "highscore/Spielernamenfrage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TTestfenster final : public TSpielfenster {
public:
    QImage Bild{920, 710, QImage::Format_RGB32};
    TLeinwand Flaeche{Bild};
    std::vector<std::string> Liste;
    bool FreispielGesetzt = false;
    int32_t Kennung = 0;
    std::string Titel = "Punkte Bestenliste";
    bool Download = false;
    TAntwort Antwort = TAntwort::OK;
    std::vector<std::pair<QString, QString>> Meldungen;
    int Neuzeichnungen = 0;
    // Set when the canvas is asked for on another thread than the test's.
    bool FremderFaden = false;

    TTestfenster() { Bild.fill(Qt::white); }

    // What a real window would show: the canvas as of the repaints asked for, brought over by
    // Zeigen() as a paint event would (exactly the device pixels of each rectangle, when the
    // canvas has a device pixel ratio).
    QImage Schirm;
    bool GanzZeigen = true;
    std::vector<TRechteck> Bereiche;

    TLeinwand& Leinwand() override {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            FremderFaden = true;
        GanzZeigen = true;
        return Flaeche;
    }
    TLeinwand& LeinwandOhneNeuzeichnen() override {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            FremderFaden = true;
        return Flaeche;
    }
    void BereichNeuzeichnen(const TRechteck& bereich) override { Bereiche.push_back(bereich); }
    void Zeigen() {
        if (GanzZeigen || Schirm.size() != Bild.size()) {
            Schirm = Bild.copy();
        } else {
            for (const TRechteck& r : Bereiche) {
                if (Bild.devicePixelRatio() == 1.0) {
                    TLeinwand(Schirm).Kopieren(r, Bild, r);
                    continue;
                }
                const QRect geraet = Flaeche.Geraeterechteck(r).intersected(Bild.rect());
                for (int y = geraet.top(); y <= geraet.bottom(); ++y)
                    for (int x = geraet.left(); x <= geraet.right(); ++x)
                        Schirm.setPixel(x, y, Bild.pixel(x, y));
            }
        }
        GanzZeigen = false;
        Bereiche.clear();
    }
    // The canvas's logical size (its pixels at a device pixel ratio of 1).
    int ClientBreite() const override { return Flaeche.Breite(); }
    int ClientHoehe() const override { return Flaeche.Hoehe(); }
    void Neuzeichnen() override {
        ++Neuzeichnungen;
        GanzZeigen = true;
    }
    void NachrichtenVerarbeiten() override { QCoreApplication::processEvents(); }
    std::vector<std::string> Spielliste() const override { return Liste; }
    bool Freispiel() const override { return FreispielGesetzt; }
    int32_t ListenKennung() const override { return Kennung; }
    std::string ListenTitel() const override { return Titel; }
    bool DownloadLaeuft() const override { return Download; }
    TAntwort Meldung(const QString& text, const QString& titel) override {
        Meldungen.emplace_back(text, titel);
        return Antwort;
    }
};

class TKlangprotokoll final : public TKlang {
public:
    // The file name (without folder) and whether the player was to wait.
    std::vector<std::pair<QString, bool>> Gespielt;

    void Abspielen(const QString& pfad, bool warten) override {
        Gespielt.emplace_back(pfad.section(QLatin1Char('/'), -1), warten);
    }
    int Anzahl(const QString& name) const {
        int n = 0;
        for (const auto& [datei, warten] : Gespielt)
            n += datei == name ? 1 : 0;
        return n;
    }
};

// A clock the test moves; it starts on a fixed day.
struct TTestuhr {
    TDatumZeit Jetzt = 45000.5;
    void Weiter(double sekunden) { Jetzt += sekunden / 86400.0; }
    TUhr Funktion() {
        return [this] { return Jetzt; };
    }
};

// Runs the main thread's messages until the attempt's thread has handed back. The bound only
// keeps a broken build from hanging; it is no timing requirement.
inline bool RundeAbwarten(const TZolk& spiel) {
    QElapsedTimer uhr;
    uhr.start();
    while (spiel.AktionLaeuft()) {
        if (uhr.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// The controller with the fake window, a recording sound player, a browser that only remembers,
// a clock the test moves and a name prompt that answers "Tester"; its folder is temporary.
class TZolkTestbasis : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    TTestfenster Fenster;
    TSpielernamenfrage Namensfrage;
    TKlangprotokoll Klang;
    std::vector<QUrl> Geoeffnet;
    TTestuhr Uhr;
    std::unique_ptr<TZolk> Spiel;

    void SetUp() override {
        Namensfrage.Dialog = [](const std::string&) { return std::optional<std::string>("Tester"); };
        Spiel = std::make_unique<TZolk>(
            Ordner.path(), Fenster, Namensfrage, Klang,
            [this](const QUrl& adresse) { Geoeffnet.push_back(adresse); }, Uhr.Funktion());
    }
    void TearDown() override { Spiel.reset(); }
};

// A white canvas image of the logical size at the device pixel ratio.
inline QImage Leinwandbild(QSize logisch, double verhaeltnis) {
    QImage bild(Geraetegroesse(logisch, verhaeltnis), QImage::Format_RGB32);
    bild.setDevicePixelRatio(verhaeltnis);
    bild.fill(Qt::white);
    return bild;
}

// The window's paint event with the game's full redraw: the background, then everything.
inline void GanzNeu(TTestfenster& fenster, TZolk& spiel) {
    TLeinwand leinwand(fenster.Bild);
    leinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::BtnFace);
    leinwand.RechteckFuellen({0, 0, leinwand.Breite(), leinwand.Hoehe()});
    spiel.FensterZeichnen();
}

// The controller on the fake window with a canvas of the logical size at the ratio, a recording
// sound player and a clock the test moves; its folder is temporary. For tests that set up
// several in turn.
struct TTestspiel {
    TTestspiel(QSize logisch, double verhaeltnis) {
        Fenster.Bild = Leinwandbild(logisch, verhaeltnis);
        Spiel = std::make_unique<TZolk>(Ordner.path(), Fenster, Namensfrage, Klang, TBrowser(), Uhr.Funktion());
    }

    QTemporaryDir Ordner;
    TTestfenster Fenster;
    TSpielernamenfrage Namensfrage;
    TKlangprotokoll Klang;
    TTestuhr Uhr;
    std::unique_ptr<TZolk> Spiel;
};
