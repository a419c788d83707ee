// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Dateibefehle.h"
#include "werkstatt/modell/Sicherungskopie.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Werkstattpruefung.h"
#include "app/Schliessablauf.h"
#include "common/Anwendung.h"
#include "common/Spielordner.h"
#include "game/Klang.h"

#include <QImage>
#include <QMainWindow>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QDialog;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TPalette;
class TProbespiel;
class TVerlaufsliste;
class TPruefdienst;
class TWiederherstellung;
class TWerkstattansicht;
class TWertepanel;
struct TNeuwahl;

// The main window of "Zolk Werkstatt": the playfield in the middle, the tools on a toolbar, the
// palette, the values and the history on the right, the problems below, the cell under the mouse
// in the status bar. F5 tries the playfield in place; Esc comes back to editing as it was. The
// window assembles: tools, dialogs and commands are classes of their own; the view, the values, the
// palette, the history and the title follow the document's signals. It closes through the game's
// close machine: a close asked for while a dialog is open waits until it has closed.
class TWerkstattfenster : public QMainWindow, public TSpeichermangelziel {
    Q_OBJECT
public:
    // `spielordner` is the game's: its user folder takes playfields copied into the game, its
    // data folder gives the sounds of a try. `klang` plays them (the game's player when none).
    explicit TWerkstattfenster(TSpielordner spielordner, std::unique_ptr<TKlang> klang = nullptr,
                               QWidget* eltern = nullptr);
    ~TWerkstattfenster() override;

    // Without asking about unsaved changes.
    bool Oeffnen(const QString& pfad);
    void Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art);
    // A new playfield as the New dialog asked for it (with its template).
    void Neu(const TNeuwahl& wahl);
    // Saves to the current file in its format (a source for .json); false when it was refused.
    bool Speichern();
    bool SpeichernUnter(const QString& pfad);
    bool QuelleSpeichern(const QString& pfad);
    // F5 and Esc.
    void Ausprobieren();
    void ZurueckZumBearbeiten();
    bool ProbeLaeuft() const;
    // Copies the playfield into the game's playfield folder; gives the path written.
    bool InsSpielUebernehmen(QString& ziel, QString& fehler);
    // Asks about unsaved changes; true when the caller may go on.
    bool AenderungenSichern();
    // Runs the checks now (they run shortly after every edit by themselves, on a thread of
    // their own).
    void Pruefen();
    TPruefdienst& Pruefer() { return *Pruefung; }

    // Keeps recovery copies of unsaved changes in `ordner` and answers SIGTERM, SIGINT, SIGHUP
    // and the session's end with one; `anbieten` offers the copies left behind by a workshop that
    // ended without saving.
    void WiederherstellungEinrichten(const QString& ordner, bool anbieten = true);
    TWiederherstellung* Wiederherstellung() { return Sicherung; }
    // Takes a recovery copy in place of the playfield: changed, to be saved to the file it was.
    bool Wiederherstellen(const TSicherungskopie::TFund& fund);
    // Offers to load the file again when another program changed it (when the window gets the
    // focus back).
    void DateiPruefen();

    TWerkstattdokument& Dokument() { return DasDokument; }
    TWerkstattansicht& Ansicht() { return *DieAnsicht; }
    TWertepanel& Werte() { return *Panel; }
    TProbespiel& Probe() { return *Probespiel; }
    QListWidget& Problemliste() { return *Probleme; }
    TPalette& Palette() { return *DiePalette; }
    TVerlaufsliste& Verlauf() { return *DerVerlauf; }
    const QString& Dateipfad() const;
    QString Statustext() const;
    QStringList ZuletztGeoeffnet() const;
    // Chooses a file: to save when `speichern`. The window puts in a file dialog; tests their own.
    std::function<QString(bool speichern, const QString& titel, const QString& filter)> Dateiwahl;
    // Writes a playfield file or source, on the save's thread: TWerkstattdatei::Speichern; tests
    // put in one that takes its time.
    TDateibefehle::TSchreiben Schreiben;

    void WerkzeugWaehlen(int werkzeug); // a TWerkzeug
    // 0 free, 1 wall, 2 and on: the element kinds in order (the palette's entries).
    void PinselWaehlen(int index);
    void PinselgroesseWaehlen(int32_t zellen);
    void ZoomWaehlen(double faktor); // 0: fit the window
    // The selection through the clipboard, and what can be done with it.
    void Kopieren();
    void Ausschneiden();
    void Einfuegen();
    void AuswahlLoeschen();
    // Resizes as the dialog asks; false when the size was refused.
    bool GroesseAendern(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle, TBildanpassung bild);
    // The selected cells all take the brush's code.
    void AuswahlFuellen();
    // Every cell of one code takes another, in the selection when there is one, else in the grid.
    void ArtErsetzen(int32_t alt, int32_t neu);
    // The view as shown (the playfield as the game draws it, with the view's marks) as a PNG file.
    bool AnsichtExportieren(const QString& pfad);

    // Every modal dialog and message of the workshop runs through here: counted by the close
    // machine, and not opened once a close is under way (then Rejected).
    int DialogZeigen(QDialog& dialog);
    // Whether a command runs on a thread now (editing waits for it).
    bool Beschaeftigt() const { return Arbeit != nullptr; }
    TSchliessablauf& Schliessen() { return Ablauf; }
    // A handler of the window ran out of memory (see TAnwendung): its command failed, and says so.
    void Speichermangel() override;

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void AktionenAnlegen();
    void DokumentVerbinden();
    void TitelSetzen();
    void BearbeitenErlauben(bool erlaubt);
    void PinselAnzeigen();
    void ZoomAnzeigen();
    QStringList MitgelieferteSpielfelder() const;
    void ZelleAnzeigen(int x, int y);
    void Melden(const QString& text);
    void NeuFragen();
    void VeroeffentlichenFragen();
    void GroesseFragen();
    void ErsetzenFragen();
    QImage Auswahlbild() const;
    void ExportierenFragen();
    void ProblemeZeigen(std::vector<TProblem> probleme);
    void Geladen();
    void Abschliessen();
    // Runs `gang` on a thread (at once for a small playfield) and, when it has ended uncancelled,
    // what it gave back; editing waits meanwhile. After half a second a progress dialog shows,
    // and Esc cancels: nothing changes. `warten`: returns only when the work has ended, the event
    // loop running meanwhile. False when it could not start (other work under way, too little
    // memory) or, waited for, was cancelled.
    struct TArbeit;
    using TArbeitsgang = TDateibefehle::TArbeitsgang;
    bool Nebenher(const QString& titel, TArbeitsgang gang, bool warten = false);
    // A step computed from the playfield (a copy on the thread) and handed to `abschluss` (none:
    // pushed) when it is done. False when the step was refused.
    using TRechnung = TWerkstattdokument::TSchrittrechnung;
    bool SchrittNebenher(const QString& titel, TRechnung rechnung, TWerkstattdokument::TSchrittabschluss abschluss = {});
    void NebenherFertig(std::function<void()> abschluss, bool abgebrochen);
    // Whether the playfield is large enough for its commands to run on a thread.
    bool Gross() const;
    void DialogeSchliessen();

    TSpielordner Spielordner;
    TWerkstattdokument DasDokument;
    TSchliessablauf Ablauf;
    std::unique_ptr<TArbeit> Arbeit;
    // Cancelled work whose thread still runs: joined at the next work or the window's end.
    std::vector<std::unique_ptr<TArbeit>> Verlassen;
    // A close asked for while a command ran on its thread: it follows when that has ended.
    bool NachArbeitSchliessen = false;
    std::unique_ptr<TDateibefehle> Datei;
    TWerkstattansicht* DieAnsicht = nullptr;
    QScrollArea* Flaeche = nullptr;
    TProbespiel* Probespiel = nullptr;
    QStackedWidget* Stapel = nullptr;
    TWertepanel* Panel = nullptr;
    QListWidget* Probleme = nullptr;
    std::vector<TProblem> Gefunden;
    QLabel* Status = nullptr;
    QLabel* Zoomanzeige = nullptr;
    TPalette* DiePalette = nullptr;
    TVerlaufsliste* DerVerlauf = nullptr;
    QActionGroup* Werkzeuge = nullptr;
    QActionGroup* Pinselgroessen = nullptr;
    QAction* Rueckgaengig = nullptr;
    QAction* Wiederholen = nullptr;
    QAction* Raster = nullptr;
    QTimer* Pruefzeit = nullptr;
    TPruefdienst* Pruefung = nullptr;
    TWiederherstellung* Sicherung = nullptr;
    QAction* Mauerbild = nullptr;
    double Zoomwahl = 0.0;
    int ZelleX = -1;
    int ZelleY = -1;
};
