// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Spielfenster.h"
#include "common/Leinwand.h"

#include <QImage>
#include <QTextStream>

// A window that is only a canvas of the main window's size, for playing without a screen (the
// headless tool, the benchmarks). File error messages go to a text stream when one is given.
class TLeinwandfenster final : public TSpielfenster {
public:
    explicit TLeinwandfenster(QTextStream* fehler = nullptr) : Fehler(fehler) { Bild.fill(Qt::black); }

    TLeinwand& Leinwand() override { return Flaeche; }
    TLeinwand& LeinwandOhneNeuzeichnen() override { return Flaeche; }
    int ClientBreite() const override { return Bild.width(); }
    int ClientHoehe() const override { return Bild.height(); }
    void Neuzeichnen() override {}
    void BereichNeuzeichnen(const TRechteck&) override {}
    void NachrichtenVerarbeiten() override {}
    std::vector<std::string> Spielliste() const override { return {}; }
    bool Freispiel() const override { return false; }
    int32_t ListenKennung() const override { return 0; }
    std::string ListenTitel() const override { return {}; }
    bool DownloadLaeuft() const override { return false; }
    TAntwort Meldung(const QString& text, const QString& titel) override {
        if (Fehler != nullptr)
            *Fehler << titel << ": " << text << "\n";
        return TAntwort::OK;
    }

    static constexpr int Breite = 920;
    static constexpr int Hoehe = 710;

private:
    QTextStream* Fehler;
    QImage Bild{Breite, Hoehe, QImage::Format_RGB32};
    TLeinwand Flaeche{Bild};
};
