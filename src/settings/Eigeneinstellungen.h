// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr char EigeneEinstellungenDateiname[] = "Eigenes.ini";

// A player's own settings beside "Daten.dat", in a file of their own (INI format) so that
// "Daten.dat" keeps its layout. A missing, unreadable or broken file means the defaults.
struct TEigeneEinstellungen {
    bool TonAn = true;

    bool operator==(const TEigeneEinstellungen&) const = default;
};

// The file's text: "[Ton]" with "An=true" or "An=false".
QByteArray EigeneEinstellungenKodieren(const TEigeneEinstellungen& werte);
// Reads <ordner>/Eigenes.ini; the defaults for every value it does not hold readably.
TEigeneEinstellungen EigeneEinstellungenLesen(const QString& ordner);
// Replaces <ordner>/Eigenes.ini in one step; false when it could not be written.
bool EigeneEinstellungenSpeichern(const QString& ordner, const TEigeneEinstellungen& werte);
QString EigeneEinstellungenPfad(const QString& ordner);
