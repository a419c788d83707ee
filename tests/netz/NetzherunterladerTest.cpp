// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Testhilfen.h"
#include "Testserver.h"
#include "common/Farbe.h"
#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "netz/Netzherunterlader.h"
#include "level/Spielfelddatei.h"
#include "netz/Downloaddienst.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

using TVerhalten = TTestserver::TVerhalten;

// Each test gets a new fixture, with its own empty folder, its own server and an empty catalogue.
// A test lays files on Server, maps names to their addresses in Katalog and then calls Netz, which
// fetches through Dienst. The results are checked on disk, in the pictures passed in, and in the
// server's request counts.
class NetzherunterladerTest : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    TTestserver Server;
    TDownloaddienst Dienst;
    std::map<std::string, std::string> Katalog;
    bool KatalogGanz = true;
    // The lambdas capture this and read Dienst and Katalog only when called, so a test may fill
    // the catalogue after the fixture is built. Netz is declared last because it is destroyed
    // first: the members its lambdas reach outlive it.
    TNetzherunterlader Netz{[this](const std::string& a, int64_t h) { return Dienst.Holen(a, h); },
                            TKatalogauskunft{[this](const std::string& name) {
                                                 // A name the catalogue does not hold yields an empty
                                                 // address, not an error. The "Unbekannt" case below
                                                 // depends on this.
                                                 const auto t = Katalog.find(name);
                                                 return t == Katalog.end() ? std::string() : t->second;
                                             },
                                             [this] { return KatalogGanz; }}};

    void SetUp() override { Dienst.StilleMs = 2000; }

    std::string Adresse(const char* pfad) const { return Server.Adresse(QString::fromLatin1(pfad)).toStdString(); }
    QString Internetpfad(const QString& name) const {
        return QDir(Ordner.path()).filePath(QStringLiteral("Spielfelder/Internet/") + name);
    }
    // Hidden entries and subfolders are listed too, so a leftover temporary file shows up whatever
    // its name. A folder that does not exist gives an empty list.
    QStringList Internetdateien() const {
        return QDir(Ordner.path() + QStringLiteral("/Spielfelder/Internet"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(NetzherunterladerTest, a_playfield_is_kept_only_when_it_arrived_whole_and_reads) {
    const QByteArray feld = SpielfeldKodieren(
        Spielfeldbau::Plan({"#####", "#...#", "#####"}, {{1, 1}, {2, 1}, {3, 1}}));
    Server.Anlegen("/gut.spf", feld);
    Server.Anlegen("/abgebrochen.spf", {200, feld, {}, TVerhalten::Abbrechen});
    // The content laid on the server is itself ten bytes short here, while the entry above holds
    // the full content and fails through the server's behaviour instead.
    Server.Anlegen("/kurz.spf", {200, feld.left(feld.size() - 10), {}, TVerhalten::OhneLaenge});
    Server.Anlegen("/fremd.spf", "<html>kein Spielfeld</html>");
    Katalog = {{"Gut", Adresse("/gut.spf")},
               {"Abgebrochen", Adresse("/abgebrochen.spf")},
               {"Kurz", Adresse("/kurz.spf")},
               {"Fremd", Adresse("/fremd.spf")},
               {"Fehlt", Adresse("/fehlt.spf")}};

    EXPECT_TRUE(Netz.SpielfeldHolen("Gut", Internetpfad("Gut.spf")));
    EXPECT_EQ(DateiInhalt(Internetpfad("Gut.spf")), feld);
    for (const char* name : {"Abgebrochen", "Kurz", "Fremd", "Fehlt"})
        EXPECT_FALSE(Netz.SpielfeldHolen(name, Internetpfad(QString::fromLatin1(name) + ".spf"))) << name;
    // This name has no catalogue entry at all, unlike "Fehlt", whose address is known but has
    // nothing laid at it. The count that follows shows that no address is made up from the name.
    EXPECT_FALSE(Netz.SpielfeldHolen("Unbekannt", Internetpfad("Unbekannt.spf")));
    EXPECT_EQ(Server.AnzahlFuer("/Unbekannt.spf"), 0);
    // Nothing but the good file: no temporary file, no cut one.
    EXPECT_EQ(Internetdateien(), QStringList{"Gut.spf"});
}

// A link in the download folder's place, or a link (dangling or not) named like the playfield,
// would make the download write somewhere else: nothing is fetched and nothing written.
TEST_F(NetzherunterladerTest, a_download_never_writes_through_a_link) {
    Server.Anlegen("/gut.spf", SpielfeldKodieren(Spielfeldbau::Plan({"#####", "#...#", "#####"}, {{1, 1}, {2, 1}, {3, 1}})));
    Katalog = {{"Gut", Adresse("/gut.spf")}};
    QTemporaryDir draussen;
    const QString fremd = draussen.filePath("fremd.spf");
    // The first two cases put the link at the file's own name, with and without an existing
    // target. The other two replace the folder Internet or its parent Spielfelder.
    enum class TVerweis { Datei, Haengend, Ordner, Spielfelder };
    for (const TVerweis art : {TVerweis::Datei, TVerweis::Haengend, TVerweis::Ordner, TVerweis::Spielfelder}) {
        SCOPED_TRACE(static_cast<int>(art));
        // Every round starts from nothing, since a link left by the previous one would make
        // QFile::link fail. removeRecursively also deletes the outside folder itself, so it has to
        // be made again.
        QDir(Ordner.filePath("Spielfelder")).removeRecursively();
        QDir(draussen.path()).removeRecursively();
        QDir().mkpath(draussen.path());
        switch (art) {
        case TVerweis::Datei:
            DateiAnlegen(fremd, "fremd");
            // Both cases plant the same link. They differ only in whether its target exists by
            // then.
            [[fallthrough]];
        case TVerweis::Haengend:
            QDir().mkpath(Internetpfad(""));
            ASSERT_TRUE(QFile::link(fremd, Internetpfad("Gut.spf")));
            break;
        case TVerweis::Ordner:
            // Only the parent is created, because the name Internet must stay free for the link.
            QDir().mkpath(Ordner.filePath("Spielfelder"));
            ASSERT_TRUE(QFile::link(draussen.path(), Ordner.filePath("Spielfelder/Internet")));
            break;
        case TVerweis::Spielfelder:
            // With Internet present behind the link, the download folder looks like an ordinary
            // directory. Only a look at its parent reveals that the path leads outside.
            QDir().mkpath(draussen.filePath("Internet"));
            ASSERT_TRUE(QFile::link(draussen.path(), Ordner.filePath("Spielfelder")));
            break;
        }
        // The server's counts run on through all rounds, so the check compares with the count just
        // before the call.
        const int vorher = Server.AnzahlFuer("/gut.spf");
        EXPECT_FALSE(Netz.SpielfeldHolen("Gut", Internetpfad("Gut.spf")));
        EXPECT_EQ(Server.AnzahlFuer("/gut.spf"), vorher);
        const QStringList draussenDa = QDir(draussen.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(draussenDa, art == TVerweis::Datei ? QStringList{"fremd.spf"} : QStringList{});
        // This matters for the Spielfelder case, where a download through the link would land in
        // this subfolder. In the other rounds the subfolder does not exist and the list is empty
        // anyway.
        EXPECT_TRUE(QDir(draussen.filePath("Internet")).entryList(QDir::Files).isEmpty());
        if (art == TVerweis::Datei)
            EXPECT_EQ(DateiInhalt(fremd), "fremd");
    }
}

// A link put at the playfield's name while its body is on the way (a dangling one or one to a
// file outside) is replaced by the download, never written through.
TEST_F(NetzherunterladerTest, a_link_planted_during_the_download_is_replaced) {
    const QByteArray feld = SpielfeldKodieren(Spielfeldbau::Plan({"#####", "#...#", "#####"}, {{1, 1}, {2, 1}, {3, 1}}));
    // The division is rounded down and one is added, so three pieces of this size cover the whole
    // body: 100 bytes would give 34. The callback below needs a moment when some of the body has
    // arrived and the rest has not.
    Server.Anlegen("/langsam.spf", {200, feld, {}, TVerhalten::Tropfen, static_cast<int>(feld.size() / 3 + 1), 100});
    Katalog = {{"Langsam", Adresse("/langsam.spf")}};
    QTemporaryDir draussen;
    const QString fremd = draussen.filePath("fremd.spf");
    for (const bool haengend : {false, true}) {
        SCOPED_TRACE(haengend);
        QFile::remove(fremd);
        // The file from the previous round has to go, or the link could not be created under its
        // name.
        QFile::remove(Internetpfad("Langsam.spf"));
        if (!haengend)
            DateiAnlegen(fremd, "fremd");
        bool gepflanzt = false;
        // Waiting for the first bytes puts the link in place after the request has begun, so a
        // check made before fetching cannot catch it. The flag keeps later calls from trying again
        // once the link exists.
        Dienst.Fortschritt = [&](int64_t erledigt, int64_t, bool) {
            if (!gepflanzt && erledigt > 0)
                gepflanzt = QFile::link(fremd, Internetpfad("Langsam.spf"));
        };
        EXPECT_TRUE(Netz.SpielfeldHolen("Langsam", Internetpfad("Langsam.spf")));
        // Without this the test would also pass if the link had never been planted.
        EXPECT_TRUE(gepflanzt);
        const QFileInfo ziel(Internetpfad("Langsam.spf"));
        // isFile follows links and would be true for a link to a file as well, so isSymLink is
        // asked separately.
        EXPECT_FALSE(ziel.isSymLink());
        EXPECT_TRUE(ziel.isFile());
        EXPECT_EQ(DateiInhalt(Internetpfad("Langsam.spf")), feld);
        EXPECT_EQ(QDir(draussen.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
                  haengend ? QStringList{} : QStringList{"fremd.spf"});
        if (!haengend)
            EXPECT_EQ(DateiInhalt(fremd), "fremd");
        EXPECT_EQ(Internetdateien(), QStringList{"Langsam.spf"});
    }
    // The callback holds references to local variables of this test and must not stay set once
    // they are gone.
    Dienst.Fortschritt = nullptr;
}

TEST_F(NetzherunterladerTest, picture_list_draws_each_picture_into_its_rectangle_and_links_it) {
    Server.Anlegen("/rot.png", Bildbytes(4, 4, qRgb(255, 0, 0), "PNG"));
    Server.Anlegen("/gruen.jpg", Bildbytes(8, 8, qRgb(0, 255, 0), "JPEG"));
    Server.Anlegen("/blau.bmp", Bildbytes(2, 2, qRgb(0, 0, 255), "BMP"));
    Server.Anlegen("/bild.png", Bildbytes(2, 2, qRgb(255, 255, 0), "PNG"));
    // The content is a valid PNG under a gif name, so a refusal here can only come from the
    // extension, not from the bytes.
    Server.Anlegen("/falsch.gif", Bildbytes(2, 2, qRgb(255, 255, 255), "PNG"));
    TBilderliste liste;
    liste.Eintraege = {
        {"https://a/fehlt", Adresse("/fehlt.png"), 0, 0, 10, 10}, // 404: nothing drawn, link idle
        {"https://a/rot", Adresse("/rot.png"), 10, 0, 10, 10},    // stretched from 4 x 4
        {"https://a/gruen", Adresse("/gruen.jpg"), 20, 0, 10, 10},
        {"https://a/blau", Adresse("/blau.bmp"), 30, 20, 20, 20},     // reaches past the picture
        {"https://a/gelb", Adresse("/bild.png?x=1.jpg"), 0, 20, 5, 5}, // the path's extension counts
        {"https://a/gif", Adresse("/falsch.gif"), 0, 10, 5, 5},        // no decoder for gif
    };
    Server.Anlegen("/liste.dat", liste.Schreiben());

    TBild bild(40, 30);
    TBild karte(40, 30);
    std::vector<std::string> verweise;
    // Two of the six pictures fail and the list still counts as ready. The next test shows that a
    // list with no working picture does not.
    ASSERT_EQ(Netz.BilderHolen(Adresse("/liste.dat"), bild, karte, verweise), TBilderstand::Bereit);
    // Links of failed pictures keep their place, so the numbers in the link map still match the
    // positions in this list.
    EXPECT_EQ(verweise, (std::vector<std::string>{"https://a/fehlt", "https://a/rot", "https://a/gruen",
                                                  "https://a/blau", "https://a/gelb", "https://a/gif"}));
    struct TPunkt {
        int X, Y;
        // The value is the entry's index plus one, with 0 for no link: red is entry 1 and gives 2.
        // Rectangles exclude their far edge, so red at x 10 with width 10 ends at 19 and green
        // owns 20.
        int32_t Link;
        TFarbe Farbe;
    };
    const TPunkt punkte[] = {
        {5, 5, 0, 0},                            // failed picture: untouched
        {15, 5, 2, FarbeWert(255, 0, 0)},        // red, link 1
        {19, 9, 2, FarbeWert(255, 0, 0)},        // its last pixel
        {20, 9, 3, FarbeWert(0, 255, 0)},        // green begins at 20
        {39, 29, 4, FarbeWert(0, 0, 255)},       // blue, clipped at the picture's corner
        {2, 22, 5, FarbeWert(255, 255, 0)},      // yellow png
        {2, 12, 0, 0},                           // gif refused
        {29, 15, 0, 0},                          // between the rectangles
    };
    for (const TPunkt& p : punkte) {
        EXPECT_EQ(karte.Farbwert(p.X, p.Y), p.Link) << p.X << "," << p.Y;
        // Colours are compared channel by channel, because a shift of one in the third channel
        // would already change the whole number by 65536.
        const TFarbe farbe = static_cast<TFarbe>(bild.Farbwert(p.X, p.Y));
        // JPEG may shift a colour a little.
        for (int kanal = 0; kanal < 3; ++kanal)
            EXPECT_NEAR((farbe >> (8 * kanal)) & 0xFF, (p.Farbe >> (8 * kanal)) & 0xFF, 8) << p.X << "," << p.Y;
    }
}

TEST_F(NetzherunterladerTest, unusable_lists_fail_quietly_and_a_cut_one_is_damaged) {
    Server.Anlegen("/rot.png", Bildbytes(4, 4, qRgb(255, 0, 0), "PNG"));
    TBilderliste leer;
    TBilderliste alleFehlen;
    alleFehlen.Eintraege = {{"x", Adresse("/a.png"), 0, 0, 4, 4}, {"y", Adresse("/b.png"), 4, 0, 4, 4}};
    TBilderliste gut;
    gut.Eintraege = {{"x", Adresse("/rot.png"), 0, 0, 4, 4}};
    Server.Anlegen("/leer.dat", leer.Schreiben());
    Server.Anlegen("/fehlen.dat", alleFehlen.Schreiben());
    // This list and the next are written by hand with a different header text or a different first
    // number. Both are expected to count as failed, not as damaged.
    Server.Anlegen("/fremd.dat", TBytes().Str("Bilder-Position").I32(0).I32(0));
    Server.Anlegen("/version.dat", TBytes().Str("Bilder-Position+Daten").I32(1).I32(0));
    Server.Anlegen("/abgeschnitten.dat", gut.Schreiben().chopped(3));
    // The body is a valid list, so only the status 500 can make this case fail.
    Server.Anlegen("/fehlerseite.dat", {500, gut.Schreiben(), {}});

    // Defekt is expected only for the list that arrives with its end missing. An empty list, one
    // whose pictures all fail and one that cannot be fetched are all Fehlgeschlagen.
    const std::pair<const char*, TBilderstand> faelle[] = {
        {"/leer.dat", TBilderstand::Fehlgeschlagen},     {"/fehlen.dat", TBilderstand::Fehlgeschlagen},
        {"/fremd.dat", TBilderstand::Fehlgeschlagen},    {"/version.dat", TBilderstand::Fehlgeschlagen},
        {"/fehlerseite.dat", TBilderstand::Fehlgeschlagen}, {"/nicht-da.dat", TBilderstand::Fehlgeschlagen},
        {"/abgeschnitten.dat", TBilderstand::Defekt},
    };
    for (const auto& [pfad, stand] : faelle) {
        TBild bild(8, 8);
        TBild karte(8, 8);
        std::vector<std::string> verweise;
        EXPECT_EQ(Netz.BilderHolen(Adresse(pfad), bild, karte, verweise), stand) << pfad;
    }
    EXPECT_EQ(Server.AnzahlFuer("/rot.png"), 0); // a cut list fetches none of its pictures
}

TEST_F(NetzherunterladerTest, absurd_rectangles_are_clipped_without_overflow) {
    Server.Anlegen("/rot.png", Bildbytes(4, 4, qRgb(255, 0, 0), "PNG"));
    constexpr int32_t gross = std::numeric_limits<int32_t>::max();
    constexpr int32_t klein = std::numeric_limits<int32_t>::min();
    TBilderliste liste;
    // Entry a overflows 32 bits as soon as its width is added to its position. Entry b ends at
    // -2147483648 + 2147483647 = -1, just left of the picture. Entry d runs from -1000000000 to
    // 1147483647 and so crosses all ten columns, in rows 6 and 7. Scaled as a whole it would need
    // over four thousand million pixels, so only the visible part can be worked out.
    liste.Eintraege = {
        {"a", Adresse("/rot.png"), gross, gross, gross, gross}, // entirely outside
        {"b", Adresse("/rot.png"), klein, klein, gross, gross}, // ends before the picture
        {"c", Adresse("/rot.png"), 2, 2, -4, 5},                // negative width: nothing
        {"d", Adresse("/rot.png"), -1000000000, 6, gross, 2},   // a thin strip through everything
    };
    Server.Anlegen("/liste.dat", liste.Schreiben());
    TBild bild(10, 10);
    TBild karte(10, 10);
    std::vector<std::string> verweise;
    ASSERT_EQ(Netz.BilderHolen(Adresse("/liste.dat"), bild, karte, verweise), TBilderstand::Bereit);
    // The strip is the fourth entry, hence the value 4. Row 5 lies within the height of entry c,
    // rows 2 to 6, so its zeros also show that the negative width drew nothing.
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(karte.Farbwert(x, 6), 4) << x;
        EXPECT_EQ(karte.Farbwert(x, 7), 4) << x;
        EXPECT_EQ(karte.Farbwert(x, 5), 0) << x;
    }
}

TEST_F(NetzherunterladerTest, replacement_pictures_cover_their_kinds_and_unknown_codes_fetch_nothing) {
    Server.Anlegen("/gruen.png", Bildbytes(2, 2, qRgb(0, 255, 0), "PNG"));
    TErsatzbilderliste liste;
    liste.Eintraege = {{200, Adresse("/gruen.png"), true, 0x00FF00},
                       {999, Adresse("/unbekannt.png"), false, 0},
                       {202, Adresse("/fehlt.png"), false, 0}};
    Server.Anlegen("/ersatz.dat", liste.Schreiben());

    std::vector<TEntfernbaresElement> arten(2);
    arten[0].Kennfarbe = 200;
    // The size differs from the 2 x 2 replacement, so the test can tell stretching into the old
    // picture from taking over the new one's size.
    arten[0].Elementbild->NeueGroesse(6, 5);
    arten[1].Kennfarbe = 202;
    arten[1].Elementbild->NeueGroesse(4, 4);
    // A marked pixel makes it visible if a failed download touches the picture.
    arten[1].Elementbild->FarbwertSetzen(1, 1, 0x123456);
    // The result is read through this copy, so the replacement must be drawn into the shared
    // picture. Putting a new picture into arten[0] alone would leave the copy with the old one.
    const TEntfernbaresElement kopie = arten[0]; // copies share the picture

    EXPECT_TRUE(Netz.ErsatzbilderHolen(Adresse("/ersatz.dat"), arten));
    const TBild& neu = *kopie.Elementbild;
    EXPECT_EQ(neu.Breite(), 6); // keeps its size
    EXPECT_EQ(neu.Hoehe(), 5);
    EXPECT_EQ(static_cast<TFarbe>(neu.Farbwert(5, 4)), FarbeWert(0, 255, 0));
    EXPECT_TRUE(neu.Transparent);
    EXPECT_EQ(neu.TransparenteFarbe, 0x00FF00u);
    EXPECT_EQ(arten[1].Elementbild->Farbwert(1, 1), 0x123456); // failed: as it was
    EXPECT_FALSE(arten[1].Elementbild->Transparent);
    EXPECT_EQ(Server.AnzahlFuer("/unbekannt.png"), 0);

    // Only a damaged list gives false. A list that is missing altogether gives true, like one
    // whose pictures fail in part.
    Server.Anlegen("/kurz.dat", liste.Schreiben().chopped(1));
    EXPECT_FALSE(Netz.ErsatzbilderHolen(Adresse("/kurz.dat"), arten));
    EXPECT_TRUE(Netz.ErsatzbilderHolen(Adresse("/nicht-da.dat"), arten));
}

// Only the path counts, and in it only what follows the last dot of the last segment, in lower
// case: "x.tar.bmp" gives "bmp", while the dot in "a.jpg/b" belongs to an earlier segment and
// gives nothing. Query and fragment are left out, so "b#x.jpg" has no extension.
TEST(AdressEndung, comes_from_the_last_segment_of_the_path) {
    const std::pair<std::string, QByteArray> faelle[] = {
        {"http://h/a/b.PNG", "png"},
        {"http://h/a.jpg/b", ""},
        {"http://h/x.tar.bmp", "bmp"},
        {"http://h/b.png?format=.jpg", "png"},
        {"http://h/b#x.jpg", ""},
        {"http://h/", ""},
    };
    for (const auto& [adresse, endung] : faelle)
        EXPECT_EQ(AdressEndung(adresse), endung) << adresse;
}

} // namespace
