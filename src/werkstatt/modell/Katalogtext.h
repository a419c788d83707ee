// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// A catalogue source (katalog.json) as its maker wrote it: its playfield entries found in the
// text, changed and added without touching any other byte, so the file keeps its layout, its key
// order and its comments-free lines as they were.
class TKatalogtext {
public:
    struct TEintrag {
        QJsonObject Werte;
        // The bytes of the entry's object, and of each of its values by key.
        qsizetype Anfang = 0;
        qsizetype Ende = 0;
        std::map<QString, std::pair<qsizetype, qsizetype>> Stellen;
        // What stands between a key's closing quote and its value (": ").
        QByteArray Trenner = ": ";
    };

    // Reads the text; false with `fehler` when it is no JSON object or its "spielfelder" no list.
    bool Lesen(const QByteArray& text, QString& fehler);
    // The text of a new catalogue source for the base address, without playfields.
    static QByteArray Neu(const QString& basis);

    const QByteArray& Text() const { return Inhalt; }
    const std::vector<TEintrag>& Eintraege() const { return Liste; }

    // Gives an entry's key a new value in its place (an entry without the key gets it at its end).
    void Setzen(size_t eintrag, const QString& schluessel, const QJsonValue& wert);
    // Adds an entry after the last one, laid out as the last one is.
    void Anhaengen(const std::vector<std::pair<QString, QJsonValue>>& felder);

private:
    void Neuaufbau();

    QByteArray Inhalt;
    std::vector<TEintrag> Liste;
    // The bytes of the "spielfelder" list, from '[' to past ']'.
    qsizetype ListeAnfang = -1;
    qsizetype ListeEnde = -1;
};
