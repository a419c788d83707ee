// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testnginx.h"

#include "Testserver.h"
#include "Testzertifikate.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Sets up a private nginx for one test and reads back what it logged. The constructor does the
// work in a fixed order: prepare the folder, pick five ports, compose the configuration text,
// write it, start the process and wait for its first port. An early return leaves Bereit false and
// Prozess 0, and the destructor then has nothing to stop. The logs live in the same temporary
// folder, so they can be read only while the object exists.
QByteArray Pfad(const QString& pfad) {
    return '"' + pfad.toUtf8() + '"';
}

// `name` picks both files of a pair and `mehr` goes unchanged before the closing brace, so it must
// hold complete directives with their semicolons.
QByteArray TlsServer(quint16 port, const TTestzertifikate& z, const char* name, const QByteArray& mehr) {
    return "  server {\n    listen 127.0.0.1:" + QByteArray::number(port) + " ssl http2;\n" +
           "    ssl_certificate " + Pfad(z.Zertifikat(QString::fromLatin1(name))) + ";\n" +
           "    ssl_certificate_key " + Pfad(z.Schluessel(QString::fromLatin1(name))) + ";\n" + mehr + "  }\n";
}

} // namespace

TTestnginx::TTestnginx(const TTestzertifikate* zertifikate) {
    // With folders given, findExecutable looks only in these and not in PATH.
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/bin"});
    if (programm.isEmpty() || !Ordner.isValid() || (zertifikate && !zertifikate->Bereit()))
        return;
    // The workers run as nobody when nginx starts as root: the served folder must be open to them.
    QFile::setPermissions(Ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther);
    // nginx makes only the last level of its temp paths itself, so their parent folder must exist
    // beforehand.
    QDir(Ordner.path()).mkpath(QStringLiteral("wurzel"));
    QDir(Ordner.path()).mkpath(QStringLiteral("temp"));
    // All listeners' ports at once, so that no two of them are the same: a plain and a TLS
    // server on one port would make nginx refuse the configuration.
    std::vector<std::unique_ptr<QTcpServer>> proben;
    for (quint16& port : Ports) {
        proben.push_back(std::make_unique<QTcpServer>());
        proben.back()->listen(QHostAddress::LocalHost, 0);
        port = proben.back()->serverPort();
    }
    // nginx can bind the ports only once the probes have let go of them.
    proben.clear();

    const QByteArray wurzel = "    root " + Pfad(Wurzel()) + ";\n";
    QByteArray einstellung = "daemon off;\nworker_processes 1;\n"
                             "pid " + Pfad(Ordner.filePath("nginx.pid")) + ";\n"
                             "error_log " + Pfad(Ordner.filePath("error.log")) + " info;\n";
    // Only a master that runs as root can give its workers another user.
    if (::geteuid() == 0)
        einstellung += "user nobody nogroup;\n";
    // The short type list stands in for a mime.types file: a.png is sent as image/png, a name with
    // no listed ending as application/octet-stream.
    einstellung += "events { worker_connections 64; }\n"
                   "http {\n"
                   "  types { text/html html; image/png png; image/bmp bmp; image/jpeg jpg; }\n"
                   "  default_type application/octet-stream;\n"
                   "  log_format zolk '$server_port $server_protocol $status $body_bytes_sent \"$request\" $connection';\n"
                   "  access_log " + Pfad(Ordner.filePath("access.log")) + " zolk;\n";
    // Without these lines nginx would use its built-in temp paths, outside this folder. "proxy"
    // becomes proxy_temp_path with the folder temp/proxy.
    for (const char* art : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        einstellung += "  " + QByteArray(art) + "_temp_path " + Pfad(Ordner.filePath("temp/" + QString::fromLatin1(art))) + ";\n";
    // $request_uri keeps the query: /a?b=1 on Umleitung() leads to /a?b=1 on Https().
    einstellung += "  sendfile on;\n"
                   "  server {\n    listen 127.0.0.1:" + QByteArray::number(Http()) + ";\n" + wurzel + "  }\n"
                   "  server {\n    listen 127.0.0.1:" + QByteArray::number(Umleitung()) + ";\n"
                   "    return 301 https://127.0.0.1:" + QByteArray::number(Https()) + "$request_uri;\n  }\n";
    if (zertifikate) {
        const TTestzertifikate& z = *zertifikate;
        // $1 is the path after the prefix, with its slash: /abwaerts/a.png goes to /a.png on
        // Http(). `permanent` makes it a 301.
        einstellung += TlsServer(Https(), z, TTestzertifikate::Gut,
                                 wurzel + "    location /abwaerts/ {\n      rewrite ^/abwaerts(/.*)$ http://127.0.0.1:" +
                                     QByteArray::number(Http()) + "$1 permanent;\n    }\n");
        einstellung += TlsServer(Fremdname(), z, TTestzertifikate::Fremdname, wurzel);
        einstellung += TlsServer(Selbst(), z, TTestzertifikate::Selbst, wurzel);
    }
    einstellung += "}\n";
    QFile datei(Ordner.filePath(QStringLiteral("nginx.conf")));
    if (!datei.open(QIODevice::WriteOnly))
        return;
    datei.write(einstellung);
    // Closing flushes the text to the file before nginx reads it.
    datei.close();

    // -e: where nginx reports before it has read the configuration's error_log.
    QProcess::startDetached(programm,
                            {"-p", Ordner.path(), "-c", datei.fileName(), "-e", Ordner.filePath("error.log")},
                            Ordner.path(), &Prozess);
    // Http() listens with or without certificates, so it is the port to wait for.
    Bereit = AufPortWarten(Prozess, Http(), 10000);
}

TTestnginx::~TTestnginx() {
    // This runs before the members are destroyed, so nginx is told to stop while its folder still
    // exists.
    ProzessBeenden(Prozess);
}

QString TTestnginx::Wurzel() const {
    return Ordner.filePath(QStringLiteral("wurzel"));
}

// Reads the whole log again on each round, at least once; with `mindestens` 0 it returns after the
// first read. When the time runs out it returns the lines it has, so a caller that needs a number
// must check the size.
QStringList TTestnginx::Zugriffe(qsizetype mindestens) const {
    QStringList zeilen;
    const QDeadlineTimer frist(5000);
    do {
        QFile datei(Ordner.filePath(QStringLiteral("access.log")));
        if (datei.open(QIODevice::ReadOnly))
            zeilen = QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (zeilen.size() >= mindestens)
            break;
        // qWait keeps the event loop going, so network objects on the test's thread can go on
        // meanwhile.
        QTest::qWait(20);
    } while (!frist.hasExpired());
    return zeilen;
}

QString TTestnginx::Fehlerprotokoll() const {
    QFile datei(Ordner.filePath(QStringLiteral("error.log")));
    return datei.open(QIODevice::ReadOnly) ? QString::fromUtf8(datei.readAll()) : QString();
}
