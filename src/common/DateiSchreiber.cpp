// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateiSchreiber.h"

#include "Schluessel.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

void TDateiSchreiber::Int32(int32_t wert) {
    const auto u = static_cast<uint32_t>(wert);
    for (int i = 0; i < 4; ++i)
        Daten.append(static_cast<char>((u >> (8 * i)) & 0xFFu));
}

void TDateiSchreiber::Byte(uint8_t wert) {
    Daten.append(static_cast<char>(wert));
}

void TDateiSchreiber::Real(double wert) {
    uint64_t bits;
    std::memcpy(&bits, &wert, sizeof bits);
    for (int i = 0; i < 8; ++i)
        Daten.append(static_cast<char>((bits >> (8 * i)) & 0xFFu));
}

bool TDateiSchreiber::StringSchreiben(std::string_view text) {
    if (text.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    Int32(static_cast<int32_t>(text.size() + 1));
    Daten.append(text.data(), static_cast<qsizetype>(text.size()));
    Daten.append('\0');
    return true;
}

bool TDateiSchreiber::CodiertSchreiben(std::string_view text, uint8_t schluessel) {
    if (text.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    const auto n = static_cast<int32_t>(text.size() + 1);
    const uint8_t k = Schluesselbyte(schluessel, n);
    Int32(n);
    for (char c : text)
        Daten.append(static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(c) + k)));
    return true;
}

namespace {

// What every new file's name holds between the target's name and its random end: no player names
// a file ".Daten.dat.zolk-neu.a1B2c3", so the clean-up never meets a file of theirs.
constexpr char Neumarke[] = ".zolk-neu.";

QByteArray Neuname(const QByteArray& name) {
    static constexpr char Zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray neu = '.' + name + Neumarke;
    for (int i = 0; i < 6; ++i)
        neu += Zeichen[QRandomGenerator::system()->bounded(static_cast<int>(sizeof Zeichen - 1))];
    return neu;
}

bool AllesSchreiben(int datei, const QByteArray& daten) {
    for (qsizetype geschrieben = 0; geschrieben < daten.size();) {
        const ssize_t n = ::write(datei, daten.constData() + geschrieben, static_cast<size_t>(daten.size() - geschrieben));
        if (n > 0)
            geschrieben += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}

// Puts the bytes under `name` in the open folder: a new file beside it, written, synced to the disk
// and renamed over the name, so a crash or a power cut leaves the old file or the new one, never a
// part. With `rechte`, the new file gets those permission bits (those of the file it replaces).
// `festlegen`, when given, decides right before the rename whether it happens.
bool Einsetzen(int ordner, const QByteArray& name, const QByteArray& daten, std::optional<mode_t> rechte,
               const std::function<bool()>& festlegen = {}) {
    QByteArray neu;
    int datei = -1;
    for (int versuch = 0; versuch < 100 && datei < 0; ++versuch) {
        neu = Neuname(name);
        datei = ::openat(ordner, neu.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (datei < 0 && errno != EEXIST)
            break;
    }
    if (datei < 0)
        return false;
    bool gut = AllesSchreiben(datei, daten);
    if (gut && rechte)
        gut = ::fchmod(datei, *rechte) == 0;
    gut = gut && ::fsync(datei) == 0;
    gut = ::close(datei) == 0 && gut;
    gut = gut && (!festlegen || festlegen());
    gut = gut && ::renameat(ordner, neu.constData(), ordner, name.constData()) == 0;
    if (!gut)
        ::unlinkat(ordner, neu.constData(), 0);
    return gut;
}

} // namespace

bool TDateiSchreiber::Speichern(const QString& pfad, const std::function<bool()>& festlegen) const {
    // A link in the file's place is followed, as an editor does: the file it names gets the bytes.
    QFileInfo ziel(pfad);
    for (int tiefe = 0; tiefe < 40 && ziel.isSymLink(); ++tiefe)
        ziel.setFile(ziel.symLinkTarget());
    if (ziel.isSymLink())
        return false;
    const QByteArray name = QFile::encodeName(ziel.fileName());
    if (name.isEmpty())
        return false;
    const int ordner = ::open(QFile::encodeName(ziel.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner < 0)
        return false;
    std::optional<mode_t> rechte;
    struct stat alt {};
    if (::fstatat(ordner, name.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(alt.st_mode)) {
            ::close(ordner);
            return false;
        }
        rechte = alt.st_mode & 07777;
    }
    const bool gut = Einsetzen(ordner, name, Daten, rechte, festlegen);
    ::close(ordner);
    return gut;
}

bool TDateiSchreiber::Ersetzen(const QString& pfad) const {
    const QFileInfo ziel(pfad);
    // Everything below goes through the folder as it was opened: a link put in its place later
    // changes nothing.
    const int ordner = ::open(QFile::encodeName(ziel.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (ordner < 0)
        return false;
    const bool gut = ErsetzenIn(ordner, QFile::encodeName(ziel.fileName()));
    ::close(ordner);
    return gut;
}

bool TDateiSchreiber::ErsetzenIn(int ordner, const QByteArray& name) const {
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return false;
    return Einsetzen(ordner, name, Daten, std::nullopt);
}

bool TDateiSchreiber::IstUeberrest(const QString& dateiname, const QString& name) {
    static const QRegularExpression ende(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString anfang = u'.' + name + QLatin1String(Neumarke);
    return dateiname.size() == anfang.size() + 6 && dateiname.startsWith(anfang) &&
           ende.match(dateiname.mid(anfang.size())).hasMatch();
}

void TDateiSchreiber::UeberresteEntfernen(const QString& pfad) {
    const QFileInfo datei(pfad);
    const QDir ordner = datei.absoluteDir();
    const QString name = datei.fileName();
    const QStringList kandidaten = ordner.entryList({u'.' + name + QLatin1String(Neumarke) + u'*'},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& kandidat : kandidaten) {
        // Only a plain file: a link of that name is no file the game wrote.
        if (IstUeberrest(kandidat, name) && !QFileInfo(ordner.filePath(kandidat)).isSymLink())
            QFile::remove(ordner.filePath(kandidat));
    }
}
