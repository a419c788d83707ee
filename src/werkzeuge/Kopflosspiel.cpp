#include "Kopflosspiel.h"

#include "game/Leinwandfenster.h"
#include "game/Zolk.h"
#include "highscore/Spielernamenfrage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace Kopflosspiel {

namespace {

constexpr int Erfolg = 0;
constexpr int Fehlschlag = 1;
constexpr int Aufruffehler = 2;

struct TAufruf {
    QString Datei;
    QString Zuege;
    QString Ziel;
};

// The file, the moves after --zuege and (when `mitZiel`) the target as the last plain argument.
std::optional<TAufruf> AufrufLesen(const QStringList& argumente, bool mitZiel, bool zuegePflicht) {
    TAufruf aufruf;
    QStringList frei;
    bool zuegeGesehen = false;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        if (argumente[i] == QLatin1String("--zuege")) {
            if (zuegeGesehen || i + 1 >= argumente.size())
                return std::nullopt;
            aufruf.Zuege = argumente[++i];
            zuegeGesehen = true;
        } else {
            frei << argumente[i];
        }
    }
    if (frei.size() != (mitZiel ? 2 : 1) || (zuegePflicht && !zuegeGesehen))
        return std::nullopt;
    for (const QChar zeichen : aufruf.Zuege)
        if (!QStringLiteral("rlou.").contains(zeichen))
            return std::nullopt;
    aufruf.Datei = frei[0];
    if (mitZiel)
        aufruf.Ziel = frei[1];
    return aufruf;
}

// Runs the moves until they end, the playfield is completed or a life is lost; the number of
// ticks run.
int Abspielen(TZolk& spiel, TDatumZeit& jetzt, const QString& zuege) {
    int ticks = 0;
    for (const QChar zeichen : zuege) {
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
    TZolk spiel(QString(), fenster, namensfrage, klang, TBrowser(), [&jetzt] { return jetzt; });
    if (!spiel.EinzelspielStarten(aufruf.Datei)) {
        fehler << "Spielfeld nicht spielbar: " << aufruf.Datei << "\n";
        return Fehlschlag;
    }
    const int ticks = Abspielen(spiel, jetzt, aufruf.Zuege);
    return fertig(spiel, ticks);
}

} // namespace

int Spielen(const QStringList& argumente, QTextStream& aus, QTextStream& fehler) {
    const std::optional<TAufruf> aufruf = AufrufLesen(argumente, false, true);
    if (!aufruf) {
        fehler << "Aufruf: spielfeld spielen DATEI.spf --zuege FOLGE (r l o u .)\n";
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
        fehler << "Aufruf: spielfeld bild DATEI.spf [--zuege FOLGE] ZIEL.png\n";
        return Aufruffehler;
    }
    return Durchspielen(*aufruf, fehler, [&](TZolk& spiel, int) {
        if (!spiel.Level().Arbeitsflaeche().Bilddaten().save(aufruf->Ziel, "PNG")) {
            fehler << "Bild nicht geschrieben: " << aufruf->Ziel << "\n";
            return Fehlschlag;
        }
        return Erfolg;
    });
}

} // namespace Kopflosspiel
