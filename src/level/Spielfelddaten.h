// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Entfernbareselement.h"
#include "Zolkelemente.h"
#include "common/Bild.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// How a picture record of a playfield file stores its picture.
enum class TBildkodierung : uint8_t {
    Rechtecke = 0,   // width, height and filled rectangles
    Bitmapdatei = 1, // a complete Windows bitmap file
    Bilddatei = 2,   // a named picture file (any other encoding byte), decoded by its extension
};

// One filled rectangle of an encoding-0 picture: columns Links..Rechts-1, rows Oben..Unten-1.
struct TFarbrechteck {
    int32_t Farbe = 0;
    int32_t Links = 0;
    int32_t Oben = 0;
    int32_t Rechts = 0;
    int32_t Unten = 0;
};

// A picture record as stored and as decoded. The reader fills both; the writer writes from the
// stored side (for encoding 0 the rectangles, otherwise the file bytes and name).
struct TBildeintrag {
    TBildkodierung Kodierung = TBildkodierung::Rechtecke;
    uint8_t Kodierbyte = 0; // the byte as it stood in the file
    // Encoding 0.
    int32_t Breite = 0;
    int32_t Hoehe = 0;
    std::vector<TFarbrechteck> Rechtecke;
    // Encodings 1 and 2: the picture file's bytes; for 2 also its stored name.
    QByteArray Dateidaten;
    std::string Dateiname;
    // The decoded picture (32 bits per pixel), with the transparency of a head, body or element
    // picture.
    TBild Bild;
};

// Everything a playfield file holds, in file order.
struct TSpielfelddaten {
    uint32_t Version = 2;
    int32_t SpielfeldKennung = 0;
    int32_t Zeitvorgabe = 0;
    int32_t Zeitbonus = 0;

    // Version 1 and above.
    bool HatNachfolger = false;
    uint8_t ImmerWaehlbar = 0;
    std::string NachfolgerDatei;
    int32_t NachfolgerKennung = 0;
    std::string FreispielListe;

    // Version 2: a byte 0..255; versions 0 and 1: a flag read as 0 or 1.
    uint8_t Spielfeldart = 0;
    // The skipped fields, kept so that a file can be written back unchanged.
    std::string Ueberspringtext1;
    int32_t Ueberspringzahl = 0;
    std::string Ueberspringtext2;

    int32_t Schrittdauer = 0;
    TBildeintrag Raster;
    std::string BilderlistenAdresse; // kinds 2 and 3
    TBildeintrag Spielfeldbild;
    std::string SchrittSound;
    std::string UnfallSound;

    struct TElementeintrag {
        int32_t Kennfarbe = 0;
        TBildeintrag Bild; // Bild.Bild carries the transparency flag and colour
        std::string Sound;
        int32_t Punkte = 0;
        double Leben = 0.0;
        uint8_t Art = 0; // 1 goal, 2 recurring, anything else neither
    };
    std::vector<TElementeintrag> Elemente;
    std::string ErsatzbilderAdresse; // kinds 2 and 3

    TBildeintrag Kopfbild;
    TBildeintrag Koerperbild;
    std::vector<TZolkElemente> Startpositionen;
};
