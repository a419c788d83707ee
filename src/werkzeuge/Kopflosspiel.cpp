// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kopflosspiel.h"

#include "game/Leinwandfenster.h"
#include "game/Zolk.h"
#include "highscore/Spielernamenfrage.h"
#include "netz/Netzherunterlader.h"
#include "common/Ansi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <optional>

namespace Kopflosspiel {

namespace {

// Plays a playfield file without a window: the moves of a string are fed to a TZolk one tick each,
// and the end state goes out as JSON or the working surface as a PNG. Both subcommands parse with
// AufrufLesen and pass Durchspielen a callback, which gets the played game and the tick count and
// whose result becomes the exit code. Durchspielen builds the game, starts the file and calls
// Abspielen, which moves on the clock variable that the game reads through a lambda. When a server
// folder is given, AusOrdnerHolen answers the level's downloads from disk.
constexpr int Erfolg = 0;
constexpr int Fehlschlag = 1;
constexpr int Aufruffehler = 2;

struct TAufruf {
    QString Datei;
    QString Zuege;
    QString Ziel;
    QString Ordner; // a download server's folder, or empty
};

// The file, the moves after --zuege, the server folder after --ordner and (when `mitZiel`) the
// target as the last plain argument.
std::optional<TAufruf> AufrufLesen(const QStringList& argumente, bool mitZiel, bool zuegePflicht) {
    TAufruf aufruf;
    QStringList frei;
    // Kept apart from the string itself, because an empty FOLGE is a valid value: it satisfies
    // `zuegePflicht` and plays no tick.
    bool zuegeGesehen = false;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        if (argumente[i] == QLatin1String("--zuege")) {
            if (zuegeGesehen || i + 1 >= argumente.size())
                return std::nullopt;
            aufruf.Zuege = argumente[++i];
            zuegeGesehen = true;
        } else if (argumente[i] == QLatin1String("--ordner")) {
            // An empty Ordner stands for "no server folder" and also serves to notice a second
            // --ordner, so an empty value has to be refused here.
            if (!aufruf.Ordner.isEmpty() || i + 1 >= argumente.size() || argumente[i + 1].isEmpty())
                return std::nullopt;
            aufruf.Ordner = argumente[++i];
        } else {
            frei << argumente[i];
        }
    }
    if (frei.size() != (mitZiel ? 2 : 1) || (zuegePflicht && !zuegeGesehen))
        return std::nullopt;
    // With the letters checked before play, the default branch in Abspielen meets only '.'.
    for (const QChar zeichen : aufruf.Zuege)
        if (!QStringLiteral("rlou.").contains(zeichen))
            return std::nullopt;
    aufruf.Datei = frei[0];
    if (mitZiel)
        aufruf.Ziel = frei[1];
    return aufruf;
}

// Serves an address from a folder laid out as the server's: the address's path names the file
// below the folder, whatever the host. Paths that climb out of the folder are not served.
std::optional<QByteArray> AusOrdnerHolen(const QString& ordner, const std::string& adresse, int64_t hoechstens) {
    // cleanPath resolves inner steps first, so "/listen/../a.bmp" is looked up as "/a.bmp"; the
    // next test refuses steps upwards that are still left.
    const QString pfad = QDir::cleanPath(QUrl(AnsiZuText(adresse)).path());
    if (!pfad.startsWith(QLatin1Char('/')) || pfad.contains(QLatin1String("/../")) || pfad.endsWith(QLatin1String("/..")))
        return std::nullopt;
    // The leading slash has to go: QDir::filePath returns an absolute path unchanged and would
    // ignore the folder.
    QFile datei(QDir(ordner).filePath(pfad.mid(1)));
    if (!datei.open(QIODevice::ReadOnly) || datei.size() > hoechstens)
        return std::nullopt;
    return datei.readAll();
}

// Runs the moves until they end, the playfield is completed or a life is lost; the number of
// ticks run.
int Abspielen(TZolk& spiel, TDatumZeit& jetzt, const QString& zuege) {
    int ticks = 0;
    for (const QChar zeichen : zuege) {
        // Asked before each letter, so moves after the end of play are neither run nor counted.
        if (spiel.Rundenausgang() != TRundenausgang::Offen)
            break;
        switch (zeichen.toLatin1()) {
        case 'r':
            spiel.RichtungSetzen(1);
            break;
        case 'l':
            spiel.RichtungSetzen(2);
            break;
        case 'o':
            spiel.RichtungSetzen(3);
            break;
        case 'u':
            spiel.RichtungSetzen(4);
            break;
        default:
            break;
        }
        // The clock counts in days and the step period in milliseconds, of which a day has
        // 86,400,000. It is moved before the step, so the step already sees the new time.
        jetzt += static_cast<double>(spiel.Schrittdauer()) / 86'400'000.0;
        spiel.SchrittAusfuehren();
        ++ticks;
    }
    return ticks;
}

QJsonArray Zelle(const TZolkElemente& zelle) {
    return QJsonArray{zelle.X(), zelle.Y()};
}

// Plays the file with the moves and hands the game to `fertig`.
template <typename TFertig> int Durchspielen(const TAufruf& aufruf, QTextStream& fehler, TFertig fertig) {
    TLeinwandfenster fenster(&fehler);
    TSpielernamenfrage namensfrage;
    TStummerKlang klang;
    TDatumZeit jetzt = 45'000.0;
    // The game reads `jetzt` by reference. Declared before the game, the variable outlives it, and
    // the fixed start value keeps results independent of the real time.
    TZolk spiel(QString(), fenster, namensfrage, klang, TBrowser(), [&jetzt] { return jetzt; });
    if (!aufruf.Ordner.isEmpty()) {
        const QString ordner = aufruf.Ordner;
        spiel.Level().HerunterladerSetzen(std::make_unique<TNetzherunterlader>(
            [ordner](const std::string& adresse, int64_t hoechstens) {
                return AusOrdnerHolen(ordner, adresse, hoechstens);
            },
            TKatalogauskunft{}));
    }
    if (!spiel.EinzelspielStarten(aufruf.Datei)) {
        fehler << "Spielfeld nicht spielbar: " << aufruf.Datei << "\n";
        return Fehlschlag;
    }
    const int ticks = Abspielen(spiel, jetzt, aufruf.Zuege);
    // The game lives only until this function returns, so the callback must take out what it needs
    // and keep no reference.
    return fertig(spiel, ticks);
}

} // namespace

int Spielen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler) {
    const std::optional<TAufruf> aufruf = AufrufLesen(argumente, false, true);
    if (!aufruf) {
        fehler << "Aufruf: spielfeld spielen DATEI.spf --zuege FOLGE (r l o u .) [--ordner SERVERORDNER]\n";
        return Aufruffehler;
    }
    return Durchspielen(*aufruf, fehler, [&](TZolk& spiel, int ticks) {
        const TLevel& level = spiel.Level();
        QJsonArray koerper;
        for (const TZolkElemente& teil : level.Koerper())
            koerper.append(Zelle(teil));
        const QJsonObject zustand{
            {"ticks", ticks},
            {"punkte", spiel.Punkte()},
            {"leben", spiel.Leben()},
            {"richtung", spiel.Richtung()},
            {"kopf", Zelle(level.Kopf())},
            {"koerper", koerper},
            {"zieleUebrig", level.Matrix().Zielanzahl},
            {"geschafft", spiel.Rundenausgang() == TRundenausgang::Geschafft},
            {"lebenVerloren", spiel.Rundenausgang() == TRundenausgang::LebenVerloren},
        };
        aus << QJsonDocument(zustand).toJson(QJsonDocument::Compact) << "\n";
        return Erfolg;
    });
}

int Bild(const QStringList& argumente, QTextStream&, QTextStream& fehler) {
    const std::optional<TAufruf> aufruf = AufrufLesen(argumente, true, false);
    if (!aufruf) {
        fehler << "Aufruf: spielfeld bild DATEI.spf [--zuege FOLGE] [--ordner SERVERORDNER] ZIEL.png\n";
        return Aufruffehler;
    }
    return Durchspielen(*aufruf, fehler, [&](TZolk& spiel, int) {
        // The format is named explicitly, so the ending of the target's name does not decide it.
        if (!spiel.Level().Arbeitsflaeche().Bilddaten().save(aufruf->Ziel, "PNG")) {
            fehler << "Bild nicht geschrieben: " << aufruf->Ziel << "\n";
            return Fehlschlag;
        }
        return Erfolg;
    });
}

} // namespace Kopflosspiel
