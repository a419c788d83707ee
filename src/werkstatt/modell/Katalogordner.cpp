// SPDX-License-Identifier: GPL-3.0-or-later
#include "Katalogordner.h"

#include "common/DateiSchreiber.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads and writes files below one opened folder by walking each relative path part by part from
// that folder's descriptor, instead of handing the whole path to the system. Teile first splits
// the path and rejects forms that could leave the folder; Ordnerweg then opens the folders on the
// way, while Pruefen finds the reason for a refusal. Schreiben notes the old bytes and the new
// folders, and Zuruecknehmen works through both notes backwards. A descriptor returned by
// Ordnerweg belongs to the caller, who closes it.
constexpr int Ordnerart = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The parts of a path below the folder, or why there are none.
std::optional<QStringList> Teile(const QString& relativ, QString& grund) {
    if (relativ.isEmpty()) {
        grund = QStringLiteral("ist leer");
        return std::nullopt;
    }
    if (QDir::isAbsolutePath(relativ)) {
        grund = QStringLiteral("ist ein absoluter Pfad");
        return std::nullopt;
    }
    QStringList teile;
    for (const QString& teil : relativ.split(QLatin1Char('/'))) {
        // ".." is refused even where the path would stay inside, as in "a/../b".
        if (teil == QLatin1String("..")) {
            grund = QStringLiteral("führt mit „..“ aus dem Katalogordner hinaus");
            return std::nullopt;
        }
        // Empty parts and "." drop out: "a//./b" gives a and b, while "./" gives no part and is
        // refused below.
        if (!teil.isEmpty() && teil != QLatin1String("."))
            teile.append(teil);
    }
    if (teile.isEmpty()) {
        grund = QStringLiteral("nennt keine Datei");
        return std::nullopt;
    }
    return teile;
}

} // namespace

TKatalogordner::TKatalogordner(const QString& ordner) {
    // The folder itself is the maker's choice, links on the way to it included.
    Wurzel = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TKatalogordner::~TKatalogordner() {
    if (Wurzel >= 0)
        ::close(Wurzel);
}

QString TKatalogordner::Pruefen(const QString& relativ) const {
    QString grund;
    const std::optional<QStringList> teile = Teile(relativ, grund);
    if (!teile)
        return grund;
    if (Wurzel < 0)
        return QStringLiteral("liegt in einem Ordner, der sich nicht öffnen lässt");
    // The walk closes each folder as it steps on, so it starts from a duplicate and Wurzel stays
    // open for later calls.
    int ordner = ::fcntl(Wurzel, F_DUPFD_CLOEXEC, 0);
    QString weg;
    for (qsizetype i = 0; i < teile->size() && ordner >= 0; ++i) {
        const QByteArray name = QFile::encodeName((*teile)[i]);
        weg += (weg.isEmpty() ? QString() : QStringLiteral("/")) + (*teile)[i];
        const bool letzter = i + 1 == teile->size();
        struct stat angaben {};
        if (::fstatat(ordner, name.constData(), &angaben, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                grund = QStringLiteral("lässt sich nicht prüfen");
            break; // what does not exist yet is made beneath the folder
        }
        if (S_ISLNK(angaben.st_mode)) {
            grund = letzter ? QStringLiteral("ist ein symbolischer Verweis")
                            : QStringLiteral("führt über den symbolischen Verweis „%1“").arg(weg);
            break;
        }
        if (letzter) {
            if (!S_ISREG(angaben.st_mode))
                grund = QStringLiteral("ist keine gewöhnliche Datei");
            break;
        }
        if (!S_ISDIR(angaben.st_mode)) {
            grund = QStringLiteral("führt über „%1“, das kein Ordner ist").arg(weg);
            break;
        }
        // Ordnerart holds O_NOFOLLOW, so a link put in place after fstatat makes this open fail
        // instead of being followed.
        const int naechster = ::openat(ordner, name.constData(), Ordnerart);
        ::close(ordner);
        ordner = naechster;
        if (ordner < 0)
            grund = QStringLiteral("führt über „%1“, der sich nicht öffnen lässt").arg(weg);
    }
    if (ordner >= 0)
        ::close(ordner);
    return grund;
}

int TKatalogordner::Ordnerweg(const QString& relativ, QByteArray& name, QStringList* angelegt) const {
    QString grund;
    const std::optional<QStringList> teile = Teile(relativ, grund);
    if (!teile || Wurzel < 0)
        return -1;
    int ordner = ::fcntl(Wurzel, F_DUPFD_CLOEXEC, 0);
    QString weg;
    // Stops before the last part: for "a/b/c.json" the result is the descriptor of a/b, with
    // c.json in `name`.
    for (qsizetype i = 0; i + 1 < teile->size() && ordner >= 0; ++i) {
        const QByteArray teil = QFile::encodeName((*teile)[i]);
        weg += (weg.isEmpty() ? QString() : QStringLiteral("/")) + (*teile)[i];
        int naechster = ::openat(ordner, teil.constData(), Ordnerart);
        // Folders are made one at a time and each is noted at once, so a later failure still
        // leaves it listed for taking back.
        if (naechster < 0 && errno == ENOENT && angelegt && ::mkdirat(ordner, teil.constData(), 0777) == 0) {
            angelegt->append(weg);
            naechster = ::openat(ordner, teil.constData(), Ordnerart);
        }
        ::close(ordner);
        ordner = naechster;
    }
    name = QFile::encodeName(teile->back());
    return ordner;
}

std::optional<QByteArray> TKatalogordner::Lesen(const QString& relativ) const {
    QByteArray name;
    const int ordner = Ordnerweg(relativ, name, nullptr);
    if (ordner < 0)
        return std::nullopt;
    // Ordnerweg covers the folders on the way; O_NOFOLLOW here covers the last part, which it does
    // not look at.
    const int datei = ::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(ordner);
    if (datei < 0)
        return std::nullopt;
    QFile lesen;
    std::optional<QByteArray> bytes;
    if (lesen.open(datei, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        bytes = lesen.readAll();
    else
        ::close(datei);
    return bytes;
}

bool TKatalogordner::Schreiben(const QString& relativ, const QByteArray& bytes) {
    // Ordnerweg does not examine the last part, so a link or a folder standing there is turned
    // away by this check.
    if (!Pruefen(relativ).isEmpty())
        return false;
    // The first write of a path notes its bytes; a second note would hold our own text as the
    // earlier state.
    const bool bekannt = std::any_of(Geschrieben.begin(), Geschrieben.end(),
                                     [&](const TVorher& v) { return v.Pfad == relativ; });
    if (!bekannt)
        Geschrieben.push_back({relativ, Lesen(relativ)});
    QByteArray name;
    const int ordner = Ordnerweg(relativ, name, &Angelegt);
    if (ordner < 0)
        return false;
    TDateiSchreiber datei;
    datei.Bytes(bytes);
    const bool gut = datei.ErsetzenIn(ordner, name);
    ::close(ordner);
    return gut;
}

void TKatalogordner::Zuruecknehmen() {
    for (auto v = Geschrieben.rbegin(); v != Geschrieben.rend(); ++v) {
        QByteArray name;
        // With nullptr the walk makes no folders while undoing.
        const int ordner = Ordnerweg(v->Pfad, name, nullptr);
        if (ordner < 0)
            continue;
        if (v->Bytes) {
            TDateiSchreiber datei;
            datei.Bytes(*v->Bytes);
            datei.ErsetzenIn(ordner, name);
        } else {
            ::unlinkat(ordner, name.constData(), 0);
        }
        ::close(ordner);
    }
    // Files go first because AT_REMOVEDIR takes only empty folders; backwards, "a/b" goes before
    // "a". A folder that has gained other files stays.
    for (auto pfad = Angelegt.crbegin(); pfad != Angelegt.crend(); ++pfad) {
        QByteArray name;
        const int ordner = Ordnerweg(*pfad, name, nullptr);
        if (ordner < 0)
            continue;
        ::unlinkat(ordner, name.constData(), AT_REMOVEDIR);
        ::close(ordner);
    }
    Geschrieben.clear();
    Angelegt.clear();
}
