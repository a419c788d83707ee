// SPDX-License-Identifier: GPL-3.0-or-later
// A user folder that cannot be written is told when it matters: at the start, and at the moment a
// save fails, once per file until a save of that file succeeds again.
#include "../level/Spielfeldbau.h"
#include "Dialogbeobachter.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "highscore/SpielernameEingabe.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Spielfeldbau;

class SpeicherfehlerTest : public ::testing::Test {
protected:
    QTemporaryDir Wurzel;
    QString Daten;    // the bundled playfields
    QString Benutzer; // the user folder: a plain file stands where it should be, so that no save
                      // can succeed (whoever runs the test)
    QStringList Meldungen;

    void SetUp() override {
        Daten = Wurzel.filePath("daten");
        Benutzer = Wurzel.filePath("benutzer");
        Schreiben(Daten, "Eins.spf",
                  Plan({"#######", "#....g#", "#######"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
        Sperren();
    }
    void Sperren() {
        QDir(Benutzer).removeRecursively();
        QFile datei(Benutzer);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    void Freigeben() {
        QFile::remove(Benutzer);
        ASSERT_TRUE(QDir().mkpath(Benutzer));
    }
    QString Fehler(const char* datei) const {
        return QStringLiteral("Dateifehler: Fehler beim speichern der Datei: ") +
               QDir::toNativeSeparators(QDir(Benutzer).filePath(QString::fromLatin1(datei)));
    }

    std::unique_ptr<TForm1> Fenster() {
        auto fenster =
            std::make_unique<TForm1>(TSpielordner(Benutzer, Daten), std::make_unique<TStummerKlang>());
        fenster->Meldungsfenster = [this](const QString& text, const QString& titel) {
            Meldungen.append(titel + QStringLiteral(": ") + text);
            return TAntwort::OK;
        };
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QTest::qWait(100);
        return fenster;
    }
};

TEST_F(SpeicherfehlerTest, each_failed_save_is_told_when_it_happens_once_until_it_succeeds_again) {
    auto fenster = Fenster();
    // At the start: the folder, and what will not be kept; the game plays all the same.
    ASSERT_EQ(Meldungen.size(), 1);
    EXPECT_TRUE(Meldungen[0].startsWith(QStringLiteral("Dateifehler: Im Ordner „") +
                                        QDir::toNativeSeparators(Benutzer) +
                                        QStringLiteral("“ kann nichts gespeichert werden")))
        << Meldungen[0].toStdString();
    EXPECT_TRUE(Meldungen[0].contains(QStringLiteral("Bestenliste, Einstellungen, eigene Tasten")));
    Meldungen.clear();

    // The sound switch: told at the first press, not at the next ones.
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(Meldungen, QStringList{Fehler("Eigenes.ini")});
    QTest::keyClick(fenster.get(), Qt::Key_M);
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(Meldungen.size(), 1);
    EXPECT_FALSE(fenster->TonAn());

    // A result: told as it goes into the book.
    Meldungen.clear();
    TDialogbeobachter name;
    name.Antwort = NamenEingeben(QStringLiteral("Jörg"));
    name.Warten();
    QTest::keyClick(fenster.get(), Qt::Key_S);
    QTest::keyClick(fenster.get(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !fenster->Spiel()->Laeuft() && !fenster->Spiel()->AktionLaeuft(); }, 10000));
    QTest::qWait(20);
    // The name given goes to the settings at once, which fail too.
    EXPECT_EQ(Meldungen.count(Fehler("Bestenliste.dat")), 1) << Meldungen.join('\n').toStdString();
    EXPECT_EQ(Meldungen.count(Fehler("Daten.dat")), 1) << Meldungen.join('\n').toStdString();
    EXPECT_TRUE(fenster->Ungesichert());

    // The folder can be written again: the next switch that changes the file is kept and says
    // nothing (the first one is back at the defaults an absent file stands for); broken once
    // more, it is told again.
    Freigeben();
    Meldungen.clear();
    QTest::keyClick(fenster.get(), Qt::Key_M);
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_TRUE(QFile::exists(QDir(Benutzer).filePath("Eigenes.ini")));
    EXPECT_FALSE(Meldungen.contains(Fehler("Eigenes.ini")));
    Sperren();
    QTest::keyClick(fenster.get(), Qt::Key_M);
    EXPECT_EQ(Meldungen.count(Fehler("Eigenes.ini")), 1);

    // The close: every file fails still, and each was told already.
    Meldungen.clear();
    fenster->close();
    EXPECT_EQ(fenster->Spiel(), nullptr);
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join('\n').toStdString();
    EXPECT_TRUE(fenster->Ungesichert());
}

// A folder that stops taking files during the run is told at the close, file by file; one that
// takes them says nothing.
TEST_F(SpeicherfehlerTest, the_close_tells_what_it_could_not_save) {
    for (const bool gesperrt : {false, true}) {
        SCOPED_TRACE(gesperrt);
        Freigeben();
        Meldungen.clear();
        auto fenster = Fenster();
        QTest::keyClick(fenster.get(), Qt::Key_M);
        EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join('\n').toStdString();
        if (gesperrt)
            Sperren();
        fenster->close();
        EXPECT_EQ(fenster->Spiel(), nullptr);
        const QStringList erwartet =
            gesperrt ? QStringList{Fehler("Daten.dat"), Fehler("Bestenliste.dat")} : QStringList{};
        EXPECT_EQ(Meldungen, erwartet);
        EXPECT_EQ(fenster->Ungesichert(), gesperrt);
        EXPECT_FALSE(QFile::exists(QDir(Benutzer).filePath(".Schreibprobe")));
    }
}

} // namespace
