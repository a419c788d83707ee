// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/SpielfeldAuswahl.h"
#include "Testhilfen.h"
#include "game/Spielfeldkopf.h"
#include "highscore/Bestenliste.h"
#include "highscore/Spielernamenfrage.h"
#include "common/Paddialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Namen = std::vector<std::string>;

// Reads the rows from top to bottom, so a comparison with the result checks the order as well as
// the names. The strings come out as UTF-8, which matters to the tests with umlauts.
Namen Eintraege(const QListWidget* liste) {
    Namen namen;
    for (int i = 0; i < liste->count(); ++i)
        namen.push_back(liste->item(i)->text().toStdString());
    return namen;
}

// Goes through the rows instead of asking for the selection, so the names come in list order
// whatever the order of the clicks that marked them.
Namen Markiert(const QListWidget* liste) {
    Namen namen;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->isSelected())
            namen.push_back(liste->item(i)->text().toStdString());
    return namen;
}

// Gives each test an empty temporary folder with a score book and a dialog on top of it. The order
// of the members matters: C++ builds them as declared, and the book needs the folder's path and
// Frage, while the dialog needs the path and the book. On the way out they go in reverse, so the
// dialog is gone before what it refers to.
class SpielfeldAuswahl : public ::testing::Test {
protected:
    QTemporaryDir Programm;
    TSpielernamenfrage Frage;
    TBestenliste Buch{Programm.path(), Frage, {}};
    TSpielfeldAuswahl1 Dialog{Programm.path(), Buch};

    // A fatal failure here keeps the test body from running, so no test works on a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(Programm.isValid()); }

    // Puts a playfield made from the given header values into the folder the dialog reads. mkpath
    // also succeeds on an existing folder, so a test can call this repeatedly. The file must stand
    // before the refresh that is to find it.
    void Spielfeld(const QString& name, const TKopfangaben& k) {
        QDir(Programm.path()).mkpath(QStringLiteral("Spielfelder"));
        DateiAnlegen(Programm.filePath(QStringLiteral("Spielfelder/") + name), Spielfeldkopf(k));
    }

    // With the default Ctrl a click adds to the selection; with NoModifier it starts a new one. A
    // test therefore clicks its first name without a modifier and the further ones with the
    // default.
    void Anklicken(QListWidget* liste, const std::string& name,
                   Qt::KeyboardModifiers tasten = Qt::ControlModifier) {
        // Exactly one hit is demanded because treffer[0] is used below. A failed ASSERT leaves
        // this helper only; the calling test goes on.
        const auto treffer = liste->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(treffer.size(), 1);
        // An item view takes its mouse events on the viewport, and visualItemRect gives its place
        // in the viewport's coordinates, so both have to be used together.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, tasten,
                          liste->visualItemRect(treffer[0]).center());
    }

    // Shown without files: the opening refresh empties both lists, then the test fills them.
    void ZeigenMit(const std::string& quelle, const std::string& ziel) {
        Dialog.show();
        // This has to come after show(): the names have no files behind them, and a refresh
        // afterwards would drop them again.
        Dialog.QuellTextSetzen(quelle);
        Dialog.ZielTextSetzen(ziel);
        // Brings the move buttons into line with the lists just filled; the tests click them
        // straight away.
        Dialog.SetButtons();
    }
};

TEST_F(SpielfeldAuswahl, has_the_designed_caption_controls_and_focus_order) {
    // Everything up to show() is read from the dialog as it was built, before an opening refresh
    // has run.
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Spielfeldauswahl"));
    EXPECT_EQ(Dialog.size(), QSize(345, 255));
    EXPECT_EQ(Dialog.SrcLabel->text(), QStringLiteral("Quell-Liste:"));
    EXPECT_EQ(Dialog.DstLabel->text(), QStringLiteral("Ziel-Liste:"));
    EXPECT_EQ(Dialog.SrcLabel->geometry(), QRect(8, 8, 145, 16));
    EXPECT_EQ(Dialog.DstLabel->geometry(), QRect(192, 8, 145, 16));
    EXPECT_EQ(Dialog.SrcList->geometry(), QRect(8, 24, 144, 185));
    EXPECT_EQ(Dialog.DstList->geometry(), QRect(192, 24, 144, 185));
    const std::vector<std::tuple<QToolButton*, QString, QRect>> knoepfe{
        {Dialog.IncludeBtn, ">", {160, 32, 24, 24}},
        {Dialog.IncAllBtn, ">>", {160, 64, 24, 24}},
        {Dialog.ExcludeBtn, "<", {160, 96, 24, 24}},
        {Dialog.ExAllBtn, "<<", {160, 128, 24, 24}}};
    for (const auto& [knopf, text, ort] : knoepfe) {
        EXPECT_EQ(knopf->text(), text);
        EXPECT_EQ(knopf->geometry(), ort);
    }
    // With nothing filled or refreshed yet, \">\" starts enabled while the two buttons of the play
    // list start off.
    EXPECT_TRUE(Dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(Dialog.ExcludeBtn->isEnabled());
    EXPECT_FALSE(Dialog.ExAllBtn->isEnabled());
    EXPECT_EQ(Dialog.CheckBox1->text(), QStringLiteral("Freispiel Modus"));
    EXPECT_EQ(Dialog.CheckBox1->geometry(), QRect(8, 224, 129, 17));
    EXPECT_FALSE(Dialog.CheckBox1->isChecked());
    EXPECT_EQ(Dialog.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(Dialog.OKBtn->geometry(), QRect(181, 220, 75, 25));
    EXPECT_TRUE(Dialog.OKBtn->isDefault());
    EXPECT_EQ(Dialog.CancelBtn->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Dialog.CancelBtn->geometry(), QRect(261, 220, 75, 25));
    EXPECT_EQ(Dialog.font().family(), QStringLiteral("MS Sans Serif"));

    Dialog.show();
    // Without an active window QApplication::focusWidget() is null, and the key clicks below would
    // have no receiver.
    QApplication::setActiveWindow(&Dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    EXPECT_EQ(QApplication::focusWidget(), Dialog.SrcList);
    // The folder holds no playfields, so both lists are empty and the four move buttons are off.
    // That is why Tab goes from the source list straight to the play list here; the last step
    // closes the circle.
    for (QWidget* naechstes : std::vector<QWidget*>{Dialog.DstList, Dialog.CheckBox1, Dialog.OKBtn,
                                                    Dialog.CancelBtn, Dialog.SrcList}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), naechstes);
    }
}

// Everything with the keyboard alone: Tab reaches the move buttons between the lists (those of an
// empty list are off and skipped), Space presses them, Escape cancels and Enter confirms.
TEST_F(SpielfeldAuswahl, the_keyboard_alone_moves_names_and_closes_the_dialog) {
    ZeigenMit("A\r\nB\r\nC\r\n", "X\r\n");
    QApplication::setActiveWindow(&Dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    Dialog.SrcList->setFocus();
    // Sends each key to whatever holds the focus at that moment, as a real keyboard would. Every
    // step thus depends on where the step before left the focus.
    const auto taste = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    for (QToolButton* knopf : {Dialog.IncludeBtn, Dialog.IncAllBtn, Dialog.ExcludeBtn, Dialog.ExAllBtn}) {
        // StrongFocus takes the focus by Tab as well as by click; without the Tab part the buttons
        // would be out of reach for the keyboard.
        EXPECT_EQ(knopf->focusPolicy(), Qt::StrongFocus) << knopf->text().toStdString();
        EXPECT_FALSE(knopf->autoRaise()) << knopf->text().toStdString(); // its frame is always drawn
    }

    // Home puts the cursor on A, and Shift with Down stretches the selection to B.
    taste(Qt::Key_Home);
    taste(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Markiert(Dialog.SrcList), (Namen{"A", "B"}));
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog.IncludeBtn);
    taste(Qt::Key_Space);
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"X", "B", "A"}));
    // The focus is back in the source list after the move, so the count of Tabs to the next button
    // starts there: one to \">\", still enabled because C is left, and a second to \">>\".
    EXPECT_EQ(QApplication::focusWidget(), Dialog.SrcList);

    taste(Qt::Key_Tab);
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog.IncAllBtn);
    taste(Qt::Key_Space);
    EXPECT_EQ(Eintraege(Dialog.SrcList), Namen{});
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"X", "B", "A", "C"}));

    // The source list is empty: Tab goes past its two buttons to "<".
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Dialog.ExcludeBtn);
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog.ExAllBtn);
    taste(Qt::Key_Space);
    // X stood in the play list from the beginning and goes over with the rest, sorted in behind C.
    EXPECT_EQ(Eintraege(Dialog.SrcList), (Namen{"A", "B", "C", "X"}));
    EXPECT_EQ(Eintraege(Dialog.DstList), Namen{});

    // Escape cancels: the lists as they stood when the dialog opened.
    taste(Qt::Key_Escape);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Eintraege(Dialog.DstList), Namen{});

    // Enter in a list confirms the choice as it stands.
    ZeigenMit("A\r\nB\r\n", "");
    QApplication::setActiveWindow(&Dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    Dialog.SrcList->setFocus();
    // End comes first so that Home really moves the cursor. A key that leaves the cursor where it
    // already stands need not mark anything.
    taste(Qt::Key_End);
    taste(Qt::Key_Home);
    EXPECT_EQ(Markiert(Dialog.SrcList), Namen{"A"});
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog.IncludeBtn);
    taste(Qt::Key_Space);
    taste(Qt::Key_Return);
    EXPECT_FALSE(Dialog.isVisible());
    // Return reaches the list, not the OK button; the dialog's default button turns it into an
    // accept.
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Eintraege(Dialog.DstList), Namen{"A"});
}

TEST_F(SpielfeldAuswahl, include_appends_the_selected_items_last_first_and_selects_the_next) {
    ZeigenMit("A\r\nB\r\nC\r\nD\r\n", "X\r\n");
    // The plain click starts the selection with A, and the two Ctrl clicks extend it to rows 0 to
    // 2.
    Anklicken(Dialog.SrcList, "A", Qt::NoModifier);
    Anklicken(Dialog.SrcList, "B");
    Anklicken(Dialog.SrcList, "C");
    QTest::mouseClick(Dialog.IncludeBtn, Qt::LeftButton);
    // The marked rows go over from the bottom up: C, then B, then A, each appended behind X.
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"X", "C", "B", "A"}));
    EXPECT_EQ(Eintraege(Dialog.SrcList), Namen{"D"});
    EXPECT_EQ(Markiert(Dialog.SrcList), Namen{"D"}); // index 0 is now beyond the end: the last item
    EXPECT_TRUE(Dialog.ExcludeBtn->isEnabled());

    // D was marked by the move before, so a second press needs no new click. It takes the last
    // source name and both buttons of that list go off.
    QTest::mouseClick(Dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_TRUE(Eintraege(Dialog.SrcList).empty());
    EXPECT_FALSE(Dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(Dialog.IncAllBtn->isEnabled());
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"X", "C", "B", "A", "D"}));
}

TEST_F(SpielfeldAuswahl, include_with_nothing_selected_moves_nothing_and_selects_the_first_item) {
    ZeigenMit("B\r\nA\r\n", "");
    // Nothing is moved, but the press still marks row 0 of the sorted list. It is A although B was
    // given first.
    QTest::mouseClick(Dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(Eintraege(Dialog.SrcList), (Namen{"A", "B"}));
    EXPECT_TRUE(Eintraege(Dialog.DstList).empty());
    EXPECT_EQ(Markiert(Dialog.SrcList), Namen{"A"});
    EXPECT_FALSE(Dialog.ExcludeBtn->isEnabled());
}

// A pad alone sets the play list's order: South marks a list's entry (also a list's only one,
// which the arrows cannot mark), the d-pad walks to the move buttons, South presses them.
TEST_F(SpielfeldAuswahl, a_pad_alone_moves_names_and_so_sets_the_order) {
    ZeigenMit("C\r\n", "A\r\nB\r\n");
    QApplication::setActiveWindow(&Dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    Dialog.SrcList->setFocus();
    // Repeats one pad key until the target has the focus, so the test need not know the number of
    // steps. The limit of 8 keeps a key that never gets there from looping for ever; the check
    // after it then fails.
    const auto bis = [&](TPadtaste taste, QWidget* ziel) {
        for (int i = 0; i < 8 && QApplication::focusWidget() != ziel; ++i)
            Paddialog::Senden(Dialog, taste);
        ASSERT_EQ(QApplication::focusWidget(), ziel);
    };

    // C is the only source entry. South has to mark it without pressing OK, or the dialog would
    // close here.
    Paddialog::Senden(Dialog, TPadtaste::Sued);
    EXPECT_TRUE(Dialog.isVisible()); // not the default button
    EXPECT_EQ(Markiert(Dialog.SrcList), Namen{"C"});
    bis(TPadtaste::Rechts, Dialog.IncludeBtn);
    Paddialog::Senden(Dialog, TPadtaste::Sued);
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"A", "B", "C"}));

    // A to the end: out of the play list and back in.
    bis(TPadtaste::Unten, Dialog.DstList);
    // Up to the first entry; marked by the arrows, or by South where the cursor stood on it.
    Paddialog::Senden(Dialog, TPadtaste::Oben);
    Paddialog::Senden(Dialog, TPadtaste::Oben);
    if (Markiert(Dialog.DstList).empty())
        Paddialog::Senden(Dialog, TPadtaste::Sued);
    // From here A goes out and back: A, B, C becomes B, C, and the return appends A to give B, C,
    // A. Doing this with one name after another sets any order wanted.
    EXPECT_EQ(Markiert(Dialog.DstList), Namen{"A"});
    bis(TPadtaste::Links, Dialog.ExcludeBtn);
    Paddialog::Senden(Dialog, TPadtaste::Sued);
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"B", "C"}));
    EXPECT_EQ(Eintraege(Dialog.SrcList), Namen{"A"});
    bis(TPadtaste::Links, Dialog.SrcList);
    // South is sent only if nothing is marked yet, so the test holds whether or not the move left
    // A selected.
    if (Markiert(Dialog.SrcList).empty())
        Paddialog::Senden(Dialog, TPadtaste::Sued);
    EXPECT_EQ(Markiert(Dialog.SrcList), Namen{"A"});
    bis(TPadtaste::Rechts, Dialog.IncludeBtn);
    Paddialog::Senden(Dialog, TPadtaste::Sued);
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"B", "C", "A"}));
    EXPECT_TRUE(Dialog.isVisible());

    // An empty list takes South without closing the dialog.
    Dialog.SrcList->setFocus();
    // A has gone back to the play list, so the source list is empty and South finds no entry to
    // mark.
    Paddialog::Senden(Dialog, TPadtaste::Sued);
    EXPECT_TRUE(Dialog.isVisible());
}

TEST_F(SpielfeldAuswahl, source_list_sorts_ignoring_case_wherever_names_come_from) {
    ZeigenMit("delta\r\nBravo\r\nalpha\r\nCharlie\r\n", "zulu\r\nEcho\r\nbeta\r\n");
    // A plain comparison of bytes would put Bravo and Charlie before alpha, since capitals have
    // the lower codes.
    EXPECT_EQ(Eintraege(Dialog.SrcList), (Namen{"alpha", "Bravo", "Charlie", "delta"}));

    Anklicken(Dialog.DstList, "zulu", Qt::NoModifier);
    Anklicken(Dialog.DstList, "beta");
    QTest::mouseClick(Dialog.ExcludeBtn, Qt::LeftButton);
    // The names taken back are sorted in among those already there: beta lands between alpha and
    // Bravo, zulu at the end.
    EXPECT_EQ(Eintraege(Dialog.SrcList), (Namen{"alpha", "beta", "Bravo", "Charlie", "delta", "zulu"}));
    // zulu stood in row 0; after the move that row holds Echo, which gets the mark.
    EXPECT_EQ(Markiert(Dialog.DstList), Namen{"Echo"});

    QTest::mouseClick(Dialog.IncAllBtn, Qt::LeftButton);
    // The play list is not sorted, because its order is the order of play. Echo stays in front and
    // the source names follow in their own order.
    EXPECT_EQ(Eintraege(Dialog.DstList),
              (Namen{"Echo", "alpha", "beta", "Bravo", "Charlie", "delta", "zulu"}));
    EXPECT_FALSE(Dialog.IncludeBtn->isEnabled());
    QTest::mouseClick(Dialog.ExAllBtn, Qt::LeftButton);
    EXPECT_TRUE(Eintraege(Dialog.DstList).empty());
    EXPECT_EQ(Eintraege(Dialog.SrcList),
              (Namen{"alpha", "beta", "Bravo", "Charlie", "delta", "Echo", "zulu"}));
    // An emptied play list switches its two buttons off and leaves no mark behind.
    EXPECT_FALSE(Dialog.ExcludeBtn->isEnabled());
    EXPECT_FALSE(Dialog.ExAllBtn->isEnabled());
    EXPECT_TRUE(Markiert(Dialog.DstList).empty());
}

TEST_F(SpielfeldAuswahl, cancel_restores_both_lists_as_they_stood_before_the_opening_refresh) {
    Spielfeld("eins.spf", {.SpielfeldKennung = 1});
    Spielfeld("zwei.spf", {.SpielfeldKennung = 2});
    // Filled before show() on purpose: this is the state Cancel has to bring back, including a
    // name without a file.
    Dialog.ZielTextSetzen("weg.spf\r\neins.spf\r\n");
    Dialog.QuellTextSetzen("");

    Dialog.show(); // drops "weg.spf", brings "zwei.spf" into the source list
    EXPECT_EQ(Eintraege(Dialog.DstList), Namen{"eins.spf"});
    EXPECT_EQ(Eintraege(Dialog.SrcList), Namen{"zwei.spf"});
    QTest::mouseClick(Dialog.IncAllBtn, Qt::LeftButton);
    QTest::mouseClick(Dialog.CancelBtn, Qt::LeftButton);

    EXPECT_FALSE(Dialog.isVisible());
    // The lists must be remembered before the opening refresh. Remembered after it, weg.spf would
    // be lost here and zwei.spf would stay in the source list.
    EXPECT_EQ(Dialog.ZielText(), "weg.spf\r\neins.spf\r\n");
    EXPECT_EQ(Dialog.QuellText(), "");

    Dialog.show();
    QTest::mouseClick(Dialog.IncAllBtn, Qt::LeftButton);
    QTest::mouseClick(Dialog.OKBtn, Qt::LeftButton);
    // Opening again drops weg.spf once more, and OK keeps what the move has made of the lists.
    EXPECT_EQ(Dialog.Spielliste(), (Namen{"eins.spf", "zwei.spf"}));
}

TEST_F(SpielfeldAuswahl, free_play_box_filters_both_lists_and_unticking_returns_names_to_the_source) {
    // The three headers differ in Version and HatNachfolger. Only kette.spf has a successor, and
    // it is the one name that stays when the box is ticked.
    Spielfeld("einzeln.spf", {.Version = 1, .SpielfeldKennung = 1});
    Spielfeld("kette.spf", {.Version = 1, .SpielfeldKennung = 2, .HatNachfolger = true});
    Spielfeld("alt.spf", {.Version = 0, .SpielfeldKennung = 3});
    Dialog.InternetAktiviert = [] { return true; };
    // The dialog receives a pointer to this local object, so it has to live as long as refreshes
    // can ask for it.
    const TKataloglesung katalog{{{5, "Netzfeld", "http://127.0.0.1/Netzfeld.spf"}}, true, false};
    Dialog.Katalog = [&katalog] { return &katalog; };

    // With true, names found for the first time go to the play list; with false they go to the
    // source list.
    Dialog.ListenAktualisieren(true); // as at start-up: folder order, then the catalogue
    EXPECT_EQ(Eintraege(Dialog.DstList), (Namen{"alt.spf", "einzeln.spf", "kette.spf", "Netzfeld"}));
    // The refresh also makes the catalogue's title known to the score book, which can then find
    // number 5 by it.
    EXPECT_EQ(Buch.SpielfeldKennungVonTitel("Netzfeld"), 5);

    Dialog.show();
    QTest::mouseClick(Dialog.CheckBox1, Qt::LeftButton, {}, QPoint(6, 8)); // on the indicator
    ASSERT_TRUE(Dialog.Freispiel());
    EXPECT_EQ(Eintraege(Dialog.DstList), Namen{"kette.spf"});
    EXPECT_TRUE(Eintraege(Dialog.SrcList).empty());
    EXPECT_FALSE(Dialog.IncludeBtn->isEnabled());

    // Names filtered out do not go back to where they stood. The play list had four names, keeps
    // one, and the other three turn up sorted in the source list.
    Dialog.FreispielSetzen(false); // set by the program: the same refresh runs
    EXPECT_EQ(Eintraege(Dialog.DstList), Namen{"kette.spf"});
    EXPECT_EQ(Eintraege(Dialog.SrcList), (Namen{"alt.spf", "einzeln.spf", "Netzfeld"}));
    EXPECT_TRUE(Dialog.IncludeBtn->isEnabled());
}

TEST_F(SpielfeldAuswahl, refresh_keeps_the_first_of_duplicate_names_and_prefers_the_play_list) {
    Spielfeld("a.spf", {.SpielfeldKennung = 1});
    Spielfeld("b.spf", {.SpielfeldKennung = 2});
    Dialog.ZielTextSetzen("b.spf\r\nb.spf\r\na.spf\r\n");
    Dialog.QuellTextSetzen("a.spf\r\nB.spf\r\n");
    Dialog.ListenAktualisieren(false);
    // The second b.spf falls out of the play list. In the source list a.spf is already taken, and
    // B.spf counts as b.spf because case is ignored, so nothing is left there.
    EXPECT_EQ(Dialog.ZielText(), "b.spf\r\na.spf\r\n");
    EXPECT_EQ(Dialog.QuellText(), "");
}

// Umlauts beside their letters, case after letters and accents; the same order whether names
// come one by one or many at once (a list restored from the settings, ">>", "<<").
TEST_F(SpielfeldAuswahl, source_list_sorts_umlauts_beside_their_letters_few_or_many_at_once) {
    // The texts handed to the dialog are Latin-1 bytes, while the rows are read back as UTF-8. The
    // ansi helper below converts the expected names to match.
    const std::string text = "Zucker\r\n\xD6l\r\nBirne\r\napfel\r\nOfen\r\nApfel\r\n\xC4pfel\r\n";
    const auto ansi = [](const Namen& namen) {
        Namen ergebnis;
        for (const std::string& n : namen)
            ergebnis.push_back(QString::fromLatin1(n.c_str()).toStdString());
        return ergebnis;
    };
    ZeigenMit(text, "");
    // Letters decide first: Ofen comes before \xD6l because f comes before l. Case and accent
    // break ties, as with the three spellings of apfel.
    EXPECT_EQ(Eintraege(Dialog.SrcList), ansi({"apfel", "Apfel", "\xC4pfel", "Birne", "Ofen", "\xD6l", "Zucker"}));

    // Many names at once go through one rebuild, which keeps the items that were selected.
    std::string viele;
    Namen erwartet = ansi({"apfel", "Apfel", "\xC4pfel", "Birne", "Ofen", "\xD6l", "Zucker"});
    for (int i = 0; i < 40; ++i) {
        // Even numbers get a plain u, odd ones the umlaut. The order u100, \xFC101, u102 comes out
        // only if both count as the same letter and the digits decide.
        const std::string name = (i % 2 ? "\xFC" : "u") + std::to_string(100 + i);
        viele += name + "\r\n";
    }
    // The forty names wait in the play list, so that one press of \"<<\" brings them over
    // together.
    Dialog.ZielTextSetzen(viele);
    Dialog.SetButtons();
    Anklicken(Dialog.SrcList, QString::fromLatin1("\xD6l").toStdString(), Qt::NoModifier);
    QTest::mouseClick(Dialog.ExAllBtn, Qt::LeftButton);
    Namen sortiert = Eintraege(Dialog.SrcList);
    // The 7 names from before and the 40 new ones. Rows 0 to 5 are the old names before u, rows 6
    // to 45 the new ones, and row 46 is Zucker.
    ASSERT_EQ(sortiert.size(), 47u);
    EXPECT_EQ(Namen(sortiert.begin(), sortiert.begin() + 6), Namen(erwartet.begin(), erwartet.begin() + 6));
    EXPECT_EQ(sortiert[6], QString::fromLatin1("u100").toStdString());
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the 101 would become part of the character code.
    EXPECT_EQ(sortiert[7], QString::fromLatin1("\xFC" "101").toStdString());
    EXPECT_EQ(sortiert[45], QString::fromLatin1("\xFC" "139").toStdString());
    EXPECT_EQ(sortiert[46], "Zucker");
    // \xD6l was marked before the forty names came in, and it must still be the one marked
    // afterwards.
    EXPECT_EQ(Markiert(Dialog.SrcList), ansi({"\xD6l"}));

    // ">>" keeps the sorted order at the end of the play list.
    QTest::mouseClick(Dialog.IncAllBtn, Qt::LeftButton);
    EXPECT_EQ(Eintraege(Dialog.DstList), sortiert);
    EXPECT_TRUE(Eintraege(Dialog.SrcList).empty());
}

TEST_F(SpielfeldAuswahl, new_playfields_join_the_play_list_in_the_folder_order_of_a_german_player) {
    for (const char* name : {"Zwerg.spf", "\xE4rger.spf", "Acker.spf", "apfel.spf", "Birne.spf"})
        Spielfeld(QString::fromLatin1(name), {.SpielfeldKennung = 1});
    Dialog.ListenAktualisieren(true);
    // The second letters c, p and r order the first three names. By bytes the umlaut would come
    // behind Zwerg. All five files carry the same number, so it plays no part in telling names
    // apart.
    EXPECT_EQ(Dialog.ZielText(), "Acker.spf\r\napfel.spf\r\n\xE4rger.spf\r\nBirne.spf\r\nZwerg.spf\r\n");
}

TEST(Listentext, lines_end_at_cr_lf_or_both) {
    // CR LF is one line end, but LF CR is two, which leaves an empty line between a and b. A line
    // end at the very end opens no further line: two of them after a give a and one empty line.
    const std::vector<std::pair<std::string, Namen>> faelle{
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const auto& [text, zeilen] : faelle)
        EXPECT_EQ(ZeilenTeilen(text), zeilen) << text;
    // The last line gets its CR LF too, so ZeilenTeilen gives back the same lines; no lines give
    // an empty text.
    EXPECT_EQ(ZeilenText({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(ZeilenText({}), "");
}

} // namespace
