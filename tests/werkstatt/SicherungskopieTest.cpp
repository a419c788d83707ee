// SPDX-License-Identifier: GPL-3.0-or-later
#include "../level/Spielfeldbau.h"
#include "Testhilfen.h"
#include "level/Spielfeldmatrix.h"
#include "werkstatt/modell/Sicherungskopie.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Werkstattmodell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Spielfeldbau;

TWerkstattmodell Modell() {
    TWerkstattmodell m;
    m.Uebernehmen(Plan({"......", "..g...", "....g."}, {{0, 0}, {1, 0}, {2, 0}}));
    m.Anwenden(m.Zellschritt("Linie", TWerkstattmodell::Linienzellen(0, 2, 3, 2, false), ZelleMauer), false);
    return m;
}

QStringList Angeboten(const QString& ordner) {
    QStringList namen;
    for (const auto& fund : TSicherungskopie::Liegengebliebene(ordner))
        namen.append(QFileInfo(fund.Notiz).completeBaseName());
    return namen;
}

class Sicherungskopie : public ::testing::Test {
protected:
    QTemporaryDir Ordner;
    QString Kopien() const { return Ordner.filePath("kopien"); }
    QString Datei() const { return Ordner.filePath("Feld.spf"); }
    void SetUp() override {
        QString fehler;
        TWerkstattmodell m;
        m.Uebernehmen(Plan({"......", "..g...", "....g."}, {{0, 0}, {1, 0}, {2, 0}}));
        ASSERT_TRUE(TWerkstattdatei::SpielfeldSpeichern(m, Datei(), fehler)) << fehler.toStdString();
    }
};

// A session's copy carries a random name of its own (never the process id) and is offered only
// when its session no longer holds the lock, whatever runs under any process id; a finder holds
// the lock of what it found, so a second starting workshop does not offer it at the same time.
TEST_F(Sicherungskopie, a_copy_is_offered_exactly_when_its_lock_is_free) {
    const TWerkstattmodell m = Modell();
    QString fehler;
    auto sitzung = std::make_unique<TSicherungskopie>(Kopien());
    const QString name = sitzung->Kennung();
    EXPECT_NE(name, QString::number(QCoreApplication::applicationPid()));
    EXPECT_NE(name, TSicherungskopie(Kopien()).Kennung());
    ASSERT_TRUE(sitzung->Schreiben(m, Datei(), fehler)) << fehler.toStdString();
    EXPECT_TRUE(sitzung->Vorhanden());
    // Running: not offered, not even to another session of this very process.
    EXPECT_TRUE(Angeboten(Kopien()).isEmpty());

    // A copy named after a process that runs (an older workshop's form) has no lock held: offered.
    QFile::copy(QDir(Kopien()).filePath(name + ".spf"), QDir(Kopien()).filePath("1.spf"));
    QFile::copy(QDir(Kopien()).filePath(name + ".json"), QDir(Kopien()).filePath("1.json"));
    EXPECT_EQ(Angeboten(Kopien()), QStringList{"1"});

    // The session ends without saving (as a kill does): its lock is free, its copy offered.
    sitzung.reset();
    EXPECT_EQ(Angeboten(Kopien()).size(), 2);
    {
        const auto funde = TSicherungskopie::Liegengebliebene(Kopien());
        ASSERT_EQ(funde.size(), 2u);
        // While one finder holds them, another finds none.
        EXPECT_TRUE(Angeboten(Kopien()).isEmpty());
        TWerkstattdokument geladen;
        const auto& fund = funde[0].Notiz.endsWith(name + ".json") ? funde[0] : funde[1];
        ASSERT_TRUE(TSicherungskopie::Laden(fund, geladen, fehler)) << fehler.toStdString();
        EXPECT_TRUE(TWerkstattdatei::GleicheWerte(geladen.Daten(), m.Daten()));
        EXPECT_TRUE(geladen.Geaendert());
        EXPECT_EQ(fund.Pfad, Datei());
        TSicherungskopie::Verwerfen(fund);
    }
    EXPECT_EQ(Angeboten(Kopien()), QStringList{"1"});
    EXPECT_FALSE(QFile::exists(QDir(Kopien()).filePath(name + ".sperre")));
}

// Two sessions side by side (as two runs in PID namespaces, both PID 2): neither offers nor
// removes the other's copy; a copy found without its lock is never removed.
TEST_F(Sicherungskopie, no_session_removes_another_sessions_copy) {
    const TWerkstattmodell m = Modell();
    QString fehler;
    TSicherungskopie erste(Kopien());
    TSicherungskopie zweite(Kopien());
    ASSERT_TRUE(erste.Schreiben(m, Datei(), fehler)) << fehler.toStdString();
    ASSERT_TRUE(zweite.Schreiben(m, QString(), fehler)) << fehler.toStdString();
    zweite.Entfernen();
    EXPECT_TRUE(erste.Vorhanden());
    EXPECT_FALSE(zweite.Vorhanden());
    EXPECT_TRUE(Angeboten(Kopien()).isEmpty());

    TSicherungskopie::TFund fremd;
    fremd.Notiz = QDir(Kopien()).filePath(erste.Kennung() + ".json");
    fremd.Spielfeld = QDir(Kopien()).filePath(erste.Kennung() + ".spf");
    TSicherungskopie::Verwerfen(fremd);
    EXPECT_TRUE(erste.Vorhanden());
    // A lock file left by a session that ended without a copy goes; a held one stays.
    DateiAnlegen(QDir(Kopien()).filePath("0123456789abcdef.sperre"), {});
    EXPECT_TRUE(Angeboten(Kopien()).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(Kopien()).filePath("0123456789abcdef.sperre")));
    EXPECT_TRUE(QFile::exists(QDir(Kopien()).filePath(zweite.Kennung() + ".sperre")));
}

// Where no copy can be kept, Schreiben says so with the folder: a folder that cannot be made, a
// folder where nothing can be written.
TEST_F(Sicherungskopie, a_copy_that_cannot_be_written_says_why) {
    const TWerkstattmodell m = Modell();
    DateiAnlegen(Ordner.filePath("datei"), "kein Ordner");
    QString fehler;
    TSicherungskopie unmoeglich(Ordner.filePath("datei/kopien"));
    EXPECT_FALSE(unmoeglich.Sperren(fehler));
    EXPECT_FALSE(unmoeglich.Schreiben(m, Datei(), fehler));
    EXPECT_TRUE(fehler.contains(Ordner.filePath("datei/kopien"))) << fehler.toStdString();
    EXPECT_FALSE(unmoeglich.Vorhanden());
    if (::geteuid() != 0) { // root writes into any folder
        QDir().mkpath(Kopien());
        ::chmod(QFile::encodeName(Kopien()).constData(), 0555);
        TSicherungskopie gesperrt(Kopien());
        EXPECT_FALSE(gesperrt.Schreiben(m, Datei(), fehler));
        EXPECT_TRUE(fehler.contains(Kopien())) << fehler.toStdString();
        ::chmod(QFile::encodeName(Kopien()).constData(), 0755);
    }
}

// The copy notes the maker's file as it was (size, time, inode, checksum): a file changed since
// is named with the change, the same bytes touched or put back are no change.
TEST_F(Sicherungskopie, a_change_of_the_makers_file_since_the_copy_is_named) {
    const TWerkstattmodell m = Modell();
    QString fehler;
    const QByteArray vorher = DateiInhalt(Datei());
    const auto aenderung = [&] {
        auto sitzung = std::make_unique<TSicherungskopie>(Kopien());
        EXPECT_TRUE(sitzung->Schreiben(m, Datei(), fehler)) << fehler.toStdString();
        return sitzung;
    };
    const auto text = [&] {
        const auto funde = TSicherungskopie::Liegengebliebene(Kopien());
        EXPECT_EQ(funde.size(), 1u);
        return funde.empty() ? QString("-") : TSicherungskopie::Aenderung(funde[0]);
    };
    auto sitzung = aenderung();
    sitzung.reset();
    EXPECT_EQ(text(), QString());

    // The same bytes written anew (another inode, another time): no change.
    QFile::remove(Datei());
    DateiAnlegen(Datei(), vorher);
    EXPECT_EQ(text(), QString());

    // Other bytes: the time and both sizes.
    DateiAnlegen(Datei(), vorher + "mehr");
    const QString geaendert = text();
    EXPECT_TRUE(geaendert.contains("geändert")) << geaendert.toStdString();
    EXPECT_TRUE(geaendert.contains(QString("statt %1 Bytes").arg(vorher.size()))) << geaendert.toStdString();

    // The same size, other bytes.
    QByteArray anders = vorher;
    anders[anders.size() - 1] = static_cast<char>(anders.back() ^ 1);
    DateiAnlegen(Datei(), anders);
    EXPECT_TRUE(text().contains("gleich groß")) << text().toStdString();

    QFile::remove(Datei());
    EXPECT_TRUE(text().contains("gelöscht")) << text().toStdString();
}

} // namespace
