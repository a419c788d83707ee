// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Meldung.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

inline constexpr char EinstellungenDateiname[] = "Daten.dat";
inline constexpr char EinstellungenKennung[] = "Daten";

// The fields of "Daten.dat" in file order; the internet block exists from version 1 on.
enum class TEinstellungsfeld {
    Fensterzustand,
    Breite,
    Hoehe,
    Oben,
    Links,
    Spielername,
    ListenKennung,
    ListenTitel,
    Spielliste,
    Verfuegbar,
    Freispiel,
    Proxyserver,
    Proxyport,
    InternetAktiviert,
};

// The values the settings file carries between runs. Texts are 8-bit; the two playfield lists
// are list texts (each name followed by CR LF).
struct TEinstellungen {
    uint8_t Fensterzustand = 0; // 0 normal, 1 minimised, 2 maximised
    int32_t Breite = 0;
    int32_t Hoehe = 0;
    int32_t Oben = 0;
    int32_t Links = 0;
    std::string Spielername;
    int32_t ListenKennung = 0;
    std::string ListenTitel;
    std::string Spielliste; // the selection dialog's destination list
    std::string Verfuegbar; // its source list
    bool Freispiel = false;
    std::string Proxyserver;
    std::string Proxyport;
    bool InternetAktiviert = true;

    bool operator==(const TEinstellungen&) const = default;
};

// What a read gave. When Gelesen is false (no file, another tag, a version other than 0 and 1)
// nothing is to be applied. Otherwise every field up to Freispiel is to be applied, and the
// internet block too when Version is 1; a file that ends early gives empty texts, 0 and false
// for the fields past its end. Vorhanden tells which fields really stood in the file, so that
// the window keeps its own state and bounds where the file ends before them.
struct TEinstellungenLesung {
    bool Gelesen = false;
    uint32_t Version = 0;
    int Vollstaendig = 0; // the number of leading fields read completely
    TEinstellungen Werte;

    bool Vorhanden(TEinstellungsfeld feld) const { return static_cast<int>(feld) < Vollstaendig; }
};

TEinstellungenLesung EinstellungenDekodieren(const QByteArray& datei);
// Reads <ordner>/Daten.dat; a missing or unreadable file gives nothing.
TEinstellungenLesung EinstellungenLesen(const QString& ordner);

// The bytes of a version-1 file; false when a text cannot be stored.
bool EinstellungenKodieren(const TEinstellungen& werte, QByteArray& datei);
// Replaces <ordner>/Daten.dat in one step. False when the file could not be written.
bool EinstellungenSpeichern(const QString& ordner, const TEinstellungen& werte);
// Saves, and on failure shows "Fehler beim speichern der Datei: <path>" under "Dateifehler".
bool EinstellungenSpeichernOderMelden(const QString& ordner, const TEinstellungen& werte,
                                      const TMeldungsfenster& meldung);

QString EinstellungenPfad(const QString& ordner);
