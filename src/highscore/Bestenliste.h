// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Freispielpunktzahlbestenliste.h"
#include "Punktzahlbestenliste.h"
#include "Zeitbestenliste.h"
#include "common/Meldung.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDateiLeser;
class TDateiSchreiber;
class TLeinwand;
class TSpielernamenfrage;

inline constexpr std::string_view BestenlisteKennung = "Bestenliste";
inline constexpr std::string_view PunktelisteTitel = "Punkte Bestenliste";

// The high-score book: the points list, one time list per playfield and one free-play list per
// chain. It reads "Bestenliste.dat" from its folder when it is made, writes it whenever a
// result enters a list or a list is emptied and again when it goes, and routes the results of
// games into the right lists.
class TBestenliste {
public:
    // Reads <ordner>/Bestenliste.dat. The name prompt and the file error message come in here.
    TBestenliste(QString ordner, TSpielernamenfrage& namensfrage, TMeldungsfenster meldung);
    // A book without a file: it starts empty and writes nothing when it goes.
    TBestenliste(TSpielernamenfrage& namensfrage, TMeldungsfenster meldung);
    // Writes <ordner>/Bestenliste.dat; a failed save shows the file error message.
    ~TBestenliste();
    TBestenliste(const TBestenliste&) = delete;
    TBestenliste& operator=(const TBestenliste&) = delete;

    // True when the file is missing or was read; otherwise shows the file error message and
    // returns false, keeping what was read.
    bool Laden(const QString& pfad, std::string_view kennung);
    // Reads a whole file's bytes; shows no message, false where Laden would show one.
    bool AusDatenLaden(const QByteArray& daten, std::string_view kennung);
    // Drops the empty lists and replaces the file in one step; false (the old file intact) when
    // that fails. Shows no message.
    bool Speichern(const QString& pfad, std::string_view kennung);
    // The bytes Speichern writes (after dropping the empty lists).
    QByteArray Daten(std::string_view kennung);
    // Writes the book's file as it stands now, so that no result is lost should the program be
    // killed; the lists stay as they are. Shows no message (Gesichert hears of it).
    bool Sichern() const;

    void NeuesSpiel();
    void ErgebnisEintragen(int32_t wert, int32_t spielfeldKennung, const std::string& freispielliste);
    void ZeitlisteAnmelden(int32_t spielfeldKennung, const std::string& name);
    void FreispiellisteAnmelden(const std::string& name);
    bool ListeHatEintraege(int32_t listenKennung, const std::string& listenTitel);
    void ListeLeeren(int32_t listenKennung, const std::string& listenTitel);
    // Draws the selected list as a table on the window's canvas (client width = canvas width).
    void ListeZeichnen(TLeinwand& leinwand, int32_t listenKennung, const std::string& listenTitel);
    // The titles the list chooser is filled with, in order: the points list, the free-play
    // lists, the time lists.
    std::vector<std::string> Auswahltitel() const;
    int32_t SpielfeldKennungVonTitel(const std::string& titel) const;

    TZeitBestenliste* ZeitlisteSuchen(int32_t spielfeldKennung);
    TFreispielPunktzahlBestenliste& FreispiellisteHolen(const std::string& name);
    void LeereListenEntfernen();

    const TPunktzahlBestenliste& Punkteliste() const { return Punkte; }
    const std::deque<TZeitBestenliste>& Zeitlisten() const { return Zeiten; }
    const std::deque<TFreispielPunktzahlBestenliste>& Freispiellisten() const { return Freispiele; }

    const QString& Dateipfad() const { return Datei; }

    // When set, every save of the file (at a result, an emptied list and the end) reports its
    // outcome here instead of the end's save showing the file error message itself.
    std::function<void(const QString& pfad, bool gelungen)> Gesichert;

private:
    bool Lesen(TDateiLeser& datei, std::string_view kennung);
    bool Schreiben(TDateiSchreiber& datei, std::string_view kennung) const;
    // Builds the index of the time lists anew, after lists were read or removed.
    void ZeitindexAufbauen();

    QString Datei; // empty for a book without a file
    TSpielernamenfrage& Namensfrage;
    TMeldungsfenster Meldung;
    TPunktzahlBestenliste Punkte;
    // Deques: appending a list (as the display may, while a prompt is open) keeps references to
    // the others valid.
    std::deque<TFreispielPunktzahlBestenliste> Freispiele;
    std::deque<TZeitBestenliste> Zeiten;
    // The first time list of each playfield number: a catalogue registers thousands of lists,
    // each looked up by its number. Deque elements stay where they are when lists are appended.
    std::unordered_map<int32_t, TZeitBestenliste*> Zeitindex;
};
