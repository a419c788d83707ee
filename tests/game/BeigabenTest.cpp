#include "werkzeuge/Kopflosspiel.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

// The playfields that come with the game, built into the build folder, and the move sequences
// that solve them.
namespace {

struct TLoesung {
    QString Spielfeld;
    QString Zuege;
};

std::vector<TLoesung> Loesungen() {
    QFile datei(QStringLiteral(ZOLK_DATEN "/spielfelder/loesungen.txt"));
    std::vector<TLoesung> loesungen;
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return loesungen;
    while (!datei.atEnd()) {
        // "NAME.spf MOVES"; the name may hold blanks.
        const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
        const auto trenner = zeile.lastIndexOf(QLatin1Char(' '));
        if (trenner > 0)
            loesungen.push_back({zeile.left(trenner), zeile.mid(trenner + 1)});
    }
    return loesungen;
}

TEST(Beigaben, every_bundled_playfield_is_completed_by_its_solution) {
    const auto loesungen = Loesungen();
    const QStringList dateien =
        QDir(QStringLiteral(ZOLK_BAU "/Spielfelder")).entryList({QStringLiteral("*.spf")}, QDir::Files);
    ASSERT_GE(dateien.size(), 12);
    ASSERT_EQ(loesungen.size(), static_cast<size_t>(dateien.size()));
    for (const TLoesung& l : loesungen) {
        QString ausgabe;
        QString fehler;
        QTextStream aus(&ausgabe);
        QTextStream fehlerStrom(&fehler);
        const int code = Kopflosspiel::Spielen(
            {QStringLiteral(ZOLK_BAU "/Spielfelder/") + l.Spielfeld, QStringLiteral("--zuege"), l.Zuege}, aus,
            fehlerStrom);
        aus.flush();
        ASSERT_EQ(code, 0) << l.Spielfeld.toStdString() << ": " << fehler.toStdString();
        const QJsonObject zustand = QJsonDocument::fromJson(ausgabe.toUtf8()).object();
        EXPECT_TRUE(zustand.value(QStringLiteral("geschafft")).toBool()) << l.Spielfeld.toStdString();
        EXPECT_FALSE(zustand.value(QStringLiteral("lebenVerloren")).toBool()) << l.Spielfeld.toStdString();
        EXPECT_EQ(zustand.value(QStringLiteral("zieleUebrig")).toInt(), 0) << l.Spielfeld.toStdString();
        EXPECT_GT(zustand.value(QStringLiteral("punkte")).toInt(), 0) << l.Spielfeld.toStdString();
    }
}

TEST(Beigaben, the_scan_lists_every_bundled_playfield_and_the_chain_in_free_play) {
    const QStringList dateien =
        QDir(QStringLiteral(ZOLK_BAU "/Spielfelder")).entryList({QStringLiteral("*.spf")}, QDir::Files);
    std::vector<std::string> namen;
    for (const QString& d : dateien)
        namen.push_back(d.toStdString());
    TSpielernamenfrage frage;
    TBestenliste buch(frage, {});
    const auto alle = SpielfelderPruefen(namen, "ZolkSpielfeld", false, QStringLiteral(ZOLK_BAU), buch);
    // Chain members that are not always selectable wait until they have been completed once.
    EXPECT_GE(alle.size(), namen.size() - 2);
    const auto frei = SpielfelderPruefen(namen, "ZolkSpielfeld", true, QStringLiteral(ZOLK_BAU), buch);
    ASSERT_FALSE(frei.empty());
    EXPECT_FALSE(buch.Freispiellisten().empty());
}

} // namespace
