// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The order of names in the game's sorted lists (the playfield source list, the list chooser, the
// playfield folder), as a German player expects it of a sorted list box: letters before case,
// umlauts and other accented letters beside their base letter ("Apfel", "Äpfel", "Birne"), "ß"
// as "ss"; at equal letters the unaccented name first, then the lower-case one. Names that
// differ in nothing of that keep a fixed order by their characters.
namespace Namensfolge {

// Whether two names are one name for the game and the workshop: equal but for the case of their
// letters ("03 frühling" and "03 Frühling"), as the game's playfield lists take them.
bool Gleich(const QString& a, const QString& b);
// A text that two names share exactly when they are Gleich.
QString Gleichform(const QString& name);
// The names with every name Gleich to an earlier one left out.
QStringList OhneGleiche(const QStringList& namen);

// A text whose plain comparison (QString::compare, case-sensitive) gives the order of the names.
QString Schluessel(const QString& name);

// Whether `a` stands before `b`.
bool Vor(const QString& a, const QString& b);

// The indices of the names in that order; equal names keep their order among themselves.
std::vector<qsizetype> Reihenfolge(const QStringList& namen);
// The names in that order.
QStringList Sortiert(const QStringList& namen);

// The index at which `name` goes into the sorted `namen`: after every name that does not stand
// behind it. `schluessel` is Schluessel(name).
template <typename Liste, typename Text>
int Einfuegestelle(const Liste& namen, int anzahl, const QString& schluessel, Text textAn) {
    int unten = 0;
    int oben = anzahl;
    while (unten < oben) {
        const int mitte = unten + (oben - unten) / 2;
        if (schluessel < Schluessel(textAn(namen, mitte)))
            oben = mitte;
        else
            unten = mitte + 1;
    }
    return unten;
}

} // namespace Namensfolge
