// SPDX-License-Identifier: GPL-3.0-or-later
#include "../game/Loesungen.h"
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "Ordnerbestand.h"
#include "Testhilfen.h"
#include "common/Leinwand.h"
#include "game/Klang.h"
#include "game/Zolk.h"
#include "level/Level.h"
#include "level/Levelsteuerung.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/fenster/Neudialog.h"
#include "werkstatt/fenster/Palette.h"
#include "werkstatt/fenster/Probespiel.h"
#include "werkstatt/fenster/Verlaufsliste.h"
#include "werkstatt/fenster/Werkstattansicht.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/fenster/Werkstattfenster.h"
#include "werkstatt/fenster/Wertepanel.h"
#include "werkstatt/fenster/Wiederherstellung.h"

#include "werkstatt/modell/Werkstattdokument.h"
#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QFile>
#include <QDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <QTimer>
#include <deque>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using namespace Spielfeldbau;

class TStillerKlang final : public TKlang {
public:
    int Gespielt = 0;
    void Abspielen(const QString&, bool) override { ++Gespielt; }
};

// The workshop on a playfield file in a temporary folder; its settings and the game's folder are
// temporary too.
class Werkstattfenster : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    QString Datei;
    std::unique_ptr<TWerkstattfenster> Fenster;

    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Ordner.filePath("einstellungen"));
        Datei = Schreiben(Ordner.path(), "Probe.spf",
                          Plan({"..........", "..........", "....g.....", "..........", ".......g..", ".........."},
                               {{0, 0}, {1, 0}, {2, 0}}));
        Fenster = Oeffnen(Datei);
    }

    std::unique_ptr<TWerkstattfenster> Oeffnen(const QString& pfad) {
        auto fenster = std::make_unique<TWerkstattfenster>(TSpielordner(Ordner.filePath("spiel")),
                                                           std::make_unique<TStillerKlang>());
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QApplication::setActiveWindow(fenster.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        EXPECT_TRUE(fenster->Oeffnen(pfad));
        fenster->ZoomWaehlen(4.0);
        return fenster;
    }

    // A drag with the left button over the view from one cell to another, through every cell
    // of the row between.
    // Walls round the goal at (7, 4), drawn with the mouse: the goal cannot be reached.
    void ZielEinmauern() {
        Fenster->PinselWaehlen(1);
        Fenster->WerkzeugWaehlen(2);
        Ziehen({6, 3}, {8, 3});
        Ziehen({6, 5}, {8, 5});
        Fenster->WerkzeugWaehlen(0);
        Ziehen({6, 4}, {6, 4});
        Ziehen({8, 4}, {8, 4});
    }

    void Ziehen(TZolkElemente von, TZolkElemente bis) {
        TWerkstattansicht& ansicht = Fenster->Ansicht();
        QTest::mousePress(&ansicht, Qt::LeftButton, {}, ansicht.Zellmitte(von.X(), von.Y()));
        for (const TZolkElemente& z : TWerkstattmodell::Linienzellen(von.X(), von.Y(), bis.X(), bis.Y(), false))
            QTest::mouseMove(&ansicht, ansicht.Zellmitte(z.X(), z.Y()));
        QTest::mouseRelease(&ansicht, Qt::LeftButton, {}, ansicht.Zellmitte(bis.X(), bis.Y()));
    }

    // The window active again after a dialog, its view focused: shortcuts reach it.
    void Aktivieren() {
        QApplication::setActiveWindow(Fenster.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Fenster.get()));
        Fenster->Ansicht().setFocus();
    }

    // A writer for Fenster->Schreiben that takes its time as the encoding of a large playfield does:
    // it counts `Begonnen`, waits where `warten` says (given the real gate) until `Los`, and then
    // writes with the real writer; `Geschrieben` 1: refused, 2: written.
    struct THaltenderSchreiber {
        std::atomic<bool> Los{false};
        std::atomic<int> Begonnen{0};
        std::atomic<int> Geschrieben{0};
    };
    using TSchreiben = std::function<bool(const TWerkstattmodell&, const QString&, QString&,
                                          const std::function<bool()>&)>;
    void Halten(THaltenderSchreiber& h, TSchreiben schreiben) {
        Fenster->Schreiben = [&h, schreiben](const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                             const std::function<bool()>& festlegen) {
            ++h.Begonnen;
            const bool gelungen = schreiben(modell, pfad, fehler, festlegen);
            h.Geschrieben = gelungen ? 2 : 1;
            return gelungen;
        };
    }

    // Ctrl+S to the end (the progress had the focus: the window takes it back as from the window
    // manager); the title is clean.
    void SpeichernBisZumEnde(THaltenderSchreiber& h) {
        h.Geschrieben = 0;
        Fenster->activateWindow();
        Aktivieren();
        Taste(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Fenster->Beschaeftigt(); }, 120000));
        EXPECT_EQ(h.Geschrieben, 2);
        EXPECT_FALSE(Fenster->Dokument().Geaendert());
        EXPECT_FALSE(Fenster->isWindowModified());
    }

    // On a large playfield whose writer (Fenster->Schreiben) counts `begonnen` and then holds its
    // thread: a wall at (3, 3), Ctrl+S, no edit while the save runs, Esc on its progress. The
    // document stays changed.
    void SpeichernAbbrechen(const std::atomic<int>& begonnen) {
        TWerkstattdokument& m = Fenster->Dokument();
        Fenster->ZoomWaehlen(1.0);
        Fenster->WerkzeugWaehlen(static_cast<int>(TWerkzeug::Stift));
        Fenster->PinselWaehlen(1);
        Ziehen({3, 3}, {3, 3});
        ASSERT_EQ(m.Code(3, 3), ZelleMauer);
        const size_t schritte = m.Schrittanzahl();

        Aktivieren();
        Taste(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(Fenster->Beschaeftigt());
        ASSERT_TRUE(QTest::qWaitFor([&] { return begonnen == 1; }));
        // Meanwhile no edit: neither the pencil nor undo.
        Ziehen({5, 5}, {5, 5});
        Taste(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m.Code(5, 5), ZelleFrei);
        EXPECT_EQ(m.Code(3, 3), ZelleMauer);
        EXPECT_EQ(m.Schrittanzahl(), schritte);
        QProgressDialog* fortschritt = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            fortschritt = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            return fortschritt != nullptr;
        }));
        EXPECT_TRUE(fortschritt->labelText().startsWith("Speichern"));
        QApplication::setActiveWindow(fortschritt);
        ASSERT_TRUE(QTest::qWaitForWindowActive(fortschritt));
        QTest::keyClick(fortschritt, Qt::Key_Escape);
        EXPECT_FALSE(Fenster->Beschaeftigt());
        EXPECT_TRUE(m.Geaendert());
        EXPECT_TRUE(Fenster->isWindowModified());
    }

    void Taste(int taste, Qt::KeyboardModifiers umschalter = {}) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Fenster.get(),
                        static_cast<Qt::Key>(taste), umschalter);
    }

    // Answers the next modal dialog with the button of that text.
    static void Antworten(TDialogbeobachter& beobachter, const QString& knopf) {
        beobachter.Antwort = [knopf](QWidget* w) {
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->text() == knopf) {
                    b->click();
                    return;
                }
            w->close();
        };
        beobachter.Warten();
    }
};

TEST_F(Werkstattfenster, painting_by_mouse_drag_changes_the_cells_and_repaints_only_them) {
    Fenster->WerkzeugWaehlen(0);
    Fenster->PinselWaehlen(1); // wall
    Ziehen({1, 3}, {6, 3});
    TWerkstattdokument& m = Fenster->Dokument();
    for (int32_t x = 1; x <= 6; ++x)
        EXPECT_EQ(m.Code(x, 3), ZelleMauer) << x;
    EXPECT_EQ(m.Code(0, 3), ZelleFrei);
    EXPECT_EQ(m.Schrittanzahl(), 1u);
    // The last move repainted one cell of 16 widget pixels (with a pixel of margin), not the view.
    ASSERT_FALSE(Fenster->Ansicht().LetzteBereiche().empty());
    for (const QRect& r : Fenster->Ansicht().LetzteBereiche())
        EXPECT_LE(r.width() * r.height(), 20 * 20);

    // Elements painted next to elements, and erased: the picture kept up cell by cell is the
    // picture made whole.
    Fenster->PinselWaehlen(2); // the goal kind
    Ziehen({2, 1}, {8, 1});
    Fenster->PinselWaehlen(0); // free
    Ziehen({4, 1}, {4, 2});
    TWerkstattbild ganz;
    ganz.Aufbauen(m);
    EXPECT_EQ(Fenster->Ansicht().Bild().Bild(), ganz.Bild());
    EXPECT_TRUE(Fenster->isWindowModified());

    // Other tools by mouse: a rectangle, a fill, the snake.
    Fenster->WerkzeugWaehlen(2);
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {2, 5});
    EXPECT_EQ(m.Code(2, 5), ZelleMauer);
    Fenster->WerkzeugWaehlen(4);
    Ziehen({5, 4}, {5, 2});
    EXPECT_EQ(m.Werte().Startpositionen.back(), TZolkElemente(5, 2));
    EXPECT_EQ(m.Werte().Startpositionen.size(), 4u);

    // The status bar names the cell under the mouse.
    QTest::mouseMove(&Fenster->Ansicht(), Fenster->Ansicht().Zellmitte(3, 3));
    EXPECT_TRUE(Fenster->Statustext().contains("Zelle (3, 3) · Code 100 · Mauer")) << Fenster->Statustext().toStdString();
}

TEST_F(Werkstattfenster, undo_redo_save_and_reopen_by_keys) {
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {9, 5});
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Code(3, 5), ZelleFrei);
    EXPECT_FALSE(Fenster->isWindowModified());
    Taste(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m.Code(3, 5), ZelleMauer);

    Taste(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Fenster->isWindowModified());
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(
        [&] {
            TSpielfelddaten d;
            QString fehler;
            TWerkstattdatei::Laden(Datei, d, fehler);
            return d;
        }(),
        m.Daten()));

    Fenster.reset();
    Fenster = Oeffnen(Datei);
    EXPECT_EQ(Fenster->Dokument().Code(3, 5), ZelleMauer);
    EXPECT_EQ(Fenster->ZuletztGeoeffnet().front(), QFileInfo(Datei).absoluteFilePath());
}

TEST_F(Werkstattfenster, f5_plays_the_current_state_and_esc_returns_to_editing_where_it_was) {
    Fenster->PinselWaehlen(1);
    Ziehen({0, 3}, {4, 3}); // not saved
    QScrollArea* flaeche = Fenster->findChild<QScrollArea*>(QStringLiteral("Spielfeldflaeche"));
    ASSERT_NE(flaeche, nullptr);
    flaeche->horizontalScrollBar()->setValue(40);
    const int links = flaeche->horizontalScrollBar()->value();
    const size_t schritte = Fenster->Dokument().Schrittanzahl();

    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_F5);
    ASSERT_TRUE(Fenster->ProbeLaeuft());
    TZolk* spiel = Fenster->Probe().Spiel();
    ASSERT_NE(spiel, nullptr);
    EXPECT_TRUE(spiel->Laeuft());
    // Drawn at the screen's device pixels (the test runs at 100 % and at 200 %).
    const QImage& leinwand = Fenster->Probe().Leinwandbild();
    EXPECT_EQ(leinwand.devicePixelRatio(), std::max(1.0, Fenster->Probe().devicePixelRatioF()));
    EXPECT_EQ(leinwand.size(), Geraetegroesse(Fenster->Probe().size(), leinwand.devicePixelRatio()));
    // The try plays what is being edited: the wall drawn a moment ago.
    EXPECT_EQ(spiel->Level().Matrix().Wert(2, 3), ZelleMauer);
    // No edit during a try: undo and the tools' keys do nothing to the playfield.
    Taste(Qt::Key_Z, Qt::ControlModifier);
    Taste(Qt::Key_F);
    EXPECT_EQ(Fenster->Dokument().Schrittanzahl(), schritte);
    EXPECT_EQ(Fenster->Ansicht().Werkzeug, TWerkzeug::Stift);
    Taste(Qt::Key_Space);
    EXPECT_TRUE(spiel->AktionLaeuft());
    Taste(Qt::Key_Down);
    QElapsedTimer uhr;
    uhr.start();
    while (spiel->Level().Kopf() == TZolkElemente(2, 0) && uhr.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_NE(spiel->Level().Kopf(), TZolkElemente(2, 0));

    Taste(Qt::Key_Escape);
    EXPECT_FALSE(Fenster->ProbeLaeuft());
    EXPECT_FALSE(spiel->Laeuft());
    EXPECT_EQ(flaeche->horizontalScrollBar()->value(), links);
    EXPECT_EQ(Fenster->Ansicht().Zoom(), 4.0);
    EXPECT_EQ(Fenster->Dokument().Schrittanzahl(), schritte);
    EXPECT_EQ(Fenster->Dokument().Code(2, 3), ZelleMauer);
    EXPECT_TRUE(Fenster->isWindowModified());
}

TEST_F(Werkstattfenster, unsaved_changes_are_asked_for_before_they_are_lost) {
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {3, 5});
    TDialogbeobachter beobachter;

    Antworten(beobachter, "Abbrechen");
    EXPECT_FALSE(Fenster->close());
    EXPECT_EQ(beobachter.Geoeffnet, "QMessageBox");
    EXPECT_TRUE(Fenster->isVisible());

    Antworten(beobachter, "Speichern");
    EXPECT_TRUE(Fenster->AenderungenSichern());
    EXPECT_FALSE(Fenster->isWindowModified());

    Ziehen({0, 4}, {3, 4});
    Antworten(beobachter, "Verwerfen");
    EXPECT_TRUE(Fenster->close());
    TWerkstattdokument gespeichert;
    TSpielfelddaten d;
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::Laden(Datei, d, fehler));
    gespeichert.Uebernehmen(d);
    EXPECT_EQ(gespeichert.Code(1, 5), ZelleMauer);
    EXPECT_EQ(gespeichert.Code(1, 4), ZelleFrei);
}

TEST_F(Werkstattfenster, a_problem_clicked_marks_its_cell_and_a_dropped_file_opens) {
    ZielEinmauern();
    Fenster->Pruefen();
    QListWidget& liste = Fenster->Problemliste();
    ASSERT_GE(liste.count(), 1);
    EXPECT_TRUE(liste.item(0)->text().contains("(7, 4)")) << liste.item(0)->text().toStdString();
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.visualItemRect(liste.item(0)).center());
    EXPECT_EQ(Fenster->Ansicht().MarkierteZelle(), TZolkElemente(7, 4));

    const QString zweite = Schreiben(Ordner.path(), "Zweite.spf", Plan({"....", ".g.."}, {{0, 0}, {1, 0}, {2, 0}}));
    Fenster->Dokument().GespeichertMarkieren();
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(zweite)});
    QDragEnterEvent hinein(QPoint(10, 10), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(Fenster.get(), &hinein);
    EXPECT_TRUE(hinein.isAccepted());
    QDropEvent fallen(QPointF(10, 10), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(Fenster.get(), &fallen);
    QTest::qWait(50);
    EXPECT_EQ(Fenster->Dateipfad(), QFileInfo(zweite).absoluteFilePath());
    EXPECT_EQ(Fenster->Dokument().Spalten(), 4);
}

// The values panel: each change is one step; a kind's new code takes its cells along.
TEST_F(Werkstattfenster, a_kind_changed_in_the_panel_is_one_step_and_its_cells_follow_its_code) {
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->Werte().ArtWaehlen(0);
    auto* code = Fenster->Werte().findChild<QSpinBox*>("Code");
    auto* punkte = Fenster->Werte().findChild<QSpinBox*>("Punkte");
    ASSERT_TRUE(code != nullptr && punkte != nullptr);
    punkte->setValue(33);
    EXPECT_EQ(m.Werte().Elemente[0].Punkte, 33);
    EXPECT_EQ(m.Schrittanzahl(), 1u);

    code->setValue(CodeZiel + 1000);
    EXPECT_EQ(m.Werte().Elemente[0].Kennfarbe, CodeZiel + 1000);
    EXPECT_EQ(m.Code(4, 2), CodeZiel + 1000);
    EXPECT_EQ(m.Schrittanzahl(), 2u);
    // An odd code or one another kind has is not taken as it is.
    code->setValue(CodeEinfach + 1);
    EXPECT_EQ(m.Werte().Elemente[0].Kennfarbe % 2, 0);
    EXPECT_NE(m.Werte().Elemente[0].Kennfarbe, CodeEinfach);

    // The head's transparent colour, typed.
    auto* kopffarbe = Fenster->Werte().findChild<QLineEdit*>("Kopffarbe");
    ASSERT_NE(kopffarbe, nullptr);
    kopffarbe->setText("#00FF00");
    emit kopffarbe->editingFinished();
    EXPECT_EQ(m.Werte().Kopfbild.Bild.TransparenteFarbe, FarbeWert(0, 255, 0));

    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_Z, Qt::ControlModifier);
    Taste(Qt::Key_Z, Qt::ControlModifier);
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Code(4, 2), CodeZiel);
    EXPECT_EQ(m.Werte().Elemente[0].Kennfarbe, CodeZiel);
    EXPECT_EQ(code->value(), CodeZiel);
}

// What a new user does: a new playfield, a background picture, walls, a goal kind with five
// goals, the snake, a try, a save, the copy into the game; the game's own engine then plays the
// copy to its end.
TEST_F(Werkstattfenster, a_new_playfield_from_nothing_to_a_completed_game) {
    const QString hintergrund = Ordner.filePath("wiese.jpg");
    DateiAnlegen(hintergrund, Bildbytes(240, 160, 0x3C8C4C, "JPEG"));
    QString gewaehlt;
    Fenster->Dateiwahl = [&](bool, const QString&, const QString&) { return gewaehlt; };
    Fenster->Neu(12, 8, 20, 2, 1);
    TWerkstattdokument& m = Fenster->Dokument();

    gewaehlt = hintergrund;
    const auto knopf = [&](const QString& text) {
        for (QPushButton* b : Fenster->Werte().findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << text.toStdString();
        return static_cast<QPushButton*>(nullptr);
    };
    knopf("Spielfeldbild importieren …")->click();
    EXPECT_EQ(m.Werte().Spielfeldbild.Dateiname, "wiese.jpg");
    // kept as the file it came from, so a source saved now names it
    EXPECT_EQ(m.Quellangaben().Bilddateien, QStringList{QFileInfo(hintergrund).absoluteFilePath()});
    knopf("Neue Art")->click();
    ASSERT_EQ(m.Werte().Elemente.size(), 1u);
    EXPECT_EQ(m.Werte().Elemente[0].Art, 1);

    Fenster->WerkzeugWaehlen(2); // rectangle
    Fenster->PinselWaehlen(1);   // wall
    Ziehen({0, 4}, {11, 4});
    Fenster->WerkzeugWaehlen(0); // pencil
    Fenster->PinselWaehlen(2);   // the goal kind
    Ziehen({5, 2}, {9, 2});
    Fenster->WerkzeugWaehlen(4); // snake
    Ziehen({1, 2}, {3, 2});
    for (QAction* a : Fenster->findChildren<QAction*>())
        if (a->text().contains("Mauern ins Spielfeldbild"))
            a->trigger();
    Fenster->Pruefen();
    EXPECT_EQ(Fenster->Problemliste().item(0)->text(), "Keine Probleme gefunden.");

    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_F5);
    EXPECT_TRUE(Fenster->ProbeLaeuft());
    Taste(Qt::Key_Escape);
    EXPECT_FALSE(Fenster->ProbeLaeuft());

    gewaehlt = Ordner.filePath("Mein Feld");
    Taste(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Fenster->Dateipfad(), Ordner.filePath("Mein Feld.spf"));
    EXPECT_FALSE(Fenster->isWindowModified());

    QString ziel;
    QString fehler;
    ASSERT_TRUE(Fenster->InsSpielUebernehmen(ziel, fehler)) << fehler.toStdString();
    EXPECT_EQ(ziel, Ordner.filePath("spiel/Spielfelder/Mein Feld.spf"));
    LoesungPruefen("Mein Feld", ziel, "rrrrrr");

    // A source opened in the window keeps the picture files it names.
    ASSERT_TRUE(Fenster->Oeffnen(QStringLiteral(ZOLK_DATEN "/spielfelder/Wiese.json")));
    EXPECT_TRUE(Fenster->Dokument().Quellangaben().Bilddateien.contains(QDir::cleanPath(ZOLK_DATEN "/kunst/wiese.jpg")));
}

// Ctrl+wheel zooms about the mouse: the cell under it stays under it, step by step, within fit
// and 800 %.
TEST_F(Werkstattfenster, ctrl_wheel_zooms_about_the_mouse_and_keeps_the_cell_under_it) {
    Fenster->Neu(60, 40, 20, 2, 1);
    Fenster->ZoomWaehlen(1.0);
    TWerkstattansicht& ansicht = Fenster->Ansicht();
    QScrollArea* flaeche = Fenster->findChild<QScrollArea*>(QStringLiteral("Spielfeldflaeche"));
    ASSERT_NE(flaeche, nullptr);
    flaeche->horizontalScrollBar()->setValue(150);
    flaeche->verticalScrollBar()->setValue(120);
    const QPoint imFenster = ansicht.mapTo(flaeche->viewport(), ansicht.Zellmitte(17, 11));
    ASSERT_TRUE(flaeche->viewport()->rect().contains(imFenster));
    const auto rad = [&](int stufen) {
        const QPointF punkt = ansicht.mapFrom(flaeche->viewport(), imFenster);
        QWheelEvent rad(punkt, ansicht.mapToGlobal(punkt), QPoint(), QPoint(0, 120 * stufen), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&ansicht, &rad);
        return ansicht.ZelleAn(ansicht.mapFrom(flaeche->viewport(), imFenster));
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rad(1), TZolkElemente(17, 11)) << i;
    EXPECT_NEAR(ansicht.Zoom(), 1.953125, 1e-9);
    EXPECT_EQ(rad(-2), TZolkElemente(17, 11));
    for (int i = 0; i < 20; ++i)
        rad(1);
    EXPECT_EQ(ansicht.Zoom(), TWerkstattansicht::HoechsterZoom);

    // The middle button drags the playfield along under the mouse.
    const int links = flaeche->horizontalScrollBar()->value();
    const int oben = flaeche->verticalScrollBar()->value();
    const QPoint von = ansicht.mapFrom(flaeche->viewport(), QPoint(300, 300));
    QTest::mousePress(&ansicht, Qt::MiddleButton, {}, von);
    QTest::mouseMove(&ansicht, von + QPoint(-40, -30));
    QTest::mouseRelease(&ansicht, Qt::MiddleButton, {}, von + QPoint(-40, -30));
    EXPECT_EQ(flaeche->horizontalScrollBar()->value(), links + 40);
    EXPECT_EQ(flaeche->verticalScrollBar()->value(), oben + 30);

    for (int i = 0; i < 40; ++i)
        rad(-1);
    EXPECT_NEAR(ansicht.Zoom(), ansicht.Einpassfaktor(), 1e-9);
}

// A selection copied with Ctrl+C in one workshop arrives with Ctrl+V in another; T makes it the
// pencil's stamp, and a drag paints it as one step; the history goes back to any step by a click.
TEST_F(Werkstattfenster, copy_into_a_second_workshop_stamp_by_drag_and_a_jump_in_the_history) {
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->WerkzeugWaehlen(static_cast<int>(TWerkzeug::Auswahl));
    Ziehen({3, 2}, {5, 2}); // ". g ." around the goal at (4, 2)
    ASSERT_TRUE(Fenster->Ansicht().Umgebung().Auswahl.Aktiv());
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(TWerkstattbereich::MimeTyp));

    auto zweites = Oeffnen(Schreiben(Ordner.path(), "Zweite.spf", Plan({"......", "......", "......"}, {{0, 0}, {1, 0}, {2, 0}})));
    zweites->Ansicht().setFocus();
    // Pasted with its top left under the mouse.
    QTest::mouseMove(&zweites->Ansicht(), zweites->Ansicht().Zellmitte(0, 0));
    QTest::keyClick(&zweites->Ansicht(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(zweites->Dokument().Code(1, 0), CodeZiel);
    EXPECT_EQ(zweites->Dokument().Schrittanzahl(), 1u);
    EXPECT_EQ(zweites->Dokument().Werte().Startpositionen.size(), 3u);
    // Moved by the arrows, mirrored by X: the paste and the moves are one step, the mirror one more.
    QTest::keyClick(&zweites->Ansicht(), Qt::Key_Down);
    QTest::keyClick(&zweites->Ansicht(), Qt::Key_Right);
    EXPECT_EQ(zweites->Dokument().Code(2, 1), CodeZiel);
    EXPECT_EQ(zweites->Dokument().Code(1, 0), ZelleFrei);
    EXPECT_EQ(zweites->Dokument().Schrittanzahl(), 1u);
    zweites.reset();

    QApplication::setActiveWindow(Fenster.get());
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_T);
    EXPECT_EQ(Fenster->Ansicht().Werkzeug, TWerkzeug::Stift);
    const size_t vorher = m.Schrittanzahl();
    Ziehen({1, 4}, {1, 5});
    EXPECT_EQ(m.Schrittanzahl(), vorher + 1);
    EXPECT_EQ(m.Code(1, 4), CodeZiel);
    EXPECT_EQ(m.Code(1, 5), CodeZiel);
    EXPECT_EQ(m.Code(0, 5), ZelleFrei);

    // The picker by the right button makes the wall the brush again after a wall is drawn.
    Taste(Qt::Key_Escape);
    Fenster->PinselWaehlen(1);
    Ziehen({9, 0}, {9, 0});
    Fenster->PinselWaehlen(0);
    QTest::mouseClick(&Fenster->Ansicht(), Qt::RightButton, {}, Fenster->Ansicht().Zellmitte(9, 0));
    EXPECT_EQ(Fenster->Palette().Code(Fenster->Palette().currentRow()), ZelleMauer);
    Ziehen({8, 0}, {8, 0});
    EXPECT_EQ(m.Code(8, 0), ZelleMauer);
    ASSERT_EQ(m.Schrittanzahl(), vorher + 3);

    TVerlaufsliste& verlauf = Fenster->Verlauf();
    verlauf.show();
    ASSERT_EQ(verlauf.Zeilen(), static_cast<int>(m.Schrittanzahl()) + 1);
    EXPECT_EQ(verlauf.Zeile(0), "Geöffnet");
    const auto klicken = [&](int zeile) {
        QTest::mouseClick(verlauf.viewport(), Qt::LeftButton, {}, verlauf.Zeilenrechteck(zeile).center());
    };
    klicken(static_cast<int>(vorher));
    EXPECT_EQ(m.Schrittanzahl(), vorher);
    EXPECT_EQ(m.Code(1, 4), ZelleFrei);
    EXPECT_EQ(m.Code(8, 0), ZelleFrei);
    EXPECT_EQ(Fenster->Ansicht().Bild().Bild(), [&] {
        TWerkstattbild ganz;
        ganz.Aufbauen(m);
        return ganz.Bild();
    }());
    klicken(static_cast<int>(vorher) + 2);
    EXPECT_EQ(m.Code(1, 4), CodeZiel);
    EXPECT_EQ(m.Code(9, 0), ZelleMauer);
    EXPECT_EQ(m.Code(8, 0), ZelleFrei);
}

// The toolbar keeps its place: the undo text lives in the menu, every tool says its key.
TEST_F(Werkstattfenster, toolbar_tools_name_their_keys_and_undo_text_stays_in_the_menu) {
    QToolBar* leiste = Fenster->findChild<QToolBar*>("Werkzeuge");
    ASSERT_NE(leiste, nullptr);
    int werkzeuge = 0;
    for (QAction* a : leiste->actions()) {
        EXPECT_FALSE(a->text().startsWith("&Rückgängig")) << a->text().toStdString();
        if (a->actionGroup() != nullptr && !a->shortcut().isEmpty()) {
            ++werkzeuge;
            EXPECT_TRUE(a->toolTip().contains("(" + a->shortcut().toString() + ")")) << a->toolTip().toStdString();
        }
    }
    EXPECT_EQ(werkzeuge, 9 + 4); // the tools and the brush sizes
}
// The maker's start: a border of walls from the New dialog's template, the grid grown by four
// columns to the right in one step; a bundled playfield as a template opens as a new file.
TEST_F(Werkstattfenster, a_walled_template_grown_by_four_columns_and_a_bundled_template) {
    TNeuwahl wahl;
    wahl.Spalten = 12;
    wahl.Zeilen = 8;
    wahl.Zelle = 10;
    wahl.Vorlage = TVorlage::Mauerrand;
    Fenster->Neu(wahl);
    TWerkstattdokument& m = Fenster->Dokument();
    for (int32_t x = 0; x < 12; ++x)
        EXPECT_TRUE(m.Code(x, 0) == ZelleMauer && m.Code(x, 7) == ZelleMauer) << x;
    EXPECT_EQ(m.Code(5, 4), ZelleFrei);
    EXPECT_EQ(m.Werte().Version, 2u);
    EXPECT_EQ(m.Werte().Spielfeldart, 1);
    for (const TZolkElemente& p : m.Werte().Startpositionen)
        EXPECT_EQ(m.Code(p.X(), p.Y()), ZelleFrei);
    const size_t schritte = m.Schrittanzahl();

    ASSERT_TRUE(Fenster->GroesseAendern(16, 8, TZolkElemente(0, 0), 10, TBildanpassung::Mitwandern));
    EXPECT_EQ(m.Spalten(), 16);
    EXPECT_EQ(m.Schrittanzahl(), schritte + 1);
    EXPECT_EQ(m.Code(11, 3), ZelleMauer);
    EXPECT_EQ(m.Code(15, 3), ZelleFrei);
    EXPECT_EQ(Fenster->Ansicht().Bild().Bild().width(), 160);
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Spalten(), 12);
    EXPECT_EQ(Fenster->Ansicht().Bild().Bild().width(), 120);

    wahl.Vorlage = TVorlage::Spielfeld;
    wahl.Vorlagendatei = QStringLiteral(ZOLK_BAU "/Spielfelder/01 Wiese.spf");
    Fenster->Dokument().GespeichertMarkieren();
    Fenster->Neu(wahl);
    EXPECT_EQ(m.Spalten(), 32);
    EXPECT_TRUE(Fenster->Dateipfad().isEmpty());
    EXPECT_TRUE(Fenster->isWindowModified());
    // The copy has a number of its own, not the bundled playfield's.
    TSpielfelddaten vorlage;
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::Laden(wahl.Vorlagendatei, vorlage, fehler));
    EXPECT_NE(m.Werte().SpielfeldKennung, vorlage.SpielfeldKennung);
    EXPECT_EQ(m.Werte().SpielfeldKennung, TWerkstattmodell::NeueNummer);
}

// F1 opens the guide.
TEST_F(Werkstattfenster, f1_opens_the_guide) {
    TDialogbeobachter beobachter;
    QString titel;
    beobachter.Antwort = [&](QWidget* w) {
        titel = w->windowTitle();
        w->close();
    };
    beobachter.Warten();
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_F1);
    EXPECT_EQ(titel, "Anleitung – Zolk Werkstatt");
}
// The digits choose from the palette, but a digit typed into a field of the values stays there.
TEST_F(Werkstattfenster, digits_choose_the_brush_but_not_while_a_field_is_typed_in) {
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_3);
    EXPECT_EQ(Fenster->Palette().Code(Fenster->Palette().currentRow()), CodeZiel);
    Taste(Qt::Key_1);
    EXPECT_EQ(Fenster->Palette().Code(Fenster->Palette().currentRow()), ZelleFrei);
    Fenster->Werte().ArtWaehlen(0);
    auto* punkte = Fenster->Werte().findChild<QSpinBox*>("Punkte");
    ASSERT_NE(punkte, nullptr);
    punkte->setFocus();
    punkte->selectAll();
    QTest::keyClick(punkte, Qt::Key_2);
    QTest::keyClick(punkte, Qt::Key_Enter);
    EXPECT_EQ(punkte->value(), 2);
    EXPECT_EQ(Fenster->Palette().Code(Fenster->Palette().currentRow()), ZelleFrei);
}
// Answers modal dialogs one after the other, each with its own step; remembers their texts.
class TDialogfolge {
public:
    std::deque<std::function<void(QWidget*)>> Schritte;
    QStringList Texte;

    void Starten() { QTimer::singleShot(20, &Kontext, [this] { Pruefen(); }); }
    bool Fertig() const { return Schritte.empty(); }

    static std::function<void(QWidget*)> Knopf(const QString& text) {
        return [text](QWidget* w) {
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->text() == text) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "kein Knopf " << text.toStdString();
            w->close();
        };
    }
    static std::function<void(QWidget*)> Name(const QString& name, QString* vorschlag = nullptr) {
        return [name, vorschlag](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            if (vorschlag)
                *vorschlag = dialog->textValue();
            dialog->setTextValue(name);
            dialog->accept();
        };
    }

private:
    void Pruefen() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != Zuletzt && !Schritte.empty()) {
            Zuletzt = modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                Texte.append(box->text());
            auto schritt = std::move(Schritte.front());
            Schritte.pop_front();
            schritt(modal);
        } else if (!modal) {
            Zuletzt = nullptr;
        }
        if (!Schritte.empty())
            QTimer::singleShot(20, &Kontext, [this] { Pruefen(); });
    }

    QPointer<QWidget> Zuletzt;
    QObject Kontext;
};

QAction* Aktion(QWidget& fenster, const QString& text) {
    for (QAction* a : fenster.findChildren<QAction*>())
        if (a->text().contains(text))
            return a;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

// "Ins Spiel übernehmen": the document's name is suggested; the name of a playfield the game
// brings is refused with the reason; an existing own one is replaced only after "Ersetzen".
TEST_F(Werkstattfenster, taking_over_replaces_nothing_without_asking) {
    const QString spielfelder = Ordner.filePath("spiel/Spielfelder");
    const QString mitgeliefert =
        Schreiben(Ordner.filePath("spiel"), "03 Frühling.spf", Plan({"...."}, {{0, 0}, {1, 0}, {2, 0}}));
    const QByteArray mitgeliefertBytes = DateiInhalt(mitgeliefert);
    QAction* uebernehmen = Aktion(*Fenster, "Ins Spiel");

    TDialogfolge folge;
    QString vorschlag;
    // The bundled one's name in other case is the same name to the game.
    int breite = 0;
    int titelbreite = 0;
    folge.Schritte = {[&](QWidget* w) {
                          breite = w->width();
                          titelbreite = w->fontMetrics().horizontalAdvance(w->windowTitle());
                          TDialogfolge::Name("03 frühling", &vorschlag)(w);
                      },
                      TDialogfolge::Knopf("OK"), TDialogfolge::Name("Probe"), TDialogfolge::Knopf("OK")};
    folge.Starten();
    uebernehmen->trigger();
    EXPECT_TRUE(folge.Fertig()) << folge.Texte.join("|").toStdString();
    EXPECT_EQ(vorschlag, "Probe");
    // Wide enough for its whole title beside the frame's buttons.
    EXPECT_GE(breite, titelbreite + 160);
    ASSERT_GE(folge.Texte.size(), 1);
    EXPECT_TRUE(folge.Texte[0].contains("ersetzen")) << folge.Texte[0].toStdString();
    EXPECT_EQ(DateiInhalt(mitgeliefert), mitgeliefertBytes);
    const QString ziel = QDir(spielfelder).filePath("Probe.spf");
    const QByteArray erste = DateiInhalt(ziel);
    ASSERT_FALSE(erste.isEmpty());

    // Changed and taken over again under the same name: asked; "Abbrechen" keeps the file.
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {3, 5});
    folge.Schritte = {TDialogfolge::Name("Probe"), TDialogfolge::Knopf("Abbrechen")};
    folge.Starten();
    uebernehmen->trigger();
    EXPECT_TRUE(folge.Fertig());
    EXPECT_TRUE(folge.Texte.back().contains("schon ein eigenes Spielfeld „Probe“")) << folge.Texte.back().toStdString();
    EXPECT_EQ(DateiInhalt(ziel), erste);
    folge.Schritte = {TDialogfolge::Name("Probe"), TDialogfolge::Knopf("Ersetzen"), TDialogfolge::Knopf("OK")};
    folge.Starten();
    uebernehmen->trigger();
    EXPECT_TRUE(folge.Fertig());
    TSpielfelddaten d;
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::Laden(ziel, d, fehler));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(d, Fenster->Dokument().Daten()));
}

// A file another program changed since it was opened: Ctrl+S asks before writing over it, and
// when the window gets the focus back the file is offered to be loaded again.
TEST_F(Werkstattfenster, a_file_changed_outside_is_not_written_over_without_asking) {
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {3, 5});
    QTest::qWait(5); // another time stamp
    Schreiben(Ordner.path(), "Probe.spf", Plan({"......", "..g...", "......"}, {{0, 0}, {1, 0}, {2, 0}}));
    const QByteArray aussen = DateiInhalt(Datei);

    TDialogfolge folge;
    folge.Schritte = {TDialogfolge::Knopf("Abbrechen")};
    folge.Starten();
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(folge.Fertig());
    EXPECT_TRUE(folge.Texte.back().contains("von einem anderen Programm geändert")) << folge.Texte.back().toStdString();
    EXPECT_EQ(DateiInhalt(Datei), aussen);
    EXPECT_TRUE(Fenster->isWindowModified());

    // The focus back: "Neu laden" takes the file as it is now; asked once for that state.
    folge.Schritte = {TDialogfolge::Knopf("Neu laden")};
    folge.Starten();
    Fenster->DateiPruefen();
    EXPECT_TRUE(folge.Fertig());
    EXPECT_EQ(Fenster->Dokument().Spalten(), 6);
    EXPECT_FALSE(Fenster->isWindowModified());
    Fenster->DateiPruefen(); // nothing to ask

    // Changed outside once more, then saved with "Überschreiben".
    Ziehen({0, 2}, {2, 2});
    QTest::qWait(5);
    Schreiben(Ordner.path(), "Probe.spf", Plan({"....", ".g.."}, {{0, 0}, {1, 0}, {2, 0}}));
    folge.Schritte = {TDialogfolge::Knopf("Überschreiben")};
    folge.Starten();
    EXPECT_TRUE(Fenster->Speichern());
    EXPECT_TRUE(folge.Fertig());
    TSpielfelddaten d;
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::Laden(Datei, d, fehler));
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(d, Fenster->Dokument().Daten()));
    // Saved by the workshop itself: the next save asks nothing.
    Ziehen({0, 1}, {1, 1});
    Aktivieren();
    Taste(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Fenster->isWindowModified());
}

class TSteuerungOhneTakt final : public TLevelsteuerung {
public:
    uint8_t Richtung() const override { return Wert; }
    void RichtungSetzen(uint8_t richtung) override { Wert = richtung; }
    uint8_t Startrichtung() const override { return 1; }
    void LevelwerteZeichnen(TLeinwand&) override {}
    void PunkteZeichnen(TLeinwand&) override {}
    uint8_t Wert = 1;
};

QImage Pixel(const QImage& bild) {
    return bild.convertToFormat(QImage::Format_RGB32);
}

// Walls drawn into the picture stay live: erased and added after, they show as such in the
// workshop, its try and the game, pixel for pixel.
TEST_F(Werkstattfenster, walls_drawn_into_the_picture_stay_live) {
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->PinselWaehlen(1);
    Ziehen({0, 3}, {6, 3});
    Aktion(*Fenster, "Mauern ins Spielfeldbild")->trigger();
    EXPECT_TRUE(m.MauernImBild());
    const QImage grund = Pixel(m.Werte().Spielfeldbild.Bild.Bilddaten());
    Fenster->PinselWaehlen(0); // free: the eraser
    Ziehen({2, 3}, {3, 3});
    Fenster->PinselWaehlen(1);
    Ziehen({8, 1}, {8, 2});

    const QImage werkstatt = Pixel(Fenster->Ansicht().Bild().Bild());
    // In the file's picture an erased wall is the ground again, an added one is drawn.
    const QImage datei = Pixel(m.Daten().Spielfeldbild.Bild.Bilddaten());
    const QRect frei(2 * Zelle, 3 * Zelle, 2 * Zelle, Zelle);
    EXPECT_EQ(datei.copy(frei), grund.copy(frei));
    EXPECT_NE(datei.copy(QRect(8 * Zelle, 1 * Zelle, Zelle, Zelle)), grund.copy(QRect(8 * Zelle, 1 * Zelle, Zelle, Zelle)));
    EXPECT_NE(datei.copy(QRect(0, 3 * Zelle, Zelle, Zelle)), grund.copy(QRect(0, 3 * Zelle, Zelle, Zelle)));

    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_F5);
    ASSERT_TRUE(Fenster->ProbeLaeuft());
    const QImage probe = Pixel(Fenster->Probe().Spiel()->Level().Arbeitsflaeche().Bilddaten());
    Taste(Qt::Key_Escape);
    Taste(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Fenster->isWindowModified());

    TSteuerungOhneTakt steuerung;
    QImage flaeche(920, 710, QImage::Format_RGB32);
    TLeinwand leinwand(flaeche);
    TLevel spiel(TSpielordner(), steuerung, [](const QString&, const QString&) { return TAntwort::OK; });
    ASSERT_TRUE(spiel.SpielfeldLesen(Datei, SpielfeldKennungstext, leinwand));
    spiel.LevelZeigen(leinwand, QSize(920, 710));
    const QImage gespielt = Pixel(spiel.Arbeitsflaeche().Bilddaten());
    EXPECT_EQ(werkstatt, probe);
    EXPECT_EQ(werkstatt, gespielt);
}

// A try the game would refuse names its reason in the window, once.
TEST_F(Werkstattfenster, a_refused_try_says_why_once) {
    TSpielfelddaten w = Fenster->Dokument().Werte();
    w.Startpositionen.resize(2);
    Fenster->Dokument().WerteAendern("kurz", w);
    TDialogfolge folge;
    folge.Schritte = {TDialogfolge::Knopf("OK")};
    folge.Starten();
    Fenster->Ausprobieren();
    EXPECT_TRUE(folge.Fertig());
    ASSERT_EQ(folge.Texte.size(), 1);
    EXPECT_EQ(folge.Texte[0].count("ablehnen"), 1) << folge.Texte[0].toStdString();
    EXPECT_TRUE(folge.Texte[0].contains("mindestens drei Startzellen")) << folge.Texte[0].toStdString();
    EXPECT_FALSE(Fenster->ProbeLaeuft());
}

// Steps of one spin box in a row are one undo step; another field starts a new one.
TEST_F(Werkstattfenster, steps_of_one_field_are_one_undo_step) {
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->Werte().ArtWaehlen(0);
    auto* punkte = Fenster->Werte().findChild<QSpinBox*>("Punkte");
    ASSERT_NE(punkte, nullptr);
    const int vorher = punkte->value();
    for (int i = 0; i < 5; ++i)
        punkte->stepUp();
    EXPECT_EQ(m.Werte().Elemente[0].Punkte, vorher + 5);
    EXPECT_EQ(m.Schrittanzahl(), 1u);
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Werte().Elemente[0].Punkte, vorher);
    EXPECT_EQ(punkte->value(), vorher);
    EXPECT_FALSE(m.KannRueckgaengig());
}

// The checks run off the window's thread: an edit returns at once, the list follows.
TEST_F(Werkstattfenster, the_checks_follow_an_edit) {
    ZielEinmauern();
    QElapsedTimer uhr;
    uhr.start();
    const auto erstes = [&] {
        return Fenster->Problemliste().count() > 0 ? Fenster->Problemliste().item(0)->text() : QString();
    };
    while (!erstes().contains("(7, 4)") && uhr.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(erstes().contains("(7, 4)")) << erstes().toStdString();
}

// Unsaved changes are kept in a recovery copy in the workshop's own folder; a workshop that
// ended without saving has its copy offered at the next start, the maker's file untouched.
TEST_F(Werkstattfenster, a_recovery_copy_is_offered_after_an_end_without_saving) {
    const QString kopien = Ordner.filePath("kopien");
    const QByteArray datei = DateiInhalt(Datei);
    Fenster->WiederherstellungEinrichten(kopien, false);
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {4, 5});
    Aktion(*Fenster, "Mauern ins Spielfeldbild")->trigger();
    Fenster->Wiederherstellung()->Sichern();
    const TSpielfelddaten bearbeitet = Fenster->Dokument().Daten();
    const QString eigene = Fenster->Wiederherstellung()->Kopie().Kennung();
    ASSERT_TRUE(QFile::exists(QDir(kopien).filePath(eigene + ".json")));
    // A running workshop's copy is not offered.
    EXPECT_TRUE(TSicherungskopie::Liegengebliebene(kopien).empty());
    // As if this workshop had been killed: gone without a close, its lock free.
    Fenster.reset();
    EXPECT_EQ(DateiInhalt(Datei), datei);

    Fenster = Oeffnen(Datei);
    Fenster->WiederherstellungEinrichten(kopien, false);
    TDialogfolge folge;
    folge.Schritte = {TDialogfolge::Knopf("Wiederherstellen")};
    folge.Starten();
    EXPECT_TRUE(Fenster->Wiederherstellung()->Anbieten());
    EXPECT_TRUE(folge.Fertig());
    EXPECT_TRUE(folge.Texte[0].contains("„Probe.spf“")) << folge.Texte[0].toStdString();
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(Fenster->Dokument().Daten(), bearbeitet));
    EXPECT_TRUE(Fenster->Dokument().MauernImBild());
    EXPECT_TRUE(Fenster->isWindowModified());
    EXPECT_EQ(Fenster->Dateipfad(), QFileInfo(Datei).absoluteFilePath());
    EXPECT_EQ(DateiInhalt(Datei), datei);
    EXPECT_FALSE(QFile::exists(QDir(kopien).filePath(eigene + ".json")));
    // The restored work has its own copy until it is saved.
    EXPECT_TRUE(Fenster->Wiederherstellung()->Kopie().Vorhanden());
    EXPECT_TRUE(Fenster->Speichern());
    EXPECT_FALSE(Fenster->isWindowModified());
    EXPECT_FALSE(Fenster->Wiederherstellung()->Kopie().Vorhanden());
    EXPECT_TRUE(QDir(kopien).entryList({"*.json", "*.spf"}, QDir::Files).isEmpty());
}

// The maker's file changed after the copy was written: the offer names the change, and the
// restored work is not saved over the newer file without a question.
TEST_F(Werkstattfenster, a_restore_over_a_changed_file_asks_first) {
    const QString kopien = Ordner.filePath("kopien");
    Fenster->WiederherstellungEinrichten(kopien, false);
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {4, 5});
    Fenster->Wiederherstellung()->Sichern();
    Fenster.reset();
    const QByteArray neuer = DateiInhalt(Datei) + "von einem anderen Programm";
    DateiAnlegen(Datei, neuer);

    Fenster = Oeffnen(Datei);
    Fenster->WiederherstellungEinrichten(kopien, false);
    TDialogfolge folge;
    folge.Schritte = {TDialogfolge::Knopf("Wiederherstellen")};
    folge.Starten();
    EXPECT_TRUE(Fenster->Wiederherstellung()->Anbieten());
    ASSERT_TRUE(folge.Fertig());
    EXPECT_TRUE(folge.Texte[0].contains("ist nicht mehr die der Sicherungskopie")) << folge.Texte[0].toStdString();
    EXPECT_TRUE(folge.Texte[0].contains(QString("statt %1 Bytes").arg(neuer.size() - 26))) << folge.Texte[0].toStdString();
    EXPECT_TRUE(Fenster->isWindowModified());
    EXPECT_EQ(DateiInhalt(Datei), neuer);

    // Ctrl+S asks before the newer file goes; refused, it stays.
    TDialogfolge speichern;
    speichern.Schritte = {TDialogfolge::Knopf("Abbrechen")};
    speichern.Starten();
    EXPECT_FALSE(Fenster->Speichern());
    EXPECT_TRUE(speichern.Fertig());
    EXPECT_EQ(DateiInhalt(Datei), neuer);
}

// Where no copy can be written the maker is told at once, once, and the status bar says it until
// a copy is written again.
TEST_F(Werkstattfenster, work_without_a_copy_is_told_once_and_shown_until_a_copy_is_written) {
    const QString kopien = Ordner.filePath("kopien");
    DateiAnlegen(kopien, "kein Ordner");
    Fenster->WiederherstellungEinrichten(kopien, false);
    const auto anzeige = [&] { return Fenster->findChild<QLabel*>("Ungeschuetzt"); };
    const auto meldungen = [&] {
        int n = 0;
        for (QMessageBox* box : Fenster->findChildren<QMessageBox*>())
            n += box->isVisible() && box->text().contains("nicht geschützt") ? 1 : 0;
        return n;
    };
    // Told at the start already: the folder cannot hold a copy.
    for (int i = 0; i < 100 && !anzeige(); ++i)
        QTest::qWait(10);
    ASSERT_NE(anzeige(), nullptr);
    EXPECT_TRUE(anzeige()->isVisible());
    EXPECT_EQ(meldungen(), 1);
    EXPECT_TRUE(Fenster->Wiederherstellung()->Ungeschuetzt());
    Fenster->PinselWaehlen(1);
    Ziehen({0, 5}, {4, 5});
    Fenster->Wiederherstellung()->Sichern();
    Fenster->Wiederherstellung()->Sichern();
    EXPECT_EQ(meldungen(), 1);
    EXPECT_TRUE(anzeige()->isVisible());

    QFile::remove(kopien);
    Fenster->Wiederherstellung()->Sichern();
    EXPECT_FALSE(Fenster->Wiederherstellung()->Ungeschuetzt());
    EXPECT_FALSE(anzeige()->isVisible());
    EXPECT_TRUE(Fenster->Wiederherstellung()->Kopie().Vorhanden());
    for (QMessageBox* box : Fenster->findChildren<QMessageBox*>())
        box->close();
}

} // namespace

namespace {

// The commands a maker asked for, by their keys: a selection filled with the brush's kind, one
// kind replaced by another in the selection (a dialog), the view exported as a PNG file, the
// clipboard's picture drawn as the game draws the cells, and painting with the keyboard alone.
TEST_F(Werkstattfenster, new_commands_by_their_keys) {
    TWerkstattdokument& m = Fenster->Dokument();
    Aktivieren();
    // Select (3, 1)..(5, 2) with the selection tool, then Shift+F fills it with walls.
    Fenster->WerkzeugWaehlen(static_cast<int>(TWerkzeug::Auswahl));
    Ziehen({3, 1}, {5, 2});
    ASSERT_TRUE(m.Auswahl().Aktiv());
    Fenster->PinselWaehlen(1);
    Aktivieren();
    Taste(Qt::Key_F, Qt::ShiftModifier);
    for (int32_t y = 1; y <= 2; ++y)
        for (int32_t x = 3; x <= 5; ++x)
            EXPECT_EQ(m.Code(x, y), ZelleMauer) << x << "," << y;
    EXPECT_EQ(m.Code(4, 3), ZelleFrei);
    EXPECT_EQ(m.Verlauf().back(), "Auswahl mit Mauer gefüllt (6 Zellen)");

    // Ctrl+H: walls become goals in the selection only; a wall outside it stays.
    m.Pinseln(0, 5, ZelleMauer);
    TDialogbeobachter beobachter;
    beobachter.Antwort = [](QWidget* w) {
        auto* von = w->findChild<QComboBox*>("Von");
        auto* durch = w->findChild<QComboBox*>("Durch");
        ASSERT_TRUE(von && durch);
        von->setCurrentIndex(von->findData(ZelleMauer));
        durch->setCurrentIndex(durch->findData(CodeZiel));
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text() == "Ersetzen")
                b->click();
    };
    beobachter.Warten();
    Aktivieren();
    Taste(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(beobachter.Geoeffnet, "QDialog");
    EXPECT_EQ(m.Code(4, 2), CodeZiel);
    EXPECT_EQ(m.Code(0, 5), ZelleMauer);
    EXPECT_TRUE(m.Verlauf().back().startsWith("Mauer durch Ziel")) << m.Verlauf().back().toStdString();
    EXPECT_TRUE(m.Verlauf().back().endsWith("ersetzt (6 Zellen)")) << m.Verlauf().back().toStdString();

    // Ctrl+C: the picture on the clipboard is the cells as the view draws them, not a pixel a cell.
    Aktivieren();
    Taste(Qt::Key_C, Qt::ControlModifier);
    const QImage kopiert = QGuiApplication::clipboard()->image();
    const int32_t z = Fenster->Ansicht().Bild().Zellgroesse();
    ASSERT_EQ(kopiert.size(), QSize(3 * z, 2 * z));
    EXPECT_EQ(kopiert.convertToFormat(QImage::Format_RGB32),
              Fenster->Ansicht().Bild().Bild().copy(3 * z, 1 * z, 3 * z, 2 * z).convertToFormat(QImage::Format_RGB32));

    // Ctrl+E: the view as a PNG file, the size of the playfield's picture.
    const QString png = Ordner.filePath("ansicht.png");
    Fenster->Dateiwahl = [&](bool speichern, const QString&, const QString&) { return speichern ? png : QString(); };
    Taste(Qt::Key_E, Qt::ControlModifier);
    const QImage exportiert(png);
    ASSERT_FALSE(exportiert.isNull());
    EXPECT_EQ(exportiert.convertToFormat(QImage::Format_RGB32),
              Fenster->Ansicht().Bild().Bild().convertToFormat(QImage::Format_RGB32));

    // The keyboard alone: Esc drops the selection, the arrows bring the cell cursor from the top
    // left, Space held paints the brush along the arrows as one step.
    Taste(Qt::Key_Escape);
    ASSERT_FALSE(m.Auswahl().Aktiv());
    const size_t schritte = m.Schrittanzahl();
    Taste(Qt::Key_Right);
    EXPECT_EQ(Fenster->Ansicht().Zellcursor(), TZolkElemente(0, 0));
    Taste(Qt::Key_Down);
    Taste(Qt::Key_Down);
    EXPECT_EQ(Fenster->Ansicht().Zellcursor(), TZolkElemente(0, 2));
    QTest::keyPress(&Fenster->Ansicht(), Qt::Key_Space);
    QTest::keyClick(&Fenster->Ansicht(), Qt::Key_Right);
    QTest::keyClick(&Fenster->Ansicht(), Qt::Key_Right);
    QTest::keyRelease(&Fenster->Ansicht(), Qt::Key_Space);
    for (int32_t x = 0; x <= 2; ++x)
        EXPECT_EQ(m.Code(x, 2), ZelleMauer) << x;
    EXPECT_EQ(m.Schrittanzahl(), schritte + 1);
    EXPECT_EQ(m.Verlauf().back(), "Mauer gemalt (3 Zellen)");
    EXPECT_TRUE(Fenster->Statustext().startsWith("Zelle (2, 2)")) << Fenster->Statustext().toStdString();
}

// Every command of the menus that a maker reaches often has a key of its own, and no key is
// taken twice.
TEST_F(Werkstattfenster, commands_have_keys_and_no_key_is_taken_twice) {
    const std::pair<const char*, const char*> erwartet[] = {{"&Größe ändern …", "Ctrl+R"},
                                                            {"Ins Spiel ü&bernehmen …", "Ctrl+Shift+G"},
                                                            {"&Veröffentlichen …", "Ctrl+Shift+P"},
                                                            {"&Mauern ins Spielfeldbild zeichnen", "Ctrl+M"},
                                                            {"Ansicht als &PNG exportieren …", "Ctrl+E"},
                                                            {"Auswahl &füllen", "Shift+F"},
                                                            {"Art e&rsetzen …", "Ctrl+H"}};
    const QList<QAction*> aktionen = Fenster->findChildren<QAction*>();
    for (const auto& [text, taste] : erwartet) {
        const auto it = std::find_if(aktionen.begin(), aktionen.end(),
                                     [&](QAction* a) { return a->text() == QString::fromUtf8(text); });
        ASSERT_NE(it, aktionen.end()) << text;
        EXPECT_EQ((*it)->shortcut(), QKeySequence(QString::fromLatin1(taste))) << text;
    }
    QStringList tasten;
    for (QAction* a : aktionen)
        for (const QKeySequence& k : a->shortcuts()) {
            EXPECT_FALSE(tasten.contains(k.toString())) << k.toString().toStdString();
            tasten.append(k.toString());
        }
}

// The status bar follows a new playfield's size; the resize dialog takes one column as it takes
// one row; the walls-into-picture switch is one step by its key.
TEST_F(Werkstattfenster, status_after_new_one_column_and_the_walls_key) {
    Fenster->Neu(64, 48, 4, 2, 1);
    EXPECT_EQ(Fenster->Statustext(), "64 × 48 Zellen");
    TDialogbeobachter beobachter;
    int spalten = 0;
    beobachter.Antwort = [&](QWidget* w) {
        auto* feld = w->findChild<QSpinBox*>("Spalten");
        ASSERT_NE(feld, nullptr);
        feld->selectAll();
        QTest::keyClicks(feld, "1");
        feld->interpretText();
        spalten = feld->value();
        w->close();
    };
    beobachter.Warten();
    Aktivieren();
    Taste(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(beobachter.Geoeffnet, "TGroessendialog");
    EXPECT_EQ(spalten, 1);
    Aktivieren();
    Taste(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Fenster->Dokument().MauernImBild());
    EXPECT_EQ(Fenster->Dokument().Schrittanzahl(), 1u);
}

// On a large playfield a flood fill and a resize are computed on a thread: the window goes on,
// editing waits, the step lands as one undo step, and the view takes the next click.
TEST_F(Werkstattfenster, a_fill_and_a_resize_of_a_large_playfield_run_on_a_thread) {
    Fenster->Neu(1024, 1024, 3, 2, 1);
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->ZoomWaehlen(1.0);
    Fenster->WerkzeugWaehlen(static_cast<int>(TWerkzeug::Fuellen));
    Fenster->PinselWaehlen(1);
    Ziehen({500, 500}, {500, 500});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Fenster->Beschaeftigt(); }, 60000));
    EXPECT_EQ(m.Code(0, 0), ZelleMauer);
    EXPECT_EQ(m.Code(1023, 1023), ZelleMauer);
    EXPECT_EQ(m.Schrittanzahl(), 1u);
    ASSERT_TRUE(m.Rueckgaengig());
    EXPECT_EQ(m.Code(0, 0), ZelleFrei);

    Fenster->WerkzeugWaehlen(static_cast<int>(TWerkzeug::Stift));
    Ziehen({3, 3}, {3, 3});
    EXPECT_EQ(m.Code(3, 3), ZelleMauer);

    ASSERT_TRUE(Fenster->GroesseAendern(1000, 1024, TZolkElemente(0, 0), 3, TBildanpassung::Mitwandern));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Fenster->Beschaeftigt(); }, 60000));
    EXPECT_EQ(m.Spalten(), 1000);
    EXPECT_EQ(m.Code(3, 3), ZelleMauer);
    EXPECT_EQ(m.Verlauf().back(), "Größe 1000 × 1024");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Fenster->Ansicht().Baut(); }, 60000));
    EXPECT_EQ(Fenster->Ansicht().Bild().Bild().width(), 3000);
}


// A large playfield is saved on a thread, with a writer that takes its time as the encoding of a
// large picture does: the window goes on but takes no edit, its progress shows, and Esc cancels
// with the file as it was. Saved to the end, the file holds the playfield and the title says so;
// the question about unsaved changes waits for the save it starts.
TEST_F(Werkstattfenster, a_large_playfield_is_saved_on_a_thread_and_esc_leaves_the_file_as_it_was) {
    Fenster->Neu(1024, 1024, 3, 2, 1);
    TWerkstattdokument& m = Fenster->Dokument();
    const QString ziel = Ordner.filePath("Gross.spf");
    ASSERT_TRUE(Fenster->SpeichernUnter(ziel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Fenster->Beschaeftigt(); }, 120000));
    ASSERT_FALSE(m.Geaendert());
    const auto lesen = [](const QString& pfad) {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    };
    const QByteArray vorher = lesen(ziel);
    ASSERT_FALSE(vorher.isEmpty());

    THaltenderSchreiber h;
    Halten(h, [&h](const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                   const std::function<bool()>& festlegen) {
        while (!h.Los)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return TWerkstattdatei::SpielfeldSpeichern(modell, pfad, fehler, festlegen);
    });
    ASSERT_NO_FATAL_FAILURE(SpeichernAbbrechen(h.Begonnen));
    h.Los = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.Geschrieben != 0; }, 120000));
    EXPECT_EQ(h.Geschrieben, 1);
    EXPECT_EQ(lesen(ziel), vorher);
    EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden).filter("zolk-neu"), QStringList());
    // Editing goes on after the cancel.
    Ziehen({5, 5}, {5, 5});
    EXPECT_EQ(m.Code(5, 5), ZelleMauer);

    // Saved to the end.
    ASSERT_NO_FATAL_FAILURE(SpeichernBisZumEnde(h));
    TWerkstattmodell gelesen;
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::Oeffnen(ziel, gelesen, fehler)) << fehler.toStdString();
    EXPECT_EQ(gelesen.Code(3, 3), ZelleMauer);
    EXPECT_EQ(gelesen.Code(5, 5), ZelleMauer);

    // The question before a close: the close follows the save it waited for.
    Ziehen({7, 7}, {7, 7});
    h.Geschrieben = 0;
    TDialogbeobachter beobachter;
    Antworten(beobachter, "Speichern");
    EXPECT_TRUE(Fenster->close());
    EXPECT_EQ(h.Geschrieben, 2);
    ASSERT_TRUE(TWerkstattdatei::Oeffnen(ziel, gelesen, fehler)) << fehler.toStdString();
    EXPECT_EQ(gelesen.Code(7, 7), ZelleMauer);
}

// A large playfield's source is saved on a thread as its file is: no edit meanwhile, Esc on the
// progress leaves every file of the source as it was (the JSON, its picture folder, no new file
// left beside them), even though the picture was already written beside its place when Esc came.
// Saved to the end, the source reads back as the playfield and the title is clean.
TEST_F(Werkstattfenster, a_large_playfields_source_is_saved_on_a_thread_and_esc_leaves_all_its_files_as_they_were) {
    Fenster->Neu(1024, 1024, 3, 2, 1);
    TWerkstattdokument& m = Fenster->Dokument();
    // A picture file of its own: the source stores it in "Gross-bilder".
    TSpielfelddaten werte = m.Werte();
    werte.Spielfeldbild = TBildeintrag{};
    werte.Spielfeldbild.Kodierung = TBildkodierung::Bilddatei;
    werte.Spielfeldbild.Kodierbyte = 2;
    werte.Spielfeldbild.Dateiname = "wiese.png";
    werte.Spielfeldbild.Dateidaten = Bildbytes(3072, 3072, 0x1e783c);
    werte.Spielfeldbild.Bild.Uebernehmen(QImage::fromData(werte.Spielfeldbild.Dateidaten));
    m.WerteAendern("Bild", werte);
    ASSERT_TRUE(QDir(Ordner.path()).mkpath("quelle"));
    const QString ordner = Ordner.filePath("quelle");
    const QString ziel = QDir(ordner).filePath("Gross.json");
    ASSERT_TRUE(Fenster->SpeichernUnter(ziel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Fenster->Beschaeftigt(); }, 120000));
    ASSERT_FALSE(m.Geaendert());
    // The stored picture is changed on the disk, so that a picture put back in its place shows.
    QString bild;
    for (const auto& [name, inhalt] : Bestand(ordner))
        if (name.startsWith("Gross-bilder/") && inhalt != "Ordner")
            bild = QDir(ordner).filePath(name);
    ASSERT_FALSE(bild.isEmpty());
    DateiAnlegen(bild, "anders");
    const std::map<QString, QByteArray> vorher = Bestand(ordner);

    THaltenderSchreiber h;
    Halten(h, [&h, ordner](const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                           const std::function<bool()>& festlegen) {
        // The writer takes its time with the last file, the JSON: Esc comes once its new file is
        // on the disk. A file whose place was taken before that would stay changed.
        return TWerkstattdatei::Speichern(modell, pfad, fehler, [&] {
            const QStringList neu = QDir(ordner).entryList({".Gross.json.zolk-neu.*"}, QDir::Files | QDir::Hidden);
            while (!neu.isEmpty() && !h.Los)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return festlegen();
        });
    });
    ASSERT_NO_FATAL_FAILURE(SpeichernAbbrechen(h.Begonnen));
    h.Los = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.Geschrieben != 0; }, 120000));
    EXPECT_EQ(h.Geschrieben, 1);
    EXPECT_EQ(Bestand(ordner), vorher);

    // Saved to the end: every file takes its place.
    ASSERT_NO_FATAL_FAILURE(SpeichernBisZumEnde(h));
    EXPECT_NE(DateiInhalt(bild), QByteArray("anders"));
    TWerkstattmodell gelesen;
    QString fehler;
    ASSERT_TRUE(TWerkstattdatei::Oeffnen(ziel, gelesen, fehler)) << fehler.toStdString();
    EXPECT_EQ(gelesen.Code(3, 3), ZelleMauer);
    EXPECT_TRUE(TWerkstattdatei::GleicheWerte(gelesen.Daten(), m.Modell().Daten()));
}

} // namespace

// A close asked for while a dialog of the take-over or of publishing is open closes that dialog
// first, as it does any dialog of the window: nothing is taken over, no further question opens,
// and the window closes once the dialog has unwound.
TEST_F(Werkstattfenster, a_close_during_a_take_over_or_publishing_dialog_closes_the_dialog_first) {
    for (const char* befehl : {"Ins Spiel", "&Veröffentlichen"}) {
        SCOPED_TRACE(befehl);
        std::unique_ptr<TWerkstattfenster> fenster = Oeffnen(Datei);
        QString offen;
        bool blieb = true;
        int weitere = 0;
        // Anything opening after it is a question the close should not have let through.
        TDialogbeobachter danach;
        danach.Antwort = [&](QWidget* w) {
            ++weitere;
            w->close();
        };
        TDialogbeobachter beobachter;
        beobachter.Antwort = [&](QWidget* dialog) {
            offen = QString::fromLatin1(dialog->metaObject()->className());
            EXPECT_FALSE(fenster->close());
            blieb = dialog->isVisible();
            if (blieb)
                dialog->close();
            danach.Warten();
        };
        beobachter.Warten();
        Aktion(*fenster, QString::fromUtf8(befehl))->trigger();
        EXPECT_FALSE(offen.isEmpty());
        EXPECT_FALSE(blieb);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fenster->isVisible(); }));
        EXPECT_EQ(fenster->Schliessen().Zustand(), TSchliessablauf::TZustand::Geschlossen);
        QTest::qWait(100);
        EXPECT_EQ(weitere, 0);
        EXPECT_TRUE(QDir(Ordner.filePath("spiel/Spielfelder")).entryList(QDir::Files).isEmpty());
    }
}

// Clipboard data whose cells cannot be had: reading them fails as an allocation does.
class TSpeicherloseDaten : public QMimeData {
public:
    QStringList formats() const override { return {QString::fromLatin1(TWerkstattbereich::MimeTyp)}; }
    bool hasFormat(const QString& typ) const override { return formats().contains(typ); }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override { throw std::bad_alloc(); }
};

// An allocation that fails in the handler of a command fails that command with a message, never
// the program: by a key, through the clipboard, by a click on a button of the values panel. The
// document stays as it was, and the workshop goes on.
TEST_F(Werkstattfenster, a_failed_allocation_in_a_handler_fails_that_command_with_a_message) {
    struct TFall {
        const char* Name;
        std::function<void()> Tun;
    };
    const auto ohneSpeicher = [this] {
        Fenster->Dateiwahl = [](bool, const QString&, const QString&) -> QString { throw std::bad_alloc(); };
    };
    const std::vector<TFall> faelle = {
        {"Öffnen mit Strg+O",
         [&] {
             ohneSpeicher();
             Taste(Qt::Key_O, Qt::ControlModifier);
         }},
        {"Einfügen mit Strg+V",
         [&] {
             QGuiApplication::clipboard()->setMimeData(new TSpeicherloseDaten);
             Taste(Qt::Key_V, Qt::ControlModifier);
         }},
        {"Klick auf „Spielfeldbild importieren …“",
         [&] {
             ohneSpeicher();
             QPushButton* knopf = nullptr;
             for (QPushButton* k : Fenster->Werte().findChildren<QPushButton*>())
                 if (k->text().startsWith("Spielfeldbild importieren"))
                     knopf = k;
             ASSERT_NE(knopf, nullptr);
             for (QWidget* w = knopf; w != nullptr; w = w->parentWidget())
                 if (const int i = Fenster->Werte().indexOf(w); i >= 0)
                     Fenster->Werte().setCurrentIndex(i);
             QTest::mouseClick(knopf, Qt::LeftButton);
         }},
    };
    TWerkstattdokument& m = Fenster->Dokument();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Aktivieren();
        const size_t schritte = m.Schrittanzahl();
        const QString pfad = m.Pfad();
        const TSpielfelddaten vorher = m.Daten();
        QString text;
        TDialogbeobachter beobachter;
        beobachter.Antwort = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                text = box->text();
            w->close();
        };
        beobachter.Warten();
        fall.Tun();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }));
        EXPECT_TRUE(text.contains("Zu wenig Speicher")) << text.toStdString();
        EXPECT_EQ(m.Schrittanzahl(), schritte);
        EXPECT_EQ(m.Pfad(), pfad);
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(m.Daten(), vorher));
        EXPECT_TRUE(Fenster->isVisible());
    }
    // The workshop goes on.
    Fenster->Dateiwahl = [](bool, const QString&, const QString&) { return QString(); };
    Fenster->WerkzeugWaehlen(static_cast<int>(TWerkzeug::Stift));
    Fenster->PinselWaehlen(1);
    Ziehen({1, 1}, {1, 1});
    EXPECT_EQ(m.Code(1, 1), ZelleMauer);
}

// On a large playfield a paste, a mirror and a turn are computed on a thread: each lands as the
// same exact step as at once (a turn right after a paste joins it), and undo and redo give the
// grid back cell for cell.
TEST_F(Werkstattfenster, paste_mirror_and_turn_of_a_large_playfield_run_on_a_thread_and_undo_exactly) {
    Fenster->Neu(1024, 1024, 3, 2, 1);
    TWerkstattdokument& m = Fenster->Dokument();
    Fenster->ZoomWaehlen(1.0);
    const auto fertig = [&] { return QTest::qWaitFor([&] { return !Fenster->Beschaeftigt(); }, 60000); };
    m.Pinseln(0, 0, ZelleMauer);
    m.Pinseln(5, 0, ZelleMauer);
    m.Pinseln(2, 1, ZelleMauer);
    m.Pinseln(3, 1, ZelleMauer);
    const auto codes = [&] {
        std::vector<int32_t> c;
        for (int32_t y = 0; y < m.Zeilen(); ++y)
            for (int32_t x = 0; x < m.Spalten(); ++x)
                c.push_back(m.Code(x, y));
        return c;
    };
    const std::vector<int32_t> anfang = codes();
    const size_t schritte = m.Schrittanzahl();

    Aktivieren();
    Taste(Qt::Key_A, Qt::ControlModifier);
    Taste(Qt::Key_X);
    ASSERT_TRUE(fertig());
    EXPECT_EQ(m.Code(1023, 0), ZelleMauer);
    EXPECT_EQ(m.Code(1018, 0), ZelleMauer);
    EXPECT_EQ(m.Code(0, 0), ZelleFrei);
    EXPECT_TRUE(m.Verlauf().back().startsWith("Waagerecht gespiegelt")) << m.Verlauf().back().toStdString();
    const std::vector<int32_t> gespiegelt = codes();
    ASSERT_TRUE(m.Rueckgaengig());
    EXPECT_EQ(codes(), anfang);
    ASSERT_TRUE(m.Wiederholen());
    EXPECT_EQ(codes(), gespiegelt);
    ASSERT_TRUE(m.Rueckgaengig());

    // A 3 x 1 row pasted over the walls at (2, 1) and (3, 1), then turned: one step, the walls back.
    TWerkstattbereich reihe(3, 1);
    for (int32_t x = 0; x < 3; ++x)
        reihe.Setzen(x, 0, 200);
    auto* daten = new QMimeData;
    daten->setData(TWerkstattbereich::MimeTyp, reihe.Bytes());
    QGuiApplication::clipboard()->setMimeData(daten);
    // Pasted at the selection: a cell at (1, 1), the mouse off the grid.
    QEvent weg(QEvent::Leave);
    QApplication::sendEvent(&Fenster->Ansicht(), &weg);
    m.Auswahl().Ort = TZolkElemente(1, 1);
    m.Auswahl().Bereich = TWerkstattbereich(1, 1, ZelleFrei);
    m.AuswahlGeaendert();
    Fenster->Ansicht().setFocus();
    Taste(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(fertig());
    EXPECT_EQ(m.Code(3, 1), 200);
    Taste(Qt::Key_Z);
    ASSERT_TRUE(fertig());
    EXPECT_EQ(m.Schrittanzahl(), schritte + 1);
    EXPECT_EQ(m.Code(1, 1), 200);
    EXPECT_EQ(m.Code(1, 3), 200);
    EXPECT_EQ(m.Code(2, 1), ZelleMauer);
    EXPECT_EQ(m.Code(3, 1), ZelleMauer);
    ASSERT_TRUE(m.Rueckgaengig());
    EXPECT_EQ(codes(), anfang);
}
