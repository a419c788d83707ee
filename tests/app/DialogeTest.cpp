// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Qtuebersetzung.h"
#include "common/Dialogform.h"
#include "highscore/Bestenliste.h"
#include "highscore/Bestenlistenauswahl.h"
#include "highscore/SpielernameEingabe.h"
#include "highscore/Spielernamenfrage.h"
#include "settings/Info.h"
#include "settings/Internet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <gtest/gtest.h>

namespace {

// Runs `schritte` once the modal loop that the caller opens next is running.
void ImDialog(std::function<void()> schritte) {
    // A zero timer fires only when an event loop turns, so this returns at once and the steps wait
    // for the blocking call that follows. Steps that capture locals by reference need them alive
    // until that loop has ended.
    QTimer::singleShot(0, std::move(schritte));
}

// One expected placement. The pointer is borrowed from a dialog, and the rectangle counts from the
// top left corner of the element's parent, as QWidget::geometry() does.
struct Geometrie {
    QWidget* Element;
    QRect Ort;
};

void GeometriePruefen(const std::vector<Geometrie>& erwartet) {
    // A mismatch does not stop the loop, so one run reports each misplaced element, named by its
    // Qt class.
    for (const auto& [element, ort] : erwartet)
        EXPECT_EQ(element->geometry(), ort) << element->metaObject()->className();
}

TEST(SpielernameEingabe, has_the_designed_caption_and_controls) {
    TSpielernamenfrage frage;
    TSpielernameEingabe1 dialog(frage);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eingabe des Spielernamen"));
    // Wider than designed (233), so that the caption is not cut; the controls keep their rows.
    EXPECT_EQ(dialog.size(), QSize(300, 93));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Spielername eingeben für Bestenliste:"));
    EXPECT_EQ(dialog.Label1->pos(), QPoint(8, 9));
    // Field and buttons share a right edge: 8 + 284 = 292 and 217 + 75 = 292, which leaves 8
    // pixels of the 300. OK ends at 137 + 75 = 212, 5 pixels before Abbrechen.
    GeometriePruefen({{dialog.Edit1, {8, 26, 284, 21}},
                      {dialog.OKBtn, {137, 59, 75, 25}},
                      {dialog.CancelBtn, {217, 59, 75, 25}}});
    EXPECT_EQ(dialog.OKBtn->text(), QStringLiteral("OK"));
    // The default button is what Return in the edit field triggers; the next test relies on that.
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("Abbrechen"));
}

// One dialog and one question serve all five cases in turn, so the name that a case leaves behind
// is what the next one starts with. Reordering the cases changes what they must expect.
TEST(SpielernameEingabe,
     ok_takes_the_text_as_typed_cancel_gives_a_question_mark_and_the_close_box_keeps_the_name) {
    TSpielernamenfrage frage;
    // The name holds one byte per character, here 0xF6 for ö. The dialog has to turn it into
    // Unicode for display and back into bytes on OK, which the first case checks in both
    // directions.
    frage.Spielername = "J\xF6rg";
    TSpielernameEingabe1 dialog(frage);

    // The steps run inside the open dialog; the name is what the question must hold after it has
    // closed.
    struct Fall {
        std::function<void()> Schritte;
        std::string Name;
    };
    const std::vector<Fall> faelle{
        {[&] {
             // Qt reports a focus widget only while one of the program's windows is active, so the
             // dialog is activated before the focus is checked.
             QApplication::setActiveWindow(&dialog);
             EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
             EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
             EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Jörg"));
             // The field opens with the stored name in it. Clearing it leaves just the typed text,
             // whose blanks at both ends must survive.
             dialog.Edit1->clear();
             QTest::keyClicks(dialog.Edit1, QStringLiteral(" Änne "));
             QTest::keyClick(dialog.Edit1, Qt::Key_Return);
         },
         " \xC4nne "},
        {[&] { QTest::keyClick(dialog.Edit1, Qt::Key_Escape); }, "?"},
        {[&] {
             // The question mark comes from the cancelled case before this one. The text set next
             // is dropped by the close, so the name stays as it was.
             EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("?"));
             dialog.Edit1->setText(QStringLiteral("vergessen"));
             dialog.close();
         },
         "?"},
        {[&] {
             // An empty entry confirmed with OK is stored as an empty name; the question mark is
             // kept for cancelling.
             dialog.Edit1->clear();
             QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
         },
         ""},
        {[&] {
             dialog.Edit1->setText(QStringLiteral("Bea"));
             QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
         },
         "?"},
    };
    for (const Fall& fall : faelle) {
        // The flag goes down before each round, so that the check after the call proves that this
        // very call raised it.
        frage.Gefragt = false;
        // The steps must be queued first, because the question below returns only after its dialog
        // has closed.
        ImDialog(fall.Schritte);
        frage.EinmalFragen();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(frage.Spielername, fall.Name);
        EXPECT_TRUE(frage.Gefragt);
    }
}

// The inner braces destroy the dialog while the question lives on. Asking then has to leave the
// name alone, yet still counts as asked. No steps are queued, so a dialog that did open would have
// nothing here to close it.
TEST(SpielernameEingabe, a_prompt_that_outlives_its_dialog_asks_nothing) {
    TSpielernamenfrage frage;
    frage.Spielername = "Ida";
    { TSpielernameEingabe1 dialog(frage); }
    frage.EinmalFragen();
    EXPECT_EQ(frage.Spielername, "Ida");
    EXPECT_TRUE(frage.Gefragt);
}

// Joins a real score book in a temporary folder to the selection dialog through the dialog's two
// callbacks. GoogleTest builds a new fixture for each test, so no titles or counts carry over.
class Bestenlistenauswahl : public ::testing::Test {
protected:
    // The order of these members matters: the book is built from the folder's path and the
    // question, so both must be declared before it. Destruction runs backwards, so the folder goes
    // after the book.
    QTemporaryDir Ordner;
    TSpielernamenfrage Frage;
    TBestenliste Buch{Ordner.path(), Frage, {}};
    TBestenlistenauswahl1 Dialog;
    int Neugezeichnet = 0;

    void SetUp() override {
        // The dialog works with titles alone and gets the number of a time list by asking the book
        // through this callback.
        Dialog.KennungVonTitel = [this](const std::string& titel) {
            return Buch.SpielfeldKennungVonTitel(titel);
        };
        Dialog.Neuzeichnen = [this] { ++Neugezeichnet; };
        // Two time lists with numbers and one free play list known only by its title, registered
        // out of alphabetical order. With the points list that the book supplies itself this makes
        // four titles.
        Buch.ZeitlisteAnmelden(7, "wiese");
        Buch.FreispiellisteAnmelden("Bergtour");
        Buch.ZeitlisteAnmelden(8, "Acker");
        // Filled last, so that the book's titles already include the three lists registered above.
        Dialog.Fuellen(Buch.Auswahltitel());
    }

    // Reads the entries in the order in which the box shows them, whatever is selected.
    QStringList Titel() const {
        QStringList titel;
        for (int i = 0; i < Dialog.ComboBox1->count(); ++i)
            titel.append(Dialog.ComboBox1->itemText(i));
        return titel;
    }
};

TEST_F(Bestenlistenauswahl, has_the_designed_caption_and_controls) {
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Bestenlisteauswahl"));
    EXPECT_EQ(Dialog.size(), QSize(313, 88));
    EXPECT_EQ(Dialog.ComboBox1->pos(), QPoint(8, 8));
    EXPECT_EQ(Dialog.ComboBox1->width(), 297);
    // Being editable is what lets a player enter a title that is not in the list; the OK test
    // types into this line.
    EXPECT_TRUE(Dialog.ComboBox1->isEditable());
    GeometriePruefen({{Dialog.OKBtn, {79, 52, 75, 25}}, {Dialog.CancelBtn, {159, 52, 75, 25}}});
    EXPECT_EQ(Dialog.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(Dialog.CancelBtn->text(), QStringLiteral("Abbrechen"));
    // A second dialog that SetUp has not touched shows the values that hold before any choice:
    // number 0 and the points list.
    TBestenlistenauswahl1 neu;
    EXPECT_EQ(neu.ListenKennung, 0);
    EXPECT_EQ(neu.ListenTitel, "Punkte Bestenliste");
}

TEST_F(Bestenlistenauswahl, keeps_titles_sorted_and_shows_the_first_added) {
    EXPECT_EQ(Titel(), (QStringList{"Acker", "Bergtour", "Punkte Bestenliste", "wiese"}));
    // The selection follows the order of adding, not the sorted one: the points list was added
    // first and is selected although it now stands third.
    EXPECT_EQ(Dialog.ComboBox1->currentText(), QStringLiteral("Punkte Bestenliste"));

    Dialog.Fuellen({"mitte", "Anfang"});
    EXPECT_EQ(Titel(), (QStringList{"Anfang", "mitte"}));
    EXPECT_EQ(Dialog.ComboBox1->currentText(), QStringLiteral("mitte"));
    // Filling replaces the old entries, and an empty list must also blank the edit line, so that
    // no earlier title remains to be confirmed.
    Dialog.Fuellen({});
    EXPECT_EQ(Dialog.ComboBox1->count(), 0);
    EXPECT_EQ(Dialog.ComboBox1->currentText(), QString());
}

TEST_F(Bestenlistenauswahl, sorts_umlauts_beside_their_letters_and_adds_in_place) {
    // By character code the order would be Apfel, Zucker, apfel, birne, Äpfel. Expected is the
    // order of a dictionary: case only decides between equal words, small letter first, and Ä
    // follows directly after A.
    Dialog.Fuellen({"Zucker", "\xC4pfel", "birne", "Apfel", "apfel"});
    EXPECT_EQ(Titel(), (QStringList{u"apfel"_qs, u"Apfel"_qs, u"Äpfel"_qs, u"birne"_qs, u"Zucker"_qs}));
    EXPECT_EQ(Dialog.ComboBox1->currentText(), QStringLiteral("Zucker")); // the first added
    // Ö sorts as O, so Ofen, added later, still goes in before Öl because f precedes l. Zucker
    // moves from index 4 to 6 and has to stay selected.
    Dialog.EintragHinzufuegen("\xD6l");
    Dialog.EintragHinzufuegen("Ofen");
    EXPECT_EQ(Titel(), (QStringList{u"apfel"_qs, u"Apfel"_qs, u"Äpfel"_qs, u"birne"_qs, u"Ofen"_qs, u"Öl"_qs,
                                    u"Zucker"_qs}));
    EXPECT_EQ(Dialog.ComboBox1->currentText(), QStringLiteral("Zucker"));
}

TEST_F(Bestenlistenauswahl, ok_takes_the_chosen_title_and_its_time_list_number_then_asks_for_a_repaint) {
    // The text to type and the number expected for it. Only a time list has a number; a free play
    // list and an invented title both give 0.
    struct Fall {
        QString Text;
        int32_t Kennung;
    };
    for (const Fall& fall : {Fall{"wiese", 7}, Fall{"Bergtour", 0}, Fall{"Selbst getippt", 0}}) {
        ImDialog([&] {
            // The old title is still in the line. Selecting it makes the first key replace it,
            // where typing would otherwise add to it.
            Dialog.ComboBox1->lineEdit()->selectAll();
            QTest::keyClicks(Dialog.ComboBox1->lineEdit(), fall.Text);
            QTest::mouseClick(Dialog.OKBtn, Qt::LeftButton);
        });
        Dialog.exec();
        EXPECT_EQ(Dialog.ListenKennung, fall.Kennung);
        EXPECT_EQ(Dialog.ListenTitel, fall.Text.toStdString());
    }
    // One repaint for each of the three confirmed choices; SetUp's filling must not have caused
    // one.
    EXPECT_EQ(Neugezeichnet, 3);
    EXPECT_EQ(Dialog.ComboBox1->count(), 4); // a typed title adds no item
}

TEST_F(Bestenlistenauswahl, cancel_changes_nothing_and_draws_nothing) {
    ImDialog([&] {
        // Changing the entry in the box must not touch the result by itself. Only OK may carry it
        // over, so number and title keep their first values below.
        Dialog.ComboBox1->setCurrentIndex(Dialog.ComboBox1->findText(QStringLiteral("Acker")));
        QTest::mouseClick(Dialog.CancelBtn, Qt::LeftButton);
    });
    Dialog.exec();
    EXPECT_EQ(Dialog.ListenKennung, 0);
    EXPECT_EQ(Dialog.ListenTitel, "Punkte Bestenliste");
    EXPECT_EQ(Neugezeichnet, 0);
}

TEST(Internet, has_the_designed_caption_controls_and_first_values) {
    TInternet1 dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Interneteinstellung"));
    EXPECT_EQ(dialog.size(), QSize(313, 214));
    GeometriePruefen({{dialog.Bevel1, {8, 8, 297, 161}},
                      {dialog.Edit1, {16, 40, 281, 21}},
                      {dialog.Edit2, {16, 96, 281, 21}},
                      {dialog.CheckBox1, {16, 144, 281, 17}},
                      {dialog.OKBtn, {119, 180, 75, 25}}});
    EXPECT_EQ(dialog.Label1->pos(), QPoint(16, 24));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Proxyserver"));
    EXPECT_EQ(dialog.Label2->pos(), QPoint(16, 80));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Proxyport"));
    EXPECT_EQ(dialog.CheckBox1->text(), QStringLiteral("Internet aktiviert"));
    // Until something is entered, internet access is on and no proxy is set.
    EXPECT_TRUE(dialog.InternetAktiviert());
    EXPECT_EQ(dialog.Proxyserver(), "");
    EXPECT_EQ(dialog.Proxyport(), "");
    EXPECT_TRUE(dialog.OKBtn->isDefault());

    dialog.show();
    // Focus can only be checked in an active window. It starts on OK, so Return closes the dialog
    // straight away.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.OKBtn);
    // The expected stops of the Tab key. Starting from OK, the first Tab wraps round to the server
    // field, and the last one comes back to OK.
    for (QWidget* naechstes :
         std::vector<QWidget*>{dialog.Edit1, dialog.Edit2, dialog.CheckBox1, dialog.OKBtn}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), naechstes);
    }
}

TEST(Internet, every_close_runs_the_close_callback_and_edits_stay) {
    TInternet1 dialog;
    int geschlossen = 0;
    // The callback has to come after the dialog is hidden, and the counter shows that it comes
    // once per close.
    dialog.Geschlossen = [&] {
        EXPECT_FALSE(dialog.isVisible());
        ++geschlossen;
    };
    // Three rounds on the same dialog. Each changes another control, so the checks at the end show
    // that no close, with or without OK, takes back an entry.
    const std::vector<std::function<void()>> schliessen{
        [&] {
            QTest::keyClicks(dialog.Edit1, QStringLiteral("proxy.local"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        },
        [&] {
            QTest::keyClicks(dialog.Edit2, QStringLiteral("acht"));
            // No cancel button: Escape leaves the dialog open.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            // The key is sent a second time through the field, because a key the field does not
            // use travels on to the dialog. The count must still be 1, from the first round.
            QTest::keyClick(dialog.Edit2, Qt::Key_Escape);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(geschlossen, 1);
            dialog.close();
        },
        [&] {
            // The box starts ticked, so this one click turns internet access off.
            dialog.CheckBox1->click();
            dialog.close();
        },
    };
    for (size_t i = 0; i < schliessen.size(); ++i) {
        ImDialog(schliessen[i]);
        dialog.exec();
        EXPECT_EQ(geschlossen, static_cast<int>(i + 1));
    }
    EXPECT_EQ(dialog.Proxyserver(), "proxy.local");
    EXPECT_EQ(dialog.Proxyport(), "acht");
    EXPECT_FALSE(dialog.InternetAktiviert());
}

TEST(Dialogform, centres_over_its_parent_window_or_on_the_screen_when_shown) {
    QWidget fenster;
    fenster.setGeometry(100, 80, 600, 400);
    fenster.show();
    // Both dialogs get the same parent and are still placed differently: the list selection over
    // the parent window, the name prompt on the screen.
    TBestenlistenauswahl1 auswahl(&fenster);
    TSpielernamenfrage frage;
    TSpielernameEingabe1 name(frage, &fenster);
    auswahl.show();
    name.show();
    const QPoint mitte = fenster.frameGeometry().center();
    // A centre in whole pixels can be off by rounding, so the two distances, across and down, may
    // add up to 1. The outer frame is measured, not just the content.
    EXPECT_LE((auswahl.frameGeometry().center() - mitte).manhattanLength(), 1);
    const QPoint schirm = fenster.screen()->geometry().center();
    EXPECT_LE((name.frameGeometry().center() - schirm).manhattanLength(), 1);
}

// The frame's corner: centred over the reference, then moved onto the screen's free area, right
// and bottom edges before left and top.
TEST(Dialogform, stands_centred_and_wholly_on_the_screen) {
    const QRect schirm(0, 0, 1024, 740);
    // Reference rectangle, outer size of the dialog with its frame, and the expected top left
    // corner.
    struct Fall {
        QRect Bezug;
        QSize Aussen;
        QPoint Ecke;
    };
    // First case: 52 + (920 - 422) / 2 = 301 and 14 + (710 - 540) / 2 = 99. Third: centring gives
    // 689 and 280, but the right and bottom limits are 1024 - 422 = 602 and 740 - 540 = 200. Last:
    // the same limits give -76 and -60, and the later move to left and top lifts both to 0. In the
    // other order the corner would stay off the screen.
    const Fall faelle[] = {
        {{52, 14, 920, 710}, {422, 540}, {301, 99}},  // over the main window
        {{0, 0, 1024, 768}, {315, 235}, {354, 266}},  // on the screen
        {{700, 400, 400, 300}, {422, 540}, {602, 200}}, // would run off right and bottom
        {{-300, -200, 200, 100}, {315, 235}, {0, 0}},   // would run off left and top
        {{0, 0, 1024, 768}, {1100, 800}, {0, 0}},       // larger than the screen: caption on it
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TDialogform::Mittelpunktlage(f.Bezug, f.Aussen, schirm), f.Ecke) << f.Bezug.x() << "," << f.Bezug.y();
}

TEST(Dialogform, frames_have_a_close_box_but_no_minimise_or_maximise_button) {
    TAboutBox dialog;
    const Qt::WindowFlags art = dialog.windowFlags();
    EXPECT_TRUE(art.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(art.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(art.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(art.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(art.testFlag(Qt::WindowContextHelpButtonHint));
    // Equal smallest and largest sizes keep the user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST(Info, shows_name_version_picture_and_closes_with_ok) {
    TAboutBox dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(dialog.size(), QSize(298, 250));
    GeometriePruefen({{dialog.Panel1, {8, 8, 281, 209}},
                      {dialog.Image1, {8, 8, 75, 51}},
                      {dialog.OKButton, {111, 220, 75, 25}}});
    const std::vector<std::tuple<QLabel*, QPoint, QString>> beschriftungen{
        {dialog.ProductName, {88, 16}, "Zolk"},
        {dialog.Version, {88, 37}, "Version: 1.0I"},
        {dialog.Label1, {8, 120}, "Mit den Bibliotheken:"}};
    for (const auto& [label, ort, text] : beschriftungen) {
        EXPECT_EQ(label->pos(), ort);
        EXPECT_EQ(label->text(), text);
    }
    EXPECT_EQ(dialog.Beschreibung->geometry().topLeft(), QPoint(88, 58));
    EXPECT_EQ(dialog.Beschreibung->width(), 141);
    EXPECT_EQ(dialog.Copyright->pos(), QPoint(8, 80));
    // The rights notice names both licences, in German, and fits above the credits' heading.
    EXPECT_EQ(dialog.Copyright->text(), TAboutBox::Rechtehinweis());
    for (const char* teil : {"Freie Software: GNU GPL 3 oder später", "Bilder, Klänge, Spielfelder: CC BY-SA 4.0"})
        EXPECT_TRUE(dialog.Copyright->text().contains(QString::fromUtf8(teil))) << teil;
    // heightForWidth gives the height that the wrapped text really needs, so a notice that grows
    // fails here. It starts at 80 and the heading stands at 120, which leaves 40 pixels.
    EXPECT_LE(dialog.Copyright->y() + dialog.Copyright->heightForWidth(dialog.Copyright->width()),
              dialog.Label1->y());
    EXPECT_LE(dialog.Copyright->geometry().right(), dialog.Panel1->width() - 8);
    EXPECT_EQ(dialog.Dank1->pos(), QPoint(8, 136));
    EXPECT_EQ(dialog.Dank2->pos(), QPoint(8, 152));
    EXPECT_EQ(dialog.Dank3->pos(), QPoint(8, 168));
    EXPECT_EQ(dialog.Dank4->pos(), QPoint(8, 184));
    // The credits name each library the game runs on with its licence; downloads go through libcurl.
    QString dank;
    // The four lines are joined so that a part may stand in any of them; the line break between
    // them keeps a match from running across two lines. Each must end by 281 - 8 = 273 across and
    // 209 - 2 = 207 down.
    for (QLabel* zeile : {dialog.Dank1, dialog.Dank2, dialog.Dank3, dialog.Dank4}) {
        dank += zeile->text() + u'\n';
        EXPECT_LE(zeile->geometry().right(), dialog.Panel1->width() - 8) << zeile->text().toStdString();
        EXPECT_LE(zeile->geometry().bottom(), dialog.Panel1->height() - 2) << zeile->text().toStdString();
    }
    // Version numbers are checked only up to the first dot, so a newer minor release of a library
    // still passes.
    for (const char* teil : {"Qt 6.", "GNU LGPL 3", "Core, Gui, Widgets", "Multimedia und Network", "libcurl 7.",
                             "(Downloads), curl-Lizenz", "SDL 2.", "(Spielpads), zlib-Lizenz"})
        EXPECT_TRUE(dank.contains(QString::fromUtf8(teil))) << teil << "\n" << dank.toStdString();

    const QImage bild = TAboutBox::Produktbild();
    EXPECT_EQ(bild.size(), QSize(75, 51));
    EXPECT_NE(bild.pixel(61, 20), bild.pixel(2, 2)); // the head stands out from the background

    // The click is queued before exec() blocks, and OK has to end the dialog as accepted.
    ImDialog([&] { QTest::mouseClick(dialog.OKButton, Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// Qt's own texts come from its German translation: standard buttons and the edit fields' menu.
TEST(Qtuebersetzung, standard_buttons_and_the_edit_menu_speak_german) {
    // Loaded before the box and the field are built, because Qt looks up these texts while it
    // creates the buttons and the menu. Without the translation the rest would be pointless, hence
    // the hard stop.
    ASSERT_TRUE(Qtuebersetzung::Laden(*qApp));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Wirklich?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    const std::pair<QMessageBox::StandardButton, const char*> knoepfe[] = {
        {QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Abbrechen"}, {QMessageBox::Yes, "Ja"}, {QMessageBox::No, "Nein"}};
    // The ampersand marks the shortcut letter and may sit anywhere in the text, so it is removed
    // before comparing.
    for (const auto& [knopf, text] : knoepfe)
        EXPECT_EQ(box.button(knopf)->text().remove(QLatin1Char('&')), QString::fromUtf8(text));

    QLineEdit feld(QStringLiteral("Zolk"));
    // Qt hands this menu over to the caller, who has to delete it.
    const std::unique_ptr<QMenu> menue(feld.createStandardContextMenu());
    QStringList eintraege;
    // An entry's text can carry its key combination after a tab. Only the part before it is
    // compared, and separators are skipped.
    for (const QAction* eintrag : menue->actions())
        if (!eintrag->isSeparator())
            eintraege << eintrag->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    EXPECT_EQ(eintraege, QStringList({QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"),
                                      QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"),
                                      QStringLiteral("Einfügen"), QStringLiteral("Löschen"),
                                      QStringLiteral("Alles auswählen")}));
}

} // namespace
