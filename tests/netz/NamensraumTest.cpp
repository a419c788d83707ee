// SPDX-License-Identifier: GPL-3.0-or-later
// Host names that a name server never answers. The tests run this program again in a network
// and mount namespace of its own: there only 127.0.0.1 exists, and /etc/resolv.conf names a
// name server on 127.0.0.1 that takes every question and never answers, so each look-up waits
// for the system resolver's own time-out. A close and an Esc must not wait for it.
#include "Testserver.h"
#include "app/Unit1.h"
#include "game/Zolk.h"
#include "netz/Downloaddienst.h"
#include "netz/Katalog.h"
#include "netz/Namensaufloesung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* Innen = "ZOLK_NAMENSRAUM";

// The name server that never answers; it notes the names it was asked for.
class TStummerNamensserver {
public:
    TStummerNamensserver() {
        Bereit = Sockel.bind(QHostAddress::LocalHost, 53);
        QObject::connect(&Sockel, &QUdpSocket::readyRead, [this] {
            while (Sockel.hasPendingDatagrams()) {
                const QByteArray frage = Sockel.receiveDatagram().data();
                // The question's name after the 12 bytes of the header, as labels.
                QStringList teile;
                for (qsizetype i = 12; i < frage.size() && frage[i] != 0;) {
                    const int laenge = static_cast<unsigned char>(frage[i]);
                    teile.append(QString::fromLatin1(frage.mid(i + 1, laenge)));
                    i += laenge + 1;
                }
                const QString name = teile.join(u'.');
                if (!Namen.contains(name))
                    Namen.append(name);
            }
        });
    }
    bool Bereit = false;
    QStringList Namen;

private:
    QUdpSocket Sockel;
};

class NamenloserServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(Innen))
            GTEST_SKIP() << "only inside the namespace the test Namensraum makes";
        // A new network namespace starts with its loopback down.
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq schnittstelle{};
        std::strncpy(schnittstelle.ifr_name, "lo", IFNAMSIZ - 1);
        ASSERT_EQ(::ioctl(s, SIOCGIFFLAGS, &schnittstelle), 0);
        schnittstelle.ifr_flags |= IFF_UP;
        ASSERT_EQ(::ioctl(s, SIOCSIFFLAGS, &schnittstelle), 0);
        ::close(s);
        Namensserver = std::make_unique<TStummerNamensserver>();
        ASSERT_TRUE(Namensserver->Bereit);
    }

    std::unique_ptr<TStummerNamensserver> Namensserver;
    QTemporaryDir Ordner;
};

// The catalogue's host never resolves: the close box during the look-up ends the game while the
// look-up still runs, abandoned.
TEST_F(NamenloserServer, a_close_during_a_name_lookup_ends_the_game_without_waiting_for_it) {
    ASSERT_TRUE(TDownloaddienst::EigeneNamensaufloesung());
    auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
    fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
    fenster->ServerSetzen(QStringLiteral("katalog.zolk.invalid"));
    fenster->Downloaddienst().VerbindenMs = 60000;
    fenster->Downloaddienst().StilleMs = 60000;
    bool lief = false;
    QTimer::singleShot(500, [&] {
        lief = fenster->Downloaddienst().Laeuft();
        fenster->close();
    });
    fenster->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->Spiel() == nullptr; }, 5000));
    EXPECT_TRUE(lief);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(Namensserver->Namen.contains(QStringLiteral("katalog.zolk.invalid"))) << Namensserver->Namen.join(' ').toStdString();
    EXPECT_GT(TNamensaufloesung::Laufend(), 0); // the system's look-up still waits for its answer
    EXPECT_TRUE(QFile::exists(QDir(Ordner.path()).filePath("Daten.dat")));
}

// A walk through 15 playfields whose hosts never resolve: one Esc during the first look-up ends
// the walk; no other name is asked for.
TEST_F(NamenloserServer, one_esc_ends_a_walk_through_names_that_never_resolve) {
    TTestserver server;
    std::vector<TKatalogeintrag> felder;
    for (int i = 0; i < 15; ++i)
        felder.push_back({100 + i, "Feld" + std::to_string(i), "http://feld" + std::to_string(i) + ".zolk.invalid/f.spf"});
    server.Anlegen("/daten/zolk/spielfelder/Spielfelder.dat", TKatalog::Schreiben(felder));
    auto fenster = std::make_unique<TForm1>(Ordner.path(), std::make_unique<TStummerKlang>());
    fenster->Meldungsfenster = [](const QString&, const QString&) { return TAntwort::OK; };
    fenster->ServerSetzen(server.HostMitPort());
    fenster->Downloaddienst().VerbindenMs = 60000;
    fenster->Downloaddienst().StilleMs = 60000;
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    QTest::qWait(100);
    ASSERT_EQ(fenster->Spielliste().size(), 15u);
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (Namensserver->Namen.contains(QStringLiteral("feld0.zolk.invalid"))) {
            esc.stop();
            QTest::keyClick(fenster.get(), Qt::Key_Escape);
        }
    });
    esc.start(20);
    QTest::keyClick(fenster.get(), Qt::Key_S);
    EXPECT_FALSE(esc.isActive());
    EXPECT_EQ(Namensserver->Namen, QStringList{QStringLiteral("feld0.zolk.invalid")});
    EXPECT_FALSE(fenster->Spiel()->Laeuft());
    EXPECT_FALSE(fenster->DownloadLaeuft());
    fenster->close();
}

} // namespace

// Runs the tests above in a namespace of their own (see the top of the file).
TEST(Namensraum, lookups_that_never_end_hold_neither_the_close_nor_esc) {
    if (qEnvironmentVariableIsSet(Innen))
        GTEST_SKIP() << "inside already";
    QTemporaryDir ordner;
    const QString konf = QDir(ordner.path()).filePath(QStringLiteral("resolv.conf"));
    {
        QFile datei(konf);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("nameserver 127.0.0.1\noptions timeout:5 attempts:2\n");
    }
    QProcess lauf;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(Innen), QStringLiteral("1"));
    lauf.setProcessEnvironment(umgebung);
    lauf.setProcessChannelMode(QProcess::MergedChannels);
    lauf.start(QStringLiteral("unshare"),
               {QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount --bind \"$0\" /etc/resolv.conf && exec \"$1\" --gtest_filter='NamenloserServer.*'"),
                konf, QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(lauf.waitForFinished(120000));
    const QString ausgabe = QString::fromLocal8Bit(lauf.readAll());
    if (lauf.exitCode() != 0 && ausgabe.contains(QStringLiteral("Operation not permitted")) &&
        !ausgabe.contains(QStringLiteral("[ RUN")))
        GTEST_SKIP() << "no namespaces here: " << ausgabe.toStdString();
    EXPECT_EQ(lauf.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << ausgabe.toStdString();
}
