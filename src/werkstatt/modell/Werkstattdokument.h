// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattauswahl.h"
#include "Werkstattbefehl.h"
#include "Werkstattmodell.h"

#include <QObject>
#include <QRect>
#include <QUndoStack>
#include <atomic>
#include <cstdint>
#include <functional>

// The document of one playfield file in the workshop: the model, the selection and the undo stack
// of commands. Every edit is one command pushed onto the stack (its first redo is the edit);
// undo and redo run through the same commands. What changed is told by signals, which the view,
// the values, the palette, the history and the title follow; nobody asks after an edit.
class TWerkstattdokument : public QObject {
    Q_OBJECT
public:
    // A step computed from a copy of the playfield (false: none), perhaps on another thread.
    using TSchrittrechnung =
        std::function<bool(const TWerkstattmodell& modell, const std::atomic<bool>& abbruch, TBearbeitungsschritt& schritt)>;
    // What becomes of a step computed elsewhere; none: it is pushed as a command of its own.
    using TSchrittabschluss = std::function<void(TBearbeitungsschritt schritt)>;
    // Where whole-grid edits are computed: the window puts in its thread; none: at once.
    std::function<void(const QString& titel, TSchrittrechnung rechnung, TSchrittabschluss abschluss)> Auslagern;

    explicit TWerkstattdokument(QObject* eltern = nullptr);
    ~TWerkstattdokument() override;

    const TWerkstattmodell& Modell() const { return Inhalt; }
    // The document reads as its playfield wherever one is only read (files, checks, pictures).
    operator const TWerkstattmodell&() const { return Inhalt; }
    QUndoStack& Stapel() { return Schritte; }

    // Reading, as the model answers.
    int32_t Spalten() const { return Inhalt.Spalten(); }
    int32_t Zeilen() const { return Inhalt.Zeilen(); }
    int32_t Code(int32_t x, int32_t y) const { return Inhalt.Code(x, y); }
    bool Innen(int32_t x, int32_t y) const { return Inhalt.Innen(x, y); }
    const TSpielfelddaten& Werte() const { return Inhalt.Werte(); }
    TSpielfelddaten Daten() const { return Inhalt.Daten(); }
    bool MauernImBild() const { return Inhalt.MauernImBild(); }
    const TQuellangaben& Quellangaben() const { return Inhalt.Quellangaben(); }
    int32_t FreieKennfarbe(int32_t wunsch) const { return Inhalt.FreieKennfarbe(wunsch); }
    TWerkstattbereich Ausschnitt(TZolkElemente ort, int32_t breite, int32_t hoehe) const {
        return Inhalt.Ausschnitt(ort, breite, hoehe);
    }
    TWerkstattbereich Ausschnitt(TZolkElemente ort, const TWerkstattbereich& maske) const {
        return Inhalt.Ausschnitt(ort, maske);
    }
    TWerkstattbereich GleicheCodes(int32_t x, int32_t y, TZolkElemente& ort) const {
        return Inhalt.GleicheCodes(x, y, ort);
    }
    void BilddateiMerken(const QString& pfad) { Inhalt.BilddateiMerken(pfad); }

    // A new or loaded playfield: the undo stack and the selection start empty.
    void Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art);
    void Uebernehmen(TSpielfelddaten daten, TQuellangaben angaben = {});

    // A pencil stroke: one command from its begin to its end (its pieces merge).
    void StrichBeginnen(const QString& titel);
    void Pinseln(int32_t x, int32_t y, int32_t code);
    // Several cells of a brush at once, within a stroke like Pinseln.
    void Pinseln(const std::vector<TZolkElemente>& zellen, int32_t code);
    // The codes of a region put with its top left at `ort`, within a stroke like Pinseln.
    void Stempeln(TZolkElemente ort, const TWerkstattbereich& bereich);
    void StrichBeenden();
    void Linie(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code);
    void Rechteck(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code);
    void Fuellen(int32_t x, int32_t y, int32_t code);
    void ZellenSetzen(const QString& titel, const std::vector<TZolkElemente>& zellen, int32_t code);
    // Every cell of code `alt` becomes `neu`, in the whole grid or, with `nurAuswahl`, in the
    // selection; the selected cells all take `code` (AuswahlFuellen).
    void Ersetzen(int32_t alt, int32_t neu, bool nurAuswahl, const QString& altName, const QString& neuName);
    void AuswahlFuellen(int32_t code, const QString& name);
    // See TWerkstattmodell::Ersetzschritt. `zusammenfassen` joins it with the command before when
    // that was one too and nothing came between. `auswahl`: the selection after it.
    void BereichErsetzen(const QString& titel, TZolkElemente altOrt, const TWerkstattbereich& alt, TZolkElemente neuOrt,
                         const TWerkstattbereich& neu, bool zusammenfassen = false,
                         const TWerkstattauswahl* auswahl = nullptr);
    // The same with the regions computed from the playfield (on a copy off the window's thread
    // when the window does so): for whole-grid selections of a large playfield.
    struct TBereiche {
        TZolkElemente AltOrt;
        TWerkstattbereich Alt;
        TZolkElemente NeuOrt;
        TWerkstattbereich Neu;
        TWerkstattauswahl Auswahl;
    };
    using TBereichsrechnung = std::function<TBereiche(const TWerkstattmodell& modell)>;
    void BereichErsetzen(const QString& titel, TBereichsrechnung rechnung, bool zusammenfassen);
    bool GroesseAendern(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle, TBildanpassung bild);
    void SchlangeSetzen(const std::vector<TZolkElemente>& weg);
    void KennfarbeAendern(size_t art, int32_t code);
    // Changes the values; a change of the same nonzero `feld` right after the last one (nothing
    // undone, not saved between) merges into it.
    void WerteAendern(const QString& titel, const TSpielfelddaten& neu, uint64_t feld = 0);
    void MauernImBildSetzen(bool an);
    void MauernZeichnen() { MauernImBildSetzen(true); }
    // A step computed elsewhere (off the window's thread), pushed as one command.
    void SchrittAusfuehren(TBearbeitungsschritt schritt);

    // The selection: part of the document and of every command's undo.
    const TWerkstattauswahl& Auswahl() const { return DieAuswahl; }
    TWerkstattauswahl& Auswahl() { return DieAuswahl; }
    // After the selection was changed from outside (a tool, a menu command).
    void AuswahlGeaendert() { emit Auswahlgeaendert(); }

    bool KannRueckgaengig() const { return Schritte.canUndo(); }
    bool KannWiederholen() const { return Schritte.canRedo(); }
    QString RueckgaengigTitel() const { return Schritte.undoText(); }
    QString WiederholenTitel() const { return Schritte.redoText(); }
    bool Rueckgaengig();
    bool Wiederholen();
    size_t Schrittanzahl() const { return static_cast<size_t>(Schritte.index()); }
    // The number of the last done command (0: none); each command has its own.
    uint64_t Stand() const;
    QStringList Verlauf() const;

    // The file the document belongs to; empty for a new one.
    const QString& Pfad() const { return Datei; }
    void PfadSetzen(const QString& pfad) {
        Datei = pfad;
        emit Dateistandgeaendert();
    }

    // Changed since the last save (or the load).
    bool Geaendert() const { return !Schritte.isClean(); }
    void GespeichertMarkieren() { Schritte.setClean(); }
    // Changed, until the next save: a playfield restored from a copy.
    void UngespeichertMarkieren() { Schritte.resetClean(); }
    uint64_t Aenderungsstand() const { return Inhalt.Aenderungsstand(); }
    // The changes since the last call, for the picture of the view.
    TAenderungen AenderungenAbholen() { return Inhalt.AenderungenAbholen(); }

    // For the commands: applies their step and the selection they keep, and tells what changed.
    void Ausfuehren(const TBearbeitungsschritt& schritt, bool rueckwaerts, const TWerkstattauswahl* auswahl);

signals:
    // Cells changed, within this rectangle of cells.
    void Zellengeaendert(QRect zellen);
    // The values changed (header, kinds, pictures, the size or the walls in the picture).
    void Wertegeaendert();
    void Auswahlgeaendert();
    // Changed or saved (the title's star), undo and redo texts.
    void Dateistandgeaendert();
    // A new playfield was loaded: everything anew.
    void Neugeladen();
    // Anything of the playfield changed (an edit, undo or redo).
    void Bearbeitet();

private:
    // Pushes the step as a command; false when it changes nothing.
    bool Schieben(TBearbeitungsschritt schritt, TBefehlsart art, uint64_t schluessel,
                  const TWerkstattauswahl* auswahl = nullptr);
    void Geladen();
    // Whether a replace now joins the one before (nothing came between, not saved since).
    bool Anschliessbar() const;
    // Pushes a step of BereichErsetzen; `auswahl`: the selection after it.
    void BereichSchieben(TBearbeitungsschritt schritt, bool anschliessen, TZolkElemente altOrt,
                         const TWerkstattbereich& alt, const TWerkstattauswahl* auswahl);

    TWerkstattmodell Inhalt;
    QUndoStack Schritte;
    QString Datei;
    TWerkstattauswahl DieAuswahl;
    uint64_t NaechsteNummer = 1;
    // The open stroke: its number, 0 for none.
    uint64_t Strich = 0;
    QString Strichtitel;
    // The last replace and what it took away first, to join the next one with it.
    uint64_t Ersetzschritt = 0;
    TZolkElemente ErsetzOrt;
    TWerkstattbereich ErsetzAlt;
};
