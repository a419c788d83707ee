// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Leinwand.h"
#include "common/Spielordner.h"
#include "game/Eingabeweg.h"
#include "game/Klang.h"
#include "game/Spielfenster.h"
#include "highscore/Spielernamenfrage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class TSpielpad;
class TZolk;
struct TSpielfelddaten;

// Tries a playfield in the workshop with the game's own controller: the playfield is written to a
// folder of its own and played as the only entry of the play list, with the game's keys and pad
// through the game's own input path (Space, arrows, P, Pause, M, F1; South, Start, the d-pad and
// stick, North, West), its sounds from the game's data folder and its status panel. Esc or Back
// ends the try and hands back to editing. The pad is read only while a try runs.
class TProbespiel : public QWidget, public TSpielfenster {
    Q_OBJECT
public:
    // `datenordner` holds the game's "Sound" folder.
    TProbespiel(QString datenordner, std::unique_ptr<TKlang> klang, QWidget* eltern = nullptr);
    ~TProbespiel() override;

    // Starts a game on the playfield; false with `fehler` when it cannot be written or loaded.
    bool Starten(const TSpielfelddaten& daten, QString& fehler);
    // Stops the game.
    void Beenden();
    TZolk* Spiel() { return DasSpiel.get(); }
    // The gamepads; read only during a try.
    TSpielpad* Spielpad() { return Pads.get(); }
    // The canvas the controller draws on, at the screen's device pixels.
    const QImage& Leinwandbild() const { return Flaeche; }

    // The controller's window.
    TLeinwand& Leinwand() override;
    TLeinwand& LeinwandOhneNeuzeichnen() override { return FlaechenLeinwand; }
    int ClientBreite() const override { return FlaechenLeinwand.Breite(); }
    int ClientHoehe() const override { return FlaechenLeinwand.Hoehe(); }
    void Neuzeichnen() override;
    void BereichNeuzeichnen(const TRechteck& bereich) override { update(bereich.Qt()); }
    void NachrichtenVerarbeiten() override;
    std::vector<std::string> Spielliste() const override { return {"Probe.spf"}; }
    bool Freispiel() const override { return false; }
    int32_t ListenKennung() const override { return 0; }
    std::string ListenTitel() const override { return "Punkte Bestenliste"; }
    bool DownloadLaeuft() const override { return false; }
    // A pad's turn reaches the step that a key pressed at the same moment reaches.
    void SchrittBeginnt() override;
    void SchrittEndet() override;
    TAntwort Meldung(const QString& text, const QString& titel) override;

signals:
    // Esc: back to editing.
    void Zurueck();
    // What the game would have shown in a message box.
    void Gemeldet(const QString& text);

protected:
    bool event(QEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    void FlaecheAnlegen();
    void PadGedrueckt(TPadtaste taste);
    // Runs a command of the input path, as far as a try has it.
    void Ausfuehren(TBefehl befehl);

    QTemporaryDir Ordner;
    QString Datenordner;
    std::unique_ptr<TKlang> Klang;
    TEingabeweg Weg;
    std::unique_ptr<TKlang> Eingabeklang;
    TKlangschalter Tonschalter;
    TSpielernamenfrage Namensfrage;
    QImage Flaeche{920, 710, QImage::Format_RGB32};
    TLeinwand FlaechenLeinwand{Flaeche};
    bool GanzNeu = true;
    std::unique_ptr<TZolk> DasSpiel;
    std::unique_ptr<TSpielpad> Pads;
    QStringList Meldungen;
};
