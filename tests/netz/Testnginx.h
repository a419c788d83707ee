// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Debian's nginx on 127.0.0.1, started for a test with a configuration of its own in a temporary
// folder (no system service, no path outside that folder) and stopped with the object. It serves
// the folder Wurzel() unchanged, as a host serves a download server's folder:
// - Http():       plain HTTP;
// - Umleitung():  plain HTTP that answers every request with 301 to the same path on Https();
// - Https():      TLS with HTTP/2, the certificate the test authority signed for 127.0.0.1 and
//                 localhost; /abwaerts/PATH answers 301 to http://127.0.0.1:Http()/PATH;
// - Fremdname():  TLS with a certificate of the test authority for another host;
// - Selbst():     TLS with a certificate that signed itself.
// Without certificates only Http() and Umleitung() listen.

#include <QString>
#include <QTemporaryDir>

class TTestzertifikate;

class TTestnginx {
public:
    explicit TTestnginx(const TTestzertifikate* zertifikate = nullptr);
    ~TTestnginx();
    TTestnginx(const TTestnginx&) = delete;
    TTestnginx& operator=(const TTestnginx&) = delete;

    bool Laeuft() const { return Bereit; }
    QString Wurzel() const;

    quint16 Http() const { return Ports[0]; }
    quint16 Umleitung() const { return Ports[1]; }
    quint16 Https() const { return Ports[2]; }
    quint16 Fremdname() const { return Ports[3]; }
    quint16 Selbst() const { return Ports[4]; }

    // One line per answered request: "PORT PROTOCOL STATUS BYTES REQUEST-LINE CONNECTION" (the
    // connection's serial number, the same for requests over one connection). nginx writes a
    // line when it has closed the request, which for HTTP/2 may be a moment after the client has
    // the whole body: waits up to 5 s for at least `mindestens` lines.
    QStringList Zugriffe(qsizetype mindestens = 0) const;
    // What nginx reported (for a test's failure message).
    QString Fehlerprotokoll() const;

private:
    QTemporaryDir Ordner;
    quint16 Ports[5] = {};
    qint64 Prozess = 0;
    bool Bereit = false;
};
