// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testnginx.h"
#include "Testserver.h"
#include "Testzertifikate.h"
#include "app/Unit1.h"
#include "netz/Downloaddienst.h"
#include "common/Ansi.h"
#include "netz/Webadresse.h"
#include "level/Ersatzbilderliste.h"
#include "game/Zolk.h"
#include "highscore/SpielernameEingabe.h"
#include "level/Bilderliste.h"
#include "level/Spielfelddatei.h"
#include "netz/Katalog.h"
#include "selection/SpielfeldAuswahl.h"
#include "werkzeuge/Katalogquelle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QApplication>
#include <QProcess>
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

// The set served by the tests' own server; the fixtures below serve it from nginx.
class Server : public ::testing::Test {
protected:
    TNamenantwort Namen;
    QTemporaryDir Ordner;
    TTestserver Dienst;
    QString Wirt;  // the server as the game is told it
    QString Basis; // the address the served files were built for
    TKatalogquelle::TDateien Dateien;
    std::vector<TKatalogeintrag> Eintraege;
    std::unique_ptr<TForm1> Fenster;

    void SetUp() override {
        QString fehler;
        Basis = Dienst.Adresse(QStringLiteral("/"));
        Wirt = Dienst.HostMitPort();
        ASSERT_TRUE(TKatalogquelle::Bauen(QStringLiteral(ZOLK_DATEN "/server/katalog.json"), Basis, Dateien, fehler))
            << fehler.toStdString();
        for (const auto& [pfad, inhalt] : Dateien)
            Dienst.Anlegen("/" + pfad.toUtf8(), inhalt);
        Vorbereiten();
    }

    void Vorbereiten() {
        Eintraege = TKatalog::Lesen(Dateien.at(TKatalogquelle::Katalogpfad)).Eintraege;
        QDir().mkpath(Ordner.filePath("Spielfelder"));
    }

    // What the game's client needs beyond its settings to reach the server.
    virtual void DienstEinrichten(TDownloaddienst&) {}

    void Starten() {
        Fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
        Fenster->Meldungsfenster = [](const QString& text, const QString&) {
            ADD_FAILURE() << text.toStdString();
            return TAntwort::OK;
        };
        DienstEinrichten(Fenster->Downloaddienst());
        Fenster->ServerSetzen(Wirt);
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

    void AllesGelistet() {
        ASSERT_GE(Eintraege.size(), 15u);
        QStringList liste;
        for (int i = 0; i < Fenster->SpielfeldAuswahl1().DstList->count(); ++i)
            liste.append(Fenster->SpielfeldAuswahl1().DstList->item(i)->text());
        for (const TKatalogeintrag& e : Eintraege)
            EXPECT_TRUE(liste.contains(QString::fromLatin1(e.Name.c_str()))) << e.Name;
    }

    // Downloads, checks and completes the first playfield of kind 2 and of kind 3 with a picture
    // list; gives the ones it played.
    std::vector<TSpielfelddaten> JedeArtSpielen();
};

std::vector<TSpielfelddaten> Server::JedeArtSpielen() {
    std::vector<TSpielfelddaten> gespielt;
    const auto loesungen = Loesungen(QStringLiteral(ZOLK_DATEN "/server/loesungen.txt"));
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
        if (!gewaehlt) {
            ADD_FAILURE() << "keine Art " << int(art) << " mit Bilderliste";
            break;
        }
        const QString name = QString::fromLatin1(gewaehlt->Name.c_str());
        if (!loesungen.count(name)) {
            ADD_FAILURE() << "keine Lösung für " << gewaehlt->Name;
            break;
        }
        gespielt.push_back(daten);

        Fenster->SpielfeldAuswahl1().ZielTextSetzen(gewaehlt->Name + "\r\n");
        Fenster->Spiel()->SpielStarten();
        EXPECT_TRUE(QFile::exists(Ordner.filePath("Spielfelder/Internet/" + name + ".spf")));
        if (!Fenster->Spiel()->Laeuft()) {
            ADD_FAILURE() << gewaehlt->Name << " nicht gestartet";
            break;
        }

        // Each picture of the list links its rectangle to its page on the server.
        const TLevel& level = Fenster->Spiel()->Level();
        const QString listenpfad = AnsiZuText(daten.BilderlistenAdresse).mid(Basis.size());
        const TBilderliste liste = TBilderliste::Lesen(Dateien.at(listenpfad));
        EXPECT_EQ(level.Verweise().size(), liste.Eintraege.size());
        if (level.Verweise().size() != liste.Eintraege.size())
            break;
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
    return gespielt;
}

TEST_F(Server, every_playfield_of_the_set_is_listed_at_the_first_start) {
    Starten();
    AllesGelistet();
}

TEST_F(Server, one_playfield_of_each_kind_is_downloaded_completed_and_its_links_reach_the_link_map) {
    Starten();
    EXPECT_EQ(JedeArtSpielen().size(), 2u);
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

struct TNginxfall {
    const char* Name;
    bool Tls;                // files at https:// addresses, the catalogue behind the redirect from http://
    const char* Unterordner; // where below the served root the set lies (UTF-8; empty: the root)
};

void PrintTo(const TNginxfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// The set as `katalog bauen` writes it, served unchanged by nginx.
class ServerNginx : public Server, public ::testing::WithParamInterface<TNginxfall> {
protected:
    std::unique_ptr<TTestzertifikate> Zertifikate;
    std::unique_ptr<TTestnginx> Nginx;
    QString Warnungen; // what the tool said while it built the folder

    void SetUp() override {
        Zertifikate = std::make_unique<TTestzertifikate>();
        ASSERT_TRUE(Zertifikate->Bereit()) << "openssl fehlt";
        Nginx = std::make_unique<TTestnginx>(Zertifikate.get());
        ASSERT_TRUE(Nginx->Laeuft()) << "nginx fehlt: " << Nginx->Fehlerprotokoll().toStdString();
        const TNginxfall& fall = GetParam();
        const QString unterordner = QString::fromUtf8(fall.Unterordner);
        Basis = QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(fall.Tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(fall.Tls ? Nginx->Https() : Nginx->Http());
        if (!unterordner.isEmpty())
            Basis += unterordner + QLatin1Char('/');
        Wirt = QStringLiteral("127.0.0.1:%1").arg(fall.Tls ? Nginx->Umleitung() : Nginx->Http());

        const QDir wurzel(Nginx->Wurzel());
        const QString ziel = wurzel.filePath(unterordner);
        QProcess katalog;
        katalog.start(QStringLiteral(KATALOG_WERKZEUG),
                      {"bauen", QStringLiteral(ZOLK_DATEN "/server/katalog.json"), ziel, "--basis", Basis});
        ASSERT_TRUE(katalog.waitForFinished(60000));
        Warnungen = QString::fromUtf8(katalog.readAllStandardError());
        ASSERT_EQ(katalog.exitCode(), 0) << Warnungen.toStdString();
        for (QDirIterator datei(ziel, QDir::Files, QDirIterator::Subdirectories); datei.hasNext();) {
            QFile f(datei.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            Dateien[QDir(ziel).relativeFilePath(f.fileName())] = f.readAll();
        }
        // The catalogue's own address lies at the root of the host, wherever the files are.
        const QString katalogpfad = QString::fromLatin1(TKatalogquelle::Katalogpfad);
        if (!unterordner.isEmpty()) {
            ASSERT_TRUE(wurzel.mkpath(QFileInfo(katalogpfad).path()));
            ASSERT_TRUE(QFile::copy(QDir(ziel).filePath(katalogpfad), wurzel.filePath(katalogpfad)));
        }
        Vorbereiten();
    }

    bool Vertrauen = true; // the game trusts the test authority

    void DienstEinrichten(TDownloaddienst& dienst) override {
        if (Vertrauen)
            dienst.StellenHinzufuegen(Zertifikate->Stelle());
    }

    QByteArray Datei(const std::string& adresse) const {
        return Dateien.at(AnsiZuText(adresse).mid(Basis.size()));
    }
};

TEST_P(ServerNginx, the_set_is_listed_downloaded_and_played_with_its_pictures_links_and_replacement_pictures) {
    const TNginxfall& fall = GetParam();
    Starten();
    AllesGelistet();
    const std::vector<TSpielfelddaten> gespielt = JedeArtSpielen();
    ASSERT_EQ(gespielt.size(), 2u);

    // Every file the played playfields name came from nginx, by the path a browser asks for.
    std::vector<std::string> adressen;
    for (const TSpielfelddaten& d : gespielt) {
        adressen.push_back(d.BilderlistenAdresse);
        for (const TBildverweis& b : TBilderliste::Lesen(Datei(d.BilderlistenAdresse)).Eintraege)
            adressen.push_back(b.Adresse);
        if (d.ErsatzbilderAdresse.empty())
            continue;
        adressen.push_back(d.ErsatzbilderAdresse);
        for (const TErsatzbild& e : TErsatzbilderliste::Lesen(Datei(d.ErsatzbilderAdresse)).Eintraege)
            adressen.push_back(e.Adresse);
    }
    EXPECT_TRUE(std::any_of(gespielt.begin(), gespielt.end(),
                            [](const TSpielfelddaten& d) { return !d.ErsatzbilderAdresse.empty(); }));
    // These, the catalogue and the two playfields at least.
    const QStringList zugriffe = Nginx->Zugriffe(static_cast<qsizetype>(adressen.size()) + 3);
    const QString dateiport = QString::number(fall.Tls ? Nginx->Https() : Nginx->Http());
    const QString protokoll = fall.Tls ? QStringLiteral("HTTP/2.0") : QStringLiteral("HTTP/1.1");
    auto beantwortet = [&](const QString& port, const QString& status, const QString& pfad) {
        const QString anfang = port + QLatin1Char(' ') + protokoll + QLatin1Char(' ') + status + QLatin1Char(' ');
        const QString anfrage = QStringLiteral("\"GET ") + pfad + QLatin1Char(' ');
        return std::any_of(zugriffe.begin(), zugriffe.end(),
                           [&](const QString& z) { return z.startsWith(anfang) && z.contains(anfrage); });
    };
    for (const std::string& a : adressen) {
        const QString pfad = WebadresseLesen(AnsiZuText(a)).path(QUrl::FullyEncoded);
        EXPECT_TRUE(beantwortet(dateiport, QStringLiteral("200"), pfad)) << a << "\n" << zugriffe.join('\n').toStdString();
    }
    const QString katalog = QLatin1Char('/') + QString::fromLatin1(TKatalogquelle::Katalogpfad);
    if (fall.Tls) {
        EXPECT_TRUE(zugriffe.first().startsWith(QString::number(Nginx->Umleitung()) + " HTTP/1.1 301 "));
        EXPECT_TRUE(beantwortet(dateiport, QStringLiteral("200"), katalog));
        EXPECT_TRUE(Fenster->Downloaddienst().UeberHttp2());
    }
    // Nothing was asked for that the folder does not hold.
    for (const QString& z : zugriffe)
        EXPECT_TRUE(z.section(' ', 2, 2) == "200" || z.startsWith(QString::number(Nginx->Umleitung()) + " "))
            << z.toStdString();
    // Only addresses with a space or an umlaut draw the tool's warning.
    EXPECT_EQ(Warnungen.contains(QStringLiteral("Warnung: '") + Basis), !QString::fromUtf8(fall.Unterordner).isEmpty())
        << Warnungen.toStdString();
}

// A certificate the game does not trust fails the catalogue download as any failed download:
// no names from the server, no question to the player.
TEST_P(ServerNginx, without_trust_in_the_certificate_the_https_set_stays_away_without_a_question) {
    Vertrauen = false;
    Starten(); // any message fails the test
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Fenster->SpielfeldAuswahl1().DstList->count(), GetParam().Tls ? 0 : static_cast<int>(Eintraege.size()));
    if (GetParam().Tls) // the redirect alone was answered
        EXPECT_EQ(Nginx->Zugriffe().size(), 1) << Nginx->Zugriffe().join('\n').toStdString();
}

constexpr TNginxfall Nginxfaelle[] = {
    {"http", false, ""},
    {"https_behind_a_redirect_from_http", true, ""},
    {"https_in_a_folder_named_with_a_space_and_an_umlaut", true, "Zolk S\xC3\xA4tze"},
};
INSTANTIATE_TEST_SUITE_P(Nginx, ServerNginx, ::testing::ValuesIn(Nginxfaelle),
                         [](const ::testing::TestParamInfo<TNginxfall>& info) { return std::string(info.param.Name); });

} // namespace
