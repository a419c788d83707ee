// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bestenlistenhilfen.h"
#include "Testhilfen.h"
#include "highscore/Bestenliste.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

// Checks how the high-score book is read from and written to its file, byte for byte. The expected
// files are put together here from a header, entries and counts, independently of the book's own
// writer. Constructing a book with a folder loads the file, a result entered in a list saves it,
// and destroying the book saves it once more; tests therefore end the book's life by a block or a
// reset before they look at the final file. Load errors and the failure of the last save reach the
// user as messages, which a recording window collects.
TBytes Kopf(int32_t version) {
    TBytes b;
    b.Str("Bestenliste").I32(version);
    return b;
}

TBytes& Eintrag(TBytes& b, const std::string& spieler, uint32_t wert) {
    // Each entry starts with a zero number, followed by the encoded name and the value. The buffer
    // is returned so that the next count can be appended directly.
    return b.I32(0).Cod(spieler, SpielernamenSchluessel).I32(static_cast<int32_t>(wert));
}

QString Datei(const QTemporaryDir& ordner) {
    return QDir(ordner.path()).filePath("Bestenliste.dat");
}

TEST(BestenlisteDatei, a_first_start_reads_nothing_and_writes_the_36_bytes_of_an_empty_book) {
    QTemporaryDir ordner;
    TTestfrage frage;
    TTestmeldungen meldungen;
    {
        // The block ends the book's life, and its destructor writes the file that is compared
        // below.
        TBestenliste buch(ordner.path(), frage.Frage, meldungen.Fenster());
        EXPECT_FALSE(buch.Punkteliste().HatEintraege());
    }
    // The length 12 counts the 11 letters and the closing zero. After them come version 1 and four
    // zero numbers: the leading one and the counts of points, time lists and free-play lists. That
    // makes 4 + 12 + 4 + 16 = 36 bytes.
    const QByteArray leer =
        TBytes().Roh({0x0C, 0, 0, 0}).Text("Bestenliste").Roh({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(leer.size(), 36);
    EXPECT_EQ(DateiInhalt(Datei(ordner)), leer);
    EXPECT_TRUE(meldungen.Gezeigt.empty());
}

TEST(BestenlisteDatei, a_version_1_file_reads_in_file_order_and_is_written_back_byte_for_byte) {
    TBytes datei = Kopf(1);
    datei.I32(0).I32(11); // points: eleven entries, not in ranking order, kept as they are
    // The names hold single bytes above 0x7F that are not valid UTF-8. They must pass through as
    // raw bytes; any conversion of the text would change the file. Ten entries share one name and
    // must not be merged.
    for (uint32_t wert = 1; wert <= 11; ++wert)
        Eintrag(datei, wert == 1 ? "B\xF6rt" : "\xFF", wert);
    datei.I32(2); // time lists
    // A time list carries the playfield's identity before its name, and it may be negative. The
    // free-play list further down has no such field.
    Eintrag(datei.I32(0).I32(-3).Cod("Wiese", ListennamenSchluessel).I32(1), "Anna", 75);
    Eintrag(datei.I32(0).I32(12).Cod("Wald", ListennamenSchluessel).I32(1), "?", 120);
    datei.I32(1); // free-play lists
    Eintrag(datei.I32(0).Cod("Kette", ListennamenSchluessel).I32(1), "", 999);

    QTemporaryDir ordner;
    DateiAnlegen(Datei(ordner), datei);
    TTestfrage frage;
    TTestmeldungen meldungen;
    {
        TBestenliste buch(ordner.path(), frage.Frage, meldungen.Fenster());
        const auto& punkte = buch.Punkteliste().Eintraege;
        ASSERT_EQ(punkte.size(), 11u);
        EXPECT_EQ(punkte[0], (TBestenlistenDaten{"B\xF6rt", 1, false}));
        EXPECT_EQ(punkte[10], (TBestenlistenDaten{"\xFF", 11, false}));
        ASSERT_EQ(buch.Zeitlisten().size(), 2u);
        EXPECT_EQ(buch.Zeitlisten()[0].SpielfeldKennung, -3);
        EXPECT_EQ(buch.Zeitlisten()[0].Name, "Wiese");
        EXPECT_EQ(buch.Zeitlisten()[1].Eintraege, (std::vector<TBestenlistenDaten>{{"?", 120, false}}));
        ASSERT_EQ(buch.Freispiellisten().size(), 1u);
        EXPECT_EQ(buch.Freispiellisten()[0].Name, "Kette");
        EXPECT_EQ(buch.Freispiellisten()[0].Eintraege, (std::vector<TBestenlistenDaten>{{"", 999, false}}));
        // Checked once in memory and once more on disk after the destructor, so neither reading
        // nor the last save may sort, shorten or re-encode anything.
        EXPECT_EQ(buch.Daten(BestenlisteKennung), datei.Daten());
    }
    EXPECT_EQ(DateiInhalt(Datei(ordner)), datei.Daten());
    EXPECT_TRUE(meldungen.Gezeigt.empty());
}

TEST(BestenlisteDatei, a_version_0_file_has_no_free_play_section_and_is_saved_as_version_1) {
    TBytes alt = Kopf(0);
    // The number after the entry is already the count of time lists. The old format ends after
    // those lists, while the new one below closes with one more zero, the count of free-play
    // lists.
    Eintrag(alt.I32(0).I32(1), "Anna", 40).I32(1);
    Eintrag(alt.I32(0).I32(5).Cod("Wiese", ListennamenSchluessel).I32(1), "Anna", 61);

    TBytes neu = Kopf(1);
    Eintrag(neu.I32(0).I32(1), "Anna", 40).I32(1);
    Eintrag(neu.I32(0).I32(5).Cod("Wiese", ListennamenSchluessel).I32(1), "Anna", 61).I32(0);

    TTestfrage frage;
    // Built without a folder, this book takes its content from memory alone.
    TBestenliste buch(frage.Frage, {});
    ASSERT_TRUE(buch.AusDatenLaden(alt, BestenlisteKennung));
    EXPECT_EQ(buch.Daten(BestenlisteKennung), neu.Daten());
}

// A damaged count must not make the reader allocate or invent entries the file does not hold.
TEST(BestenlisteDatei, counts_beyond_the_end_of_the_file_stop_there) {
    // One million entries are announced and one is there. Reading stops after Anna, and the
    // section that would follow counts as empty.
    TBytes eintraege = Kopf(1);
    Eintrag(eintraege.I32(0).I32(1'000'000), "Anna", 5);
    TBytes listen = Kopf(1);
    // The numbers are the leading zero, no points, the count -1, and then the start of one list:
    // its leading zero and the identity 7. The data ends before the name.
    listen.I32(0).I32(0).I32(-1).I32(0).I32(7); // 4294967295 time lists, the first cut short

    TTestfrage frage;
    TBestenliste buch(frage.Frage, {});
    ASSERT_TRUE(buch.AusDatenLaden(eintraege, BestenlisteKennung));
    EXPECT_EQ(buch.Punkteliste().Eintraege, (std::vector<TBestenlistenDaten>{{"Anna", 5, false}}));
    EXPECT_TRUE(buch.Zeitlisten().empty());

    TBestenliste zweites(frage.Frage, {});
    ASSERT_TRUE(zweites.AusDatenLaden(listen, BestenlisteKennung));
    // The list that was cut short stays with the identity that could still be read, but none of
    // the other announced lists is made up.
    ASSERT_EQ(zweites.Zeitlisten().size(), 1u);
    EXPECT_EQ(zweites.Zeitlisten()[0].SpielfeldKennung, 7);
    EXPECT_TRUE(zweites.Freispiellisten().empty());
}

TEST(BestenlisteDatei, a_wrong_tag_or_version_shows_the_full_path_and_the_file_is_replaced_at_the_end) {
    // The first three contents announce one entry after the header, so a reader that went on in
    // spite of the bad header would have something to trip over. Tag comparison is case-sensitive,
    // and the version is compared as an unsigned number.
    const std::vector<std::pair<const char*, QByteArray>> faelle{
        {"wrong tag", TBytes().Str("bestenliste").I32(1).I32(0).I32(1).Daten()},
        {"version 2", Kopf(2).I32(0).I32(1).Daten()},
        {"version -1 is above 1 unsigned", Kopf(-1).I32(0).I32(1).Daten()},
        {"empty file", QByteArray()},
    };
    for (const auto& [name, inhalt] : faelle) {
        SCOPED_TRACE(name);
        QTemporaryDir ordner;
        DateiAnlegen(Datei(ordner), inhalt);
        TTestfrage frage;
        TTestmeldungen meldungen;
        auto buch = std::make_unique<TBestenliste>(ordner.path(), frage.Frage, meldungen.Fenster());
        ASSERT_EQ(meldungen.Gezeigt.size(), 1u);
        EXPECT_EQ(meldungen.Gezeigt[0].first, "Fehler beim öffnen der Datei: " + Datei(ordner));
        EXPECT_EQ(meldungen.Gezeigt[0].second, "Dateifehler");
        EXPECT_FALSE(buch->Laden(Datei(ordner), BestenlisteKennung));
        EXPECT_FALSE(buch->Punkteliste().HatEintraege()); // nothing read past the header
        buch.reset();
        EXPECT_EQ(DateiInhalt(Datei(ordner)).size(), 36);
        // One message comes from the constructor and one from the explicit load. The save at the
        // end succeeds and adds none, leaving an empty book of 36 bytes.
        EXPECT_EQ(meldungen.Gezeigt.size(), 2u);
    }
}

TEST(BestenlisteDatei, a_folder_that_cannot_hold_the_file_shows_the_save_error) {
    QTemporaryDir basis;
    const QString ordner = QDir(basis.path()).filePath("Ordner");
    DateiAnlegen(ordner, "kein Ordner"); // a file where the folder should be
    TTestfrage frage;
    TTestmeldungen meldungen;
    auto buch = std::make_unique<TBestenliste>(ordner, frage.Frage, meldungen.Fenster());
    // Entering a result tries to save at once. That failure stays silent, and only the save in the
    // destructor reports it.
    buch->ErgebnisEintragen(10, 0, "");
    EXPECT_TRUE(meldungen.Gezeigt.empty());
    buch.reset();
    ASSERT_EQ(meldungen.Gezeigt.size(), 1u);
    EXPECT_EQ(meldungen.Gezeigt[0].first,
              "Fehler beim speichern der Datei: " + QDir(ordner).filePath("Bestenliste.dat"));
    EXPECT_EQ(meldungen.Gezeigt[0].second, "Dateifehler");
    EXPECT_EQ(DateiInhalt(ordner), "kein Ordner");
}

TEST(BestenlisteDatei, a_folder_in_the_place_of_the_file_reads_as_none_and_only_the_save_says_so) {
    QTemporaryDir ordner;
    ASSERT_TRUE(QDir(ordner.path()).mkdir("Bestenliste.dat"));
    TTestfrage frage;
    TTestmeldungen meldungen;
    auto buch = std::make_unique<TBestenliste>(ordner.path(), frage.Frage, meldungen.Fenster());
    EXPECT_TRUE(meldungen.Gezeigt.empty());
    // A folder under the file's name is treated like a missing file, so loading succeeds with
    // nothing read.
    EXPECT_TRUE(buch->Laden(Datei(ordner), BestenlisteKennung));
    buch.reset();
    ASSERT_EQ(meldungen.Gezeigt.size(), 1u);
    EXPECT_EQ(meldungen.Gezeigt[0].first, "Fehler beim speichern der Datei: " + Datei(ordner));
}

// Lowers the size limit for files this process writes; writes beyond it fail with EFBIG
// (even for root) instead of stopping the process.
class TDateigroessenGrenze {
public:
    explicit TDateigroessenGrenze(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Alt);
        // The signal is ignored before the limit drops; its default action would end the process
        // at the first write beyond the limit.
        AltesSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again in the destructor.
        const rlimit neu{bytes, Alt.rlim_max};
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~TDateigroessenGrenze() {
        // Undone in reverse order, so the signal is still ignored until the old limit is back.
        setrlimit(RLIMIT_FSIZE, &Alt);
        std::signal(SIGXFSZ, AltesSignal);
    }

private:
    rlimit Alt{};
    void (*AltesSignal)(int) = SIG_DFL;
};

TEST(BestenlisteDatei, a_save_that_fails_while_writing_keeps_the_old_file_and_says_so) {
    TBytes alt = Kopf(1);
    Eintrag(alt.I32(0).I32(1), "Anna", 40).I32(0).I32(0);
    QTemporaryDir ordner;
    DateiAnlegen(Datei(ordner), alt);
    TTestfrage frage;
    TTestmeldungen meldungen;
    auto buch = std::make_unique<TBestenliste>(ordner.path(), frage.Frage, meldungen.Fenster());
    // A result is written as soon as it enters a list.
    buch->ErgebnisEintragen(50, 0, "");
    const QByteArray vorher = DateiInhalt(Datei(ordner));
    EXPECT_NE(vorher, alt.Daten());
    bool gespeichert = true;
    {
        // The limit is exactly the size of the present file. A book with one more entry needs more
        // bytes, so its save fails while it is being written.
        TDateigroessenGrenze grenze(static_cast<rlim_t>(vorher.size()));
        // The next result's save fails without a word; the one at the end says so.
        buch->ErgebnisEintragen(60, 0, "");
        EXPECT_EQ(DateiInhalt(Datei(ordner)), vorher);
        EXPECT_TRUE(meldungen.Gezeigt.empty());
        gespeichert = buch->Speichern(Datei(ordner), BestenlisteKennung);
        // The book has to go while the limit still holds. After the block its last save would
        // succeed, and the expected message would be missing.
        buch.reset();
    }
    EXPECT_FALSE(gespeichert);
    EXPECT_EQ(DateiInhalt(Datei(ordner)), vorher);
    // Three saves failed, but only the one in the destructor shows a message; the explicit one
    // reports through its return value.
    ASSERT_EQ(meldungen.Gezeigt.size(), 1u);
    EXPECT_EQ(meldungen.Gezeigt[0].first, "Fehler beim speichern der Datei: " + Datei(ordner));
}

} // namespace

namespace {

// The save after a result writes what the save at the end would, yet keeps the empty lists of
// the run in the book: the chooser still offers a registered time list without entries.
TEST(BestenlisteDatei, the_save_after_a_result_writes_the_final_bytes_and_keeps_empty_lists) {
    QTemporaryDir ordner;
    TTestfrage frage;
    TTestmeldungen meldungen;
    TBestenliste buch(ordner.path(), frage.Frage, meldungen.Fenster());
    // The registered list gets no entry, because the result below goes to the points only. That
    // makes it the empty list which must survive the save.
    buch.ZeitlisteAnmelden(7, "Heide");
    buch.ErgebnisEintragen(100, 0, "");
    const QByteArray geschrieben = DateiInhalt(Datei(ordner));
    // The titles are read before the bytes are produced again, so they show the book as the save
    // after the result left it.
    const auto titel = buch.Auswahltitel();
    EXPECT_NE(std::find(titel.begin(), titel.end(), "Heide"), titel.end());
    EXPECT_EQ(geschrieben, buch.Daten(BestenlisteKennung));
    EXPECT_TRUE(meldungen.Gezeigt.empty());
}

} // namespace
