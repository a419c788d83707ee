// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loesungen.h"

#include "werkzeuge/Kopflosspiel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <gtest/gtest.h>

// Turns solution lines into name and move pairs, and replays one through the headless command,
// judging it by the exit code and the JSON state it prints.
std::vector<TLoesung> LoesungenLesen(const QString& pfad) {
    QFile datei(pfad);
    std::vector<TLoesung> loesungen;
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return loesungen;
    while (!datei.atEnd()) {
        const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
        // Splitting at the last blank keeps blanks in the name: "Feld 12 rrd" gives "Feld 12" and
        // "rrd". Empty lines and lines without a blank yield -1 and are skipped.
        const auto trenner = zeile.lastIndexOf(QLatin1Char(' '));
        if (trenner > 0)
            loesungen.push_back({zeile.left(trenner), zeile.mid(trenner + 1)});
    }
    return loesungen;
}

void LoesungPruefen(const QString& name, const QString& datei, const QString& zuege, const QStringList& mehr) {
    const std::string n = name.toStdString();
    QString ausgabe;
    QString fehler;
    QTextStream aus(&ausgabe);
    QTextStream fehlerStrom(&fehler);
    const int code =
        Kopflosspiel::Spielen(QStringList{datei, QStringLiteral("--zuege"), zuege} + mehr, aus, fehlerStrom);
    // The streams buffer, so both strings are complete only after the flush.
    aus.flush();
    fehlerStrom.flush();
    ASSERT_EQ(code, 0) << n << ": " << fehler.toStdString();
    const QJsonObject zustand = QJsonDocument::fromJson(ausgabe.toUtf8()).object();
    // A missing key reads as false or 0, so this check also fails on unparsable output.
    EXPECT_TRUE(zustand.value(QStringLiteral("geschafft")).toBool()) << n;
    EXPECT_FALSE(zustand.value(QStringLiteral("lebenVerloren")).toBool()) << n;
    EXPECT_EQ(zustand.value(QStringLiteral("zieleUebrig")).toInt(), 0) << n;
    EXPECT_GT(zustand.value(QStringLiteral("punkte")).toInt(), 0) << n;
}
