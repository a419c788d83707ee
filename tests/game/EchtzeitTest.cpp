// SPDX-License-Identifier: GPL-3.0-or-later
// Realtime scheduling through a stand-in RealtimeKit on a private D-Bus: granted, refused and
// absent, the game plays its attempt in each case; the tick thread and the main thread run with
// the policy the service gave, and the main thread is back to ordinary scheduling once the
// attempt has ended.
#include "Spielhilfen.h"
#include "level/Spielfeldbau.h"

#include "common/Echtzeit.h"
#include "highscore/Spielernamenfrage.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sched.h>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Spielfeldbau;

enum class TAntwortart { Gewaehrt, Verweigert };

// RealtimeKit's interface as the game uses it: the limits as properties, and the request for a
// thread of this process, which it grants as the real service does (round-robin, reset on fork,
// only once RLIMIT_RTTIME is set no higher than its limit) or refuses. Like the real service it
// takes a moment to answer. Lives in a thread of its own, so that the game's blocking calls are
// answered.
class TRealtimeKit : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ MaxRealtimePriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ RTTimeUSecMax)

public:
    explicit TRealtimeKit(TAntwortart art) : Art(art) {}

    int MaxRealtimePriority() const { return 20; }
    qlonglong RTTimeUSecMax() const { return Grenze; }

    // The threads asked for.
    std::set<pid_t> Gefragt() const {
        const std::lock_guard sperre(Sperre);
        return Threads;
    }

public slots:
    void MakeThreadRealtimeWithPID(qulonglong prozess, qulonglong thread, uint prioritaet) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rlimit grenze{};
        getrlimit(RLIMIT_RTTIME, &grenze);
        const bool begrenzt = grenze.rlim_max != RLIM_INFINITY && grenze.rlim_max <= static_cast<rlim_t>(Grenze);
        const bool gewaehrt = Art == TAntwortart::Gewaehrt && prozess == static_cast<qulonglong>(getpid()) &&
                              begrenzt && prioritaet >= 1 && prioritaet <= 20;
        if (gewaehrt) {
            const sched_param parameter{static_cast<int>(prioritaet)};
            sched_setscheduler(static_cast<pid_t>(thread), SCHED_RR | SCHED_RESET_ON_FORK, &parameter);
        }
        {
            const std::lock_guard sperre(Sperre);
            Threads.insert(static_cast<pid_t>(thread));
        }
        if (!gewaehrt)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Operation not permitted"));
    }

public:
    QString Verbindung;

private:
    static constexpr qlonglong Grenze = 200000;
    const TAntwortart Art;
    mutable std::mutex Sperre;
    std::set<pid_t> Threads;
};

// A D-Bus daemon of its own on a socket in a temporary folder, ended with the object.
class TPrivaterBus {
public:
    TPrivaterBus() {
        const QString konfiguration = QDir(Ordner.path()).filePath(QStringLiteral("bus.conf"));
        QFile datei(konfiguration);
        if (!datei.open(QIODevice::WriteOnly))
            return;
        datei.write(QStringLiteral(
                        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                        "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                        "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                        "<allow receive_sender=\"*\"/></policy></busconfig>\n")
                        .arg(Ordner.path())
                        .toUtf8());
        datei.close();
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + konfiguration, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!Daemon.waitForStarted(5000))
            return;
        while (!Daemon.canReadLine() && Daemon.waitForReadyRead(5000)) {
        }
        Adresse = QString::fromUtf8(Daemon.readLine()).trimmed();
    }
    ~TPrivaterBus() {
        Daemon.kill();
        Daemon.waitForFinished(5000);
    }

    QString Adresse;

private:
    QTemporaryDir Ordner;
    QProcess Daemon;
};

// A corridor long enough for a few dozen steps.
TSpielfelddaten Gang() {
    TSpielfelddaten d = Plan({"##################################", "#...............................g#",
                              "##################################"},
                             {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    d.Schrittdauer = 10;
    return d;
}

int Politik(pid_t thread) {
    return sched_getscheduler(thread) & ~SCHED_RESET_ON_FORK;
}

class EchtzeitTest : public ::testing::Test {
protected:
    TPrivaterBus Bus;
    QThread Dienstfaden;
    std::unique_ptr<TRealtimeKit> Dienst;
    QTemporaryDir Ordner;
    TTestfenster Fenster;
    TSpielernamenfrage Namensfrage;
    TKlangprotokoll Klang;

    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon fehlt";
        ASSERT_FALSE(Bus.Adresse.isEmpty());
        Dienstfaden.start();
    }

    void TearDown() override {
        if (Dienst) {
            QDBusConnection::disconnectFromBus(Dienst->Verbindung);
            // Deleted in its own thread.
            TRealtimeKit* dienst = Dienst.release();
            QMetaObject::invokeMethod(dienst, [dienst] { delete dienst; }, Qt::BlockingQueuedConnection);
        }
        Dienstfaden.quit();
        Dienstfaden.wait();
    }

    // The stand-in service on the bus, in its thread.
    void DienstAnmelden(TAntwortart art, const QString& name) {
        Dienst = std::make_unique<TRealtimeKit>(art);
        Dienst->Verbindung = name;
        QDBusConnection verbindung = QDBusConnection::connectToBus(Bus.Adresse, name);
        ASSERT_TRUE(verbindung.isConnected());
        Dienst->moveToThread(&Dienstfaden);
        ASSERT_TRUE(verbindung.registerObject(QStringLiteral("/org/freedesktop/RealtimeKit1"), Dienst.get(),
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(verbindung.registerService(QStringLiteral("org.freedesktop.RealtimeKit1")));
    }

    struct TBeobachtung MitDienst(TAntwortart art);

    std::shared_ptr<TEchtzeit> Echtzeit(const QString& name) {
        const QString adresse = Bus.Adresse;
        return std::make_shared<TEchtzeit>([adresse, name] { return QDBusConnection::connectToBus(adresse, name); });
    }
};

// One attempt along the corridor; while it runs the policies of the main thread and (once the
// service was asked) of the tick thread are noted at a step.
struct TBeobachtung {
    int Hauptthread = -1;
    int Tickthread = -1;
    int HauptthreadDanach = -1;
    bool Geschafft = false;
};

TBeobachtung Spielen(TZolk& spiel, TTestfenster& fenster, const QString& ordner, const TRealtimeKit* dienst) {
    Schreiben(ordner, "Gang.spf", Gang());
    fenster.Liste = {"Gang.spf"};
    spiel.SpielStarten();
    TBeobachtung b;
    if (!spiel.Laeuft())
        return b;
    const pid_t hauptthread = gettid();
    spiel.RundeStarten();
    b.Hauptthread = Politik(hauptthread);
    while (spiel.AktionLaeuft()) {
        if (dienst && b.Tickthread < 0) {
            for (const pid_t t : dienst->Gefragt())
                if (t != hauptthread)
                    b.Tickthread = Politik(t);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    b.HauptthreadDanach = Politik(hauptthread);
    b.Geschafft = spiel.Rundenausgang() == TRundenausgang::Geschafft;
    return b;
}

// An attempt with the stand-in service answering as told.
TBeobachtung EchtzeitTest::MitDienst(TAntwortart art) {
    const QString fall = art == TAntwortart::Gewaehrt ? QStringLiteral("gewaehrt") : QStringLiteral("verweigert");
    DienstAnmelden(art, QStringLiteral("dienst_") + fall);
    TZolk spiel(Ordner.path(), Fenster, Namensfrage, Klang, TBrowser());
    spiel.Echtzeit = Echtzeit(QStringLiteral("spiel_") + fall);
    return Spielen(spiel, Fenster, Ordner.path(), Dienst.get());
}

TEST_F(EchtzeitTest, granted_both_threads_run_round_robin_during_the_attempt_and_the_main_thread_drops_back) {
    const TBeobachtung b = MitDienst(TAntwortart::Gewaehrt);
    EXPECT_TRUE(b.Geschafft);
    EXPECT_EQ(b.Hauptthread, SCHED_RR);
    EXPECT_EQ(b.Tickthread, SCHED_RR);
    EXPECT_EQ(b.HauptthreadDanach, SCHED_OTHER);
    EXPECT_EQ(Dienst->Gefragt().size(), 2U);
    rlimit grenze{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &grenze), 0);
    EXPECT_EQ(grenze.rlim_max, 200000U);
    EXPECT_EQ(grenze.rlim_cur, 100000U);
}

// A thread granted realtime that then computes without blocking is dropped back by the soft
// limit, and the process lives on.
TEST_F(EchtzeitTest, a_realtime_thread_that_never_blocks_drops_back_instead_of_ending_the_process) {
    DienstAnmelden(TAntwortart::Gewaehrt, QStringLiteral("dienst_rechnen"));
    const std::shared_ptr<TEchtzeit> echtzeit = Echtzeit(QStringLiteral("spiel_rechnen"));
    bool angehoben = false;
    bool danach = true;
    std::thread rechner([&] {
        angehoben = echtzeit->ThreadAnheben() && TEchtzeit::ThreadInEchtzeit();
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < ende && TEchtzeit::ThreadInEchtzeit()) {
        }
        danach = TEchtzeit::ThreadInEchtzeit();
    });
    rechner.join();
    EXPECT_TRUE(angehoben);
    EXPECT_FALSE(danach);
}

TEST_F(EchtzeitTest, refused_the_attempt_runs_with_ordinary_scheduling) {
    const TBeobachtung b = MitDienst(TAntwortart::Verweigert);
    EXPECT_TRUE(b.Geschafft);
    EXPECT_EQ(b.Hauptthread, SCHED_OTHER);
    EXPECT_EQ(b.Tickthread, SCHED_OTHER);
    EXPECT_EQ(b.HauptthreadDanach, SCHED_OTHER);
    EXPECT_EQ(Dienst->Gefragt().size(), 2U);
    EXPECT_EQ(Klang.Anzahl(QStringLiteral("schritt.wav")), 27);
}

TEST_F(EchtzeitTest, absent_service_or_bus_the_attempt_runs_with_ordinary_scheduling) {
    for (const QString& adresse : {Bus.Adresse, QStringLiteral("unix:path=/nonexistent/zolk-bus")}) {
        SCOPED_TRACE(adresse.toStdString());
        Klang.Gespielt.clear();
        TZolk spiel(Ordner.path(), Fenster, Namensfrage, Klang, TBrowser());
        const QString name = QStringLiteral("spiel_ohne_%1").arg(adresse.size());
        spiel.Echtzeit = std::make_shared<TEchtzeit>([adresse, name] { return QDBusConnection::connectToBus(adresse, name); });
        const TBeobachtung b = Spielen(spiel, Fenster, Ordner.path(), nullptr);
        EXPECT_TRUE(b.Geschafft);
        EXPECT_EQ(b.Hauptthread, SCHED_OTHER);
        EXPECT_EQ(b.HauptthreadDanach, SCHED_OTHER);
        EXPECT_EQ(Klang.Anzahl(QStringLiteral("schritt.wav")), 27);
    }
}

} // namespace

#include "EchtzeitTest.moc"
