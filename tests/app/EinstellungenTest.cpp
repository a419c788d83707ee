// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Eigeneinstellungen.h"
#include "settings/Einstellungen.h"
#include "settings/Spielfeldnamen.h"
#include "Testhilfen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sample values shared by the tests below. They include edge cases: a negative position, a name
// with a byte above 127, an empty text, lists with line breaks inside, and a port that is not a
// number.
TEinstellungen Beispiel() {
    TEinstellungen w;
    w.Fensterzustand = 2;
    w.Breite = 920;
    w.Hoehe = 710;
    w.Oben = 14;
    w.Links = -52;
    w.Spielername = "J\xF6rg";
    w.ListenKennung = 7;
    w.ListenTitel = "wiese";
    w.Spielliste = "a.spf\r\nNetzfeld\r\n";
    w.Verfuegbar = "";
    w.Freispiel = true;
    w.Proxyserver = "proxy.local";
    w.Proxyport = "acht";
    w.InternetAktiviert = false;
    return w;
}

// The version-0 part of Beispiel() after the tag and the version.
TBytes Hauptteil(TBytes b) {
    // The builder comes in by value, so the fields are appended to whatever the caller has already
    // put in it, be it a header or nothing. The order is that of the file: state as one byte, then
    // width, height, top and left as 32-bit numbers, and free play as one byte at the end.
    return b.U8(2)
        .I32(920)
        .I32(710)
        .I32(14)
        .I32(-52)
        .Str("J\xF6rg")
        .I32(7)
        .Str("wiese")
        .Str("a.spf\r\nNetzfeld\r\n")
        .Str("")
        .U8(1);
}

TEST(Einstellungen, are_written_as_version_1_byte_for_byte_and_read_back) {
    QTemporaryDir ordner;
    ASSERT_TRUE(EinstellungenSpeichern(ordner.path(), Beispiel()));
    // Version 1 is the version 0 part followed by proxy server, proxy port and the internet flag.
    // Comparing raw bytes catches a change of format that writing and reading back alone would
    // hide.
    const QByteArray erwartet = Hauptteil(TBytes().Str("Daten").I32(1)).Str("proxy.local").Str("acht").U8(0);
    EXPECT_EQ(DateiInhalt(ordner.filePath("Daten.dat")), erwartet);

    const TEinstellungenLesung lesung = EinstellungenLesen(ordner.path());
    ASSERT_TRUE(lesung.Gelesen);
    EXPECT_EQ(lesung.Version, 1u);
    // The flag is the last field of the file, so its presence means that nothing was cut off.
    EXPECT_TRUE(lesung.Vorhanden(TEinstellungsfeld::InternetAktiviert));
    EXPECT_EQ(lesung.Werte, Beispiel());
}

TEST(Einstellungen, version_0_ends_after_free_play) {
    const TEinstellungenLesung lesung = EinstellungenDekodieren(Hauptteil(TBytes().Str("Daten").I32(0)));
    ASSERT_TRUE(lesung.Gelesen);
    EXPECT_EQ(lesung.Version, 0u);
    EXPECT_TRUE(lesung.Vorhanden(TEinstellungsfeld::Freispiel));
    EXPECT_FALSE(lesung.Vorhanden(TEinstellungsfeld::Proxyserver));
    TEinstellungen erwartet = Beispiel();
    // Version 0 has no proxy fields, so these two texts come back empty instead of with the
    // sample's values.
    erwartet.Proxyserver = erwartet.Proxyport = "";
    erwartet.InternetAktiviert = true; // untouched: the caller keeps its own
    EXPECT_EQ(lesung.Werte, erwartet);
}

TEST(Einstellungen, another_tag_or_version_reads_nothing) {
    // In turn: a version that is too high, the tag in the wrong case, a negative version, and an
    // empty file. All are refused as a whole, with no field counted as read.
    for (const QByteArray& datei :
         {Hauptteil(TBytes().Str("Daten").I32(2)).Daten(), Hauptteil(TBytes().Str("daten").I32(1)).Daten(),
          Hauptteil(TBytes().Str("Daten").I32(-1)).Daten(), QByteArray()}) {
        const TEinstellungenLesung lesung = EinstellungenDekodieren(datei);
        EXPECT_FALSE(lesung.Gelesen);
        EXPECT_EQ(lesung.Vollstaendig, 0);
    }
    // A folder without the file gives the same answer as an unusable file.
    QTemporaryDir ordner;
    EXPECT_FALSE(EinstellungenLesen(ordner.path()).Gelesen);
}

TEST(Einstellungen, a_file_that_ends_early_gives_empty_texts_and_false_flags_and_says_where_it_ended) {
    // The bytes stop after free play although the header says version 1. The first cut adds up as
    // 10 for the tag, 4 for the version, 1 for the state, 4 for the width and 2 of the height's 4
    // bytes, 21 in all.
    const QByteArray ganz = TBytes().Str("Daten").I32(1).Daten() + Hauptteil(TBytes()).Daten();
    // Ends inside the height: state and width stand in the file, the rest does not.
    TEinstellungenLesung lesung = EinstellungenDekodieren(ganz.left(10 + 4 + 1 + 4 + 2));
    ASSERT_TRUE(lesung.Gelesen);
    EXPECT_TRUE(lesung.Vorhanden(TEinstellungsfeld::Breite));
    EXPECT_FALSE(lesung.Vorhanden(TEinstellungsfeld::Hoehe));
    EXPECT_EQ(lesung.Werte.Breite, 920);
    // The two bytes of the height that are there must not turn into a number; a field cut in half
    // reads as 0.
    EXPECT_EQ(lesung.Werte.Hoehe, 0);

    // Ends inside the list title: no part of it is taken.
    lesung = EinstellungenDekodieren(ganz.left(ganz.indexOf("wiese") + 2));
    // The cut falls after "wi". The number just before it is still whole and counts; the title
    // does not.
    EXPECT_TRUE(lesung.Vorhanden(TEinstellungsfeld::ListenKennung));
    EXPECT_FALSE(lesung.Vorhanden(TEinstellungsfeld::ListenTitel));
    EXPECT_EQ(lesung.Werte.ListenKennung, 7);
    EXPECT_EQ(lesung.Werte.ListenTitel, "");
    EXPECT_FALSE(lesung.Werte.Freispiel);
    // Here the flag becomes false, since version 1 should contain it. A version 0 file, which has
    // no such field, leaves it true.
    EXPECT_FALSE(lesung.Werte.InternetAktiviert);
}

TEST(Einstellungen, a_failed_save_shows_the_file_error_message) {
    QTemporaryDir ordner;
    // This folder is never created, so the file cannot be opened for writing.
    const QString fehlt = ordner.filePath("fehlt");
    QStringList gezeigt;
    // Stands in for the message window and records two strings per message, the text and then the
    // title.
    const TMeldungsfenster fenster = [&](const QString& text, const QString& titel) {
        gezeigt << text << titel;
        return TAntwort::OK;
    };
    EXPECT_FALSE(EinstellungenSpeichernOderMelden(fehlt, Beispiel(), fenster));
    EXPECT_EQ(gezeigt, (QStringList{"Fehler beim speichern der Datei: " +
                                        QDir::toNativeSeparators(fehlt + "/Daten.dat"),
                                    "Dateifehler"}));
    EXPECT_TRUE(EinstellungenSpeichernOderMelden(ordner.path(), Beispiel(), fenster));
    // Still the two strings of the first message: a save that works shows nothing.
    EXPECT_EQ(gezeigt.size(), 2);
}

TEST(Spielfeldnamen, old_spellings_become_the_spoken_ones_and_other_names_stay) {
    // Old name and expected name, one byte per character. The literal is split after \xE4 because
    // a hex escape takes in every hex digit that follows, and the c of "chshaus" is one.
    const std::pair<std::string, std::string> faelle[] = {
        {"03 Fruehling.spf", "03 Fr\xFChling.spf"},
        {"03 Fruehling", "03 Fr\xFChling"},
        {"06 Wueste.spf", "06 W\xFCste.spf"},
        {"07 Hoehle.spf", "07 H\xF6hle.spf"},
        {"Gewaechshaus", "Gew\xE4" "chshaus"},
        {"03 Fr\xFChling.spf", "03 Fr\xFChling.spf"}, // carried over already
        {"Fruehling.spf", "Fruehling.spf"},             // only whole names
        {"03 Fruehling.spf.spf", "03 Fruehling.spf.spf"},
        {"Punkte Bestenliste", "Punkte Bestenliste"},
        {"", ""},
    };
    for (const auto& [alt, neu] : faelle)
        EXPECT_EQ(Spielfeldnamen::NeuerName(alt), neu) << alt;

    TEinstellungen w;
    // Lists are converted line by line. The line breaks have to stay exactly as they are,
    // including an empty first line and a last line without a break.
    w.Spielliste = "01 Wiese.spf\r\n07 Hoehle.spf\r\nGewaechshaus\r\n06 Wueste.spf";
    w.Verfuegbar = "\r\n03 Fruehling.spf\r\n";
    w.ListenTitel = "Gewaechshaus";
    EXPECT_TRUE(Spielfeldnamen::Umstellen(w));
    EXPECT_EQ(w.Spielliste, "01 Wiese.spf\r\n07 H\xF6hle.spf\r\nGew\xE4" "chshaus\r\n06 W\xFCste.spf");
    EXPECT_EQ(w.Verfuegbar, "\r\n03 Fr\xFChling.spf\r\n");
    EXPECT_EQ(w.ListenTitel, "Gew\xE4" "chshaus");
    // The return value says whether anything changed. A second run finds only new names, so it
    // reports false.
    EXPECT_FALSE(Spielfeldnamen::Umstellen(w));
}

} // namespace

TEST(EigeneEinstellungen, are_written_as_ini_and_read_back) {
    QTemporaryDir ordner;
    // Both rounds write to the same folder, so the second also shows that an existing file is
    // replaced. A key that is not set is written as an empty value, not left out.
    for (const auto& [werte, text] : std::initializer_list<std::pair<TEigeneEinstellungen, QByteArray>>{
             {{false, {}}, "[Ton]\nAn=false\n\n[Tasten]\nLinks=\nRechts=\nOben=\nUnten=\nPause=\n"},
             {{true, {'Q', 'E', 'W', 'X', '0'}},
              "[Ton]\nAn=true\n\n[Tasten]\nLinks=Q\nRechts=E\nOben=W\nUnten=X\nPause=0\n"}}) {
        ASSERT_TRUE(EigeneEinstellungenSpeichern(ordner.path(), werte));
        EXPECT_EQ(DateiInhalt(ordner.filePath("Eigenes.ini")), text);
        EXPECT_EQ(EigeneEinstellungenLesen(ordner.path()), werte);
        // Nothing but the file itself stays behind.
        EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }
}

TEST(EigeneEinstellungen, a_missing_broken_or_unreadable_file_gives_the_defaults) {
    // The length is given because the text begins with a null byte, at which a plain C string
    // would end.
    const QByteArray muell("\x00\xFF\x81[[[\n\xFE=\x01\n", 12);
    // Each row breaks one thing. Two rows have no content and are told apart by name: one leaves
    // the file out, the other puts a folder in its place. The row with \xC3\xA4 holds a single
    // character, ä in UTF-8, which is neither a plain letter nor a digit.
    for (const auto& [name, inhalt] : std::initializer_list<std::pair<const char*, QByteArray>>{
             {"fehlt", QByteArray()},
             {"Muell", muell},
             {"anderer Wert", "[Ton]\nAn=vielleicht\n"},
             {"Taste eines Befehls im Spiel", "[Tasten]\nLinks=M\n"},
             {"Taste zweimal", "[Tasten]\nLinks=Q\nOben=Q\n"},
             {"Taste klein", "[Tasten]\nLinks=q\n"},
             {"zwei Zeichen", "[Tasten]\nLinks=QW\n"},
             {"Sonderzeichen", "[Tasten]\nLinks=\xC3\xA4\n"},
             {"ohne Abschnitt", "An=false\n"},
             {"Ordner", QByteArray()}}) {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("Eigenes.ini");
        if (QByteArray(name) == "Ordner")
            ASSERT_TRUE(QDir(ordner.path()).mkdir("Eigenes.ini"));
        else if (!inhalt.isEmpty())
            DateiAnlegen(pfad, inhalt);
        // A bad value is never taken over in part: with Q given twice, neither direction keeps it.
        EXPECT_EQ(EigeneEinstellungenLesen(ordner.path()), TEigeneEinstellungen{}) << name;
    }
    // A folder in the file's place cannot be replaced: the save says so.
    QTemporaryDir ordner;
    ASSERT_TRUE(QDir(ordner.path()).mkdir("Eigenes.ini"));
    EXPECT_FALSE(EigeneEinstellungenSpeichern(ordner.path(), {false}));
    // An empty folder path is refused as well.
    EXPECT_FALSE(EigeneEinstellungenSpeichern(QString(), {false}));
}

TEST(EigeneEinstellungen, keys_of_commands_that_work_in_a_game_or_taken_twice_are_refused_with_a_reason) {
    // The keys stand in the order left, right, up, down, pause. An empty reason means that the
    // choice is allowed.
    struct TFall {
        TEigeneTasten Tasten;
        const char* Grund;
    };
    // 0 stands for no key of one's own, so five zeros are not a repetition. P is refused even for
    // pause itself, because the built-in command already has it. The pair of sevens, at up and
    // pause, shows that keys need not be neighbours to clash. Small letters are refused, not
    // converted.
    for (const TFall& fall : std::initializer_list<TFall>{
             {{'Q', 'E', 'W', 'X', 'R'}, ""},
             {{0, 0, 0, 0, 0}, ""},
             // Commands that work only between games share their letters with steering.
             {{'A', 'D', 'W', 'S', 'H'}, ""},
             {{'J', 'L', 'I', 'K', 'T'}, ""},
             {{'Q', 'E', 'W', 'X', 'P'}, "P gehört schon zu „Pause“."},
             {{'M', 0, 0, 0, 0}, "M gehört schon zu „Ton aus und an“."},
             {{'Q', 'Q', 0, 0, 0}, "Q ist zweimal gewählt."},
             {{0, 0, '7', 0, '7'}, "7 ist zweimal gewählt."},
             {{' ', 0, 0, 0, 0}, "Links: nur ein Buchstabe oder eine Ziffer."},
             {{'q', 0, 0, 0, 0}, "Links: nur ein Buchstabe oder eine Ziffer."}})
        EXPECT_EQ(EigeneTastenPruefen(fall.Tasten), QString::fromUtf8(fall.Grund)) << fall.Grund;
}

TEST(Spielfeldnamen, a_download_under_an_old_name_is_renamed_only_as_a_plain_file_in_the_own_folder) {
    const QString alt = QStringLiteral("Gewaechshaus.spf");
    const QString neu = QStringLiteral("Gewächshaus.spf");
    // The situations in the folder: the old file alone, the new name already taken, the old file
    // being a link, the new name being a link to nothing, and the Internet folder or its parent
    // being a link.
    enum class TLage { Allein, NeuDa, AltIstLink, NeuIstToterLink, InternetIstLink, SpielfelderIstLink };
    struct TFall {
        TLage Lage;
        bool Umbenannt;
    };
    for (const TFall& fall : {TFall{TLage::Allein, true}, TFall{TLage::NeuDa, false}, TFall{TLage::AltIstLink, false},
                              TFall{TLage::NeuIstToterLink, false}, TFall{TLage::InternetIstLink, false},
                              TFall{TLage::SpielfelderIstLink, false}}) {
        const int fallnummer = static_cast<int>(fall.Lage);
        QTemporaryDir wurzel;
        const QString benutzer = wurzel.filePath("benutzer");
        // Stands for a place outside the user's folder. The links point here, and nothing in it
        // may be renamed.
        const QString woanders = wurzel.filePath("woanders");
        ASSERT_TRUE(QDir().mkpath(woanders + "/Internet"));
        QString internet = benutzer + "/Spielfelder/Internet";
        if (fall.Lage == TLage::InternetIstLink) {
            ASSERT_TRUE(QDir().mkpath(benutzer + "/Spielfelder"));
            ASSERT_TRUE(QFile::link(woanders + "/Internet", internet));
        } else if (fall.Lage == TLage::SpielfelderIstLink) {
            // The link sits one level higher, and the target has an Internet folder of its own, so
            // the path works and looks ordinary when only its last part is checked.
            ASSERT_TRUE(QDir().mkpath(benutzer));
            ASSERT_TRUE(QFile::link(woanders, benutzer + "/Spielfelder"));
        } else {
            ASSERT_TRUE(QDir().mkpath(internet));
        }
        // Where a folder is a link, these paths lead through it, so the file created below really
        // lies in the outside folder.
        const QString altPfad = internet + "/" + alt;
        const QString neuPfad = internet + "/" + neu;
        if (fall.Lage == TLage::AltIstLink) {
            DateiAnlegen(woanders + "/fremd.spf", "fremd");
            ASSERT_TRUE(QFile::link(woanders + "/fremd.spf", altPfad));
        } else {
            DateiAnlegen(altPfad, "alt");
        }
        if (fall.Lage == TLage::NeuDa)
            DateiAnlegen(neuPfad, "neu");
        // An ordinary existence check follows links and calls this name free, although the link
        // itself occupies it.
        if (fall.Lage == TLage::NeuIstToterLink)
            ASSERT_TRUE(QFile::link(woanders + "/fehlt.spf", neuPfad));

        // The result is the number of files renamed, so 1 for the plain case and 0 for the others.
        EXPECT_EQ(Spielfeldnamen::DownloadsUmbenennen(internet), fall.Umbenannt ? 1 : 0) << fallnummer;
        // The old name must be gone exactly when the file was renamed. The link is asked for
        // separately because exists() looks at its target.
        EXPECT_EQ(QFileInfo::exists(altPfad) || QFileInfo(altPfad).isSymLink(), !fall.Umbenannt) << fallnummer;
        if (fall.Umbenannt)
            EXPECT_EQ(DateiInhalt(neuPfad), QByteArray("alt"));
        if (fall.Lage == TLage::NeuDa)
            EXPECT_EQ(DateiInhalt(neuPfad), QByteArray("neu"));
        if (fall.Lage == TLage::AltIstLink)
            EXPECT_EQ(DateiInhalt(woanders + "/fremd.spf"), QByteArray("fremd"));
    }
    // A folder that does not exist counts as nothing to rename, not as an error.
    EXPECT_EQ(Spielfeldnamen::DownloadsUmbenennen(QStringLiteral("/gibt/es/nicht")), 0);
}
