// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sicherungskopie.h"

#include "Werkstattdokument.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "level/Spielfelddatei.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps a session's unsaved playfield as a .spf file and a .json note, guarded by a flock on a
// .sperre file with the same base name. Schreiben takes the lock, then saves the playfield and
// after it the note, whose presence marks a copy. A later session calls Liegengebliebene, which
// locks what is free and reads the notes; each TFund then goes to Aenderung, Laden or Verwerfen.
// The lock is tied to an open descriptor, so the system frees it even when a session crashes.
const QString Sperrendung = QStringLiteral(".sperre");

// The lock on a lock file, made when missing: its descriptor, or -1 when another session holds
// it or the file cannot be made (`fehler` then says why, with errno's text). A lock file removed
// and made anew between the open and the lock is opened again, so the lock held is the one of
// the file that stands there.
int SperreNehmen(const QString& pfad, bool& belegt, QString* fehler = nullptr) {
    belegt = false;
    const QByteArray name = QFile::encodeName(pfad);
    for (int versuch = 0; versuch < 10; ++versuch) {
        // O_NOFOLLOW refuses a symbolic link at this path. O_CLOEXEC keeps the descriptor out of
        // programs started from here, which would otherwise hold the lock beyond the session's
        // end.
        const int datei = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (datei < 0) {
            if (fehler)
                *fehler = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
        if (::flock(datei, LOCK_EX | LOCK_NB) != 0) {
            // LOCK_NB returns at once instead of waiting, with EWOULDBLOCK when another descriptor
            // holds the lock. errno is read before close, which may change it.
            belegt = errno == EWOULDBLOCK;
            if (fehler)
                *fehler = QString::fromLocal8Bit(std::strerror(errno));
            ::close(datei);
            return -1;
        }
        struct stat offen {};
        struct stat dort {};
        // A lock on an unlinked file keeps nobody out, since others would create and lock a new
        // file at the path. Device and inode tell whether the descriptor and the path still mean
        // the same file; if not, the next round opens it again, ten times at most.
        if (::fstat(datei, &offen) == 0 && ::lstat(name.constData(), &dort) == 0 && offen.st_dev == dort.st_dev &&
            offen.st_ino == dort.st_ino)
            return datei;
        ::close(datei);
    }
    if (fehler)
        *fehler = QStringLiteral("die Sperrdatei wechselt ständig");
    return -1;
}

// A file that cannot be opened gives an empty checksum, unlike an existing empty file, which gives
// 64 hexadecimal digits. The file is read in pieces, not loaded as a whole.
QByteArray Inhaltssumme(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash summe(QCryptographicHash::Sha256);
    summe.addData(&datei);
    return summe.result().toHex();
}

// Numbers go into the note as text because a JSON number is commonly read as a double, exact only
// up to 2^53; file times in nanoseconds are larger than that.
QString Zahl(int64_t wert) {
    return QString::number(wert);
}

// The way back from Zahl: a missing value, or one that is not a string holding a number, gives 0.
int64_t Zahlwert(const QJsonValue& wert) {
    return wert.toString().toLongLong();
}

} // namespace

// Reads the whole content each time; Schreiben builds its state itself so that it can reuse the
// last checksum.
TSicherungskopie::TStand TSicherungskopie::TStand::Von(const QString& pfad) {
    TStand stand;
    stand.Datei = TDateistand::Von(pfad);
    if (stand.Datei.Vorhanden)
        stand.Pruefsumme = Inhaltssumme(pfad);
    return stand;
}

// Only the names are settled here, no file is made. The random number is padded to 16 hexadecimal
// digits, so 255 would give 00000000000000ff. The three files must share this base name, because
// Liegengebliebene derives the playfield and the lock file from the note's.
TSicherungskopie::TSicherungskopie(QString ordner) : Ordner(std::move(ordner)) {
    // A name of the session's own: process ids repeat (after a restart, in every PID namespace).
    Name = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    Spielfeld = QDir(Ordner).filePath(Name + QStringLiteral(".spf"));
    Notiz = QDir(Ordner).filePath(Name + QStringLiteral(".json"));
    Sperrdatei = QDir(Ordner).filePath(Name + Sperrendung);
}

TSicherungskopie::~TSicherungskopie() {
    // Without the lock this session has written no copy, so there is nothing to remove.
    if (Sperre < 0)
        return;
    // Without a copy the lock file goes, while it is still held; with one it stays for the
    // session that takes the copy back.
    if (!Vorhanden())
        ::unlink(QFile::encodeName(Sperrdatei).constData());
    ::close(Sperre);
}

// Can be called before each write: once taken, the lock is kept until the destructor closes it,
// and further calls return at once.
bool TSicherungskopie::Sperren(QString& fehler) {
    if (Sperre >= 0)
        return true;
    if (!QDir().mkpath(Ordner)) {
        fehler = QStringLiteral("Der Ordner der Sicherungskopien lässt sich nicht anlegen: ") + Ordner;
        return false;
    }
    bool belegt = false;
    QString grund;
    Sperre = SperreNehmen(Sperrdatei, belegt, &grund);
    if (Sperre < 0) {
        fehler = QString("Im Ordner der Sicherungskopien lässt sich nichts anlegen: %1 (%2)").arg(Ordner, grund);
        return false;
    }
    return true;
}

bool TSicherungskopie::Schreiben(const TWerkstattmodell& modell, const QString& pfad, QString& fehler) {
    if (!Sperren(fehler))
        return false;
    // The maker's file as it is now; its checksum only when it changed since the last copy.
    TStand stand;
    stand.Datei = TDateistand::Von(pfad);
    if (stand.Datei.Vorhanden)
        stand.Pruefsumme = stand.Datei == Zuletzt.Datei ? Zuletzt.Pruefsumme : Inhaltssumme(pfad);
    // Kept even if the write below fails, as it describes the maker's file and not the copy.
    Zuletzt = stand;
    // The picture without the walls, and whether they are drawn in: so the walls stay live.
    TDateiSchreiber spielfeld;
    spielfeld.Bytes(SpielfeldKodieren(modell.Grunddaten()));
    QJsonObject notiz{{QStringLiteral("pfad"), pfad},
                      {QStringLiteral("mauern"), modell.MauernImBild()},
                      {QStringLiteral("zeit"), QDateTime::currentDateTime().toString(Qt::ISODate)}};
    // A playfield never saved has no file to compare with. Without this object Liegengebliebene
    // leaves StandBekannt false, and Aenderung then returns an empty text.
    if (!pfad.isEmpty())
        notiz.insert(QStringLiteral("datei"),
                     QJsonObject{{QStringLiteral("vorhanden"), stand.Datei.Vorhanden},
                                 {QStringLiteral("groesse"), Zahl(stand.Datei.Groesse)},
                                 {QStringLiteral("zeit"), Zahl(stand.Datei.Zeit)},
                                 {QStringLiteral("knoten"), Zahl(static_cast<int64_t>(stand.Datei.Knoten))},
                                 {QStringLiteral("sha256"), QString::fromLatin1(stand.Pruefsumme)}});
    TDateiSchreiber notizdatei;
    notizdatei.Bytes(QJsonDocument(notiz).toJson());
    // The note last: a copy is whole when its note stands.
    errno = 0;
    if (spielfeld.Speichern(Spielfeld) && notizdatei.Speichern(Notiz))
        return true;
    // Saved before the message is built, which may change errno; 0 means that no system call gave
    // a reason, and the brackets are left out.
    const int grund = errno;
    fehler = QStringLiteral("Die Sicherungskopie lässt sich nicht schreiben: ") + Ordner;
    if (grund != 0)
        fehler += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(grund)) + QStringLiteral(")");
    return false;
}

// The note goes first: a playfield without a note is not offered, while a note without its
// playfield would be offered and fail to load.
void TSicherungskopie::Entfernen() const {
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
        const QString sperrdatei = dir.filePath(notiz.completeBaseName() + Sperrendung);
        bool belegt = false;
        const int sperre = SperreNehmen(sperrdatei, belegt);
        // This also passes over the caller's own copy and those still held by an earlier TFund,
        // since flock conflicts between separately opened descriptors even within one process.
        if (sperre < 0)
            continue; // its session runs
        // Copies of a TFund share this one descriptor; the lock ends when the last of them goes,
        // and on the `continue` below as well.
        auto gehalten = std::shared_ptr<int>(new int(sperre), [](int* d) {
            ::close(*d);
            delete d;
        });
        // Opened only under the lock, as the folder was listed before it and the copy may be gone
        // since. SperreNehmen has then made the lock file anew, so it is removed again.
        QFile datei(notiz.absoluteFilePath());
        if (!datei.open(QIODevice::ReadOnly)) {
            // Taken by another session before the lock was ours.
            if (!datei.exists())
                ::unlink(QFile::encodeName(sperrdatei).constData());
            continue;
        }
        // A damaged note gives an empty object. The copy is still listed, without a path and with
        // the note's file time, so its playfield can be recovered.
        const QJsonObject o = QJsonDocument::fromJson(datei.readAll()).object();
        TFund fund;
        fund.Notiz = notiz.absoluteFilePath();
        fund.Spielfeld = dir.filePath(notiz.completeBaseName() + QStringLiteral(".spf"));
        fund.Pfad = o.value(QStringLiteral("pfad")).toString();
        fund.Mauern = o.value(QStringLiteral("mauern")).toBool();
        fund.Zeit = QDateTime::fromString(o.value(QStringLiteral("zeit")).toString(), Qt::ISODate);
        if (!fund.Zeit.isValid())
            fund.Zeit = notiz.lastModified();
        if (const QJsonObject d = o.value(QStringLiteral("datei")).toObject(); !d.isEmpty()) {
            fund.StandBekannt = true;
            fund.Stand.Datei.Vorhanden = d.value(QStringLiteral("vorhanden")).toBool();
            fund.Stand.Datei.Groesse = Zahlwert(d.value(QStringLiteral("groesse")));
            fund.Stand.Datei.Zeit = Zahlwert(d.value(QStringLiteral("zeit")));
            fund.Stand.Datei.Knoten = static_cast<uint64_t>(Zahlwert(d.value(QStringLiteral("knoten"))));
            fund.Stand.Pruefsumme = d.value(QStringLiteral("sha256")).toString().toLatin1();
        }
        fund.Sperre = std::move(gehalten);
        funde.push_back(std::move(fund));
    }
    // Lock files of sessions that ended without a copy.
    for (const QString& name : dir.entryList({QStringLiteral("*") + Sperrendung}, QDir::Files | QDir::Hidden)) {
        if (QFileInfo::exists(dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".json"))))
            continue;
        bool belegt = false;
        // The note is looked for again under the lock: its session may have written one and ended
        // since the first look. The unlink comes before the close, so that a session waiting to
        // use the old file notices the change in SperreNehmen.
        if (const int sperre = SperreNehmen(dir.filePath(name), belegt); sperre >= 0) {
            if (!QFileInfo::exists(dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".json"))))
                ::unlink(QFile::encodeName(dir.filePath(name)).constData());
            ::close(sperre);
        }
    }
    std::sort(funde.begin(), funde.end(), [](const TFund& a, const TFund& b) { return a.Zeit > b.Zeit; });
    return funde;
}

bool TSicherungskopie::Laden(const TFund& fund, TWerkstattdokument& modell, QString& fehler) {
    std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(fund.Spielfeld);
    // Decoded into a separate object first, so that an unreadable copy leaves the document as it
    // was.
    TSpielfelddaten daten;
    if (!datei || SpielfeldDekodieren(datei->Bytes(datei->Rest()), SpielfeldKennungstext, daten) != TLesestand::Gelesen) {
        fehler = QStringLiteral("Die Sicherungskopie lässt sich nicht lesen: ") + fund.Spielfeld;
        return false;
    }
    modell.Uebernehmen(std::move(daten));
    // The copy holds the picture without its walls, so they are drawn in again once the data is in
    // place.
    if (fund.Mauern)
        modell.MauernImBildSetzen(true);
    modell.UngespeichertMarkieren();
    return true;
}

// Removes the note first, for the same reason as Entfernen, and the lock file last, while `fund`
// still holds the lock.
void TSicherungskopie::Verwerfen(const TFund& fund) {
    // Only a copy whose lock the finder holds: never another running session's.
    if (!fund.Sperre)
        return;
    QFile::remove(fund.Notiz);
    QFile::remove(fund.Spielfeld);
    const QFileInfo notiz(fund.Notiz);
    ::unlink(QFile::encodeName(notiz.absoluteDir().filePath(notiz.completeBaseName() + Sperrendung)).constData());
}

QString TSicherungskopie::Aenderung(const TFund& fund) {
    if (!fund.StandBekannt || fund.Pfad.isEmpty())
        return {};
    const TDateistand jetzt = TDateistand::Von(fund.Pfad);
    if (jetzt == fund.Stand.Datei)
        return {};
    // Missing now is a change only if the file existed when the copy was written.
    if (!jetzt.Vorhanden)
        return fund.Stand.Datei.Vorhanden ? QStringLiteral("sie wurde gelöscht") : QString();
    if (!fund.Stand.Datei.Vorhanden)
        return QStringLiteral("sie wurde seither angelegt");
    // The content is read only when the sizes agree, as different sizes already prove a change. A
    // file of 2118 bytes with a new time but the same checksum counts as unchanged.
    if (jetzt.Groesse == fund.Stand.Datei.Groesse && Inhaltssumme(fund.Pfad) == fund.Stand.Pruefsumme)
        return {}; // touched or copied, the same bytes
    const QLocale deutsch(QLocale::German);
    // The state's time is in nanoseconds: 1500000000 becomes 1500 milliseconds.
    const QDateTime zeit = QDateTime::fromMSecsSinceEpoch(jetzt.Zeit / 1000000);
    QString text = QStringLiteral("sie wurde am %1 geändert").arg(deutsch.toString(zeit, QLocale::ShortFormat));
    if (jetzt.Groesse != fund.Stand.Datei.Groesse)
        text += QStringLiteral(", jetzt %1 statt %2 Bytes")
                    .arg(deutsch.toString(static_cast<qlonglong>(jetzt.Groesse)),
                         deutsch.toString(static_cast<qlonglong>(fund.Stand.Datei.Groesse)));
    else
        text += QStringLiteral(", gleich groß, mit anderem Inhalt");
    return text;
}
