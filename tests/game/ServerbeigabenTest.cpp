// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loesungen.h"
#include "common/Ansi.h"
#include "common/DateiLeser.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "level/Spielfelddatei.h"
#include "netz/Katalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <set>

// The download server's playfields as the build lays out its folder (build/Server, from
// data/server/katalog.json), and the move sequences that solve them.
namespace {

const QString Ordner = QStringLiteral(ZOLK_BAU "/Server");

QByteArray Lesen(const QString& pfad) {
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// The base address the catalogue source names.
QString Basis() {
    const QJsonObject quelle =
        QJsonDocument::fromJson(Lesen(QStringLiteral(ZOLK_DATEN "/server/katalog.json"))).object();
    return quelle.value(QStringLiteral("basis")).toString();
}

// The served file an address on the base names; empty when it is not on the base.
QString Datei(const std::string& adresse) {
    const QString text = AnsiZuText(adresse);
    const QString basis = Basis();
    if (basis.isEmpty() || !text.startsWith(basis))
        return {};
    const QString pfad = QUrl(text).path();
    return QDir(Ordner).filePath(pfad.mid(QUrl(basis).path().size()));
}

TKataloglesung Katalog() {
    return TKatalog::Lesen(Lesen(QDir(Ordner).filePath(QStringLiteral("daten/zolk/spielfelder/Spielfelder.dat"))));
}

// The catalogue's playfields by name, decoded from their served files.
std::map<QString, TSpielfelddaten> Spielfelder() {
    std::map<QString, TSpielfelddaten> felder;
    for (const TKatalogeintrag& e : Katalog().Eintraege) {
        TSpielfelddaten daten;
        if (SpielfeldDekodieren(Lesen(Datei(e.Adresse)), SpielfeldKennungstext, daten) == TLesestand::Gelesen)
            felder[AnsiZuText(e.Name)] = std::move(daten);
    }
    return felder;
}

TEST(Serverbeigaben, the_catalogue_lists_every_solved_playfield_under_its_identity) {
    const TKataloglesung katalog = Katalog();
    ASSERT_TRUE(katalog.Gueltig);
    EXPECT_FALSE(katalog.Abgebrochen);
    const auto loesungen = LoesungenLesen(QStringLiteral(ZOLK_DATEN "/server/loesungen.txt"));
    ASSERT_GE(loesungen.size(), 15u);
    ASSERT_EQ(katalog.Eintraege.size(), loesungen.size());
    std::set<QString> namen;
    for (const TKatalogeintrag& e : katalog.Eintraege) {
        const QString name = AnsiZuText(e.Name);
        namen.insert(name);
        // no extension: the game takes it for a downloaded playfield
        EXPECT_FALSE(name.contains(QLatin1Char('.'))) << e.Name;
        EXPECT_TRUE(QFileInfo::exists(Datei(e.Adresse))) << e.Adresse;
    }
    for (const TLoesung& l : loesungen)
        EXPECT_TRUE(namen.count(l.Spielfeld)) << l.Spielfeld.toStdString();

    const auto felder = Spielfelder();
    ASSERT_EQ(felder.size(), katalog.Eintraege.size());
    for (const TKatalogeintrag& e : katalog.Eintraege) {
        const TSpielfelddaten& d = felder.at(AnsiZuText(e.Name));
        // the time list of a downloaded playfield is keyed by both
        EXPECT_EQ(d.SpielfeldKennung, e.Nummer) << e.Name;
        EXPECT_EQ(d.Version, 2u) << e.Name;
    }
}

TEST(Serverbeigaben, every_server_playfield_is_completed_by_its_solution) {
    const auto loesungen = LoesungenLesen(QStringLiteral(ZOLK_DATEN "/server/loesungen.txt"));
    ASSERT_GE(loesungen.size(), 15u);
    std::map<QString, QString> dateien;
    for (const TKatalogeintrag& e : Katalog().Eintraege)
        dateien[AnsiZuText(e.Name)] = Datei(e.Adresse);
    for (const TLoesung& l : loesungen) {
        ASSERT_TRUE(dateien.count(l.Spielfeld)) << l.Spielfeld.toStdString();
        // the picture lists come from the served folder, as the game fetches them from the server
        LoesungPruefen(l.Spielfeld, dateien.at(l.Spielfeld), l.Zuege, {QStringLiteral("--ordner"), Ordner});
    }
}

// A link must open one of the server's own pages.
void VerweisPruefen(const std::string& verweis) {
    const QUrl url(AnsiZuText(verweis), QUrl::StrictMode);
    EXPECT_EQ(url.scheme(), QStringLiteral("http")) << verweis;
    const QString datei = Datei(verweis);
    ASSERT_FALSE(datei.isEmpty()) << verweis << " is not on " << Basis().toStdString();
    EXPECT_TRUE(QFileInfo(datei).isFile()) << verweis;
}

TEST(Serverbeigaben, every_picture_list_and_replacement_list_reads_and_names_served_files) {
    int bilderlisten = 0;
    int ersatzlisten = 0;
    std::set<uint8_t> arten;
    for (const auto& [name, d] : Spielfelder()) {
        const std::string n = name.toStdString();
        arten.insert(d.Spielfeldart);
        if (!d.BilderlistenAdresse.empty()) {
            ++bilderlisten;
            const TBilderliste liste = TBilderliste::Lesen(Lesen(Datei(d.BilderlistenAdresse)));
            ASSERT_EQ(liste.Stand, TListenstand::Gelesen) << n;
            ASSERT_FALSE(liste.Eintraege.empty()) << n;
            const int32_t breite = d.Spielfeldbild.Bild.Breite();
            const int32_t hoehe = d.Spielfeldbild.Bild.Hoehe();
            for (const TBildverweis& b : liste.Eintraege) {
                VerweisPruefen(b.Verweis);
                EXPECT_TRUE(QFileInfo(Datei(b.Adresse)).isFile()) << n << ": " << b.Adresse;
                // drawn inside the playfield picture
                EXPECT_GE(b.X, 0) << n;
                EXPECT_GE(b.Y, 0) << n;
                EXPECT_LE(b.X + b.Breite, breite) << n;
                EXPECT_LE(b.Y + b.Hoehe, hoehe) << n;
            }
        }
        if (!d.ErsatzbilderAdresse.empty()) {
            ++ersatzlisten;
            const TErsatzbilderliste liste = TErsatzbilderliste::Lesen(Lesen(Datei(d.ErsatzbilderAdresse)));
            ASSERT_EQ(liste.Stand, TListenstand::Gelesen) << n;
            ASSERT_FALSE(liste.Eintraege.empty()) << n;
            for (const TErsatzbild& e : liste.Eintraege) {
                EXPECT_TRUE(QFileInfo(Datei(e.Adresse)).isFile()) << n << ": " << e.Adresse;
                bool bekannt = false;
                for (const TSpielfelddaten::TElementeintrag& element : d.Elemente)
                    bekannt = bekannt || element.Kennfarbe == e.Elementcode;
                EXPECT_TRUE(bekannt) << n << ": no element kind " << e.Elementcode;
            }
        }
    }
    // what only downloaded playfields carry, several times over
    EXPECT_GE(bilderlisten, 3);
    EXPECT_GE(ersatzlisten, 3);
    EXPECT_TRUE(arten.count(2));
    EXPECT_TRUE(arten.count(3));
}

TEST(Serverbeigaben, the_free_play_chain_continues_from_the_last_bundled_season_onto_the_server) {
    const std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(QStringLiteral(ZOLK_BAU "/Spielfelder/05 Herbst.spf"));
    ASSERT_TRUE(datei);
    TDateiLeser leser = *datei;
    TSpielfelddaten herbst;
    ASSERT_EQ(SpielfeldDekodieren(leser.Bytes(leser.Rest()), SpielfeldKennungstext, herbst), TLesestand::Gelesen);
    ASSERT_TRUE(herbst.HatNachfolger);
    EXPECT_NE(herbst.ImmerWaehlbar, 0) << "Herbst leaves the normal lists";
    EXPECT_EQ(herbst.FreispielListe, "Jahreszeiten");
    // a successor without an extension is fetched by its catalogue name
    const QString nachfolger = AnsiZuText(herbst.NachfolgerDatei);
    EXPECT_FALSE(nachfolger.contains(QLatin1Char('.')));
    const auto felder = Spielfelder();
    ASSERT_TRUE(felder.count(nachfolger)) << herbst.NachfolgerDatei;
    EXPECT_EQ(felder.at(nachfolger).SpielfeldKennung, herbst.NachfolgerKennung);
}

// Bundled and server playfields together are forty or more, each under a name of its own; every
// successor a chain names is one of them (a bundled file by its name with ".spf", a server
// playfield by its catalogue name) with the identity the link holds.
TEST(Serverbeigaben, forty_playfields_or_more_and_every_chain_link_names_one_of_them) {
    std::map<QString, TSpielfelddaten> alle = Spielfelder();
    const size_t vomServer = alle.size();
    const QDir mitgeliefert(QStringLiteral(ZOLK_BAU "/Spielfelder"));
    for (const QString& name : mitgeliefert.entryList({QStringLiteral("*.spf")}, QDir::Files)) {
        TSpielfelddaten d;
        ASSERT_EQ(SpielfeldDekodieren(Lesen(mitgeliefert.filePath(name)), SpielfeldKennungstext, d), TLesestand::Gelesen)
            << name.toStdString();
        alle[name] = std::move(d);
    }
    EXPECT_GE(vomServer, 15u);
    EXPECT_GE(alle.size(), 40u);
    EXPECT_EQ(alle.size(), vomServer + mitgeliefert.entryList({QStringLiteral("*.spf")}, QDir::Files).size())
        << "a bundled file has the name of a server playfield";
    int glieder = 0;
    for (const auto& [name, d] : alle) {
        if (!d.HatNachfolger)
            continue;
        const QString nachfolger = AnsiZuText(d.NachfolgerDatei);
        ASSERT_TRUE(alle.count(nachfolger)) << name.toStdString() << " -> " << d.NachfolgerDatei;
        EXPECT_EQ(alle.at(nachfolger).SpielfeldKennung, d.NachfolgerKennung) << name.toStdString();
        EXPECT_FALSE(d.FreispielListe.empty()) << name.toStdString();
        ++glieder;
    }
    EXPECT_GE(glieder, 7);
}

} // namespace
