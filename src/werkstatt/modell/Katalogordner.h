// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A catalogue's folder as publishing writes into it: only beneath itself, along paths that hold
// no link (neither at the file nor at any folder on the way), and every change can be taken back.
// The folder is opened once; every path below it is walked from there without following links,
// so a link put in place later changes nothing either.
class TKatalogordner {
public:
    explicit TKatalogordner(const QString& ordner);
    ~TKatalogordner();
    TKatalogordner(const TKatalogordner&) = delete;
    TKatalogordner& operator=(const TKatalogordner&) = delete;

    bool Offen() const { return Wurzel >= 0; }

    // Why a path taken from the catalogue may not be written, in a few words ("führt aus dem
    // Katalogordner hinaus", "ist ein symbolischer Verweis"); empty when it may. Refused are
    // absolute paths, "..", and links at the path or at a folder on its way.
    QString Pruefen(const QString& relativ) const;
    // The file's bytes, read without following a link; nothing when it does not exist or is refused.
    std::optional<QByteArray> Lesen(const QString& relativ) const;
    // Replaces the file (a new file renamed over it), making the folders on the way; what stood
    // there before is noted for Zuruecknehmen. False when refused or failed.
    bool Schreiben(const QString& relativ, const QByteArray& bytes);
    // Puts back every file written and removes every folder made, the last first.
    void Zuruecknehmen();

private:
    // A descriptor of the folder the path's last part lies in (to be closed), -1 when refused or
    // missing; missing folders are made when `angelegt` takes their paths. `name` gets the last part.
    int Ordnerweg(const QString& relativ, QByteArray& name, QStringList* angelegt) const;

    struct TVorher {
        QString Pfad;
        std::optional<QByteArray> Bytes;
    };
    int Wurzel = -1;
    std::vector<TVorher> Geschrieben;
    QStringList Angelegt;
};
