// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

// The readable source of a download server's files: one JSON file naming the playfields of the
// catalogue (built from their playfield sources or copied), their picture lists and replacement
// pictures, and further files to serve (pages the links open). Paths in it are relative to its
// folder. Addresses are made from a base address; links without a scheme are paths on the same
// server.
//
//   {"basis": "http://127.0.0.1:8080/",
//    "spielfelder": [{"nummer": 3001, "name": "Winter", "quelle": "Winter.json",
//                     "bilder": [{"verweis": "seiten/winter.html", "bild": "schild.png",
//                                 "x": 0, "y": 0, "breite": 100, "hoehe": 50}],
//                     "ersatzbilder": [{"kennfarbe": "#E0F010", "bild": "stern.png",
//                                       "transparent": true, "transparenteFarbe": "#FF00FF"}]}],
//    "beigaben": ["seiten/winter.html"]}
class TKatalogquelle {
public:
    // The served files, by their path in the served folder ("daten/zolk/spielfelder/3001.spf").
    using TDateien = std::map<QString, QByteArray>;

    // Where the game finds the catalogue and the files the tool places beside it.
    static constexpr const char* Katalogpfad = "daten/zolk/spielfelder/Spielfelder.dat";

    // Reads the source at `pfad` and builds every served file; `basis` (when not empty) takes the
    // place of the source's base address. On a bad source returns false with `fehler` naming the
    // file and the field: `katalog.json: "spielfelder[2].name": ...`. `kodiert` receives the
    // written addresses that hold spaces, non-ASCII letters or other characters the game sends
    // percent-encoded.
    static bool Bauen(const QString& pfad, const QString& basis, TDateien& dateien, QString& fehler,
                      QStringList* kodiert = nullptr);
};
