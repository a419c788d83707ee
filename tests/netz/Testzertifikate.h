// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A certificate authority made for the tests with openssl, and server certificates for
// 127.0.0.1: one it signed for 127.0.0.1 and localhost, one it signed for another host, and one
// that signed itself. Files in a temporary folder that goes with the object.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

class TTestzertifikate {
public:
    TTestzertifikate();
    TTestzertifikate(const TTestzertifikate&) = delete;
    TTestzertifikate& operator=(const TTestzertifikate&) = delete;

    bool Bereit() const { return Gemacht; }
    // The authority's certificate, to be trusted by the client under test.
    QList<QSslCertificate> Stelle() const;

    // Certificate and key files (PEM) of the servers.
    QString Zertifikat(const QString& name) const { return Ordner.filePath(name + QStringLiteral(".pem")); }
    QString Schluessel(const QString& name) const { return Ordner.filePath(name + QStringLiteral(".key")); }
    static constexpr const char* Gut = "gut";           // by the authority, for 127.0.0.1 and localhost
    static constexpr const char* Fremdname = "fremd";   // by the authority, for another host only
    static constexpr const char* Selbst = "selbst";     // signed by itself, for 127.0.0.1

private:
    bool Openssl(const QStringList& argumente);

    QTemporaryDir Ordner;
    bool Gemacht = false;
};
