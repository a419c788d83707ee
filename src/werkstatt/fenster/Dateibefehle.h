// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "werkstatt/modell/Dateistand.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class QDialog;
class QMenu;
class QWidget;
class TWerkstattdokument;
class TWerkstattmodell;
struct TSpielordner;

// The workshop's file commands: open, save as playfield or source, the recent files, the question
// about unsaved changes, a file changed by another program, and the take-over into the game. It
// keeps the document's file and that file's state; the window tells it what to do around them.
class TDateibefehle {
public:
    // Work off the window's thread: it may be cancelled until `festlegen`, asked right before its
    // result becomes lasting, answers true; it gives what is to be done on the window's thread
    // once it has ended uncancelled.
    using TArbeitsgang = std::function<std::function<void()>(const std::atomic<bool>& abbruch,
                                                             const std::function<bool()>& festlegen)>;
    // Writes a playfield file or source as TWerkstattdatei::Speichern does.
    using TSchreiben = std::function<bool(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                          const std::function<bool()>& festlegen)>;

    struct THaken {
        // Before the document takes another playfield: a try ends.
        std::function<void()> Vorher;
        std::function<void()> Pruefen;
        // The work is in its file: the recovery copy is no longer needed.
        std::function<void()> Gesichert;
        std::function<void(const QString& text)> Statusmeldung;
        // A warning, and any modal dialog (the window's one seam for them).
        std::function<void(const QString& text)> Melden;
        std::function<int(QDialog& dialog)> Dialog;
        // Chooses a file: to save when `speichern`.
        std::function<QString(bool speichern, const QString& titel, const QString& filter)> Dateiwahl;
        // Runs work on the window's thread for it (TWerkstattfenster::Nebenher); `warten`: returns
        // once it has ended, true when it ended uncancelled. Without `warten` true when it started.
        std::function<bool(const QString& titel, TArbeitsgang gang, bool warten)> Nebenher;
        // Writes the playfield file or source, on that thread.
        TSchreiben Schreiben;
    };

    TDateibefehle(QWidget& eltern, TWerkstattdokument& dokument, const TSpielordner& spielordner, THaken haken);

    // The menu of the recent files, filled now and after each open and save.
    void ZuletztMenue(QMenu& menue);

    // Without asking about unsaved changes.
    bool Oeffnen(const QString& pfad);
    // After asking about unsaved changes.
    void OeffnenNachFrage(const QString& pfad);
    void OeffnenFragen();
    // Saves to the current file in its format (a source for .json); false when it was refused.
    // A large playfield's file or source is written on a thread: true when that started (the
    // window says how it ended), unless the question about unsaved changes waits for it.
    bool Speichern();
    bool SpeichernUnter(const QString& pfad);
    // A source saved beside a playfield file is an export: the document stays that file's.
    bool QuelleSpeichern(const QString& pfad) { return SpeichernUnter(pfad); }
    bool SpeichernUnterFragen();
    void QuelleSpeichernFragen();
    // Asks about unsaved changes; true when the caller may go on.
    bool AenderungenSichern();
    // Offers to load the file again when another program changed it since it was opened, saved
    // or last offered.
    void DateiPruefen();
    // Copies the playfield into the game's playfield folder under the document's name.
    bool InsSpielUebernehmen(QString& ziel, QString& fehler);
    void InsSpielFragen();

    // The document now belongs to `pfad` (none for a new one), as the file is now.
    void Zuordnen(const QString& pfad);
    // The same for work based on the file as it was at `stand` (a recovery copy's): a file changed
    // since is not written over without a question, and not offered to be loaded again.
    void Zuordnen(const QString& pfad, const TDateistand& stand);
    const QString& Pfad() const { return Datei; }
    // The document's name for the game and the catalogue: the file's base name.
    QString Name() const;
    QStringList ZuletztGeoeffnet() const;

private:
    void ZuletztMerken(const QString& pfad);
    void ZuletztAnzeigen();
    void Melden(const QString& text);
    // After the playfield file or source was written (or not).
    void Gespeichert(const QString& pfad, bool gelungen, const QString& fehler, uint64_t stand);

    QWidget& Eltern;
    TWerkstattdokument& Modell;
    const TSpielordner& Spielordner;
    THaken Haken;
    QMenu* Zuletzt = nullptr;
    QString Datei;
    // The file as it was opened or saved, and as it was last offered to be loaded again.
    TDateistand Stand;
    TDateistand Angeboten;
    // The question about unsaved changes waits for the save it starts.
    bool Warten = false;
};
