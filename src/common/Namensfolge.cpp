// SPDX-License-Identifier: GPL-3.0-or-later
#include "Namensfolge.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace Namensfolge {

namespace {

// Separates the levels of the key; below every character a name holds.
constexpr QChar Trenner(0x0001);

// The letters of one character without accents and case: "Ä" gives "a", "ß" gives "ss".
void Grundbuchstaben(QChar zeichen, QString& ziel) {
    const char16_t z = zeichen.unicode();
    if (z < 0x80) {
        ziel.append(z >= 'A' && z <= 'Z' ? QChar(z - 'A' + 'a') : zeichen);
        return;
    }
    // Neither character has a canonical decomposition, so the branch below would not split them
    // into letters.
    if (z == 0x00DF || z == 0x1E9E) { // ß, capital ß
        ziel.append(QStringLiteral("ss"));
        return;
    }
    // "Ä" decomposes into "A" and a combining diaeresis; the mark is dropped and the recursion
    // turns "A" into "a".
    if (zeichen.decompositionTag() == QChar::Canonical) {
        for (const QChar teil : zeichen.decomposition()) {
            if (teil.category() != QChar::Mark_NonSpacing)
                Grundbuchstaben(teil, ziel);
        }
        return;
    }
    // A letter without a canonical decomposition, such as "ø", stays a letter of its own and so
    // sorts behind "z".
    ziel.append(zeichen.toCaseFolded());
}

} // namespace

// Joins four levels, each deciding only when those before it are equal: "Äpfel" gives "apfel",
// "äpfel", "10000" and the name itself. "Apfel" shares the first level and wins on the second, as
// "a" is below "ä".
QString Schluessel(const QString& name) {
    QString grund;
    QString akzent;
    QString fall;
    grund.reserve(name.size() + 2);
    akzent.reserve(name.size());
    fall.reserve(name.size());
    for (const QChar zeichen : name) {
        Grundbuchstaben(zeichen, grund);
        akzent.append(zeichen.toCaseFolded());
        // At equal letters and accents the lower-case name stands first.
        fall.append(zeichen.isUpper() ? QChar(u'1') : QChar(u'0'));
    }
    QString schluessel;
    schluessel.reserve(grund.size() + akzent.size() + fall.size() + name.size() + 3);
    // The low separator lets a shorter level win: after "apfel" it compares below the "b" of
    // "apfelbaum", whatever the later levels hold.
    schluessel.append(grund).append(Trenner).append(akzent).append(Trenner).append(fall).append(Trenner).append(name);
    return schluessel;
}

bool Vor(const QString& a, const QString& b) {
    return Schluessel(a) < Schluessel(b);
}

// Builds each key once before sorting, where `Vor` would build two for every comparison.
std::vector<qsizetype> Reihenfolge(const QStringList& namen) {
    std::vector<std::pair<QString, qsizetype>> folge;
    folge.reserve(static_cast<size_t>(namen.size()));
    for (qsizetype i = 0; i < namen.size(); ++i)
        folge.emplace_back(Schluessel(namen[i]), i);
    // Only the keys are compared, so it is the stable sort that keeps identical names in their
    // given order.
    std::stable_sort(folge.begin(), folge.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<qsizetype> indizes;
    indizes.reserve(folge.size());
    for (const auto& [schluessel, index] : folge)
        indizes.push_back(index);
    return indizes;
}

QStringList Sortiert(const QStringList& namen) {
    QStringList ergebnis;
    ergebnis.reserve(namen.size());
    for (const qsizetype index : Reihenfolge(namen))
        ergebnis.append(namen[index]);
    return ergebnis;
}

} // namespace Namensfolge

// Looser than an equal key but stricter than equal base letters: "Apfel" and "apfel" match,
// "Apfel" and "Äpfel" do not.
bool Namensfolge::Gleich(const QString& a, const QString& b) {
    return Gleichform(a) == Gleichform(b);
}

QString Namensfolge::Gleichform(const QString& name) {
    return name.toCaseFolded();
}

// The first spelling survives and the order stays: "A", "b", "a" gives "A", "b".
QStringList Namensfolge::OhneGleiche(const QStringList& namen) {
    QStringList bleiben;
    QSet<QString> gesehen;
    for (const QString& name : namen)
        if (const QString form = Gleichform(name); !gesehen.contains(form)) {
            gesehen.insert(form);
            bleiben.append(name);
        }
    return bleiben;
}
