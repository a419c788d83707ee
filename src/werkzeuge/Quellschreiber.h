#pragma once

#include <QString>

struct TSpielfelddaten;

// Writes a playfield as the readable source that TSpielfeldquelle reads: the JSON file, its grid
// as rows of characters with a legend, and every picture stored as a file in the folder
// "NAME-bilder" beside it (in a folder of its own per picture, under its stored name). Reading the
// source back gives the same playfield values.
class TQuellschreiber {
public:
    // False with `fehler` when the playfield holds what a source cannot say (a kind byte above 3,
    // a number JSON cannot hold) or a file cannot be written.
    static bool Schreiben(const TSpielfelddaten& daten, const QString& pfad, QString& fehler);
};
