// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testzertifikate.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Extensions of the authority and of the server certificates.
constexpr const char* Einstellung = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = Zolk Test-CA
[stelle]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[gut]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
[fremd]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:anderswo.example
[selbst]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
)";

// Arguments for each call that makes a new key. -nodes leaves the key file without a passphrase,
// so a server can load it unattended.
const QStringList NeuerSchluessel{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                  QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

// Runs one openssl command to its end in the temporary folder, so that plain names such as
// stelle.pem land there. A missing program, more than 30 s, a crash or a nonzero exit code all
// give false.
bool TTestzertifikate::Openssl(const QStringList& argumente) {
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (programm.isEmpty())
        return false;
    QProcess prozess;
    prozess.setWorkingDirectory(Ordner.path());
    // openssl reports errors on stderr; merged, they appear in the readAll() below.
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start(programm, argumente);
    const bool gut =
        prozess.waitForFinished(30000) && prozess.exitStatus() == QProcess::NormalExit && prozess.exitCode() == 0;
    if (!gut) // what openssl said, for the failing test's output
        qWarning("openssl %s: %s", qPrintable(argumente.join(' ')), prozess.readAll().constData());
    return gut;
}

// The authority comes first, because its key signs the next two certificates. Each step runs only
// if the ones before it worked, so the first failure skips the rest and Bereit() stays false.
TTestzertifikate::TTestzertifikate() {
    QFile einstellung(Ordner.filePath(QStringLiteral("openssl.cnf")));
    if (!Ordner.isValid() || !einstellung.open(QIODevice::WriteOnly))
        return;
    einstellung.write(Einstellung);
    // openssl opens this file by name, so the text must be on disk by now.
    einstellung.close();
    const QString cnf = einstellung.fileName();
    // For the commands that issue a certificate; a signing request carries no lifetime.
    const QStringList tage{QStringLiteral("-days"), QStringLiteral("2")};

    bool gut = Openssl(QStringList{"req", "-x509", "-config", cnf, "-extensions", "stelle", "-subj", "/CN=Zolk Test-CA",
                                   "-keyout", "stelle.key", "-out", "stelle.pem"} +
                       NeuerSchluessel + tage);
    int seriennummer = 1;
    // Each name serves as file name, common name and section of the configuration: "gut" gives
    // gut.key, gut.csr and gut.pem with the extensions under [gut].
    for (const char* name : {Gut, Fremdname}) {
        const QString n = QString::fromLatin1(name);
        // First a key and a request, then the authority's signature. The extensions are given at
        // signing, from -extfile. The serial number is raised before use, so the two certificates
        // get 2 and 3 and differ under one issuer.
        gut = gut &&
              Openssl(QStringList{"req", "-new", "-config", cnf, "-subj", "/CN=" + n, "-keyout", n + ".key", "-out",
                                  n + ".csr"} +
                      NeuerSchluessel) &&
              Openssl(QStringList{"x509", "-req", "-in", n + ".csr", "-CA", "stelle.pem", "-CAkey", "stelle.key",
                                  "-set_serial", QString::number(++seriennummer), "-extfile", cnf, "-extensions", n,
                                  "-out", n + ".pem"} +
                      tage);
    }
    const QString selbst = QString::fromLatin1(Selbst);
    // -x509 signs with the new key itself, so this certificate does not lead back to stelle.pem.
    gut = gut && Openssl(QStringList{"req", "-x509", "-config", cnf, "-extensions", selbst, "-subj", "/CN=127.0.0.1",
                                     "-keyout", selbst + ".key", "-out", selbst + ".pem"} +
                         NeuerSchluessel + tage);
    Gemacht = gut;
}

// Reads the file on each call; the list is empty if the authority was not made.
QList<QSslCertificate> TTestzertifikate::Stelle() const {
    return QSslCertificate::fromPath(Ordner.filePath(QStringLiteral("stelle.pem")));
}
