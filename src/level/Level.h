// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "netz/Herunterlader.h"
#include "Levelsteuerung.h"
#include "Spielfeldmatrix.h"
#include "Zolkelemente.h"
#include "common/Bild.h"
#include "common/Leinwand.h"
#include "common/Meldung.h"
#include "common/Spielordner.h"

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TSpielfelddaten;

// What the loading remembers of the playfield loaded last, for the whole run: a lost life in
// free play loads that same chain member again.
struct TLadegedaechtnis {
    int32_t LetzteNummer = 0;
    std::string LetzteDatei;
    int32_t LetzteKennung = 0;
};

// The level: the playfield being played, its snake, its grid and the surfaces it is drawn on.
// Elementflaeche is the playfield picture with the elements, Arbeitsflaeche that plus the snake;
// a step redraws only the cells it changes and the window gets one stretched copy per step.
class TLevel {
public:
    // `ordner` holds "Spielfelder": a player's own and the downloaded ones in the user folder,
    // the bundled ones in the data folder.
    TLevel(TSpielordner ordner, TLevelsteuerung& steuerung, TMeldungsfenster meldung);
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

    // Replaces the network side (the base fails every download).
    void HerunterladerSetzen(std::unique_ptr<THerunterlader> herunterlader);

    // Loading.

    // The next playfield of the game: the successor in a free-play chain, otherwise the play-list
    // entry at LevelNummer (entries that do not load are skipped). Sets up and draws the snake,
    // has the controller draw the level values and places the playfield for the client size.
    bool LevelLaden(TLeinwand& leinwand, const std::vector<std::string>& spielliste, QSize client,
                    TLadegedaechtnis& gedaechtnis);
    // Reads a playfield file into the level. A missing file, a refused identity and a grid of
    // width 0 give false quietly; a wrong tag, a version above 2, a damaged file (or one beyond
    // the bounds of TBildgrenzen) and a playfield without a snake (fewer than three start cells)
    // show the file error message first. The level takes nothing of a file it refuses except
    // that FreispielListe is emptied.
    bool SpielfeldLesen(const QString& pfad, std::string_view kennung, TLeinwand& leinwand);
    // Takes a playfield read elsewhere (the workshop's) as SpielfeldLesen takes a file's; false
    // when its picture list or replacement pictures do not load.
    bool DatenUebernehmen(TSpielfelddaten& daten) { return SpielfeldUebernehmen(daten, QString()); }
    // Steps 4 to 6 of a load: the snake placed and drawn with its starting direction, the level
    // values drawn, the display rectangle computed.
    void LevelZeigen(TLeinwand& leinwand, QSize client);

    // The file of a play-list name; the empty text for an empty name or one that is no plain
    // file name. An Internet playfield missing on disk is fetched first.
    QString SpielfeldPfad(const std::string& name);
    // The download address the held catalogue gives for a playfield name; empty when none.
    std::string SpielfeldAdresse(const std::string& name);
    // The link map sized like the picture and cleared, the link targets emptied; for a non-empty
    // address the picture list is fetched and drawn.
    TBilderstand BilderLaden(const std::string& adresse, TBild& bild);
    // The replacement pictures drawn over the element kinds; false when the list is damaged.
    bool ErsatzbilderLaden(const std::string& adresse, std::vector<TEntfernbaresElement>& arten);
    THerunterlader& Herunterlader() { return *Netz; }

    // The snake and the step.

    void ZolkAufstellen();
    void ZolkZeichnen();
    void KopfSetzen(int32_t x, int32_t y);
    void HalsAnfuegen(int32_t x, int32_t y);
    void SchwanzEntfernen();
    void SchwanzZuElement(int32_t code);
    void ElementEntfernen(int32_t x, int32_t y);
    // The head moves onto an element, which leaves: the cell is drawn once, background and head,
    // as KopfSetzen and then ElementEntfernen leave it.
    void KopfAufElementSetzen(int32_t x, int32_t y);
    // The neck: the last body cell (the cell behind the tail when there is no body).
    TZolkElemente Hals() const;
    // The direction from the neck to the head: the column difference decides before the row
    // difference; 0 when both are the same cell.
    uint8_t RichtungVomHals() const;

    // Drawing.

    void KoerperteilZeichnen(int32_t x, int32_t y, int32_t vorX, int32_t vorY);
    void KoerperZeichnen();
    void ZelleWiederherstellen(int32_t x, int32_t y);
    void FlaecheErneuern();
    // Status values through the controller, then the working surface stretched into the display
    // rectangle of the window canvas.
    void Zeichnen(TLeinwand& leinwand);
    // The cells of the working surface changed since the last copy, copied alone into the
    // display rectangle with the same pixels the whole copy gives; returns the window rectangles
    // written. A renewed surface is copied whole.
    std::vector<TRechteck> GeaendertesZeichnen(TLeinwand& leinwand);
    void AnzeigeBerechnen(QSize client);
    int AnzeigeLinks() const { return Anzeigebereich.Links; }
    int AnzeigeOben() const { return Anzeigebereich.Oben; }

    // Links.

    std::string Verweis(int32_t nummer) const;
    // The link map's value shown at a window point: 0 outside the display rectangle or where
    // there is no link, otherwise link number + 1.
    int32_t VerweiswertAn(int fensterX, int fensterY) const;
    void VerweiskarteLeeren();

    // Values the controller reads and sets.
    bool Freispiel = false;
    bool HatNachfolger = false;
    int32_t LevelNummer = 0;

    const TSpielfeldMatrix& Matrix() const { return Spielfeld; }
    TSpielfeldMatrix& Matrix() { return Spielfeld; }
    TZolkElemente Kopf() const { return KopfZelle; }
    const std::deque<TZolkElemente>& Koerper() const { return KoerperZellen; }
    TZolkElemente Schwanzspur() const { return Spur; }
    const std::vector<TZolkElemente>& Startpositionen() const { return Startzellen; }

    uint32_t Schrittdauer() const { return static_cast<uint32_t>(Dauer); }
    int32_t Zeitvorgabe() const { return Vorgabe; }
    int32_t Zeitbonus() const { return Bonus; }
    int32_t SpielfeldKennung() const { return Kennung; }
    int32_t NachfolgerKennung() const { return Nachfolgerkennung; }
    const std::string& NachfolgerDatei() const { return Nachfolgerdatei; }
    const std::string& SchrittSound() const { return Schrittklang; }
    const std::string& UnfallSound() const { return Unfallklang; }
    // The free-play list of the chain; empty outside free-play mode.
    std::string FreispielListe() const { return Freispiel ? Freispielliste : std::string(); }

    uint32_t Zellgroesse() const { return Zelle; }
    uint32_t BildBreite() const { return Breite; }
    uint32_t BildHoehe() const { return Hoehe; }
    TRechteck Quellbereich() const { return Quelle; }
    TRechteck Anzeige() const { return Anzeigebereich; }
    // Where a cell shows in the window, within the display rectangle.
    TRechteck ZelleImFenster(int32_t x, int32_t y) const { return Fensterrechteck(Zellrechteck(x, y)); }

    const TBild& Hintergrund() const { return HintergrundBild; }
    const TBild& Elementflaeche() const { return ElementBild; }
    const TBild& Arbeitsflaeche() const { return ArbeitsBild; }
    const TBild& Kopfdrehungen() const { return KopfDrehungen; }
    const TBild& Koerperdrehungen() const { return KoerperDrehungen; }
    const TBild& Kopfbild() const { return KopfBild; }
    const TBild& Koerperbild() const { return KoerperBild; }
    const TBild& Verweiskarte() const { return Karte; }
    const std::vector<std::string>& Verweise() const { return Ziele; }

private:
    // The element listed at the cell leaves the list and the element surface; false when none
    // was listed there.
    bool ElementAbnehmen(int32_t x, int32_t y);
    bool SpielfeldUebernehmen(TSpielfelddaten& daten, const QString& pfad);
    TRechteck Zellrechteck(int32_t x, int32_t y) const;
    // The window rectangle that holds every pixel the stretched copy takes from a rectangle of
    // the working surface (a pixel more on each side for the copy's rounding), within the display.
    TRechteck Fensterrechteck(const TRechteck& flaeche) const;
    // Notes a rectangle of the working surface drawn anew.
    void Vermerken(const TRechteck& zelle);
    // Copies the quadrant of a rotation surface onto the picture's own rectangle.
    static void Ausschneiden(const TBild& drehungen, int qx, int qy, TBild& bild);

    TSpielordner Ordner;
    TLevelsteuerung& Steuerung;
    TMeldungsfenster Meldung;
    std::unique_ptr<THerunterlader> Netz;

    TSpielfeldMatrix Spielfeld;
    TBild Karte; // the link map
    TZolkElemente KopfZelle;
    TBild HintergrundBild;
    TBild ElementBild;
    TBild ArbeitsBild;
    TBild KopfDrehungen;
    TBild KoerperDrehungen;
    TBild KopfBild;
    TBild KoerperBild;
    TRechteck Quelle;
    TRechteck Anzeigebereich;
    // Rectangles of the working surface drawn since its last copy into the window.
    std::vector<TRechteck> Geaenderte;
    bool AllesGeaendert = true;
    TZolkElemente Spur;
    std::deque<TZolkElemente> KoerperZellen;
    std::vector<TZolkElemente> Startzellen;
    std::vector<std::string> Ziele; // the link targets
    uint32_t Zelle = 0;
    uint32_t Breite = 0;
    uint32_t Hoehe = 0;
    int32_t Dauer = 0;
    int32_t Vorgabe = 0;
    int32_t Bonus = 0;
    int32_t Kennung = 0;
    int32_t Nachfolgerkennung = 0;
    std::string Schrittklang;
    std::string Unfallklang;
    std::string Nachfolgerdatei;
    std::string Freispielliste;
    // The direction Kopfbild was last cut for; kept across loads (a fresh head picture faces
    // right, and a load draws the snake facing right first).
    uint8_t KopfRichtung = 1;
    // The head and body pictures as drawn (transparency keyed out): the head's current one, and
    // each direction's cut-out, made on first use per playfield, so that a step converts no
    // picture.
    QImage KopfVorlage;
    std::array<QImage, 5> KopfVorlagen;
    std::array<QImage, 5> KoerperVorlagen;
    // The picture as drawn of the rotation quadrant for the direction (1 right, 2 left, 3 up,
    // 4 down; any other as 1), cut from `drehungen` into `bild` on first use.
    const QImage& Vorlage(std::array<QImage, 5>& vorlagen, const TBild& drehungen, TBild& bild, uint8_t richtung);
};
