// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dateibefehle.h"

#include "werkstatt/modell/Veroeffentlichung.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "Werkstattfragen.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "Werkstatteinstellungen.h"
#include "common/Spielordner.h"

#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>

namespace {

// Carries out the workshop's file commands and tracks which file the document belongs to. Datei
// holds its absolute path, Stand the file state the work is based on, and Angeboten the state last
// offered for reloading; comparing these with the disk decides when to ask. Opening loads into
// locals before it touches the document. All saving ends in SpeichernUnter, which writes a
// snapshot through the Nebenher hook and leaves the bookkeeping to Gespeichert. Dialogs opened
// here and effects on the window go through Haken.
constexpr int HoechstensZuletzt = 8;
const QString Filter = QStringLiteral("Spielfelder (*.spf *.json);;Alle Dateien (*)");

} // namespace

TDateibefehle::TDateibefehle(QWidget& eltern, TWerkstattdokument& dokument, const TSpielordner& spielordner,
                             THaken haken)
    : Eltern(eltern), Modell(dokument), Spielordner(spielordner), Haken(std::move(haken)) {}

void TDateibefehle::ZuletztMenue(QMenu& menue) {
    Zuletzt = &menue;
    ZuletztAnzeigen();
}

void TDateibefehle::Melden(const QString& text) {
    Haken.Melden(text);
}

void TDateibefehle::Zuordnen(const QString& pfad) {
    Datei = pfad.isEmpty() ? QString() : QFileInfo(pfad).absoluteFilePath();
    // Both states start equal to the disk, so DateiPruefen stays quiet and Speichern does not ask
    // until the file changes again. An empty path leaves both at their default.
    Stand = Angeboten = Datei.isEmpty() ? TDateistand{} : TDateistand::Von(Datei);
    Modell.PfadSetzen(Datei);
}

void TDateibefehle::Zuordnen(const QString& pfad, const TDateistand& stand) {
    // The other overload runs first and sets both states to the file as it is now; then Stand
    // alone goes back to the older one. If the file changed in between, Speichern sees a
    // difference from Stand and asks, while DateiPruefen finds the file equal to Angeboten and
    // stays silent.
    Zuordnen(pfad);
    if (!Datei.isEmpty())
        Stand = stand;
}

QString TDateibefehle::Name() const {
    // Just the last suffix is dropped: "wald.neu.spf" gives "wald.neu".
    return Datei.isEmpty() ? QStringLiteral("Mein Spielfeld") : QFileInfo(Datei).completeBaseName();
}

bool TDateibefehle::Oeffnen(const QString& pfad) {
    TSpielfelddaten daten;
    TQuellangaben angaben;
    QString fehler;
    // Loading fills locals, so a file that cannot be read leaves the document, its path and the
    // recovery copy as they were.
    if (!TWerkstattdatei::Laden(pfad, daten, fehler, &angaben)) {
        Melden(fehler);
        return false;
    }
    Haken.Vorher();
    Zuordnen(pfad);
    Modell.Uebernehmen(std::move(daten), std::move(angaben));
    // Datei is already absolute here, so the same file opened through a relative path does not
    // appear twice in the list.
    ZuletztMerken(Datei);
    Haken.Gesichert();
    return true;
}

void TDateibefehle::OeffnenNachFrage(const QString& pfad) {
    if (AenderungenSichern())
        Oeffnen(pfad);
}

void TDateibefehle::OeffnenFragen() {
    if (!AenderungenSichern())
        return;
    const QString pfad = Haken.Dateiwahl(false, QStringLiteral("Spielfeld öffnen"), Filter);
    if (!pfad.isEmpty())
        Oeffnen(pfad);
}

void TDateibefehle::DateiPruefen() {
    if (Datei.isEmpty())
        return;
    const TDateistand jetzt = TDateistand::Von(Datei);
    // A file that was deleted is not offered, nor is a state that was already declined.
    if (!jetzt.Vorhanden || jetzt == Stand || jetzt == Angeboten)
        return;
    // Noted before the question is shown, so that a further call for the same file state returns
    // early, both while the dialog is open and after a refusal.
    Angeboten = jetzt;
    if (Werkstattfragen::NeuLaden(&Eltern, Haken.Dialog, Datei, Modell.Geaendert()))
        Oeffnen(Datei);
}

bool TDateibefehle::Speichern() {
    if (Datei.isEmpty())
        return SpeichernUnterFragen();
    // Another program's changes are not written over without a question.
    if (const TDateistand jetzt = TDateistand::Von(Datei); jetzt.Vorhanden && !(jetzt == Stand)) {
        if (!Werkstattfragen::UeberschreibenErlaubt(&Eltern, Haken.Dialog, Datei))
            return false;
    }
    return SpeichernUnter(Datei);
}

bool TDateibefehle::SpeichernUnter(const QString& pfad) {
    // The checks, the encoding and the writing work on a copy (on a thread for a large playfield),
    // in the path's format.
    auto abbild = std::make_shared<const TWerkstattmodell>(Modell.Modell().Abbild());
    // Taken together with the snapshot; Gespeichert compares it with the document's state then, to
    // tell whether the written work is still the current one.
    const uint64_t stand = Modell.Stand();
    // Unset until the file is written or refused.
    auto ergebnis = std::make_shared<std::optional<bool>>();
    const bool lief = Haken.Nebenher(
        QStringLiteral("Speichern"),
        [this, abbild, pfad, stand, ergebnis](const std::atomic<bool>&, const std::function<bool()>& festlegen) {
            // Shared, because the function returned below reads the text after this one has ended.
            auto fehler = std::make_shared<QString>();
            const bool gelungen = Haken.Schreiben(*abbild, pfad, *fehler, festlegen);
            // Runs on the window's thread, so the document and the menu are not touched from the
            // writing thread.
            return std::function<void()>([this, pfad, gelungen, fehler, stand, ergebnis] {
                *ergebnis = gelungen;
                Gespeichert(pfad, gelungen, *fehler, stand);
            });
        },
        Warten);
    // Three outcomes: work that did not start, or was cancelled while waited for, gives false; a
    // finished write gives its own result; a write still running has no value yet and counts as
    // true.
    return lief && ergebnis->value_or(true);
}

void TDateibefehle::Gespeichert(const QString& pfad, bool gelungen, const QString& fehler, uint64_t stand) {
    if (!gelungen) {
        Haken.Pruefen();
        Melden(fehler);
        return;
    }
    const bool quelle = TWerkstattdatei::IstQuelle(pfad);
    // The document moves to the written path unless a source is exported from a playfield file.
    // With Datei "a.spf", writing "a.json" leaves the path and the unsaved mark alone; with no
    // Datei, or with "b.json", the document takes over "a.json".
    if (!quelle || Datei.isEmpty() || TWerkstattdatei::IstQuelle(Datei)) {
        // Editing waited for the save: the document is as it was written.
        if (Modell.Stand() == stand)
            Modell.GespeichertMarkieren();
        Zuordnen(pfad);
        Haken.Gesichert();
    }
    // An export joins the recent files too, even though the document does not move to it.
    ZuletztMerken(QFileInfo(pfad).absoluteFilePath());
    Haken.Statusmeldung((quelle ? QStringLiteral("Quelle gespeichert: ") : QStringLiteral("Gespeichert: ")) +
                        QFileInfo(pfad).absoluteFilePath());
}

bool TDateibefehle::SpeichernUnterFragen() {
    QString pfad = Haken.Dateiwahl(true, QStringLiteral("Spielfeld speichern unter"),
                                   QStringLiteral("Spielfelddateien (*.spf);;Alle Dateien (*)"));
    if (pfad.isEmpty())
        return false;
    // "feld" becomes "feld.spf", while a name that has a suffix, such as "feld.json", stays as
    // typed.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".spf");
    return SpeichernUnter(pfad);
}

void TDateibefehle::QuelleSpeichernFragen() {
    QString pfad =
        Haken.Dateiwahl(true, QStringLiteral("Quelle speichern"), QStringLiteral("Spielfeldquellen (*.json)"));
    if (pfad.isEmpty())
        return;
    if (!TWerkstattdatei::IstQuelle(pfad))
        pfad += QStringLiteral(".json");
    QuelleSpeichern(pfad);
}

bool TDateibefehle::AenderungenSichern() {
    if (!Modell.Geaendert())
        return true;
    QMessageBox frage(QMessageBox::Warning, QStringLiteral("Zolk Werkstatt"),
                      QStringLiteral("Das Spielfeld wurde geändert. Sollen die Änderungen gespeichert werden?"),
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &Eltern);
    frage.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
    frage.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
    frage.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    frage.setDefaultButton(QMessageBox::Save);
    // Cancel and any other answer reach the default branch and stop the caller.
    switch (Haken.Dialog(frage)) {
    case QMessageBox::Save: {
        // The caller goes on once the file is written.
        const QScopedValueRollback warten(Warten, true);
        // A refused or failed save gives false, so the caller does not go on to replace unsaved
        // work. Warten falls back to its old value on return.
        return Speichern();
    }
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QStringList TDateibefehle::ZuletztGeoeffnet() const {
    return Werkstatteinstellungen::Oeffnen().value(QStringLiteral("zuletzt")).toStringList();
}

void TDateibefehle::ZuletztMerken(const QString& pfad) {
    QStringList liste = ZuletztGeoeffnet();
    // Removing before prepending moves a known path to the top instead of listing it twice. A new
    // path on a full list makes nine entries, and the loop below drops the oldest.
    liste.removeAll(pfad);
    liste.prepend(pfad);
    while (liste.size() > HoechstensZuletzt)
        liste.removeLast();
    Werkstatteinstellungen::Oeffnen().setValue(QStringLiteral("zuletzt"), liste);
    ZuletztAnzeigen();
}

void TDateibefehle::ZuletztAnzeigen() {
    if (!Zuletzt)
        return;
    Zuletzt->clear();
    const QStringList liste = ZuletztGeoeffnet();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QString pfad = liste[i];
        // The number becomes the entry's keyboard shortcut, starting at 1. The path is captured by
        // value, since the list is gone when the entry is chosen.
        Zuletzt->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(pfad).fileName()), &Eltern,
                           [this, pfad] { OeffnenNachFrage(pfad); });
    }
    Zuletzt->setEnabled(!liste.isEmpty());
}

bool TDateibefehle::InsSpielUebernehmen(QString& ziel, QString& fehler) {
    // A document without a file goes into the game as "Mein Spielfeld", the fallback of Name().
    return TVeroeffentlichung::InsSpiel(Modell.Modell(), Spielordner, Name(), ziel, fehler);
}

void TDateibefehle::InsSpielFragen() {
    // The document's own name.
    Werkstattfragen::InsSpiel(&Eltern, Haken.Dialog, Modell.Modell(), Spielordner, Name());
}
