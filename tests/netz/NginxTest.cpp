// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testnginx.h"
#include "Testzertifikate.h"
#include "netz/Downloaddienst.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// The download client against Debian's nginx on 127.0.0.1: TLS only with a trusted certificate
// for the host asked, HTTP/2 where TLS offers it, and addresses written as people write them.
namespace {

class Nginx : public ::testing::Test {
protected:
    TTestzertifikate Zertifikate;
    std::unique_ptr<TTestnginx> Server;
    TDownloaddienst Dienst;

    void SetUp() override {
        ASSERT_TRUE(Zertifikate.Bereit()) << "openssl fehlt";
        Server = std::make_unique<TTestnginx>(&Zertifikate);
        ASSERT_TRUE(Server->Laeuft()) << "nginx fehlt: " << Server->Fehlerprotokoll().toStdString();
        Dienst.StilleMs = 5000;
        Dienst.FristMs = 10000;
        Anlegen("daten/a.dat", "vom nginx");
    }

    void Anlegen(const QString& pfad, const QByteArray& inhalt) {
        const QString datei = QDir(Server->Wurzel()).filePath(pfad);
        QDir().mkpath(QFileInfo(datei).path());
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    // An address in the files' encoding (Windows-1252).
    static std::string Adresse(const char* schema, quint16 port, const std::string& pfad) {
        return std::string(schema) + "://127.0.0.1:" + std::to_string(port) + pfad;
    }
};

TEST_F(Nginx, https_is_trusted_only_for_the_added_authority_and_the_host_it_named_and_never_asks) {
    struct TFall {
        const char* Name;
        bool Stelle; // the test authority added to the client's trusted ones
        std::string Adresse;
        bool Erfolg;
        bool Http2;
    };
    const TFall faelle[] = {
        {"plain http", false, Adresse("http", Server->Http(), "/daten/a.dat"), true, false},
        {"https without the authority", false, Adresse("https", Server->Https(), "/daten/a.dat"), false, false},
        {"https with the authority", true, Adresse("https", Server->Https(), "/daten/a.dat"), true, true},
        {"https by the name localhost", true, "https://localhost:" + std::to_string(Server->Https()) + "/daten/a.dat",
         true, true},
        {"http redirected to https", true, Adresse("http", Server->Umleitung(), "/daten/a.dat"), true, true},
        {"certificate for another host", true, Adresse("https", Server->Fremdname(), "/daten/a.dat"), false, false},
        {"certificate that signed itself", true, Adresse("https", Server->Selbst(), "/daten/a.dat"), false, false},
        {"https redirected down to http", true, Adresse("https", Server->Https(), "/abwaerts/daten/a.dat"), false,
         true},
    };
    for (const TFall& fall : faelle) {
        TDownloaddienst dienst;
        dienst.StilleMs = 5000;
        dienst.FristMs = 10000;
        if (fall.Stelle)
            dienst.StellenHinzufuegen(Zertifikate.Stelle());
        const auto ergebnis = dienst.Holen(fall.Adresse, 1 << 20);
        EXPECT_EQ(ergebnis.has_value(), fall.Erfolg) << fall.Name;
        if (fall.Erfolg)
            EXPECT_EQ(ergebnis.value_or(QByteArray()), "vom nginx") << fall.Name;
        EXPECT_EQ(dienst.UeberHttp2(), fall.Http2) << fall.Name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << fall.Name; // no question to the player
    }
    // The redirect down to http was not followed: plain http saw its own request only.
    const QStringList zugriffe = Server->Zugriffe();
    int ueberHttp = 0;
    for (const QString& z : zugriffe)
        ueberHttp += z.startsWith(QString::number(Server->Http()) + " ") ? 1 : 0;
    EXPECT_EQ(ueberHttp, 1) << zugriffe.join('\n').toStdString();
}

// A space and an umlaut in the address go out percent-encoded in UTF-8, as browsers send them,
// and find the file nginx holds under that name; over https and through the redirect as well.
TEST_F(Nginx, a_file_named_with_a_space_and_an_umlaut_is_fetched_as_browsers_ask_for_it) {
    Anlegen(QStringLiteral("Zolk Sätze/Feld ä.dat"), "mit Umlaut");
    Dienst.StellenHinzufuegen(Zertifikate.Stelle());
    const std::string pfad = "/Zolk S\xE4tze/Feld \xE4.dat"; // Windows-1252, as in the game's files
    for (const quint16 port : {Server->Http(), Server->Https(), Server->Umleitung()}) {
        const char* schema = port == Server->Https() ? "https" : "http";
        EXPECT_EQ(Dienst.Holen(Adresse(schema, port, pfad), 1 << 20).value_or(QByteArray()), "mit Umlaut") << port;
    }
    const QString gesendet = QStringLiteral("\"GET /Zolk%20S%C3%A4tze/Feld%20%C3%A4.dat ");
    const QStringList zugriffe = Server->Zugriffe(4); // three answers and the redirect
    int treffer = 0;
    for (const QString& z : zugriffe)
        treffer += z.contains(gesendet) && z.section(' ', 2, 2) == QLatin1String("200") ? 1 : 0;
    EXPECT_EQ(treffer, 3) << zugriffe.join('\n').toStdString();

    // What the server does not hold under the name is a failed download like any other.
    EXPECT_FALSE(Dienst.Holen(Adresse("http", Server->Http(), "/Zolk Satze/Feld a.dat"), 1 << 20).has_value());
}

// A request cut at its cap or cancelled leaves no connection for the next one, over HTTP/2 too,
// where ending the stream would keep the connection and nginx would go on sending into it. A
// request that ended cleanly leaves its connection for the next.
TEST_F(Nginx, no_connection_is_reused_after_a_cap_or_a_cancel) {
    Anlegen(QStringLiteral("daten/gross.dat"), QByteArray(8 << 20, 'g'));
    Dienst.StellenHinzufuegen(Zertifikate.Stelle());
    const std::string klein = Adresse("https", Server->Https(), "/daten/a.dat");
    const std::string gross = Adresse("https", Server->Https(), "/daten/gross.dat");
    ASSERT_TRUE(Dienst.Holen(klein, 1 << 20).has_value());
    ASSERT_TRUE(Dienst.Holen(klein, 1 << 20).has_value());
    EXPECT_TRUE(Dienst.UeberHttp2());
    EXPECT_FALSE(Dienst.Holen(gross, 1 << 20).has_value()); // cut at the cap
    ASSERT_TRUE(Dienst.Holen(klein, 1 << 20).has_value());
    Dienst.Fortschritt = [this](int64_t erledigt, int64_t, bool) {
        if (erledigt > 0)
            Dienst.Abbrechen();
    };
    EXPECT_FALSE(Dienst.Holen(gross, 64 << 20).has_value()); // cancelled
    Dienst.Fortschritt = {};
    ASSERT_TRUE(Dienst.Holen(klein, 1 << 20).has_value());

    QStringList klein_, gross_; // the connections, in the order of the requests
    for (const QString& zeile : Server->Zugriffe(6))
        (zeile.contains(QStringLiteral("gross.dat")) ? gross_ : klein_).append(zeile.section(' ', -1));
    ASSERT_EQ(klein_.size(), 4) << Server->Zugriffe().join('\n').toStdString();
    ASSERT_EQ(gross_.size(), 2) << Server->Zugriffe().join('\n').toStdString();
    EXPECT_EQ(klein_[0], klein_[1]);
    EXPECT_FALSE(QStringList({klein_[0], gross_[0]}).contains(klein_[2]));
    EXPECT_FALSE(QStringList({klein_[2], gross_[1]}).contains(klein_[3]));
}

} // namespace
