// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sicherungskopie.h"

#include "Werkstattdokument.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "level/Spielfelddatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

// Keeps a recovery copy of an unsaved playfield on disk and finds the copies that ended processes
// left behind. Schreiben stores two files named after the process number, the playfield and a JSON
// note, and the note decides whether a copy counts as present. Liegengebliebene reads the notes of
// processes that no longer run, and each find goes on either to Laden or to Verwerfen.
bool ProzessLaeuft(int64_t prozess) {
    // Zero and negative numbers would make kill address process groups, and a number above
    // INT32_MAX would be cut by the cast.
    if (prozess <= 0 || prozess > INT32_MAX)
        return false;
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(prozess), 0) == 0 || errno == EPERM;
}

} // namespace

TSicherungskopie::TSicherungskopie(QString ordner, int64_t prozess) : Ordner(std::move(ordner)) {
    // Process 4711 gives "4711.spf" and "4711.json"; Liegengebliebene reads the number back from
    // the note's name.
    Spielfeld = QDir(Ordner).filePath(QString::number(prozess) + QStringLiteral(".spf"));
    Notiz = QDir(Ordner).filePath(QString::number(prozess) + QStringLiteral(".json"));
}

bool TSicherungskopie::Schreiben(const TWerkstattmodell& modell, const QString& pfad) {
    if (!QDir().mkpath(Ordner))
        return false;
    // The picture without the walls, and whether they are drawn in: so the walls stay live.
    TDateiSchreiber spielfeld;
    spielfeld.Bytes(SpielfeldKodieren(modell.Grunddaten()));
    TDateiSchreiber notiz;
    notiz.Bytes(QJsonDocument(QJsonObject{{QStringLiteral("pfad"), pfad},
                                          {QStringLiteral("mauern"), modell.MauernImBild()},
                                          {QStringLiteral("zeit"), QDateTime::currentDateTime().toString(Qt::ISODate)}})
                    .toJson());
    // The note last: a copy is whole when its note stands.
    return spielfeld.Speichern(Spielfeld) && notiz.Speichern(Notiz);
}

void TSicherungskopie::Entfernen() const {
    // The note goes first: if the removal stops halfway, a playfield without a note is left, which
    // the search does not pick up.
    QFile::remove(Notiz);
    QFile::remove(Spielfeld);
}

bool TSicherungskopie::Vorhanden() const {
    return QFileInfo::exists(Notiz);
}

std::vector<TSicherungskopie::TFund> TSicherungskopie::Liegengebliebene(const QString& ordner) {
    std::vector<TFund> funde;
    const QDir dir(ordner);
    for (const QFileInfo& notiz : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        bool zahl = false;
        const int64_t prozess = notiz.completeBaseName().toLongLong(&zahl);
        // Skips files whose name is not a number, and the copies of workshops still running, this
        // one included.
        if (!zahl || ProzessLaeuft(prozess))
            continue;
        QFile datei(notiz.absoluteFilePath());
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        // A note that does not parse gives an empty object, so the find still appears, with an
        // empty path, no walls and the file's own time.
        const QJsonObject o = QJsonDocument::fromJson(datei.readAll()).object();
        TFund fund;
        fund.Notiz = notiz.absoluteFilePath();
        fund.Spielfeld = dir.filePath(notiz.completeBaseName() + QStringLiteral(".spf"));
        fund.Pfad = o.value(QStringLiteral("pfad")).toString();
        fund.Mauern = o.value(QStringLiteral("mauern")).toBool();
        fund.Zeit = QDateTime::fromString(o.value(QStringLiteral("zeit")).toString(), Qt::ISODate);
        if (!fund.Zeit.isValid())
            fund.Zeit = notiz.lastModified();
        funde.push_back(fund);
    }
    std::sort(funde.begin(), funde.end(), [](const TFund& a, const TFund& b) { return a.Zeit > b.Zeit; });
    return funde;
}

bool TSicherungskopie::Laden(const TFund& fund, TWerkstattdokument& modell, QString& fehler) {
    std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(fund.Spielfeld);
    TSpielfelddaten daten;
    // Decodes into a local value first, so the model is untouched when the copy is missing or
    // damaged.
    if (!datei || SpielfeldDekodieren(datei->Bytes(datei->Rest()), SpielfeldKennungstext, daten) != TLesestand::Gelesen) {
        fehler = QStringLiteral("Die Sicherungskopie lässt sich nicht lesen: ") + fund.Spielfeld;
        return false;
    }
    modell.Uebernehmen(std::move(daten));
    if (fund.Mauern)
        modell.MauernImBildSetzen(true);
    modell.UngespeichertMarkieren();
    return true;
}

void TSicherungskopie::Verwerfen(const TFund& fund) {
    QFile::remove(fund.Notiz);
    QFile::remove(fund.Spielfeld);
}
