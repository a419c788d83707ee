// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateiSchreiber.h"

#include "Schluessel.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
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

bool TDateiSchreiber::Speichern(const QString& pfad) const {
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    // The explicit flush: commit() does not see a write error of the final flush (a short write
    // on a full disk) and would put a truncated file in place of the old one.
    if (datei.write(Daten) != Daten.size() || !datei.flush()) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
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
    // Named like QSaveFile's new files, so that UeberresteEntfernen finds what a kill left.
    static constexpr char Zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray neu;
    int datei = -1;
    for (int versuch = 0; versuch < 100 && datei < 0; ++versuch) {
        neu = name + '.';
        for (int i = 0; i < 6; ++i)
            neu += Zeichen[QRandomGenerator::system()->bounded(static_cast<int>(sizeof Zeichen - 1))];
        datei = ::openat(ordner, neu.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (datei < 0 && errno != EEXIST)
            break;
    }
    if (datei < 0)
        return false;
    bool gut = true;
    for (qsizetype geschrieben = 0; gut && geschrieben < Daten.size();) {
        const ssize_t n = ::write(datei, Daten.constData() + geschrieben, static_cast<size_t>(Daten.size() - geschrieben));
        if (n > 0)
            geschrieben += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            gut = false;
    }
    gut = ::close(datei) == 0 && gut;
    gut = gut && ::renameat(ordner, neu.constData(), ordner, name.constData()) == 0;
    if (!gut)
        ::unlinkat(ordner, neu.constData(), 0);
    return gut;
}

void TDateiSchreiber::UeberresteEntfernen(const QString& pfad) {
    const QFileInfo datei(pfad);
    const QDir ordner = datei.absoluteDir();
    // QSaveFile names its new file after the target with a random six-character suffix.
    const QRegularExpression muster(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(datei.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QStringList kandidaten =
        ordner.entryList({datei.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : kandidaten) {
        if (muster.match(name).hasMatch())
            QFile::remove(ordner.filePath(name));
    }
}
