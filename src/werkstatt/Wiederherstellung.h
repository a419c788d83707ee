// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sicherungskopie.h"

#include <QObject>
#include <memory>

class QTimer;
class TSignalwaechter;
class TWerkstattfenster;

// Keeps a maker's unsaved work through a kill: the recovery copy is written at most every half
// minute after changes, and at once when SIGTERM, SIGINT or SIGHUP arrives or the session manager
// asks (then the window closes without a question); a clean close removes it. At the start the
// copies of a workshop that ended without saving are offered back (Wiederherstellen / Verwerfen).
class TWiederherstellung : public QObject {
    Q_OBJECT
public:
    TWiederherstellung(TWerkstattfenster& fenster, QString ordner);
    ~TWiederherstellung() override;

    // The playfield changed.
    void Geaendert();
    // Saved, or closed with the changes discarded: no copy is needed.
    void Erledigt();
    // Writes the copy now when there are unsaved changes.
    void Sichern();
    // Offers the copies left behind; true when one was restored.
    bool Anbieten();
    // The program is ending on a signal or at the session's end: the copy is kept.
    bool Sitzungsende() const { return Endet; }
    const TSicherungskopie& Kopie() const { return Eigene; }

    // Milliseconds between copies.
    static constexpr int Abstand = 30000;

private:
    void Beenden();

    TWerkstattfenster& Fenster;
    QString Ordner;
    TSicherungskopie Eigene;
    QTimer* Uhr;
    std::unique_ptr<TSignalwaechter> Signale;
    uint64_t Gesichert = 0;
    bool Endet = false;
};
