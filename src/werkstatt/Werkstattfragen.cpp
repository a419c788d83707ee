// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattfragen.h"

#include "Veroeffentlichung.h"
#include "Werkstattmodell.h"
#include "common/Spielordner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <limits>

namespace Werkstattfragen {

namespace {

// Asks the workshop's questions in modal dialogs and acts on the answers when a field goes into
// the game or onto a server. Both of these flows call TVeroeffentlichung with the replace flag
// off, and only when it answers Rueckfrage and the user agrees do they call it again with the flag
// on. One settings store holds the paths taken over so far and the last server entries, so later
// calls start from them. The two questions about changed files only return the answer and leave
// the acting to the caller. In every question index 0 is the consent, so any other result counts
// as no or as a milder choice.
QSettings Einstellungen() {
    return QSettings(QStringLiteral("Zolk"), QStringLiteral("Zolk Werkstatt"));
}

// A question with buttons of the given texts; gives the index of the one pressed, -1 for none.
int Fragen(QWidget* eltern, const QString& titel, const QString& text, const QStringList& knoepfe, int standard) {
    QMessageBox frage(QMessageBox::Warning, titel, text, QMessageBox::NoButton, eltern);
    QList<QPushButton*> liste;
    // The first text gets the accepting role and the rest the rejecting one, so callers have to
    // put the consent first.
    for (const QString& k : knoepfe)
        liste.append(frage.addButton(k, liste.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    // An index outside the list gives a null pointer here instead of a failed access.
    frage.setDefaultButton(liste.value(standard));
    // Escape and closing the window count as the last button, so the harmless answer belongs at
    // the end. The list must not be empty, since back() needs an element.
    frage.setEscapeButton(liste.back());
    frage.exec();
    return static_cast<int>(liste.indexOf(qobject_cast<QPushButton*>(frage.clickedButton())));
}

} // namespace

// Returns true only once the file lies in the game's folder; a cancelled name or question gives
// false. The loop keeps asking until one of these happens.
bool InsSpiel(QWidget* eltern, const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& vorschlag) {
    const QString titel = QStringLiteral("Ins Spiel übernehmen");
    QSettings einstellungen = Einstellungen();
    QStringList eigene = einstellungen.value(QStringLiteral("uebernommen")).toStringList();
    QString name = vorschlag;
    for (;;) {
        bool ok = false;
        // The last name is passed back in as the starting text, so after a conflict or an error
        // the user corrects it rather than typing it again.
        name = QInputDialog::getText(eltern, titel, QStringLiteral("Name in der Spielfeldauswahl:"), QLineEdit::Normal,
                                     name, &ok);
        if (!ok)
            return false;
        QString ziel;
        QString fehler;
        TWeitergabe stand = TVeroeffentlichung::InsSpiel(modell, ordner, name, false, eigene, ziel, fehler);
        // For Rueckfrage, `fehler` carries the text of the question and not a failure.
        if (stand == TWeitergabe::Rueckfrage) {
            // 0 replaces, 1 asks for another name, and 2 or -1 gives up. The default is 1, so a
            // hasty Enter overwrites nothing.
            const int antwort = Fragen(eltern, titel, fehler + QStringLiteral("\nSoll es ersetzt werden?"),
                                       {QStringLiteral("Ersetzen"), QStringLiteral("Anderer Name"),
                                        QStringLiteral("Abbrechen")},
                                       1);
            if (antwort == 1)
                continue;
            if (antwort != 0)
                return false;
            // The result of the second attempt runs through the same error check below as that of
            // the first.
            stand = TVeroeffentlichung::InsSpiel(modell, ordner, name, true, eigene, ziel, fehler);
        }
        if (stand == TWeitergabe::Fehler) {
            QMessageBox::warning(eltern, titel, fehler);
            continue; // another name
        }
        // The list holds absolute paths, so an entry does not depend on the working directory, and
        // the check keeps each path in it once.
        const QString pfad = QFileInfo(ziel).absoluteFilePath();
        if (!eigene.contains(pfad)) {
            eigene.append(pfad);
            einstellungen.setValue(QStringLiteral("uebernommen"), eigene);
        }
        QMessageBox::information(eltern, titel,
                                 QStringLiteral("Das Spielfeld liegt jetzt in %1.\nDas Spiel zeigt es beim nächsten "
                                                "Start in der Spielfeldauswahl.")
                                     .arg(ziel));
        return true;
    }
}

// `dateiwahl` gets a title and a file filter and returns the chosen path, empty when nothing was
// chosen. The widgets are created without a parent; the form layout hands them to the dialog,
// which deletes them.
void Veroeffentlichen(QWidget* eltern, const TWerkstattmodell& modell, const QString& vorschlag,
                      const std::function<QString(const QString&, const QString&)>& dateiwahl) {
    QSettings einstellungen = Einstellungen();
    QDialog dialog(eltern);
    dialog.setWindowTitle(QStringLiteral("Veröffentlichen"));
    auto* form = new QFormLayout(&dialog);
    auto* quelle = new QLineEdit(einstellungen.value(QStringLiteral("server/katalog")).toString());
    quelle->setObjectName(QStringLiteral("Katalogquelle"));
    auto* ziel = new QLineEdit(einstellungen.value(QStringLiteral("server/ordner")).toString());
    ziel->setObjectName(QStringLiteral("Serverordner"));
    auto* basis = new QLineEdit(
        einstellungen.value(QStringLiteral("server/basis"), QStringLiteral("http://127.0.0.1:8080/")).toString());
    basis->setObjectName(QStringLiteral("Serveradresse"));
    auto* name = new QLineEdit(vorschlag);
    name->setObjectName(QStringLiteral("Name"));
    auto* nummer = new QSpinBox;
    nummer->setObjectName(QStringLiteral("Nummer"));
    nummer->setRange(1, std::numeric_limits<int32_t>::max());
    // The number follows the catalogue and the name until the maker sets one.
    bool nummerGewaehlt = false;
    // Works on the current texts by reference, so it can serve as the slot for both fields and for
    // the first filling.
    const auto vorschlagen = [&] {
        if (!nummerGewaehlt)
            nummer->setValue(TVeroeffentlichung::Nummervorschlag(quelle->text(), name->text(),
                                                                 modell.Werte().SpielfeldKennung));
    };
    vorschlagen();
    // editingFinished comes from Enter or from leaving the field, not from setValue, so a
    // suggestion does not count as the maker's own choice.
    QObject::connect(nummer, &QSpinBox::editingFinished, &dialog, [&] { nummerGewaehlt = true; });
    QObject::connect(quelle, &QLineEdit::textChanged, &dialog, vorschlagen);
    QObject::connect(name, &QLineEdit::textChanged, &dialog, vorschlagen);
    quelle->setMinimumWidth(360);
    auto* quelleWaehlen = new QPushButton(QStringLiteral("…"));
    QObject::connect(quelleWaehlen, &QPushButton::clicked, &dialog, [&] {
        const QString pfad = dateiwahl(QStringLiteral("Katalogquelle"), QStringLiteral("Katalogquellen (*.json)"));
        // An empty path leaves the source as it was; a new one fires textChanged and thereby
        // refreshes the number.
        if (!pfad.isEmpty())
            quelle->setText(pfad);
    });
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(quelle);
    zeile->addWidget(quelleWaehlen);
    form->addRow(QStringLiteral("Katalogquelle (katalog.json):"), zeile);
    form->addRow(QStringLiteral("Ordner des Servers:"), ziel);
    form->addRow(QStringLiteral("Adresse des Servers:"), basis);
    form->addRow(QStringLiteral("Name:"), name);
    form->addRow(QStringLiteral("Nummer (Zeitliste):"), nummer);
    form->addRow(new QLabel(QStringLiteral("Eine Katalogquelle, die es noch nicht gibt, wird mit dieser Adresse "
                                           "angelegt.")));
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Veröffentlichen"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(knoepfe);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancelling ends here, before anything is stored.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The entries are stored before the attempt, so they are there again next time even if
    // publishing fails or the replacing is refused.
    einstellungen.setValue(QStringLiteral("server/katalog"), quelle->text());
    einstellungen.setValue(QStringLiteral("server/ordner"), ziel->text());
    einstellungen.setValue(QStringLiteral("server/basis"), basis->text());
    QString bericht;
    QString fehler;
    TWeitergabe stand = TVeroeffentlichung::Veroeffentlichen(modell, quelle->text(), name->text(), nummer->value(),
                                                             ziel->text(), basis->text(), false, bericht, fehler);
    if (stand == TWeitergabe::Rueckfrage) {
        if (Fragen(eltern, QStringLiteral("Veröffentlichen"), fehler,
                   {QStringLiteral("Ersetzen"), QStringLiteral("Abbrechen")}, 1) != 0)
            return;
        stand = TVeroeffentlichung::Veroeffentlichen(modell, quelle->text(), name->text(), nummer->value(),
                                                     ziel->text(), basis->text(), true, bericht, fehler);
    }
    // Everything but Erledigt ends here, also a second Rueckfrage, so the question is put only
    // once.
    if (stand != TWeitergabe::Erledigt) {
        QMessageBox::warning(eltern, QStringLiteral("Veröffentlichen"), fehler);
        return;
    }
    QMessageBox::information(eltern, QStringLiteral("Veröffentlichen"), QStringLiteral("Veröffentlicht.\n") + bericht);
}

// True only for a press on the first button; Escape and the default both keep the file.
bool UeberschreibenErlaubt(QWidget* eltern, const QString& pfad) {
    return Fragen(eltern, QStringLiteral("Zolk Werkstatt"),
                  QStringLiteral("Die Datei %1 wurde seit dem Öffnen oder Speichern von einem anderen Programm "
                                 "geändert. Soll sie trotzdem überschrieben werden?")
                      .arg(pfad),
                  {QStringLiteral("Überschreiben"), QStringLiteral("Abbrechen")}, 1) == 0;
}

// `ungespeichert` only adds the warning about lost changes; the choice and its default of keeping
// stay the same.
bool NeuLaden(QWidget* eltern, const QString& pfad, bool ungespeichert) {
    const QString text =
        QStringLiteral("Die Datei %1 wurde von einem anderen Programm geändert. Soll sie neu geladen werden?").arg(pfad) +
        (ungespeichert ? QStringLiteral("\nDie Änderungen in der Werkstatt gehen dabei verloren.") : QString());
    return Fragen(eltern, QStringLiteral("Zolk Werkstatt"), text,
                  {QStringLiteral("Neu laden"), QStringLiteral("Behalten")}, 1) == 0;
}

} // namespace Werkstattfragen
