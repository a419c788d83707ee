// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

inline constexpr char EigeneEinstellungenDateiname[] = "Eigenes.ini";

// The player's own keys beside the fixed ones (arrows, P and Pause), in this order.
enum TEigeneTaste { EigeneTasteLinks, EigeneTasteRechts, EigeneTasteOben, EigeneTasteUnten, EigeneTastePause };
inline constexpr int EigeneTastenzahl = 5;
// Each a capital letter or a digit, as its key's code ('A' ... 'Z', '0' ... '9'); 0 for none.
using TEigeneTasten = std::array<char, EigeneTastenzahl>;
// Their names in the file and in the dialog: "Links", "Rechts", "Oben", "Unten", "Pause".
extern const std::array<const char*, EigeneTastenzahl> EigeneTastennamen;

// A player's own settings beside "Daten.dat", in a file of their own (INI format) so that
// "Daten.dat" keeps its layout. A missing, unreadable or broken file means the defaults.
struct TEigeneEinstellungen {
    bool TonAn = true;
    TEigeneTasten Tasten{};

    bool operator==(const TEigeneEinstellungen&) const = default;
};

// The main window's command that a letter starts at any time, also during a game ("Ton aus und
// an" for 'M'), or empty. Such a key cannot be an own key.
QString TasteVergeben(char taste);
// The command that a letter starts only between games ("Spielfeldauswahl" for 'A'), or empty.
// An own key may share its letter: it steers during a game, when the command does nothing, and
// starts the command between games, when nothing steers (so W A S D can steer).
QString TasteZwischenSpielen(char taste);
// Why these own keys cannot be, in a sentence for the player; empty when they can: each is
// none, a letter or a digit, no command's and none twice.
QString EigeneTastenPruefen(const TEigeneTasten& tasten);

// The file's text: "[Ton]" with "An=true" or "An=false", then "[Tasten]" with each own key.
QByteArray EigeneEinstellungenKodieren(const TEigeneEinstellungen& werte);
// Reads <ordner>/Eigenes.ini; the defaults for the sound when it does not hold it readably and
// for all keys when they do not pass the check.
TEigeneEinstellungen EigeneEinstellungenLesen(const QString& ordner);
// Replaces <ordner>/Eigenes.ini in one step; false when it could not be written.
bool EigeneEinstellungenSpeichern(const QString& ordner, const TEigeneEinstellungen& werte);
QString EigeneEinstellungenPfad(const QString& ordner);
