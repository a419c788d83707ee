// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Testhilfen.h"
#include "common/Ansi.h"
#include "common/Namensfolge.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "netz/Katalog.h"
#include "werkstatt/modell/Katalogtext.h"
#include "werkstatt/modell/Veroeffentlichung.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattmodell.h"
#include "werkzeuge/Quellschreiber.h"

#include <QBuffer>
#include <QDir>
#include "Ordnerbestand.h"
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

using namespace Spielfeldbau;

TWerkstattmodell Probemodell() {
    TWerkstattmodell m;
    m.Uebernehmen(Plan({"......", "..g...", "....g."}, {{0, 0}, {1, 0}, {2, 0}}));
    return m;
}

bool TQuellschreiberHilfe(const TWerkstattmodell& m, const QString& pfad) {
    QString fehler;
    return TWerkstattdatei::QuelleSpeichern(m, pfad, fehler);
}

TSpielfelddaten Lesen(const QString& pfad) {
    TSpielfelddaten d;
    QString fehler;
    EXPECT_TRUE(TWerkstattdatei::Laden(pfad, d, fehler)) << fehler.toStdString();
    return d;
}

// Copied into the game, the playfield is in the user's playfield folder, and the game's own scan
// of that folder (what its selection lists) accepts it.
TEST(Veroeffentlichung, into_the_game_the_selection_lists_it) {
    QTemporaryDir ordner;
    const TSpielordner spiel(ordner.filePath("benutzer"), ordner.filePath("daten"));
    const TWerkstattmodell m = Probemodell();
    QString ziel;
    QString fehler;
    ASSERT_TRUE(TVeroeffentlichung::InsSpiel(m, spiel, "Mein Feld", ziel, fehler)) << fehler.toStdString();
    EXPECT_EQ(ziel, ordner.filePath("benutzer/Spielfelder/Mein Feld.spf"));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ziel), m.Daten()));

    std::vector<std::string> namen;
    for (const QString& name : QDir(ordner.filePath("benutzer/Spielfelder")).entryList(QDir::Files))
        namen.push_back(TextZuAnsi(name));
    TSpielernamenfrage frage;
    TBestenliste buch(frage, {});
    EXPECT_EQ(SpielfelderPruefen(namen, "ZolkSpielfeld", false, spiel, buch), std::vector<std::string>{"Mein Feld.spf"});

    for (const char* name : {"", "../x", "a.b", "a/b", " vorn", "C:x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TVeroeffentlichung::InsSpiel(m, spiel, QString::fromUtf8(name), ziel, fehler));
    }
}

// Published, the playfield has an entry in the catalogue source and the served folder holds the
// catalogue listing it and the playfield at its address; published again, the entry is updated.
// A catalogue that does not build leaves its source as it was.
TEST(Veroeffentlichung, onto_a_server_through_the_catalogue_tool) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("katalog.json");
    DateiAnlegen(quelle, R"({"basis": "http://127.0.0.1:8080/", "spielfelder": []})");
    const QString server = ordner.filePath("server");
    TWerkstattmodell m = Probemodell();

    const auto katalog = [&] {
        return TKatalog::Lesen(DateiInhalt(QDir(server).filePath("daten/zolk/spielfelder/Spielfelder.dat")));
    };
    const auto servierte = [&](const TKatalogeintrag& e) {
        return QDir(server).filePath(QUrl(QString::fromStdString(e.Adresse)).path().mid(1));
    };

    QString bericht;
    QString fehler;
    ASSERT_TRUE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, server, "http://127.0.0.1:9999/",
                                                     bericht, fehler))
        << fehler.toStdString();
    EXPECT_FALSE(bericht.isEmpty());
    TKataloglesung lesung = katalog();
    ASSERT_EQ(lesung.Eintraege.size(), 1u);
    EXPECT_EQ(lesung.Eintraege[0].Name, "Mein Feld");
    EXPECT_EQ(lesung.Eintraege[0].Nummer, 4001);
    EXPECT_TRUE(QString::fromStdString(lesung.Eintraege[0].Adresse).startsWith("http://127.0.0.1:9999/"));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(servierte(lesung.Eintraege[0])), m.Daten()));
    EXPECT_TRUE(QFile::exists(ordner.filePath("spielfelder/Mein Feld.json")));

    m.Anwenden(m.Zellschritt("Linie", TWerkstattmodell::Linienzellen(0, 0, 5, 0, false), ZelleMauer), false);
    ASSERT_TRUE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, server, "http://127.0.0.1:9999/",
                                                     bericht, fehler))
        << fehler.toStdString();
    lesung = katalog();
    ASSERT_EQ(lesung.Eintraege.size(), 1u);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(servierte(lesung.Eintraege[0])), m.Daten()));
    const QJsonArray eintraege =
        QJsonDocument::fromJson(DateiInhalt(quelle)).object().value("spielfelder").toArray();
    ASSERT_EQ(eintraege.size(), 1);
    EXPECT_EQ(eintraege[0].toObject().value("quelle").toString(), "spielfelder/Mein Feld.json");

    // Another entry whose source is missing: the catalogue does not build.
    const QByteArray kaputt =
        R"({"basis": "http://127.0.0.1:8080/", "spielfelder": [{"nummer": 1, "name": "Fehlt", "quelle": "fehlt.json"}]})";
    DateiAnlegen(quelle, kaputt);
    EXPECT_FALSE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, server, QString(), bericht, fehler));
    EXPECT_EQ(DateiInhalt(quelle), kaputt);
    EXPECT_FALSE(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein.Feld", 4001, server, QString(), bericht, fehler));
}

// A catalogue source as a maker writes it: its own indentation and key order, one entry on a line
// and one spread over lines.
const QByteArray Handkatalog = R"({
  "spielfelder": [
    {"name": "Winter", "nummer": 3001, "quelle": "winter.json"},
    {
      "name": "Herbst",
      "nummer": 3002,
      "datei": "herbst.spf"
    }
  ],
  "basis": "http://127.0.0.1:8080/"
}
)";

// What `neu` holds beyond `alt`: empty unless `neu` is `alt` with one piece put in.
QByteArray Eingefuegt(const QByteArray& alt, const QByteArray& neu) {
    qsizetype vorn = 0;
    while (vorn < alt.size() && vorn < neu.size() && alt[vorn] == neu[vorn])
        ++vorn;
    const qsizetype hinten = alt.size() - vorn;
    if (neu.size() < alt.size() || neu.right(hinten) != alt.right(hinten))
        return {};
    return neu.mid(vorn, neu.size() - alt.size());
}

// Two new playfields published one after the other with what the dialog suggests: both stay in
// the catalogue and on the server; the catalogue source only gains the new entry's text.
TEST(Veroeffentlichung, two_new_playfields_with_the_defaults_both_stay) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("katalog.json");
    DateiAnlegen(quelle, Handkatalog);
    TWerkstattmodell winter = Probemodell();
    ASSERT_TRUE(TQuellschreiberHilfe(winter, ordner.filePath("winter.json")));
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(winter, ordner.filePath("herbst.spf"), fehler));
    const QString server = ordner.filePath("server");

    TWerkstattmodell erstes = Probemodell();
    TWerkstattmodell zweites = Probemodell();
    zweites.Anwenden(zweites.Zellschritt("Linie", TWerkstattmodell::Linienzellen(0, 1, 5, 1, false), ZelleMauer), false);
    const int32_t eigene = erstes.Werte().SpielfeldKennung;
    const int32_t nummer1 = TVeroeffentlichung::Nummervorschlag(quelle, "Erstes", eigene);
    EXPECT_EQ(nummer1, eigene); // free in this catalogue
    QString bericht;
    const QByteArray vorher = DateiInhalt(quelle);
    ASSERT_EQ(TVeroeffentlichung::Veroeffentlichen(erstes, quelle, "Erstes", nummer1, server, QString(), false, bericht,
                                                   fehler),
              TWeitergabe::Erledigt)
        << fehler.toStdString();
    const QByteArray nachErstem = DateiInhalt(quelle);
    // Laid out as the last entry, its keys in that entry's order.
    EXPECT_EQ(Eingefuegt(vorher, nachErstem),
              QByteArray(",\n    {\n      \"name\": \"Erstes\",\n      \"nummer\": " + QByteArray::number(nummer1) +
                         ",\n      \"quelle\": \"spielfelder/Erstes.json\"\n    }"));

    const int32_t nummer2 = TVeroeffentlichung::Nummervorschlag(quelle, "Zweites", zweites.Werte().SpielfeldKennung);
    EXPECT_EQ(nummer2, nummer1 + 1);
    // The same number forced: asked, and nothing is touched.
    EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(zweites, quelle, "Zweites", nummer1, server, QString(), false,
                                                   bericht, fehler),
              TWeitergabe::Rueckfrage);
    EXPECT_TRUE(fehler.contains("„Erstes“ mit der Nummer " + QString::number(nummer1))) << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(quelle), nachErstem);
    EXPECT_FALSE(QFile::exists(ordner.filePath("spielfelder/Zweites.json")));
    ASSERT_EQ(TVeroeffentlichung::Veroeffentlichen(zweites, quelle, "Zweites", nummer2, server, QString(), false,
                                                   bericht, fehler),
              TWeitergabe::Erledigt)
        << fehler.toStdString();
    EXPECT_FALSE(Eingefuegt(nachErstem, DateiInhalt(quelle)).isEmpty());

    const TKataloglesung lesung =
        TKatalog::Lesen(DateiInhalt(QDir(server).filePath("daten/zolk/spielfelder/Spielfelder.dat")));
    ASSERT_EQ(lesung.Eintraege.size(), 4u);
    EXPECT_EQ(lesung.Eintraege[2].Name, "Erstes");
    EXPECT_EQ(lesung.Eintraege[3].Name, "Zweites");
    const auto servierte = [&](const TKatalogeintrag& e) {
        return QDir(server).filePath(QUrl(QString::fromStdString(e.Adresse)).path().mid(1));
    };
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(servierte(lesung.Eintraege[2])), erstes.Daten()));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(servierte(lesung.Eintraege[3])), zweites.Daten()));

    // Published again, an entry named by "datei" keeps it: its file is written, the text stays.
    const QByteArray jetzt = DateiInhalt(quelle);
    ASSERT_EQ(TVeroeffentlichung::Veroeffentlichen(zweites, quelle, "Herbst", 3002, server, QString(), false, bericht,
                                                   fehler),
              TWeitergabe::Erledigt)
        << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(quelle), jetzt);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ordner.filePath("herbst.spf")), zweites.Daten()));
    // A clash replaced on request changes the values of that entry alone.
    ASSERT_EQ(TVeroeffentlichung::Veroeffentlichen(zweites, quelle, "Winter", 3005, server, QString(), true, bericht,
                                                   fehler),
              TWeitergabe::Erledigt)
        << fehler.toStdString();
    QByteArray erwartet = jetzt;
    erwartet.replace("\"nummer\": 3001", "\"nummer\": 3005");
    EXPECT_EQ(DateiInhalt(quelle), erwartet);
}

// A catalogue source that does not exist yet is made with the server's address; without one it
// is refused with the reason.
TEST(Veroeffentlichung, a_missing_catalogue_source_is_made) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("neu/katalog.json");
    QDir().mkpath(ordner.filePath("neu"));
    const TWerkstattmodell m = Probemodell();
    QString bericht;
    QString fehler;
    EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 5000, ordner.filePath("server"), QString(),
                                                   false, bericht, fehler),
              TWeitergabe::Fehler);
    EXPECT_TRUE(fehler.contains("Adresse des Servers")) << fehler.toStdString();
    EXPECT_FALSE(QFile::exists(quelle));
    ASSERT_EQ(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 5000, ordner.filePath("server"),
                                                   "http://127.0.0.1:9999/", false, bericht, fehler),
              TWeitergabe::Erledigt)
        << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(quelle), QByteArray("{\n    \"basis\": \"http://127.0.0.1:9999/\",\n    \"spielfelder\": [\n"
                                              "        {\"nummer\": 5000, \"name\": \"Mein Feld\", \"quelle\": "
                                              "\"spielfelder/Mein Feld.json\"}\n    ]\n}\n"));
    EXPECT_EQ(TKatalog::Lesen(DateiInhalt(ordner.filePath("server/daten/zolk/spielfelder/Spielfelder.dat")))
                  .Eintraege.size(),
              1u);
}

// Larger than the game downloads: refused with the size and the limit, nothing written.
TEST(Veroeffentlichung, a_playfield_beyond_the_download_cap_is_refused_with_its_figures) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("katalog.json");
    DateiAnlegen(quelle, Handkatalog);
    TWerkstattmodell m = Probemodell();
    // Noise a PNG cannot squeeze: 2400 x 2400 pixels of three bytes each, about 17 MB.
    QImage rauschen(2400, 2400, QImage::Format_RGB32);
    uint32_t zufall = 7;
    for (int y = 0; y < rauschen.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(rauschen.scanLine(y));
        for (int x = 0; x < rauschen.width(); ++x) {
            zufall = zufall * 1664525u + 1013904223u;
            zeile[x] = 0xFF000000u | (zufall >> 8);
        }
    }
    TSpielfelddaten werte = m.Werte();
    werte.Spielfeldbild = TBildeintrag{};
    werte.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    werte.Spielfeldbild.Kodierbyte = 2;
    werte.Spielfeldbild.Dateiname = "rauschen.png";
    QBuffer puffer(&werte.Spielfeldbild.Dateidaten);
    puffer.open(QIODevice::WriteOnly);
    rauschen.save(&puffer, "PNG");
    werte.Spielfeldbild.Bild.Uebernehmen(rauschen);
    m.Anwenden(m.Werteschritt("Rauschen", werte), false);
    QString bericht;
    QString fehler;
    EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Laut", 5000, ordner.filePath("server"), QString(), false,
                                                   bericht, fehler),
              TWeitergabe::Fehler);
    EXPECT_TRUE(fehler.contains(QString::number(SpielfeldKodieren(m.Daten()).size()) + " Bytes")) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains("höchstens 16777216 Bytes (16 MiB)")) << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(quelle), Handkatalog);
    EXPECT_FALSE(QFile::exists(ordner.filePath("server")));
}

// Into the game: a bundled playfield's name is refused with the reason, an existing own one is
// replaced only on request.
TEST(Veroeffentlichung, into_the_game_nothing_is_replaced_without_asking) {
    QTemporaryDir ordner;
    const TWerkstattmodell m = Probemodell();
    Schreiben(ordner.filePath("daten"), "03 Frühling.spf", Plan({"...."}, {{0, 0}, {1, 0}, {2, 0}}));
    const QByteArray mitgeliefert = DateiInhalt(ordner.filePath("daten/Spielfelder/03 Frühling.spf"));
    const TSpielordner getrennt(ordner.filePath("benutzer"), ordner.filePath("daten"));
    const TSpielordner eins(ordner.filePath("daten"));
    QString ziel;
    QString fehler;
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, getrennt, "03 Frühling", true, {}, ziel, fehler), TWeitergabe::Fehler);
    EXPECT_TRUE(fehler.contains("verdecken")) << fehler.toStdString();
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, eins, "03 Frühling", true, {}, ziel, fehler), TWeitergabe::Fehler);
    EXPECT_TRUE(fehler.contains("ersetzen")) << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(ordner.filePath("daten/Spielfelder/03 Frühling.spf")), mitgeliefert);
    EXPECT_FALSE(QFile::exists(ordner.filePath("benutzer/Spielfelder/03 Frühling.spf")));

    // Twice under the default name: the second is asked for.
    ASSERT_EQ(TVeroeffentlichung::InsSpiel(m, getrennt, "Mein Spielfeld", false, {}, ziel, fehler),
              TWeitergabe::Erledigt);
    TWerkstattmodell anders = Probemodell();
    anders.Anwenden(anders.Zellschritt("Linie", TWerkstattmodell::Linienzellen(0, 1, 3, 1, false), ZelleMauer), false);
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(anders, getrennt, "Mein Spielfeld", false, {}, ziel, fehler),
              TWeitergabe::Rueckfrage);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ziel), m.Daten()));
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(anders, getrennt, "Mein Spielfeld", true, {}, ziel, fehler),
              TWeitergabe::Erledigt);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Lesen(ziel), anders.Daten()));
    // In a folder of both, a file an earlier take-over wrote may be replaced on request.
    const QString eigen = QFileInfo(ordner.filePath("daten/Spielfelder/03 Frühling.spf")).absoluteFilePath();
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, eins, "03 Frühling", false, {eigen}, ziel, fehler),
              TWeitergabe::Rueckfrage);
}

// Names are compared as the game's playfield list compares them: equal but for case is one name.
// So a bundled playfield's name in other case is refused, and an own playfield of that name in
// other case is asked for and replaced, leaving one file; the game's list shows one of them.
TEST(Veroeffentlichung, names_equal_but_for_case_are_one_name_for_the_game_and_the_workshop) {
    QTemporaryDir ordner;
    const TWerkstattmodell m = Probemodell();
    Schreiben(ordner.filePath("daten"), "03 Frühling.spf", Plan({"...."}, {{0, 0}, {1, 0}, {2, 0}}));
    const TSpielordner getrennt(ordner.filePath("benutzer"), ordner.filePath("daten"));
    const TSpielordner eins(ordner.filePath("daten"));
    QString ziel;
    QString fehler;
    for (const char* name : {"03 frühling", "03 FRÜHLING", "03 fRüHlInG"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, getrennt, QString::fromUtf8(name), true, {}, ziel, fehler),
                  TWeitergabe::Fehler);
        EXPECT_TRUE(fehler.contains("„03 Frühling“ ist ein mitgeliefertes Spielfeld")) << fehler.toStdString();
        EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, eins, QString::fromUtf8(name), true, {}, ziel, fehler),
                  TWeitergabe::Fehler);
    }
    EXPECT_FALSE(QDir(ordner.filePath("benutzer/Spielfelder")).exists() &&
                 !QDir(ordner.filePath("benutzer/Spielfelder")).isEmpty());

    ASSERT_EQ(TVeroeffentlichung::InsSpiel(m, getrennt, "Mein Feld", false, {}, ziel, fehler), TWeitergabe::Erledigt);
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, getrennt, "MEIN feld", false, {}, ziel, fehler), TWeitergabe::Rueckfrage);
    EXPECT_TRUE(fehler.contains("„Mein Feld“")) << fehler.toStdString();
    EXPECT_EQ(TVeroeffentlichung::InsSpiel(m, getrennt, "MEIN feld", true, {}, ziel, fehler), TWeitergabe::Erledigt);
    EXPECT_EQ(QDir(ordner.filePath("benutzer/Spielfelder")).entryList(QDir::Files), QStringList{"MEIN feld.spf"});

    // The one function both use.
    EXPECT_TRUE(Namensfolge::Gleich("03 frühling.spf", "03 Frühling.spf"));
    EXPECT_FALSE(Namensfolge::Gleich("03 Fruehling.spf", "03 Frühling.spf"));
    EXPECT_EQ(Namensfolge::OhneGleiche({"a.spf", "B.spf", "A.spf", "b.SPF", "c.spf"}),
              (QStringList{"a.spf", "B.spf", "c.spf"}));
}

// A copy of a playfield starts with a number no playfield of the game has, from a new one's up.
TEST(Veroeffentlichung, a_free_number_is_one_no_playfield_of_the_game_has) {
    QTemporaryDir ordner;
    const TSpielordner spiel(ordner.filePath("benutzer"), ordner.filePath("daten"));
    EXPECT_EQ(TVeroeffentlichung::FreieNummer(spiel, 5000), 5000);
    TSpielfelddaten d = Plan({"...."}, {{0, 0}, {1, 0}, {2, 0}});
    for (const auto& [ordnername, name, nummer] :
         std::vector<std::tuple<const char*, const char*, int32_t>>{{"daten", "a.spf", 5000},
                                                                    {"daten", "b.spf", 1001},
                                                                    {"benutzer", "c.spf", 5001},
                                                                    {"benutzer", "d.spf", 5003}}) {
        d.SpielfeldKennung = nummer;
        Schreiben(ordner.filePath(ordnername), name, d);
    }
    EXPECT_EQ(TVeroeffentlichung::FreieNummer(spiel, 5000), 5002);
    EXPECT_EQ(TVeroeffentlichung::FreieNummer(spiel, 1001), 1002);
}

// A refused name says which letters are allowed and which of its own are not.
TEST(Veroeffentlichung, a_refused_name_names_its_letters) {
    const QString text = TVeroeffentlichung::Namensfehler(QString::fromUtf8("Żółw Łąka"));
    EXPECT_TRUE(text.contains("Windows-1252")) << text.toStdString();
    for (const char* z : {"„Ż“", "„ł“", "„Ł“", "„ą“"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(z))) << z;
    EXPECT_FALSE(text.contains(QString::fromUtf8("„ó“")));
    EXPECT_TRUE(TVeroeffentlichung::Namensfehler(QString::fromUtf8("Größe Ærø")).isEmpty());
}

} // namespace

namespace {

// A playfield whose picture is a PNG file of its own: its source stores it in "NAME-bilder".
TWerkstattmodell ModellMitBild() {
    TWerkstattmodell m = Probemodell();
    QImage bild(12, 6, QImage::Format_RGB32);
    bild.fill(QColor(30, 120, 60));
    TSpielfelddaten werte = m.Werte();
    werte.Spielfeldbild = TBildeintrag{};
    werte.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    werte.Spielfeldbild.Kodierbyte = 2;
    werte.Spielfeldbild.Dateiname = "wiese.png";
    QBuffer puffer(&werte.Spielfeldbild.Dateidaten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    werte.Spielfeldbild.Bild.Uebernehmen(bild);
    m.Anwenden(m.Werteschritt("Bild", werte), false);
    return m;
}

} // namespace

// A catalogue's entries lead out of its folder in every way a path can: "..", an absolute path,
// a link at the file, a link at a folder on the way, a link as the picture folder. Each is refused
// before anything is written, naming the entry and the path; the files outside keep their bytes,
// no folder appears beside them, and the catalogue's folder stays as it was.
TEST(Veroeffentlichung, a_path_out_of_the_catalogue_folder_is_refused_with_nothing_written) {
    QTemporaryDir wurzel;
    const QString draussen = wurzel.filePath("draussen");
    const QString katalogordner = wurzel.filePath("katalog");
    QDir().mkpath(draussen);
    QDir().mkpath(katalogordner + "/spielfelder");
    const QByteArray opfer = "{\"nicht\": \"anfassen\"}\n";
    DateiAnlegen(draussen + "/opfer.json", opfer);
    DateiAnlegen(draussen + "/opfer.spf", opfer);
    QDir().mkpath(draussen + "/bilder");
    ASSERT_TRUE(QFile::link(draussen + "/opfer.json", katalogordner + "/spielfelder/verweis.json"));
    ASSERT_TRUE(QFile::link(draussen, katalogordner + "/hinaus"));
    ASSERT_TRUE(QFile::link(draussen + "/bilder", katalogordner + "/spielfelder/Mein Feld-bilder"));

    struct TFall {
        const char* Feld;
        QString Pfad;
        const char* Grund;
    };
    const std::vector<TFall> faelle{
        {"quelle", "../draussen/opfer.json", "„..“"},
        {"quelle", "spielfelder/../../draussen/opfer.json", "„..“"},
        {"quelle", draussen + "/opfer.json", "absoluter Pfad"},
        {"datei", "../draussen/opfer.spf", "„..“"},
        {"datei", draussen + "/opfer.spf", "absoluter Pfad"},
        {"quelle", "spielfelder/verweis.json", "symbolischer Verweis"},
        {"quelle", "hinaus/opfer.json", "symbolischen Verweis „hinaus“"},
        {"datei", "hinaus/opfer.spf", "symbolischen Verweis „hinaus“"},
        {"quelle", "spielfelder/Mein Feld.json", "symbolischen Verweis „spielfelder/Mein Feld-bilder“"},
    };
    const TWerkstattmodell m = ModellMitBild();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Pfad.toStdString());
        const QString quelle = katalogordner + "/katalog.json";
        const QByteArray text = QString(R"({"basis": "http://127.0.0.1:8080/", "spielfelder": [)"
                                        R"({"nummer": 4001, "name": "Mein Feld", "%1": "%2"}]})")
                                    .arg(fall.Feld, fall.Pfad)
                                    .toUtf8();
        DateiAnlegen(quelle, text);
        const auto drinnenVorher = Bestand(katalogordner);
        const auto draussenVorher = Bestand(draussen);
        QString bericht;
        QString fehler;
        EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, wurzel.filePath("server"),
                                                       QString(), false, bericht, fehler),
                  TWeitergabe::Fehler);
        EXPECT_TRUE(fehler.contains("„Mein Feld“ (Nummer 4001)")) << fehler.toStdString();
        EXPECT_TRUE(fehler.contains(fall.Grund)) << fehler.toStdString();
        EXPECT_TRUE(fehler.contains("nichts wurde geschrieben")) << fehler.toStdString();
        EXPECT_EQ(DateiInhalt(draussen + "/opfer.json"), opfer);
        EXPECT_EQ(DateiInhalt(draussen + "/opfer.spf"), opfer);
        EXPECT_EQ(Bestand(draussen), draussenVorher);
        EXPECT_EQ(Bestand(katalogordner), drinnenVorher);
        EXPECT_EQ(Bestand(wurzel.path()).count("server"), 0u);
    }
}

// The catalogue source itself as a link is refused too; a catalogue in a folder reached through a
// link (the maker's own choice) is published as usual.
TEST(Veroeffentlichung, the_catalogue_folder_may_be_reached_through_a_link_its_source_may_not_be_one) {
    QTemporaryDir wurzel;
    QDir().mkpath(wurzel.filePath("echt"));
    ASSERT_TRUE(QFile::link(wurzel.filePath("echt"), wurzel.filePath("verweis")));
    const QByteArray leer = R"({"basis": "http://127.0.0.1:8080/", "spielfelder": []})";
    DateiAnlegen(wurzel.filePath("echt/katalog.json"), leer);
    const TWerkstattmodell m = ModellMitBild();
    QString bericht;
    QString fehler;
    EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(m, wurzel.filePath("verweis/katalog.json"), "Mein Feld", 4001,
                                                   wurzel.filePath("server"), QString(), false, bericht, fehler),
              TWeitergabe::Erledigt)
        << fehler.toStdString();
    EXPECT_TRUE(QFile::exists(wurzel.filePath("echt/spielfelder/Mein Feld-bilder/bild/wiese.png")));

    DateiAnlegen(wurzel.filePath("anderer.json"), leer);
    ASSERT_TRUE(QFile::link(wurzel.filePath("anderer.json"), wurzel.filePath("echt/verweis.json")));
    EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(m, wurzel.filePath("echt/verweis.json"), "Mein Feld", 4001,
                                                   wurzel.filePath("server2"), QString(), false, bericht, fehler),
              TWeitergabe::Fehler);
    EXPECT_TRUE(fehler.contains("symbolischer Verweis")) << fehler.toStdString();
    EXPECT_EQ(DateiInhalt(wurzel.filePath("anderer.json")), leer);
}

// A publish the catalogue tool refuses leaves the catalogue's folder byte for byte as it was: the
// source, the playfield's JSON and its pictures, new ones removed and replaced ones put back,
// folders made for them removed.
TEST(Veroeffentlichung, a_failed_publish_takes_back_the_pictures_too) {
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath("katalog.json");
    const QByteArray kaputt = R"({"basis": "http://127.0.0.1:8080/", "spielfelder": [)"
                              R"({"nummer": 1, "name": "Fehlt", "quelle": "fehlt.json"}]})";
    const TWerkstattmodell m = ModellMitBild();
    for (const bool vorher : {false, true}) {
        SCOPED_TRACE(vorher ? "with an earlier publish" : "first publish");
        if (vorher) {
            // An earlier publish of the same playfield with another picture.
            DateiAnlegen(ordner.filePath("spielfelder/Mein Feld.json"), "{}\n");
            DateiAnlegen(ordner.filePath("spielfelder/Mein Feld-bilder/bild/wiese.png"), "alt");
        }
        DateiAnlegen(quelle, kaputt);
        const auto bestand = Bestand(ordner.path());
        QString bericht;
        QString fehler;
        EXPECT_EQ(TVeroeffentlichung::Veroeffentlichen(m, quelle, "Mein Feld", 4001, ordner.filePath("server"),
                                                       QString(), false, bericht, fehler),
                  TWeitergabe::Fehler);
        EXPECT_TRUE(fehler.contains("lässt sich nicht bauen")) << fehler.toStdString();
        EXPECT_EQ(Bestand(ordner.path()), bestand);
    }
}

// Found by fuzzing: a value set on an entry of the list that is no object (here a long number)
// went into the middle of that entry, and the catalogue was no JSON any more.
TEST(Katalogtext, a_value_set_on_an_entry_that_is_no_object_leaves_the_text_as_it_was) {
    const QByteArray text = "{\n  \"basis\": \"http://127.0.0.1/\",\n  \"spielfelder\": [\n 666666666666666666666 ]}\n";
    TKatalogtext katalog;
    QString fehler;
    ASSERT_TRUE(katalog.Lesen(text, fehler)) << fehler.toStdString();
    ASSERT_EQ(katalog.Eintraege().size(), 1u);
    katalog.Setzen(0, QStringLiteral("nummer"), 4711);
    EXPECT_EQ(katalog.Text(), text);
    katalog.Anhaengen({{QStringLiteral("nummer"), 4712}, {QStringLiteral("name"), QStringLiteral("Neu")}});
    EXPECT_TRUE(QJsonDocument::fromJson(katalog.Text()).isObject()) << katalog.Text().toStdString();
    EXPECT_EQ(katalog.Eintraege().size(), 2u);
}

// Found by fuzzing: keys that JSON reads as "spielfelder" or "nummer" but are written otherwise
// (escaped, or given twice: the reader takes the last) were missed by the editor, which then added
// a second list or key that changed what the catalogue says. The editor finds what JSON reads.
TEST(Katalogtext, keys_are_found_as_json_reads_them) {
    struct TFall {
        const char* Name;
        QByteArray Text;
    };
    const std::vector<TFall> faelle = {
        {"the list's key escaped", R"({"basis": "x", "spiel\u0066elder": [{"nummer": 1, "name": "A"}]})"},
        {"an escape Qt takes beyond JSON", "{\"basis\": \"x\", \"spielfel\\der\": [{\"nummer\": 1}]}"},
        {"the list given twice", R"({"spielfelder": [{"nummer": 9}, {"nummer": 8}], "spielfelder": [{"nummer": 1}]})"},
        {"an entry's key escaped", R"({"spielfelder": [{"n\u0075mmer": 1, "name": "A"}]})"},
        {"an entry's key given twice", R"({"spielfelder": [{"nummer": 1, "nummer": 2, "name": "A"}]})"},
    };
    const auto liste = [](const QByteArray& text) {
        return QJsonDocument::fromJson(text).object().value(QStringLiteral("spielfelder")).toArray();
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TKatalogtext katalog;
        QString fehler;
        ASSERT_TRUE(katalog.Lesen(fall.Text, fehler)) << fehler.toStdString();
        ASSERT_EQ(katalog.Eintraege().size(), static_cast<size_t>(liste(fall.Text).size()));
        katalog.Setzen(0, QStringLiteral("nummer"), 4711);
        QJsonArray gelesen = liste(katalog.Text());
        ASSERT_EQ(gelesen.size(), liste(fall.Text).size()) << katalog.Text().toStdString();
        EXPECT_EQ(gelesen.at(0).toObject().value(QStringLiteral("nummer")).toInt(), 4711) << katalog.Text().toStdString();
        katalog.Anhaengen({{QStringLiteral("nummer"), 4712}});
        gelesen = liste(katalog.Text());
        ASSERT_EQ(gelesen.size(), liste(fall.Text).size() + 1) << katalog.Text().toStdString();
        EXPECT_EQ(gelesen.last().toObject().value(QStringLiteral("nummer")).toInt(), 4712);
    }
}
