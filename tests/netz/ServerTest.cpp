// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testserver.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "highscore/SpielernameEingabe.h"
#include "level/Bilderliste.h"
#include "level/Spielfelddatei.h"
#include "selection/Katalog.h"
#include "selection/SpielfeldAuswahl.h"
#include "werkzeuge/Katalogquelle.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

// The project's downloadable set, built by the katalog tool and served on 127.0.0.1, played through
// the real window and controller.
namespace {

// "NAME MOVES" per line; NAME may hold blanks and end in ".spf".
std::map<QString, QString> Loesungen(const QString& pfad) {
    std::map<QString, QString> loesungen;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return loesungen;
    while (!datei.atEnd()) {
        const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
        const auto trenner = zeile.lastIndexOf(QLatin1Char(' '));
        if (trenner <= 0 || zeile.startsWith(QLatin1Char('#')))
            continue;
        QString name = zeile.left(trenner);
        if (name.endsWith(QLatin1String(".spf")))
            name.chop(4);
        loesungen[name] = zeile.mid(trenner + 1);
    }
    return loesungen;
}

uint8_t Richtung(QChar zug) {
    switch (zug.unicode()) {
    case 'r':
        return 1;
    case 'l':
        return 2;
    case 'o':
        return 3;
    case 'u':
        return 4;
    default:
        return 0;
    }
}

// Answers every name prompt with OK while it lives: each game asks once when it ends.
class TNamenantwort {
public:
    TNamenantwort() {
        QObject::connect(&Takt, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TSpielernameEingabe1*>(QApplication::activeModalWidget()))
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        Takt.start(20);
    }

private:
    QTimer Takt;
};

class Server : public ::testing::Test {
protected:
    TNamenantwort Namen;
    QTemporaryDir Ordner;
    TTestserver Dienst;
    TKatalogquelle::TDateien Dateien;
    std::vector<TKatalogeintrag> Eintraege;
    std::unique_ptr<TForm1> Fenster;

    void SetUp() override {
        QString fehler;
        ASSERT_TRUE(TKatalogquelle::Bauen(QStringLiteral(ZOLK_DATEN "/server/katalog.json"),
                                          Dienst.Adresse(QStringLiteral("/")), Dateien, fehler))
            << fehler.toStdString();
        for (const auto& [pfad, inhalt] : Dateien)
            Dienst.Anlegen("/" + pfad.toUtf8(), inhalt);
        Eintraege = TKatalog::Lesen(Dateien.at(TKatalogquelle::Katalogpfad)).Eintraege;
        QDir().mkpath(Ordner.filePath("Spielfelder"));
    }

    void Starten() {
        Fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        Fenster->Meldungsfenster = [](const QString& text, const QString&) {
            ADD_FAILURE() << text.toStdString();
            return TAntwort::OK;
        };
        Fenster->ServerSetzen(Dienst.HostMitPort());
        Fenster->Namensfrage().Spielername = "Tester";
        Fenster->Namensfrage().Gefragt = true;
        Fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenster.get()));
        QTest::qWait(50);
    }

    TSpielfelddaten Spielfeld(const TKatalogeintrag& eintrag) const {
        TSpielfelddaten daten;
        const QString pfad = QStringLiteral("daten/zolk/spielfelder/%1.spf").arg(eintrag.Nummer);
        EXPECT_EQ(SpielfeldDekodieren(Dateien.at(pfad), SpielfeldKennungstext, daten), TLesestand::Gelesen);
        return daten;
    }

    // Plays one attempt with the moves and lets its thread hand back; gives how it ended.
    TRundenausgang Spielen(const QString& zuege) {
        TZolk& spiel = *Fenster->Spiel();
        spiel.RundeStarten();
        TRundenausgang ausgang = TRundenausgang::Offen;
        for (const QChar zug : zuege) {
            if (const uint8_t r = Richtung(zug))
                spiel.RichtungSetzen(r);
            spiel.SchrittAusfuehren();
            ausgang = spiel.Rundenausgang();
            if (ausgang != TRundenausgang::Offen)
                break;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !spiel.AktionLaeuft(); }, 60000));
        return ausgang;
    }
};

TEST_F(Server, every_playfield_of_the_set_is_listed_at_the_first_start) {
    ASSERT_GE(Eintraege.size(), 8u);
    Starten();
    QStringList liste;
    for (int i = 0; i < Fenster->SpielfeldAuswahl1().DstList->count(); ++i)
        liste.append(Fenster->SpielfeldAuswahl1().DstList->item(i)->text());
    for (const TKatalogeintrag& e : Eintraege)
        EXPECT_TRUE(liste.contains(QString::fromLatin1(e.Name.c_str()))) << e.Name;
}

TEST_F(Server, one_playfield_of_each_kind_is_downloaded_completed_and_its_links_reach_the_link_map) {
    const auto loesungen = Loesungen(QStringLiteral(ZOLK_DATEN "/server/loesungen.txt"));
    Starten();
    for (const uint8_t art : {uint8_t{2}, uint8_t{3}}) {
        const TKatalogeintrag* gewaehlt = nullptr;
        TSpielfelddaten daten;
        for (const TKatalogeintrag& e : Eintraege) {
            daten = Spielfeld(e);
            if (daten.Spielfeldart == art && !daten.BilderlistenAdresse.empty()) {
                gewaehlt = &e;
                break;
            }
        }
        ASSERT_NE(gewaehlt, nullptr) << "keine Art " << int(art) << " mit Bilderliste";
        const QString name = QString::fromLatin1(gewaehlt->Name.c_str());
        ASSERT_TRUE(loesungen.count(name)) << "keine Lösung für " << gewaehlt->Name;

        Fenster->SpielfeldAuswahl1().ZielTextSetzen(gewaehlt->Name + "\r\n");
        Fenster->Spiel()->SpielStarten();
        ASSERT_TRUE(Fenster->Spiel()->Laeuft()) << gewaehlt->Name;
        EXPECT_TRUE(QFile::exists(Ordner.filePath("Spielfelder/Internet/" + name + ".spf")));

        // Each picture of the list links its rectangle to its page on the server.
        const TLevel& level = Fenster->Spiel()->Level();
        const std::string adresse = daten.BilderlistenAdresse;
        const QString listenpfad = QString::fromStdString(adresse).mid(Dienst.Adresse(QStringLiteral("/")).size());
        const TBilderliste liste = TBilderliste::Lesen(Dateien.at(listenpfad));
        ASSERT_EQ(level.Verweise().size(), liste.Eintraege.size());
        const TRechteck a = level.Anzeige();
        for (size_t i = 0; i < liste.Eintraege.size(); ++i) {
            const TBildverweis& v = liste.Eintraege[i];
            EXPECT_EQ(level.Verweise()[i], v.Verweis);
            const double mx = v.X + v.Breite / 2.0;
            const double my = v.Y + v.Hoehe / 2.0;
            const int fx = a.Links + static_cast<int>(mx * a.Breite() / level.BildBreite());
            const int fy = a.Oben + static_cast<int>(my * a.Hoehe() / level.BildHoehe());
            EXPECT_EQ(level.VerweiswertAn(fx, fy), static_cast<int32_t>(i + 1)) << gewaehlt->Name << " " << i;
        }
        EXPECT_EQ(Spielen(loesungen.at(name)), TRundenausgang::Geschafft) << gewaehlt->Name;
        EXPECT_FALSE(Fenster->Spiel()->Laeuft()); // the play list is used up
    }
}

TEST_F(Server, autumn_continues_in_free_play_into_winter_from_the_server) {
    const auto loesungen = Loesungen(QStringLiteral(ZOLK_DATEN "/spielfelder/loesungen.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOLK_BAU "/Spielfelder/05 Herbst.spf"),
                            Ordner.filePath("Spielfelder/05 Herbst.spf")));
    Starten(); // free play off: the catalogue is fetched
    Fenster->SpielfeldAuswahl1().FreispielSetzen(true);
    ASSERT_EQ(Fenster->Spielliste(), std::vector<std::string>{"05 Herbst.spf"});
    Fenster->Spiel()->SpielStarten();
    ASSERT_TRUE(Fenster->Spiel()->Laeuft());
    ASSERT_EQ(Fenster->Spiel()->Level().NachfolgerDatei(), "Winter");
    ASSERT_EQ(Spielen(loesungen.at(QStringLiteral("05 Herbst"))), TRundenausgang::Geschafft);
    ASSERT_TRUE(Fenster->Spiel()->Laeuft());
    const auto winter = std::find_if(Eintraege.begin(), Eintraege.end(),
                                     [](const TKatalogeintrag& e) { return e.Name == "Winter"; });
    ASSERT_NE(winter, Eintraege.end());
    EXPECT_EQ(Fenster->Spiel()->Level().SpielfeldKennung(), Spielfeld(*winter).SpielfeldKennung);
    EXPECT_TRUE(QFile::exists(Ordner.filePath("Spielfelder/Internet/Winter.spf")));
}

} // namespace
