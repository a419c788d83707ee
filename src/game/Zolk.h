// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Klang.h"
#include "Spielfenster.h"
#include "Zolkaktion.h"
#include "common/Echtzeit.h"
#include "Eingabeweg.h"
#include "common/Stringsbearbeiten.h"
#include "common/Spielordner.h"
#include "highscore/Bestenliste.h"
#include "level/Level.h"
#include "level/Levelsteuerung.h"

#include <QLocale>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSpielernamenfrage;

// Opens a web address in the system's browser.
using TBrowser = std::function<void(const QUrl& adresse)>;
// The current local date-time.
using TUhr = std::function<TDatumZeit()>;

// The mouse cursor over the window.
enum class TCursorart { Standard, Hand };

// How the current attempt ended, if it has.
enum class TRundenausgang { Offen, Geschafft, LebenVerloren };

// The game controller: the course of a game (start, attempts, steps, lost lives, completed
// playfields, game over), the high-score book and the level, and the drawing of the main screen.
// Everything runs on the main thread; during an attempt a tick thread has each step run there.
class TZolk final : private TLevelsteuerung {
public:
    // `ordner` holds "Spielfelder", "Sound" and (the user folder) "Bestenliste.dat";
    // an empty folder makes a controller without files, whose book neither reads nor writes one.
    TZolk(TSpielordner ordner, TSpielfenster& fenster, TSpielernamenfrage& namensfrage, TKlang& klang,
          TBrowser browser, TUhr uhr = JetztLokal);
    // Stops a running attempt, releases its thread from a hand-over it may wait for (which then
    // never reaches the controller) and waits for its end; the book goes last and writes its file.
    ~TZolk();
    TZolk(const TZolk&) = delete;
    TZolk& operator=(const TZolk&) = delete;

    // The course of a game.

    void SpielStarten();
    void RundeStarten();
    void SpielAbbrechen();
    void RundeBeendet();
    void SpielEnde();
    bool NaechstesSpielfeld(TLeinwand& leinwand);
    void SchrittAusfuehren();
    void Schritt(TLeinwand& leinwand, int32_t x, int32_t y, int32_t zielX, int32_t zielY);
    void SpielfeldGeschafft();
    void LebenVerloren();
    // A game on one playfield file outside the play list, with the attempt running and no tick
    // thread: the caller runs the ticks (SchrittAusfuehren) itself. For headless play.
    bool EinzelspielStarten(const QString& pfad);

    // A pause holds a running attempt: no step runs and its clock stands still. Only an attempt
    // that runs can pause; Fortsetzen goes on one step period later.
    void Pausieren();
    void Fortsetzen();
    void PauseUmschalten();
    bool Pausiert() const { return Pause; }
    // A playfield is shown and the attempt waits for its start.
    bool WartetAufStart() const { return Startbereit; }

    uint32_t Schrittdauer() const { return DasLevel->Schrittdauer(); }
    uint8_t Startrichtung() const override;

    // Window commands.

    void BestenlisteLoeschen();
    void LinkOeffnen(int x, int y);
    TCursorart CursorBestimmen(int x, int y) const;
    void GroesseAnpassen();
    // Fills the list chooser: the book's titles in order.
    std::vector<std::string> ListenauswahlAktualisieren() const;
    int32_t ListenNummer(const std::string& titel) const;
    void ZeitlisteAnmelden(int32_t spielfeldKennung, const std::string& name);
    // Deletes downloaded playfields the held catalogue no longer lists.
    void InternetOrdnerBereinigen();

    // Drawing of the main screen.

    void FensterZeichnen();
    void MenueZeichnen();
    void StatusZeichnen(TLeinwand& leinwand);
    void LevelwerteZeichnen(TLeinwand& leinwand) override;
    void PunkteZeichnen(TLeinwand& leinwand) override;
    void SpielzeitZeichnen(TLeinwand& leinwand);
    void SpielzeitZeichnen(TLeinwand& leinwand, const QString& text);
    // The line that says how to go on, centred over the playfield; empty when there is none.
    // Before a start it names the playfield and, after a completed playfield or a lost life,
    // what happened ("Ein Leben verloren – Sumpf – Leertaste: los").
    // A short word (the sound switched) stands in front of it for a moment, also on the menu.
    QString Hinweistext() const;
    void KurzhinweisSetzen(const QString& text) { Kurzhinweis = text; }
    // The keys or buttons the hints name; true when they changed (the window then redraws).
    bool HinweistastenSetzen(const THinweistasten& tasten) {
        const bool anders = tasten.Los != Tasten.Los || tasten.Weiter != Tasten.Weiter;
        Tasten = tasten;
        return anders;
    }
    // The menu cell the pad's focus is on (TEingabeweg's numbering), drawn framed; -1 for none.
    void MenuefokusSetzen(int zelle) { Menuefokus = zelle; }
    int Menuefokuszelle() const { return Menuefokus; }
    // A playfield's name as the player reads it: the file name without its folder, without ".spf"
    // and without the number in front that orders the bundled ones ("09 Sumpf" -> "Sumpf").
    static QString Spielfeldname(const std::string& datei);
    void HinweisZeichnen(TLeinwand& leinwand);
    // The running time as the panel writes it; "00:00" when no attempt runs.
    QString Spielzeittext() const;
    void DownloadAnzeigen(bool arbeitsbericht, int32_t erledigt, int32_t gesamt, const QString& text);

    // State.

    uint8_t Richtung() const override { return RichtungsCode; }
    // The arrow keys: 1 right, 2 left, 3 up, 4 down; no check.
    void RichtungSetzen(uint8_t richtung) override { RichtungsCode = richtung; }
    bool Laeuft() const { return SpielLaeuft; }
    bool UhrLaeuft() const { return Takt->UhrLaeuft.load(); }
    bool AktionLaeuft() const { return Aktion != nullptr; }
    const TZolkAktion* AktuelleAktion() const { return Aktion; }
    int32_t Punkte() const { return Punktzahl; }
    double Leben() const { return Lebenszahl; }
    TRundenausgang Rundenausgang() const { return Ausgang; }
    TLevel& Level() { return *DasLevel; }
    const TLevel& Level() const { return *DasLevel; }
    TBestenliste& Bestenliste() { return Buch; }

    // The drawing state of the download display.
    const QString& Downloadtext() const { return Zeichenzustand.Downloadtext; }
    uint32_t Balkenbreite() const { return Zeichenzustand.Balkenbreite; }

    // The lives as the status panel writes them: shortest form up to 15 significant digits in
    // the locale's decimal form, without group separators.
    static QString LebenText(double leben, const QLocale& gebiet);
    // Points plus the lives bonus, truncated toward zero into 32 bits: clamped at the ends, and
    // the points unchanged when the sum is no number.
    static int32_t PunkteMitLebensbonus(int32_t punkte, double leben);

    // Realtime scheduling, when set: the tick thread asks for it for its run, the main thread
    // while the attempt's clock runs (not while paused, loading or asking for a name).
    std::shared_ptr<TEchtzeit> Echtzeit;

private:
    void KlangSpielen(const std::string& datei, bool warten);
    QString Spielhinweis() const;
    void UhrSetzen(bool laeuft);
    void HauptthreadEchtzeit(bool an);

    TSpielordner Ordner;
    TSpielfenster& Fenster;
    TKlang& Klang;
    TBrowser Browser;
    TUhr Uhr;

    // The high-score book, declared before the level so that it goes last.
    TBestenliste Buch;

    uint8_t RichtungsCode = 0;
    bool SpielLaeuft = false;
    TZolkAktion* Aktion = nullptr; // not owned: the thread deletes itself after its run
    int32_t Punktzahl = 0;
    double Lebenszahl = 3.0;
    const std::shared_ptr<TTaktwerte> Takt = std::make_shared<TTaktwerte>();
    bool WirdBeendet = false;
    bool HauptthreadAngehoben = false;
    TDatumZeit Rundenstart = 0.0;
    bool Pause = false;
    TDatumZeit Pausenbeginn = 0.0;
    bool Startbereit = false;
    QString Kurzhinweis;
    THinweistasten Tasten;
    int Menuefokus = -1;
    // The attempt's running time: up to the pause's start while paused.
    TDatumZeit Spielzeit() const { return (Pause ? Pausenbeginn : Uhr()) - Rundenstart; }
    void PauseAufheben();
    std::unique_ptr<TLevel> DasLevel;

    TLadegedaechtnis Gedaechtnis;
    TRundenausgang Ausgang = TRundenausgang::Offen;
    // What the line before the next start tells of the attempt that ended: the outcome (Offen
    // for nothing), the completed playfield's name and the bonus it brought.
    struct {
        TRundenausgang Ausgang = TRundenausgang::Offen;
        QString Spielfeld;
        int64_t Bonus = 0;
    } Rueckblick;
    // Counts games, so that the hand-back of an attempt of an earlier game changes nothing.
    uint64_t Spielnummer = 0;
    uint64_t AktionsSpiel = 0;

    struct {
        QString Punktetext;
        QString Downloadtext;
        uint32_t Downloadgesamt = 100;
        uint32_t Balkenbreite = 0;
        // The left and right edges of what this step drew of the status values (the points'
        // or the time's); left -1 for none.
        int StatusLinks = -1;
        int StatusRechts = -1;
        // What the status panel shows since its last full drawing, so that a step draws only
        // values that changed.
        bool WerteGezeigt = false;
        int32_t GezeigtePunkte = 0;
        double GezeigteLeben = 0;
        // Where the shown points and lives texts end, and whether the panel font was bold then.
        int PunkteRechts = 0;
        int LebenRechts = 0;
        bool WerteFett = false;
        QString GezeigteZeit;
    } Zeichenzustand;
    void StatusVermerken(int links, int rechts) {
        if (Zeichenzustand.StatusLinks < 0 || links < Zeichenzustand.StatusLinks)
            Zeichenzustand.StatusLinks = links;
        Zeichenzustand.StatusRechts = std::max(Zeichenzustand.StatusRechts, rechts);
    }
    // Where the status values stand in the panel.
    static constexpr int StatusOben = 20;
    static constexpr int PunkteLinks = 205;
    static constexpr int ZeitLinks = 405;
};
