// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattdokument.h"

#include "level/Spielfeldmatrix.h"

#include <algorithm>

// All three signals of the stack lead to the one signal of the document. A single push can set off
// several of them, so whoever follows Dateistandgeaendert must bear being called repeatedly for
// one edit.
TWerkstattdokument::TWerkstattdokument(QObject* eltern) : QObject(eltern) {
    connect(&Schritte, &QUndoStack::cleanChanged, this, &TWerkstattdokument::Dateistandgeaendert);
    connect(&Schritte, &QUndoStack::indexChanged, this, &TWerkstattdokument::Dateistandgeaendert);
    connect(&Schritte, &QUndoStack::undoTextChanged, this, &TWerkstattdokument::Dateistandgeaendert);
}

// Clearing makes the stack emit, and the constructor passes that on as Dateistandgeaendert, so the
// block has to come first. It covers this object's signals only; whoever is connected directly to
// Stapel() still hears the clearing.
TWerkstattdokument::~TWerkstattdokument() {
    // The commands go before the model they point to, telling nobody.
    blockSignals(true);
    Schritte.clear();
}

// Runs after the model has taken the new playfield, so the slots already read the new values. The
// old commands must go, as their steps belong to the grid before. NaechsteNummer runs on, so a
// command number is not used again after a load. Pfad() stays as it was; setting it is up to the
// caller.
void TWerkstattdokument::Geladen() {
    Strich = 0;
    Ersetzschritt = 0;
    DieAuswahl = TWerkstattauswahl{};
    Schritte.clear();
    Schritte.setClean();
    emit Neugeladen();
    emit Wertegeaendert();
    emit Auswahlgeaendert();
    emit Dateistandgeaendert();
}

void TWerkstattdokument::Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art) {
    Inhalt.Neu(spalten, zeilen, zelle, version, art);
    Geladen();
}

void TWerkstattdokument::Uebernehmen(TSpielfelddaten daten, TQuellangaben angaben) {
    Inhalt.Uebernehmen(std::move(daten), std::move(angaben));
    Geladen();
}

// index() counts the done commands, so the last one lies at index() - 1. With commands 4, 7 and 9
// and one undo, the index is 2 and the result 7. The cast holds only while nothing but a
// TWerkstattbefehl is pushed, which also binds users of Stapel().
uint64_t TWerkstattdokument::Stand() const {
    const int i = Schritte.index();
    return i > 0 ? static_cast<const TWerkstattbefehl*>(Schritte.command(i - 1))->Nummer() : 0;
}

// Holds the undone commands as well; Schrittanzahl() tells how many of the titles are done.
QStringList TWerkstattdokument::Verlauf() const {
    QStringList titel;
    for (int i = 0; i < Schritte.count(); ++i)
        titel.append(Schritte.text(i));
    return titel;
}

// The one place where edits enter the undo stack. An empty step returns before the push, so it
// uses up no number and the commands waiting for a redo survive; a push would delete them.
bool TWerkstattdokument::Schieben(TBearbeitungsschritt schritt, TBefehlsart art, uint64_t schluessel,
                                  const TWerkstattauswahl* auswahl) {
    if (TWerkstattmodell::Leer(schritt))
        return false;
    schritt.Nummer = NaechsteNummer++;
    std::optional<TWerkstattauswahl> nachher;
    if (auswahl)
        nachher = *auswahl;
    // The push runs the first redo at once, so DieAuswahl is handed over here while it is still
    // the selection before the edit. The stack owns the command and deletes it after a merge, so
    // no pointer to it is kept.
    Schritte.push(new TWerkstattbefehl(*this, std::move(schritt), art, schluessel, DieAuswahl, std::move(nachher)));
    // Merged into the command before: the selection belongs to that one.
    if (auswahl && DieAuswahl.Aktiv())
        DieAuswahl.Schritt = Stand();
    return true;
}

// Serves edit, undo and redo alike. The model is changed before the first signal, so every slot
// reads the new state; Bearbeitet comes last, whatever the step held.
void TWerkstattdokument::Ausfuehren(const TBearbeitungsschritt& schritt, bool rueckwaerts,
                                    const TWerkstattauswahl* auswahl) {
    Inhalt.Anwenden(schritt, rueckwaerts);
    if (!schritt.Zellen.empty()) {
        // The rows from the first to the last index; within one row the columns, else all of
        // them (a whole-grid step is told without a division per cell).
        uint32_t erster = schritt.Zellen.front().Index, letzter = erster;
        for (const TZellaenderung& a : schritt.Zellen) {
            erster = std::min(erster, a.Index);
            letzter = std::max(letzter, a.Index);
        }
        // Asked after Anwenden, so the indexes are read with the grid as it is now. With ten
        // columns, indexes 12 and 17 give row 1, columns 2 to 7; indexes 12 and 35 give rows 1 to
        // 3 in full width. QRect takes both corners as inside, hence Spalten() - 1.
        const TZolkElemente von = Inhalt.Position(erster);
        const TZolkElemente bis = Inhalt.Position(letzter);
        emit Zellengeaendert(von.Y() == bis.Y() ? QRect(QPoint(von.X(), von.Y()), QPoint(bis.X(), bis.Y()))
                                                : QRect(QPoint(0, von.Y()), QPoint(Inhalt.Spalten() - 1, bis.Y())));
    }
    // The fields for the state afterwards are tested in both directions: they tell what kind of
    // change the step holds, which an undo shares. A negative MauernNachher means that the walls
    // do not change.
    if (schritt.WerteNachher || schritt.RasterNachher || schritt.MauernNachher >= 0)
        emit Wertegeaendert();
    // A null pointer and an inactive selection differ: null keeps the present selection unless the
    // grid was replaced, an inactive one clears it.
    if (auswahl) {
        DieAuswahl = *auswahl;
        emit Auswahlgeaendert();
    } else if (schritt.RasterNachher && DieAuswahl.Aktiv()) {
        // A selection of the grid before its size changed holds cells that are gone.
        DieAuswahl = TWerkstattauswahl{};
        emit Auswahlgeaendert();
    }
    emit Bearbeitet();
}

// Ends an open stroke first; otherwise further brush cells would still carry the key of the stroke
// that is being undone.
bool TWerkstattdokument::Rueckgaengig() {
    StrichBeenden();
    if (!Schritte.canUndo())
        return false;
    Schritte.undo();
    return true;
}

bool TWerkstattdokument::Wiederholen() {
    StrichBeenden();
    if (!Schritte.canRedo())
        return false;
    Schritte.redo();
    return true;
}

// The stroke's key comes from the same counter as the command numbers, so it is never 0 and
// differs from the key of any earlier stroke. Nothing is pushed yet: a stroke that changes no cell
// leaves no command.
void TWerkstattdokument::StrichBeginnen(const QString& titel) {
    Strich = NaechsteNummer++;
    Strichtitel = titel;
}

void TWerkstattdokument::StrichBeenden() {
    Strich = 0;
}

void TWerkstattdokument::Pinseln(int32_t x, int32_t y, int32_t code) {
    Pinseln(std::vector<TZolkElemente>{TZolkElemente(x, y)}, code);
}

void TWerkstattdokument::Pinseln(const std::vector<TZolkElemente>& zellen, int32_t code) {
    if (Strich == 0) {
        // A cell alone is a stroke of its own.
        Schieben(Inhalt.Zellschritt(QStringLiteral("Stift"), zellen, code), TBefehlsart::Einzeln, 0);
        return;
    }
    // Each piece is pushed as a command with the stroke's key, by which the stack merges it into
    // the piece before.
    Schieben(Inhalt.Zellschritt(Strichtitel, zellen, code), TBefehlsart::Strich, Strich);
}

void TWerkstattdokument::Stempeln(TZolkElemente ort, const TWerkstattbereich& bereich) {
    const QString titel = QStringLiteral("Stempel");
    if (Strich == 0)
        Schieben(Inhalt.Stempelschritt(titel, ort, bereich), TBefehlsart::Einzeln, 0);
    else
        Schieben(Inhalt.Stempelschritt(Strichtitel, ort, bereich), TBefehlsart::Strich, Strich);
}

void TWerkstattdokument::Linie(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code) {
    // The stroke stays closed after this edit: later Pinseln calls make single commands until the
    // next StrichBeginnen.
    StrichBeenden();
    Schieben(Inhalt.Zellschritt(QStringLiteral("Linie"), TWerkstattmodell::Linienzellen(x0, y0, x1, y1, false), code),
             TBefehlsart::Einzeln, 0);
}

void TWerkstattdokument::Rechteck(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t code) {
    StrichBeenden();
    Schieben(Inhalt.Rechteckschritt(QStringLiteral("Rechteck"), x0, y0, x1, y1, code), TBefehlsart::Einzeln, 0);
}

void TWerkstattdokument::Fuellen(int32_t x, int32_t y, int32_t code) {
    StrichBeenden();
    if (!Auslagern) {
        Schieben(Inhalt.Fuellschritt(QStringLiteral("Gefüllt"), x, y, code), TBefehlsart::Einzeln, 0);
        return;
    }
    // Returns before anything has changed; the step comes back later. With no function for the
    // end, it is pushed as a command of its own.
    Auslagern(
        QStringLiteral("Füllen"),
        [x, y, code](const TWerkstattmodell& modell, const std::atomic<bool>&, TBearbeitungsschritt& schritt) {
            schritt = modell.Fuellschritt(QStringLiteral("Gefüllt"), x, y, code);
            return !TWerkstattmodell::Leer(schritt);
        },
        nullptr);
}

void TWerkstattdokument::ZellenSetzen(const QString& titel, const std::vector<TZolkElemente>& zellen, int32_t code) {
    StrichBeenden();
    Schieben(Inhalt.Zellschritt(titel, zellen, code), TBefehlsart::Einzeln, 0);
}

// With `nurAuswahl` but no active selection nothing happens; it must not go on, since a null
// region stands for the whole grid below.
void TWerkstattdokument::Ersetzen(int32_t alt, int32_t neu, bool nurAuswahl, const QString& altName,
                                  const QString& neuName) {
    StrichBeenden();
    if (nurAuswahl && !DieAuswahl.Aktiv())
        return;
    // One arg call for both names, so that a "%2" within the first name is not replaced in turn.
    const QString titel = QStringLiteral("%1 durch %2 ersetzt").arg(altName, neuName);
    Schieben(Inhalt.Tauschschritt(titel, alt, neu, nurAuswahl ? &DieAuswahl.Bereich : nullptr, DieAuswahl.Ort),
             TBefehlsart::Einzeln, 0);
}

// The region is a rectangle of which only some cells may be selected, so Enthaelt is asked for
// each. Its coordinates are local: with Ort at (5, 3), local cell (2, 1) is grid cell (7, 4).
void TWerkstattdokument::AuswahlFuellen(int32_t code, const QString& name) {
    StrichBeenden();
    if (!DieAuswahl.Aktiv())
        return;
    const TWerkstattbereich& b = DieAuswahl.Bereich;
    std::vector<TZolkElemente> zellen;
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (b.Enthaelt(x, y))
                zellen.emplace_back(DieAuswahl.Ort.X() + x, DieAuswahl.Ort.Y() + y);
    // The selection keeps its place and takes the new codes.
    TWerkstattauswahl nachher = DieAuswahl;
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (b.Enthaelt(x, y))
                nachher.Bereich.Setzen(x, y, code);
    Schieben(Inhalt.Zellschritt(QStringLiteral("Auswahl mit %1 gefüllt").arg(name), zellen, code), TBefehlsart::Einzeln,
             0, &nachher);
}

void TWerkstattdokument::BereichErsetzen(const QString& titel, TZolkElemente altOrt, const TWerkstattbereich& alt,
                                         TZolkElemente neuOrt, const TWerkstattbereich& neu, bool zusammenfassen,
                                         const TWerkstattauswahl* auswahl) {
    StrichBeenden();
    // When joined, `altOrt` and `alt` give way to the remembered first region. A selection moved
    // from column 2 to 5 and then to 8 becomes one step from 2 to 8, and what lay at column 5
    // comes back.
    const bool anschliessen = zusammenfassen && Anschliessbar();
    const auto* davor = anschliessen ? static_cast<const TWerkstattbefehl*>(Schritte.command(Schritte.index() - 1))
                                     : nullptr;
    // Joined: onto the grid as it was before the first of the joined commands.
    TBearbeitungsschritt schritt = anschliessen
                                       ? Inhalt.Ersetzschritt(titel, ErsetzOrt, ErsetzAlt, neuOrt, neu, &davor->Schritt())
                                       : Inhalt.Ersetzschritt(titel, altOrt, alt, neuOrt, neu);
    BereichSchieben(std::move(schritt), anschliessen, altOrt, alt, auswahl);
}

// At the clean index QUndoStack does not merge. A step computed for joining would then run as a
// separate command on a grid it was not made for, so a save must end the joining here too.
// Ersetzschritt is not renewed while joining, so the merged command has to keep the number of the
// first.
bool TWerkstattdokument::Anschliessbar() const {
    const int i = Schritte.index();
    const auto* davor = i > 0 ? static_cast<const TWerkstattbefehl*>(Schritte.command(i - 1)) : nullptr;
    return Ersetzschritt != 0 && davor && davor->Nummer() == Ersetzschritt && Schritte.cleanIndex() != i;
}

void TWerkstattdokument::BereichErsetzen(const QString& titel, TBereichsrechnung rechnung, bool zusammenfassen) {
    StrichBeenden();
    const bool anschliessen = zusammenfassen && Anschliessbar();
    // What the step is computed from, for another thread: copies (the regions share their cells).
    std::shared_ptr<const TBearbeitungsschritt> davor;
    // A copy, because the command in the stack may be merged or deleted before the computation
    // runs.
    if (anschliessen)
        davor = std::make_shared<const TBearbeitungsschritt>(
            static_cast<const TWerkstattbefehl*>(Schritte.command(Schritte.index() - 1))->Schritt());
    // Shared by the two functions below: `rechnen` fills it and `abschluss` reads it, so the
    // second may run only after the first has finished.
    auto bereiche = std::make_shared<TBereiche>();
    TSchrittrechnung rechnen = [titel, rechnung = std::move(rechnung), anschliessen, davor, bereiche,
                                ersetzOrt = ErsetzOrt, ersetzAlt = ErsetzAlt](const TWerkstattmodell& modell,
                                                                              const std::atomic<bool>&,
                                                                              TBearbeitungsschritt& schritt) {
        *bereiche = rechnung(modell);
        const TBereiche& b = *bereiche;
        schritt = anschliessen ? modell.Ersetzschritt(titel, ersetzOrt, ersetzAlt, b.NeuOrt, b.Neu, davor.get())
                               : modell.Ersetzschritt(titel, b.AltOrt, b.Alt, b.NeuOrt, b.Neu);
        // True even for an empty step, unlike in Fuellen: `abschluss` must still run, as it moves
        // the selection when no cell changes.
        return true;
    };
    TSchrittabschluss abschluss = [this, anschliessen, bereiche](TBearbeitungsschritt schritt) {
        BereichSchieben(std::move(schritt), anschliessen, bereiche->AltOrt, bereiche->Alt, &bereiche->Auswahl);
    };
    if (Auslagern) {
        Auslagern(titel, std::move(rechnen), std::move(abschluss));
        return;
    }
    TBearbeitungsschritt schritt;
    rechnen(Inhalt, std::atomic<bool>{false}, schritt);
    abschluss(std::move(schritt));
}

void TWerkstattdokument::BereichSchieben(TBearbeitungsschritt schritt, bool anschliessen, TZolkElemente altOrt,
                                         const TWerkstattbereich& alt, const TWerkstattauswahl* auswahl) {
    bool geschoben = false;
    if (anschliessen) {
        geschoben = Schieben(std::move(schritt), TBefehlsart::Schweben, Ersetzschritt, auswahl);
    } else {
        ErsetzOrt = altOrt;
        ErsetzAlt = alt;
        // The key is read before Schieben raises the counter, so it equals the number the command
        // is about to get. With NaechsteNummer at 12, key, command number and Ersetzschritt are
        // all 12; the next joined step is number 13 but carries key 12 and so merges.
        geschoben = Schieben(std::move(schritt), TBefehlsart::Schweben, NaechsteNummer, auswahl);
        Ersetzschritt = geschoben ? Stand() : 0;
    }
    if (!geschoben && auswahl) {
        // Nothing changed on the grid: the selection moves all the same, floating as before.
        DieAuswahl = *auswahl;
        DieAuswahl.Schritt = anschliessen ? Ersetzschritt : 0;
        emit Auswahlgeaendert();
    }
}

// False means that the model refused the size and nothing but an open stroke has ended. True does
// not promise a command, as Schieben drops an empty step.
bool TWerkstattdokument::GroesseAendern(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle,
                                        TBildanpassung bild) {
    StrichBeenden();
    TBearbeitungsschritt schritt;
    if (!Inhalt.Groessenschritt(spalten, zeilen, versatz, zelle, bild, schritt))
        return false;
    Schieben(std::move(schritt), TBefehlsart::Einzeln, 0);
    return true;
}

// The step names its cells by index, so it fits only the grid it was computed from; the caller
// must see that the playfield has not changed since.
void TWerkstattdokument::SchrittAusfuehren(TBearbeitungsschritt schritt) {
    StrichBeenden();
    Schieben(std::move(schritt), TBefehlsart::Einzeln, 0);
}

void TWerkstattdokument::SchlangeSetzen(const std::vector<TZolkElemente>& weg) {
    StrichBeenden();
    Schieben(Inhalt.Schlangenschritt(weg), TBefehlsart::Einzeln, 0);
}

void TWerkstattdokument::KennfarbeAendern(size_t art, int32_t code) {
    StrichBeenden();
    Schieben(Inhalt.Kennfarbenschritt(art, code), TBefehlsart::Einzeln, 0);
}

void TWerkstattdokument::WerteAendern(const QString& titel, const TSpielfelddaten& neu, uint64_t feld) {
    StrichBeenden();
    // The field itself is the key: typing 1, 12 and 120 into one field makes one command. With 0
    // every change stays on its own.
    Schieben(Inhalt.Werteschritt(titel, neu), feld != 0 ? TBefehlsart::Feld : TBefehlsart::Einzeln, feld);
}

void TWerkstattdokument::MauernImBildSetzen(bool an) {
    StrichBeenden();
    Schieben(Inhalt.Mauerbildschritt(an), TBefehlsart::Einzeln, 0);
}
