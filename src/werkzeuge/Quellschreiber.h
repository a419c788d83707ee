// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Spielfeldquelle.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

struct TSpielfelddaten;

// Writes a playfield as the readable source that TSpielfeldquelle reads: the JSON file, its grid
// as rows of characters with a legend, one field a line, short objects on one line. A picture that
// one of the known picture files still holds exactly (the files the source named or that were
// imported) is named by its path relative to the JSON's folder when that file lies below the
// folder above the JSON's ("../kunst/wiese.jpg"); every other picture is stored as a
// file in the folder "NAME-bilder" beside it (in a folder of its own per picture, under its stored
// name). Nothing is written outside that folder and the JSON. Reading the source back gives the
// same playfield values; a source read and written again unchanged is the same text.
class TQuellschreiber {
public:
    // False with `fehler` when the playfield holds what a source cannot say (a kind byte above 3,
    // a number JSON cannot hold) or a file cannot be written; then no file was changed. All files
    // are written beside their places first and take them only together; `festlegen` (see
    // TDateiSchreiber::Speichern) is asked right before: false leaves every file as it was.
    static bool Schreiben(const TSpielfelddaten& daten, const QString& pfad, QString& fehler,
                          const TQuellangaben& angaben = {}, const std::function<bool()>& festlegen = {});

    // The files a source at `pfad` consists of, by their paths relative to its folder: the
    // pictures stored beside it ("NAME-bilder/..."), then the JSON itself (its file name). Nothing
    // is written; false with `fehler` as for Schreiben.
    using TDateien = std::vector<std::pair<QString, QByteArray>>;
    static bool Erzeugen(const TSpielfelddaten& daten, const QString& pfad, TDateien& dateien, QString& fehler,
                         const TQuellangaben& angaben = {});
};
