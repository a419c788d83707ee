// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateiSchreiber.h"

#include "Schluessel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstring>
#include <limits>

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
