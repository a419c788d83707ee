// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "werkstatt/modell/Sicherungskopie.h"

#include <QObject>
#include <memory>

class QLabel;
class QTimer;
class TSignalwaechter;
class TWerkstattfenster;

// Keeps a maker's unsaved work through a kill: the recovery copy is written a moment after the
// first change and then at most every half minute after changes, and at once when SIGTERM, SIGINT
// or SIGHUP arrives or the session manager asks (then the window closes without a question); a
// clean close removes it. At the start the copies of a workshop that ended without saving are
// offered back (Wiederherstellen / Verwerfen), naming a change of the maker's file since. When no
// copy can be written the maker is told at once, once, and the status bar says that the work is
// not protected until a copy is written again.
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

    // Whether the work is without a copy because none could be written.
    bool Ungeschuetzt() const { return !Warnung.isEmpty(); }

    // Milliseconds between copies, and from the first change to the first copy.
    static constexpr int Abstand = 30000;
    static constexpr int Erstabstand = 1000;

private:
    void Beenden();
    // A copy was written, or could not be (`fehler`).
    void Ergebnis(bool geschrieben, const QString& fehler);

    TWerkstattfenster& Fenster;
    QString Ordner;
    TSicherungskopie Eigene;
    QTimer* Uhr;
    std::unique_ptr<TSignalwaechter> Signale;
    QLabel* Anzeige = nullptr;
    QString Warnung;
    uint64_t Gesichert = 0;
    bool Endet = false;
};
