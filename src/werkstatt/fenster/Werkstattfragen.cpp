// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattfragen.h"

#include "werkstatt/modell/Veroeffentlichung.h"
#include "Veroeffentlichungsdialog.h"
#include "Werkstatteinstellungen.h"
#include "werkstatt/modell/Werkstattmodell.h"
#include "common/Spielordner.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <algorithm>

namespace Werkstattfragen {

namespace {

// A question with buttons of the given texts; gives the index of the one pressed, -1 for none.
int Fragen(QWidget* eltern, const TDialogzeigen& zeigen, const QString& titel, const QString& text,
           const QStringList& knoepfe, int standard) {
    // No standard buttons are asked for, so only the given texts appear, and the stack box lives
    // until its answer has been read at the end.
    QMessageBox frage(QMessageBox::Warning, titel, text, QMessageBox::NoButton, eltern);
    QList<QPushButton*> liste;
    for (const QString& k : knoepfe)
        liste.append(frage.addButton(k, liste.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    // `standard` is an index into `knoepfe`; the callers pass 1, so a hasty Enter takes the second
    // button and never replaces anything.
    frage.setDefaultButton(liste.value(standard));
    // Esc takes the last text, so the callers put the refusal last. back() needs at least one text
    // in the list.
    frage.setEscapeButton(liste.back());
    // The result is ignored: when `zeigen` refuses to open the box, nothing was clicked,
    // clickedButton() is null, and the search below gives -1.
    zeigen(frage);
    return static_cast<int>(liste.indexOf(qobject_cast<QPushButton*>(frage.clickedButton())));
}

// A message with OK alone: no caller needs an answer, so the result of `zeigen` is dropped.
void Sagen(QWidget* eltern, const TDialogzeigen& zeigen, QMessageBox::Icon art, const QString& titel,
           const QString& text) {
    QMessageBox meldung(art, titel, text, QMessageBox::Ok, eltern);
    zeigen(meldung);
}

} // namespace

// Loops until the playfield is written or the maker gives up. `name` lives outside the loop, so
// each new round starts with what was typed last and not with `vorschlag`.
bool InsSpiel(QWidget* eltern, const TDialogzeigen& zeigen, const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& vorschlag) {
    const QString titel = QStringLiteral("Ins Spiel übernehmen");
    QSettings einstellungen = Werkstatteinstellungen::Oeffnen();
    // The absolute paths of playfields taken over before, kept in the settings; both attempts
    // below hand them to TVeroeffentlichung::InsSpiel.
    QStringList eigene = einstellungen.value(QStringLiteral("uebernommen")).toStringList();
    QString name = vorschlag;
    for (;;) {
        QInputDialog eingabe(eltern);
        eingabe.setWindowTitle(titel);
        eingabe.setLabelText(QStringLiteral("Name in der Spielfeldauswahl:"));
        eingabe.setTextValue(name);
        // Wide enough for its title in the frame beside the frame's buttons, and for a long name.
        const QFontMetrics schrift(QApplication::font("QWorkspaceTitleBar"));
        // A title 200 pixels wide asks for 200 * 3 / 2 + 160 = 460 pixels; forty capital M in the
        // dialog's font win where they are wider.
        const int breite = std::max(eingabe.fontMetrics().horizontalAdvance(QString(40, QLatin1Char('M'))),
                                    schrift.horizontalAdvance(titel) * 3 / 2 + 160);
        // The dialog's layout sizes it after its field.
        eingabe.setInputMode(QInputDialog::TextInput);
        // The field gets the dialog's width less a margin on each side: with 460 and a margin of
        // 11 that is 438, so the two minimums agree.
        if (auto* feld = eingabe.findChild<QLineEdit*>())
            feld->setMinimumWidth(breite - 2 * eingabe.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        eingabe.setMinimumWidth(breite);
        // A refusal by `zeigen` counts as Rejected too, so a closing window leaves the loop here
        // with nothing written.
        if (zeigen(eingabe) != QDialog::Accepted)
            return false;
        name = eingabe.textValue();
        QString ziel;
        QString fehler;
        // The first attempt goes without leave to replace. On Rueckfrage, `fehler` holds the text
        // that opens the question below.
        TWeitergabe stand = TVeroeffentlichung::InsSpiel(modell, ordner, name, false, eigene, ziel, fehler);
        if (stand == TWeitergabe::Rueckfrage) {
            const int antwort = Fragen(eltern, zeigen, titel, fehler + QStringLiteral("\nSoll es ersetzt werden?"),
                                       {QStringLiteral("Ersetzen"), QStringLiteral("Anderer Name"),
                                        QStringLiteral("Abbrechen")},
                                       1);
            // 0 replaces, 1 asks for a name again; 2 and -1 (box closed or not shown) give up.
            if (antwort == 1)
                continue;
            if (antwort != 0)
                return false;
            // Only the answer 0 reaches this call, which differs from the first by `true` alone.
            // Its failure is caught by the same test as that of the first.
            stand = TVeroeffentlichung::InsSpiel(modell, ordner, name, true, eigene, ziel, fehler);
        }
        if (stand == TWeitergabe::Fehler) {
            Sagen(eltern, zeigen, QMessageBox::Warning, titel, fehler);
            continue; // another name
        }
        // The absolute form makes one file compare equal however its path was written, so a
        // playfield taken over twice is listed once.
        const QString pfad = QFileInfo(ziel).absoluteFilePath();
        if (!eigene.contains(pfad)) {
            eigene.append(pfad);
            einstellungen.setValue(QStringLiteral("uebernommen"), eigene);
        }
        Sagen(eltern, zeigen, QMessageBox::Information, titel,
              QStringLiteral("Das Spielfeld liegt jetzt in %1.\nDas Spiel zeigt es beim nächsten Start in der "
                             "Spielfeldauswahl.")
                  .arg(ziel));
        return true;
    }
}

void Veroeffentlichen(QWidget* eltern, const TDialogzeigen& zeigen, const TWerkstattmodell& modell, const QString& vorschlag,
                      const std::function<QString(const QString&, const QString&)>& dateiwahl) {
    QSettings einstellungen = Werkstatteinstellungen::Oeffnen();
    TVeroeffentlichungsdialog::TAngaben angaben;
    angaben.Katalogquelle = einstellungen.value(QStringLiteral("server/katalog")).toString();
    angaben.Serverordner = einstellungen.value(QStringLiteral("server/ordner")).toString();
    angaben.Serveradresse =
        einstellungen.value(QStringLiteral("server/basis"), QStringLiteral("http://127.0.0.1:8080/")).toString();
    angaben.Name = vorschlag;
    // Copied into the lambda below, which passes it on each time the dialog asks for a number.
    const int32_t eigene = modell.Werte().SpielfeldKennung;
    TVeroeffentlichungsdialog dialog(
        angaben, [&] { return dateiwahl(QStringLiteral("Katalogquelle"), QStringLiteral("Katalogquellen (*.json)")); },
        [eigene](const QString& quelle, const QString& name) {
            return TVeroeffentlichung::Nummervorschlag(quelle, name, eigene);
        },
        eltern);
    if (zeigen(dialog) != QDialog::Accepted)
        return;
    // Read only after acceptance; a cancelled dialog leaves the stored settings as they were.
    const TVeroeffentlichungsdialog::TAngaben a = dialog.Angaben();
    // Stored before the attempt, so the entries are offered again next time even when publishing
    // fails. Name and number are not stored.
    einstellungen.setValue(QStringLiteral("server/katalog"), a.Katalogquelle);
    einstellungen.setValue(QStringLiteral("server/ordner"), a.Serverordner);
    einstellungen.setValue(QStringLiteral("server/basis"), a.Serveradresse);
    QString bericht;
    QString fehler;
    // As in InsSpiel, first without leave to replace; the same call with `true` follows only after
    // a yes.
    TWeitergabe stand = TVeroeffentlichung::Veroeffentlichen(modell, a.Katalogquelle, a.Name, a.Nummer,
                                                             a.Serverordner, a.Serveradresse, false, bericht, fehler);
    if (stand == TWeitergabe::Rueckfrage) {
        // Everything but index 0 ends quietly, the -1 of a closed box included.
        if (Fragen(eltern, zeigen, QStringLiteral("Veröffentlichen"), fehler,
                   {QStringLiteral("Ersetzen"), QStringLiteral("Abbrechen")}, 1) != 0)
            return;
        stand = TVeroeffentlichung::Veroeffentlichen(modell, a.Katalogquelle, a.Name, a.Nummer, a.Serverordner,
                                                     a.Serveradresse, true, bericht, fehler);
    }
    // Unlike InsSpiel, a failure ends the command instead of asking again; this also covers a
    // failed second attempt.
    if (stand != TWeitergabe::Erledigt) {
        Sagen(eltern, zeigen, QMessageBox::Warning, QStringLiteral("Veröffentlichen"), fehler);
        return;
    }
    Sagen(eltern, zeigen, QMessageBox::Information, QStringLiteral("Veröffentlichen"),
          QStringLiteral("Veröffentlicht.\n") + bericht);
}

// Only a press on the first button gives true. Enter and Esc both mean Abbrechen, and a box that
// was not shown gives -1, so in doubt the file is left alone.
bool UeberschreibenErlaubt(QWidget* eltern, const TDialogzeigen& zeigen, const QString& pfad) {
    return Fragen(eltern, zeigen, QStringLiteral("Zolk Werkstatt"),
                  QStringLiteral("Die Datei %1 wurde seit dem Öffnen oder Speichern von einem anderen Programm "
                                 "geändert. Soll sie trotzdem überschrieben werden?")
                      .arg(pfad),
                  {QStringLiteral("Überschreiben"), QStringLiteral("Abbrechen")}, 1) == 0;
}

// The warning about losing work is added only when `ungespeichert` is set. As above, every answer
// but the first button keeps the playfield that is open.
bool NeuLaden(QWidget* eltern, const TDialogzeigen& zeigen, const QString& pfad, bool ungespeichert) {
    const QString text =
        QStringLiteral("Die Datei %1 wurde von einem anderen Programm geändert. Soll sie neu geladen werden?").arg(pfad) +
        (ungespeichert ? QStringLiteral("\nDie Änderungen in der Werkstatt gehen dabei verloren.") : QString());
    return Fragen(eltern, zeigen, QStringLiteral("Zolk Werkstatt"), text,
                  {QStringLiteral("Neu laden"), QStringLiteral("Behalten")}, 1) == 0;
}

} // namespace Werkstattfragen
