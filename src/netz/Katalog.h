// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One playfield of the download server's catalogue.
struct TKatalogeintrag {
    int32_t Nummer = 0;       // keys the playfield's time list
    std::string Name;         // 8-bit text, no extension
    std::string Adresse;      // where the playfield file is fetched from
};

// What reading the catalogue's bytes gave.
struct TKataloglesung {
    // Entries with names that are plain file names, in catalogue order.
    std::vector<TKatalogeintrag> Eintraege;
    // Tag "Spielfelder-Position" and version 0 were there.
    bool Gueltig = false;
    // The catalogue ended inside an entry; Eintraege holds those read before.
    bool Abgebrochen = false;
};

// The downloaded playfield catalogue, held by the main window for the run. Its bytes never
// change while it is held, so they are read once.
class TKatalog {
public:
    static constexpr std::string_view Kennung = "Spielfelder-Position";
    // Where the catalogue lies on the download server.
    static constexpr std::string_view Pfad = "/daten/zolk/spielfelder/Spielfelder.dat";
    // A list with more entries than this counts as damaged; that many are read.
    static constexpr uint32_t MaxEintraege = 20000;

    explicit TKatalog(QByteArray daten);

    static TKataloglesung Lesen(const QByteArray& daten);
    static QByteArray Schreiben(const std::vector<TKatalogeintrag>& eintraege);
    // Whether a catalogue name may become a file name in the download folder: not empty, no
    // folder separator, drive colon or control character, not "." or "..", at most 255 bytes.
    static bool NameBrauchbar(std::string_view name);

    const TKataloglesung& Lesung() const { return Inhalt; }
    bool Leer() const { return Groesse == 0; }
    // Read to its end with the right tag and version: only then may downloaded playfields that
    // it does not list be deleted.
    bool Vollstaendig() const { return Inhalt.Gueltig && !Inhalt.Abgebrochen; }
    // The download address of the first entry with exactly this name; empty when none.
    std::string Adresse(const std::string& name) const;

private:
    qsizetype Groesse = 0;
    TKataloglesung Inhalt;
    std::unordered_map<std::string, std::string> Adressen;
};

// The catalogue's address on a server given as HOST or HOST:PORT; empty when the text is no
// such thing (it may not carry a path, user, query or fragment).
QString Katalogadresse(const QString& server);
