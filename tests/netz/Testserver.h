// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real HTTP/1.1 server on 127.0.0.1 for the download tests. It runs on the test's thread: the
// game's blocking downloads keep the event loop going, so it answers while they wait. Each answer
// closes its connection. Paths it has no answer for get 404.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <vector>

class QTcpSocket;

class TTestserver : public QObject {
public:
    enum class TVerhalten {
        Normal,     // status line, headers with Content-Length, body
        OhneLaenge, // no Content-Length: the body ends when the connection closes
        Abbrechen,  // announces the whole body, sends half of it, closes
        Stocken,    // reads the request, never answers
        Tropfen,    // headers, then Tropfengroesse bytes of the body every Tropfentakt ms
        Roh,        // sends Koerper as it stands, no status line or headers
    };

    struct TAntwort {
        int Status = 200;
        QByteArray Koerper;
        QList<QPair<QByteArray, QByteArray>> Kopf;
        TVerhalten Verhalten = TVerhalten::Normal;
        int Tropfengroesse = 1;
        int Tropfentakt = 100;
    };

    struct TAnfrage {
        QByteArray Methode;
        QByteArray Ziel; // as the request line names it
        QMap<QByteArray, QByteArray> Kopf; // names in lower case
    };

    TTestserver();
    ~TTestserver() override;

    quint16 Port() const { return Server.serverPort(); }
    // http://127.0.0.1:PORT + pfad
    QString Adresse(const QString& pfad) const;
    QString HostMitPort() const;

    void Anlegen(const QByteArray& pfad, TAntwort antwort);
    void Anlegen(const QByteArray& pfad, const QByteArray& koerper) { Anlegen(pfad, TAntwort{200, koerper, {}}); }
    // A redirect with the Location header.
    void Umleiten(const QByteArray& pfad, const QByteArray& ziel, int status = 302);
    void Entfernen(const QByteArray& pfad) { Antworten.remove(pfad); }

    const std::vector<TAnfrage>& Anfragen() const { return Liste; }
    // How many requests named this path (also as the absolute address a proxy forwards).
    int AnzahlFuer(const QByteArray& pfad) const;
    // Stops listening and drops every open connection.
    void Schliessen();

private:
    void Annehmen();
    void Lesen(QTcpSocket* verbindung);
    void Beantworten(QTcpSocket* verbindung, const TAnfrage& anfrage);

    QTcpServer Server;
    QMap<QByteArray, TAntwort> Antworten;
    std::vector<TAnfrage> Liste;
};

// tinyproxy on 127.0.0.1, started for a test and stopped with it. With `name` it wants those
// credentials (BasicAuth).
class TTestproxy {
public:
    explicit TTestproxy(const QString& name = {}, const QString& passwort = {});
    ~TTestproxy();
    TTestproxy(const TTestproxy&) = delete;
    TTestproxy& operator=(const TTestproxy&) = delete;

    bool Laeuft() const { return Bereit; }
    quint16 Port() const { return Portnummer; }
    // What tinyproxy logged so far.
    QString Protokoll() const;

private:
    QString Ordner;
    quint16 Portnummer = 0;
    qint64 Prozess = 0;
    bool Bereit = false;
};

// A free TCP port on 127.0.0.1 (taken, then given back).
quint16 FreierPort();

// Waits until a server process started for a test accepts connections on the port of 127.0.0.1;
// false when it does not within `ms` or has ended.
bool AufPortWarten(qint64 prozess, quint16 port, int ms);
// Ends such a process (SIGTERM) and waits a little for it to go.
void ProzessBeenden(qint64 prozess);
