// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

// Answers HTTP requests on the test's thread with replies registered by path, and starts and stops
// helper processes such as a proxy. Annehmen() ties each new connection to Lesen(), which gathers
// bytes until the headers are complete, records the request in Liste and passes it to
// Beantworten(); that looks the path up in Antworten and plays out its behaviour. All of this
// needs a running event loop. TTestproxy writes a configuration, starts its process and relies on
// AufPortWarten() and ProzessBeenden() for the start and the end.
TTestserver::TTestserver() {
    Server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&Server, &QTcpServer::newConnection, this, [this] { Annehmen(); });
}

TTestserver::~TTestserver() {
    Schliessen();
}

QString TTestserver::HostMitPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

QString TTestserver::Adresse(const QString& pfad) const {
    return QStringLiteral("http://") + HostMitPort() + pfad;
}

// A second answer for the same path replaces the first. Register paths without a query, since
// Beantworten() cuts it off before the lookup.
void TTestserver::Anlegen(const QByteArray& pfad, TAntwort antwort) {
    Antworten.insert(pfad, std::move(antwort));
}

void TTestserver::Umleiten(const QByteArray& pfad, const QByteArray& ziel, int status) {
    Anlegen(pfad, TAntwort{status, {}, {{"Location", ziel}}});
}

int TTestserver::AnzahlFuer(const QByteArray& pfad) const {
    int anzahl = 0;
    for (const TAnfrage& anfrage : Liste)
        if (anfrage.Ziel == pfad || anfrage.Ziel.endsWith(HostMitPort().toLatin1() + pfad))
            ++anzahl;
    return anzahl;
}

void TTestserver::Schliessen() {
    Server.close();
    // Finds the sockets because Annehmen() made them children of this object. Their deletion is
    // deferred with deleteLater, so the list stays valid during the loop.
    for (QTcpSocket* verbindung : findChildren<QTcpSocket*>())
        verbindung->abort();
}

void TTestserver::Annehmen() {
    // One signal may stand for several waiting connections, so take them until none is left.
    while (QTcpSocket* verbindung = Server.nextPendingConnection()) {
        verbindung->setParent(this);
        QObject::connect(verbindung, &QTcpSocket::readyRead, this, [this, verbindung] { Lesen(verbindung); });
        QObject::connect(verbindung, &QTcpSocket::disconnected, verbindung, &QObject::deleteLater);
    }
}

void TTestserver::Lesen(QTcpSocket* verbindung) {
    // A request may arrive in pieces, so the bytes so far are kept on the socket itself. After
    // "GET /a HT" the blank line is missing and the call returns; the next call sees both pieces
    // joined.
    QByteArray puffer = verbindung->property("puffer").toByteArray() + verbindung->readAll();
    verbindung->setProperty("puffer", puffer);
    const qsizetype ende = puffer.indexOf("\r\n\r\n");
    // One answer per connection: bytes that come after the headers, such as a request body, must
    // not set off a second one.
    if (ende < 0 || verbindung->property("beantwortet").toBool())
        return;
    verbindung->setProperty("beantwortet", true);
    const QList<QByteArray> zeilen = puffer.left(ende).split('\n');
    TAnfrage anfrage;
    // value() gives an empty array for a missing part, so a broken request line leaves fields
    // empty instead of reading past the list.
    const QList<QByteArray> teile = zeilen.value(0).trimmed().split(' ');
    anfrage.Methode = teile.value(0);
    anfrage.Ziel = teile.value(1);
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const qsizetype doppelpunkt = zeilen[i].indexOf(':');
        if (doppelpunkt > 0)
            anfrage.Kopf.insert(zeilen[i].left(doppelpunkt).trimmed().toLower(), zeilen[i].mid(doppelpunkt + 1).trimmed());
    }
    // Recorded before the answer, so requests that get a 404 or no answer at all are counted as
    // well.
    Liste.push_back(anfrage);
    Beantworten(verbindung, anfrage);
}

void TTestserver::Beantworten(QTcpSocket* verbindung, const TAnfrage& anfrage) {
    QByteArray pfad = anfrage.Ziel;
    if (pfad.startsWith("http://")) // forwarded as an absolute address
        pfad = pfad.mid(pfad.indexOf('/', 7));
    if (pfad.contains('?'))
        pfad.truncate(pfad.indexOf('?'));
    TAntwort antwort{404, "nicht da", {}};
    if (Antworten.contains(pfad))
        antwort = Antworten.value(pfad);

    // The connection stays open, so the client waits until it gives up or Schliessen() drops it.
    if (antwort.Verhalten == TVerhalten::Stocken)
        return;
    if (antwort.Verhalten == TVerhalten::Roh) {
        verbindung->write(antwort.Koerper);
        // disconnectFromHost() sends what is still buffered before it closes; abort() would
        // discard it.
        verbindung->disconnectFromHost();
        return;
    }
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(antwort.Status) + " Status\r\n";
    if (antwort.Verhalten != TVerhalten::OhneLaenge)
        kopf += "Content-Length: " + QByteArray::number(antwort.Koerper.size()) + "\r\n";
    for (const auto& [name, wert] : antwort.Kopf)
        kopf += name + ": " + wert + "\r\n";
    kopf += "Connection: close\r\n\r\n";
    verbindung->write(kopf);

    switch (antwort.Verhalten) {
    case TVerhalten::Abbrechen:
        // Of 1001 bytes announced 500 are sent. Without the flush, abort() would throw away even
        // these.
        verbindung->write(antwort.Koerper.left(antwort.Koerper.size() / 2));
        verbindung->flush();
        verbindung->abort();
        return;
    case TVerhalten::Tropfen: {
        // The timer belongs to the socket, so it ends with it when the client hangs up.
        auto* takt = new QTimer(verbindung);
        auto rest = std::make_shared<QByteArray>(antwort.Koerper);
        // At least one byte a tick, or the rest would never become empty.
        const int groesse = std::max(antwort.Tropfengroesse, 1);
        // With 5 bytes and a size of 2 the ticks send 2, 2 and 1; the fourth finds nothing left
        // and closes.
        QObject::connect(takt, &QTimer::timeout, verbindung, [verbindung, rest, takt, groesse] {
            if (rest->isEmpty()) {
                takt->stop();
                verbindung->disconnectFromHost();
                return;
            }
            verbindung->write(rest->left(groesse));
            rest->remove(0, std::min<qsizetype>(groesse, rest->size()));
        });
        takt->start(antwort.Tropfentakt);
        return;
    }
    case TVerhalten::OhneLaenge:
        // The close ends the body; it comes a moment after the bytes, as from a real server, so
        // that the client does not see the close before the last bytes.
        verbindung->write(antwort.Koerper);
        verbindung->flush();
        QTimer::singleShot(50, verbindung, [verbindung] { verbindung->disconnectFromHost(); });
        return;
    default:
        verbindung->write(antwort.Koerper);
        verbindung->disconnectFromHost();
    }
}

bool AufPortWarten(qint64 prozess, quint16 port, int ms) {
    const QDeadlineTimer frist(ms);
    // Signal 0 sends nothing and only asks whether the process exists, so a server that ended at
    // once does not cost the whole wait.
    while (!frist.hasExpired() && prozess > 0 && ::kill(static_cast<pid_t>(prozess), 0) == 0) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
            return true;
        QTest::qWait(50);
    }
    return false;
}

void ProzessBeenden(qint64 prozess) {
    // kill() takes 0 and negative numbers as process groups, and 0 would hit the test's own.
    if (prozess <= 0)
        return;
    ::kill(static_cast<pid_t>(prozess), SIGTERM);
    // Waits at most about 2 s, 100 rounds of 20 ms. waitpid collects the process if it is a child,
    // as an ended but uncollected child would still seem to exist.
    for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(prozess), 0) == 0; ++i) {
        ::waitpid(static_cast<pid_t>(prozess), nullptr, WNOHANG);
        QTest::qWait(20);
    }
}

quint16 FreierPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TTestproxy::TTestproxy(const QString& name, const QString& passwort) {
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"), {"/usr/bin", "/usr/sbin"});
    // Ordner stays empty here, which the destructor relies on.
    if (programm.isEmpty())
        return;
    // tinyproxy drops its rights to nobody: its folder must be open to it.
    Ordner = QDir::temp().filePath(QStringLiteral("zolk-proxy-%1").arg(QCoreApplication::applicationPid()) +
                                   QStringLiteral("-%1").arg(reinterpret_cast<quintptr>(this)));
    // Process number and object address in the name keep parallel test runs and two proxies in one
    // test apart.
    QDir().mkpath(Ordner);
    QFile::setPermissions(Ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    Portnummer = FreierPort();
    QByteArray einstellung = "Port " + QByteArray::number(Portnummer) +
                             "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nLogLevel Info\n"
                             "LogFile \"" + Ordner.toUtf8() + "/tinyproxy.log\"\n"
                             "PidFile \"" + Ordner.toUtf8() + "/tinyproxy.pid\"\n";
    if (::geteuid() == 0)
        einstellung += "User nobody\nGroup nogroup\n";
    // Without a name there is no BasicAuth line, and the proxy asks for no credentials.
    if (!name.isEmpty())
        einstellung += "BasicAuth " + name.toUtf8() + " " + passwort.toUtf8() + "\n";
    QFile datei(Ordner + QStringLiteral("/tinyproxy.conf"));
    datei.open(QIODevice::WriteOnly);
    datei.write(einstellung);
    datei.close();

    // -d keeps tinyproxy in the foreground, so Prozess is the number of the process that serves.
    QProcess::startDetached(programm, {"-d", "-c", datei.fileName()}, Ordner, &Prozess);
    Bereit = AufPortWarten(Prozess, Portnummer, 5000);
}

TTestproxy::~TTestproxy() {
    ProzessBeenden(Prozess);
    // An empty path would mean the current folder to QDir, and removeRecursively() would delete
    // that.
    if (!Ordner.isEmpty())
        QDir(Ordner).removeRecursively();
}

QString TTestproxy::Protokoll() const {
    QFile datei(Ordner + QStringLiteral("/tinyproxy.log"));
    datei.open(QIODevice::ReadOnly);
    return QString::fromUtf8(datei.readAll());
}
