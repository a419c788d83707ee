// SPDX-License-Identifier: GPL-3.0-or-later
#include "Flutserver.h"
#include "Testserver.h"
#include "common/Bild.h"
#include "netz/Netzherunterlader.h"
#include "netz/Downloaddienst.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using TVerhalten = TTestserver::TVerhalten;

// A whole answer of status 200 with these header lines and the body.
QByteArray Roh(const QByteArray& kopf, const QByteArray& koerper) {
    return "HTTP/1.1 200 OK\r\n" + kopf + "\r\nConnection: close\r\n\r\n" + koerper;
}

// A whole chunked answer: the body in chunks of 1000 bytes, then the trailer lines.
QByteArray Stueckweise(const QByteArray& koerper, const QByteArray& nachspann) {
    QByteArray stuecke;
    for (qsizetype i = 0; i < koerper.size(); i += 1000) {
        const QByteArray stueck = koerper.mid(i, 1000);
        stuecke += QByteArray::number(stueck.size(), 16) + "\r\n" + stueck + "\r\n";
    }
    return Roh("Transfer-Encoding: chunked", stuecke + "0\r\n" + nachspann + "\r\n");
}

class DownloaddienstTest : public ::testing::Test {
protected:
    TTestserver Server;
    TDownloaddienst Dienst;
    TProxyangabe Proxy;
    int Beginne = 0;
    int Enden = 0;
    std::vector<std::pair<int64_t, int64_t>> Berichte; // (bytes done, announced length)

    void SetUp() override {
        ASSERT_TRUE(Server.Port() != 0);
        Dienst.Proxy = [this] { return Proxy; };
        Dienst.Beginn = [this] { ++Beginne; };
        Dienst.Ende = [this] { ++Enden; };
        Dienst.Fortschritt = [this](int64_t erledigt, int64_t gesamt, bool erster) {
            if (erster)
                Berichte.clear();
            Berichte.emplace_back(erledigt, gesamt);
        };
        Dienst.StilleMs = 2000;
        Dienst.FristMs = 5000;
    }

    std::optional<QByteArray> Holen(const QString& pfad, int64_t hoechstens = 1 << 20) {
        return Dienst.Holen(Server.Adresse(pfad).toStdString(), hoechstens);
    }
};

TEST_F(DownloaddienstTest, body_of_status_200_arrives_with_the_requests_headers_and_progress) {
    const QByteArray koerper(5000, 'x');
    Server.Anlegen("/a.dat", koerper);
    const auto ergebnis = Holen("/a.dat");
    ASSERT_TRUE(ergebnis.has_value());
    EXPECT_EQ(*ergebnis, koerper);
    ASSERT_EQ(Server.Anfragen().size(), 1u);
    const auto& anfrage = Server.Anfragen()[0];
    EXPECT_EQ(anfrage.Methode, "GET");
    EXPECT_EQ(anfrage.Kopf.value("accept"), "text/html, */*");
    EXPECT_EQ(anfrage.Kopf.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(anfrage.Kopf.value("accept-encoding"), "identity");
    EXPECT_FALSE(anfrage.Kopf.contains("authorization"));
    EXPECT_EQ(Beginne, 1);
    EXPECT_EQ(Enden, 1);
    ASSERT_GE(Berichte.size(), 2u);
    EXPECT_EQ(Berichte.front(), (std::pair<int64_t, int64_t>{0, 5000})); // the announced length first
    EXPECT_EQ(Berichte.back().first, 5000);
}

// Every failure gives no data, and the display ends as it began.
TEST_F(DownloaddienstTest, faults_of_the_server_give_no_data) {
    struct TFall {
        const char* Name;
        TTestserver::TAntwort Antwort;
        int64_t Hoechstens = 1 << 20;
    };
    const QByteArray koerper(3000, 'k');
    const TFall faelle[] = {
        {"404 with a body", {404, "Fehlerseite", {}}},
        {"500", {500, "kaputt", {}}},
        {"204 without a body", {204, {}, {}}},
        {"407 from a server", {407, "Anmeldung", {}}},
        {"401 asking for credentials", {401, "Anmeldung", {{"WWW-Authenticate", "Basic realm=\"x\""}}}},
        {"announced length above the cap", {200, koerper, {}}, 2999},
        {"no length, body above the cap", {200, koerper, {}, TVerhalten::OhneLaenge}, 2999},
        {"gzip despite identity", {200, koerper, {{"Content-Encoding", "gzip"}}}},
        {"gzip, then identity", {200, koerper, {{"Content-Encoding", "gzip"}, {"Content-Encoding", "identity"}}}},
        {"identity and br in one header", {200, koerper, {{"Content-Encoding", "identity, br"}}}},
        {"gzip, then a line that starts a new answer",
         {200, Roh("Content-Encoding: gzip\r\nHTTP/1.1 200 OK\r\nContent-Length: 3000", koerper), {}, TVerhalten::Roh}},
        {"gzip in an interim answer",
         {200, "HTTP/1.1 103 Early Hints\r\nContent-Encoding: gzip\r\n\r\n" + Roh("Content-Length: 3000", koerper), {},
          TVerhalten::Roh}},
        {"gzip in a trailer", {200, Stueckweise(koerper, "Content-Encoding: gzip\r\n"), {}, TVerhalten::Roh}},
        {"trailers past 8 KiB",
         {200, Stueckweise(koerper, QByteArray("X-N: " + QByteArray(1000, 'n') + "\r\n").repeated(9)), {},
          TVerhalten::Roh}},
        {"dropped in the middle of the body", {200, koerper, {}, TVerhalten::Abbrechen}},
        {"garbage instead of HTTP", {200, "SO NICHT\r\n\r\nirgendwas", {}, TVerhalten::Roh}},
        {"closed without a byte", {200, {}, {}, TVerhalten::Roh}},
    };
    for (const TFall& fall : faelle) {
        Server.Anlegen("/f", fall.Antwort);
        const int enden = Enden;
        EXPECT_FALSE(Holen("/f", fall.Hoechstens).has_value()) << fall.Name;
        EXPECT_EQ(Enden, enden + 1) << fall.Name;
    }
    // The cap itself is allowed, and so are a few trailers and an identity named outright.
    Server.Anlegen("/f", {200, koerper, {}, TVerhalten::OhneLaenge});
    EXPECT_EQ(Holen("/f", 3000).value_or(QByteArray()), koerper);
    Server.Anlegen("/f", {200, Stueckweise(koerper, "X-Pruefsumme: 1234\r\n"), {}, TVerhalten::Roh});
    EXPECT_EQ(Holen("/f", 3000).value_or(QByteArray()), koerper);
    Server.Anlegen("/f", {200, koerper, {{"Content-Encoding", "identity"}}});
    EXPECT_EQ(Holen("/f", 3000).value_or(QByteArray()), koerper);
}

TEST_F(DownloaddienstTest, a_silent_server_and_a_dripping_one_are_given_up) {
    Dienst.StilleMs = 300;
    Server.Anlegen("/still", {200, "x", {}, TVerhalten::Stocken});
    EXPECT_FALSE(Holen("/still").has_value());

    Dienst.StilleMs = 2000;
    Dienst.FristMs = 700; // a byte every 100 ms never lets the silence time-out fire
    Server.Anlegen("/tropfen", {200, QByteArray(100, 't'), {}, TVerhalten::Tropfen});
    EXPECT_FALSE(Holen("/tropfen").has_value());
}

// With the figures lowered (nothing for 300 ms after the connection, less than 1 KiB in any
// 600 ms after the first byte), slow servers are cut short long before the deadline; a server
// that is slow but keeps up the rate is not.
TEST_F(DownloaddienstTest, a_server_below_the_least_rate_fails_like_a_refused_one) {
    struct TFall {
        const char* Name;
        TTestserver::TAntwort Antwort;
        bool Kommt;
    };
    const QByteArray koerper(8000, 'r');
    const TFall faelle[] = {
        {"accepts and sends nothing", {200, koerper, {}, TVerhalten::Stocken}, false},
        {"a byte every 100 ms", {200, koerper, {}, TVerhalten::Tropfen, 1, 100}, false},
        {"a byte every 250 ms, never silent for long", {200, koerper, {}, TVerhalten::Tropfen, 1, 250}, false},
        {"600 bytes every 100 ms", {200, koerper, {}, TVerhalten::Tropfen, 600, 100}, true},
    };
    Dienst.StilleMs = 300;
    Dienst.Mindestmenge = 1024;
    Dienst.MindestmengeMs = 600;
    Dienst.FristMs = 60000;
    for (const TFall& fall : faelle) {
        Server.Anlegen("/langsam", fall.Antwort);
        QElapsedTimer uhr;
        uhr.start();
        const auto ergebnis = Holen("/langsam");
        EXPECT_EQ(ergebnis.has_value(), fall.Kommt) << fall.Name;
        if (fall.Kommt)
            EXPECT_EQ(ergebnis.value_or(QByteArray()), koerper) << fall.Name;
        else
            EXPECT_LT(uhr.elapsed(), Dienst.FristMs / 4) << fall.Name;
    }
}

// The player's Esc and the close of the program end the wait for a dripping server at once.
TEST_F(DownloaddienstTest, a_cancel_and_the_lock_end_the_wait_for_a_dripping_server) {
    Server.Anlegen("/tropfen", {200, QByteArray(100000, 't'), {}, TVerhalten::Tropfen, 1, 100});
    Dienst.StilleMs = 30000;
    Dienst.MindestmengeMs = 30000;
    Dienst.FristMs = 60000;
    for (const bool sperren : {false, true}) {
        QTimer::singleShot(300, [this, sperren] { sperren ? Dienst.Sperren() : Dienst.Abbrechen(); });
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_FALSE(Holen("/tropfen").has_value());
        EXPECT_LT(uhr.elapsed(), Dienst.StilleMs / 4);
        EXPECT_FALSE(Dienst.Laeuft());
    }
    EXPECT_TRUE(Dienst.Gesperrt());
}

TEST_F(DownloaddienstTest, redirects_are_followed_three_times_and_only_to_web_addresses) {
    Server.Anlegen("/ziel", "angekommen");
    Server.Umleiten("/r1", "/ziel");
    Server.Umleiten("/r2", "/r1", 301);
    Server.Umleiten("/r3", "/r2", 307);
    Server.Umleiten("/r4", "/r3");
    EXPECT_EQ(Holen("/r3").value_or(QByteArray()), "angekommen");
    EXPECT_FALSE(Holen("/r4").has_value());

    Server.Umleiten("/datei", "file:///etc/passwd");
    EXPECT_FALSE(Holen("/datei").has_value());
    Server.Umleiten("/daten", "data:text/plain,hallo");
    EXPECT_FALSE(Holen("/daten").has_value());
}

TEST_F(DownloaddienstTest, only_http_and_https_addresses_with_a_host_are_fetched) {
    const std::string adressen[] = {"",
                                    "file:///etc/passwd",
                                    "data:text/plain,hallo",
                                    "ftp://127.0.0.1/x",
                                    "http:///ohne-host",
                                    "Spielfelder.dat",
                                    "qrc:/x"};
    for (const std::string& adresse : adressen)
        EXPECT_FALSE(Dienst.Holen(adresse, 100).has_value()) << adresse;
    EXPECT_EQ(Beginne, 0); // nothing was even begun
    EXPECT_TRUE(Server.Anfragen().empty());
    EXPECT_TRUE(AdresseErlaubt(QStringLiteral("HTTPS://example.org/a.png")));
}

// A host that does not answer the connection at all is given up after the connect time-out,
// long before the silence time-out; so is a request the player cancels.
TEST_F(DownloaddienstTest, an_unanswered_connection_and_a_cancelled_request_end_at_once) {
    TVollerServer voll;
    ASSERT_NE(voll.Port(), 0);
    Dienst.VerbindenMs = 300;
    Dienst.StilleMs = 30000;
    Dienst.FristMs = 60000;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(Dienst.Holen(voll.Adresse(QStringLiteral("/x")).toStdString(), 100).has_value());
    EXPECT_LT(uhr.elapsed(), Dienst.StilleMs / 2);

    Server.Anlegen("/still", {200, "x", {}, TVerhalten::Stocken});
    Server.Anlegen("/a", "a");
    QTimer::singleShot(200, [this] { Dienst.Abbrechen(); });
    uhr.restart();
    EXPECT_FALSE(Holen("/still").has_value());
    EXPECT_LT(uhr.elapsed(), Dienst.StilleMs / 2);
    EXPECT_EQ(Enden, 2);
    // Unlike the lock at the close, a cancel leaves the service working.
    EXPECT_EQ(Holen("/a").value_or(QByteArray()), "a");
}

TEST_F(DownloaddienstTest, a_refused_connection_fails_quietly) {
    const quint16 frei = FreierPort();
    EXPECT_FALSE(Dienst.Holen("http://127.0.0.1:" + std::to_string(frei) + "/x", 100).has_value());
    EXPECT_EQ(Enden, 1);
}

TEST_F(DownloaddienstTest, proxy_port_text_means_its_number_or_80) {
    const std::pair<std::string, uint16_t> faelle[] = {
        {"8080", 8080}, {"1", 1}, {"65535", 65535}, {"", 80},     {"0", 80},     {"65536", 80},
        {"-1", 80},     {"80a", 80}, {" 81", 80},   {"abc", 80},  {"99999999999", 80},
    };
    for (const auto& [text, port] : faelle)
        EXPECT_EQ(Proxyport(text), port) << text;
}

TEST_F(DownloaddienstTest, requests_go_through_the_proxy_of_the_settings) {
    TTestproxy proxy;
    ASSERT_TRUE(proxy.Laeuft()) << "tinyproxy fehlt";
    Server.Anlegen("/p.dat", "durch den Proxy");
    Proxy = {"127.0.0.1", std::to_string(proxy.Port())};
    EXPECT_EQ(Holen("/p.dat").value_or(QByteArray()), "durch den Proxy");
    EXPECT_TRUE(proxy.Protokoll().contains(Server.Adresse(QStringLiteral("/p.dat"))));
    EXPECT_EQ(Server.AnzahlFuer("/p.dat"), 1);

    // A proxy that is not there fails the request; an empty server means no proxy at all.
    Proxy = {"127.0.0.1", std::to_string(FreierPort())};
    EXPECT_FALSE(Holen("/p.dat").has_value());
    Proxy = {};
    qputenv("http_proxy", "http://127.0.0.1:1");
    EXPECT_EQ(Holen("/p.dat").value_or(QByteArray()), "durch den Proxy");
    qunsetenv("http_proxy");
}

TEST_F(DownloaddienstTest, a_proxy_that_wants_credentials_fails_without_asking) {
    TTestproxy proxy(QStringLiteral("spieler"), QStringLiteral("geheim"));
    ASSERT_TRUE(proxy.Laeuft()) << "tinyproxy fehlt";
    Server.Anlegen("/p.dat", "durch den Proxy");
    Proxy = {"127.0.0.1", std::to_string(proxy.Port())};
    EXPECT_FALSE(Holen("/p.dat").has_value());
    EXPECT_EQ(Server.AnzahlFuer("/p.dat"), 0);
}

TEST_F(DownloaddienstTest, a_locked_service_cancels_the_running_request_and_fetches_nothing_more) {
    Server.Anlegen("/still", {200, "x", {}, TVerhalten::Stocken});
    Server.Anlegen("/a", "a");
    QTimer::singleShot(100, [this] { Dienst.Sperren(); });
    EXPECT_FALSE(Holen("/still").has_value());
    EXPECT_FALSE(Dienst.Laeuft());
    EXPECT_FALSE(Holen("/a").has_value());
    EXPECT_EQ(Server.AnzahlFuer("/a"), 0);
}

} // namespace

// A body without end, in every form HTTP allows (one chunk of 2^63 - 1 bytes among them, trailers
// without end, a chunk extension without end, chunks of one byte under long extensions), sent as
// fast as the connection takes it, for each use with its cap (the catalogue, a playfield, a picture
// list): the request fails, and neither the memory it took nor the bytes the server got rid of
// grow much beyond the cap.
TEST(DownloaddienstFlut, a_flood_in_every_form_is_cut_at_the_cap_and_memory_stays_bounded) {
    using TArt = TFlutserver::TArt;
    // Beyond the cap: what the kernel holds for the socket (on loopback its receive buffer grows
    // to 6 MiB) and the copies on the way.
    constexpr int64_t Spielraum = 16 << 20;
    QTemporaryDir ordner;
    const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("Spielfelder/Internet/Flut.spf"));
    for (const TArt art : {TArt::Laenge, TArt::Stueckweise, TArt::OhneLaenge, TArt::EinStueck, TArt::Nachspann,
                           TArt::Erweiterung, TArt::Erweiterungen}) {
        TFlutserver flut(art);
        ASSERT_NE(flut.Port(), 0);
        const std::string adresse = flut.Adresse(QStringLiteral("/flut.spf")).toStdString();
        TDownloaddienst dienst;
        dienst.StilleMs = 5000;
        dienst.FristMs = 20000;
        int64_t gemeldet = 0;
        dienst.Fortschritt = [&](int64_t erledigt, int64_t, bool) { gemeldet = std::max(gemeldet, erledigt); };
        TNetzherunterlader netz([&](const std::string& a, int64_t h) { return dienst.Holen(a, h); },
                                TKatalogauskunft{[&](const std::string&) { return adresse; }, [] { return true; }});
        struct TNutzung {
            const char* Name;
            int64_t Grenze;
            std::function<bool()> Holen; // whether it brought something
        };
        const TNutzung nutzungen[] = {
            {"Katalog", Downloadgrenze::Liste, [&] { return dienst.Holen(adresse, Downloadgrenze::Liste).has_value(); }},
            {"Spielfeld", Downloadgrenze::Spielfeld, [&] { return netz.SpielfeldHolen("Flut", pfad); }},
            {"Bilderliste", Downloadgrenze::Liste, [&] {
                 TBild bild(10, 10);
                 TBild karte(10, 10);
                 std::vector<std::string> verweise;
                 return netz.BilderHolen(adresse, bild, karte, verweise) != TBilderstand::Fehlgeschlagen;
             }},
        };
        for (const TNutzung& nutzung : nutzungen) {
            SCOPED_TRACE(std::to_string(static_cast<int>(art)) + " " + nutzung.Name);
            gemeldet = 0;
            const int64_t vorher = Spitzenspeicher();
            SpitzenspeicherZuruecksetzen();
            const int64_t grund = Spitzenspeicher();
            const int64_t gesendet = flut.Gesendet();
            EXPECT_FALSE(nutzung.Holen());
            const int64_t spitze = Spitzenspeicher();
            ASSERT_GT(grund, 0);
            EXPECT_LT(spitze - grund, nutzung.Grenze + Spielraum)
                << "Spitze " << spitze << ", vorher " << vorher << ", gesendet " << flut.Gesendet() - gesendet;
            EXPECT_LE(gemeldet, nutzung.Grenze + (1 << 20));
            EXPECT_LT(flut.Gesendet() - gesendet, nutzung.Grenze + Spielraum);
        }
        EXPECT_FALSE(QFileInfo::exists(pfad));
    }
}
