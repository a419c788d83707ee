// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wiederherstellung.h"

#include "Werkstattfenster.h"
#include "app/Signalwaechter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

// Drives the recovery copy from several triggers: the timer started by Geaendert(), a caught
// signal and the session manager's request all end in Sichern(), which hands each attempted write
// to Ergebnis(). Three fields carry the state between calls: Gesichert is the change count of the
// last written copy, a non-empty Warnung means no copy could be made, and Endet marks that the
// program is ending. Anbieten() works in the other direction and brings back copies left in the
// folder, writing an own copy before the old one is discarded.
TWiederherstellung::TWiederherstellung(TWerkstattfenster& fenster, QString ordner)
    : QObject(&fenster), Fenster(fenster), Ordner(std::move(ordner)),
      Eigene(Ordner), Uhr(new QTimer(this)) {
    Uhr->setSingleShot(true);
    connect(Uhr, &QTimer::timeout, this, [this] { Sichern(); });
    Signale = std::make_unique<TSignalwaechter>([this](int) { Beenden(); });
    if (auto* anwendung = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(anwendung, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            Sichern();
            Endet = true;
        });
    // The lock at once: a folder where no copy can be kept is told before the work begins.
    QString fehler;
    // Reported through a zero timer, so the label and message box appear only once the event loop
    // runs, not in the middle of construction.
    if (!Eigene.Sperren(fehler))
        QTimer::singleShot(0, this, [this, fehler] { Ergebnis(false, fehler); });
}

// Defined here because the header only forward-declares TSignalwaechter, and the unique_ptr needs
// the complete type to delete it.
TWiederherstellung::~TWiederherstellung() = default;

// A running timer is never restarted, so steady editing cannot push the copy back. A first change
// at 0 s is copied at 1 s; a change at 5 s then leads to a copy at 35 s, whatever else changes in
// between.
void TWiederherstellung::Geaendert() {
    // The first copy soon, so that a disk where none can be written is noticed at once.
    if (!Uhr->isActive())
        Uhr->start(Gesichert == 0 || Ungeschuetzt() ? Erstabstand : Abstand);
}

void TWiederherstellung::Erledigt() {
    Uhr->stop();
    Eigene.Entfernen();
    // Zero makes the next change use the short first delay again.
    Gesichert = 0;
}

void TWiederherstellung::Sichern() {
    const TWerkstattdokument& modell = Fenster.Dokument();
    // Also reached when a change was taken back before the timer fired; a copy left in place would
    // be offered at the next start without need.
    if (!modell.Geaendert()) {
        Eigene.Entfernen();
        return;
    }
    // The count alone is not enough: the branch above removes the copy without resetting
    // Gesichert, so the copy's presence is checked too.
    if (Gesichert == modell.Aenderungsstand() && Eigene.Vorhanden())
        return;
    QString fehler;
    const bool geschrieben = Eigene.Schreiben(modell.Modell(), Fenster.Dateipfad(), fehler);
    // After a failure the old count stays, so the next call tries to write again.
    if (geschrieben)
        Gesichert = modell.Aenderungsstand();
    Ergebnis(geschrieben, fehler);
}

void TWiederherstellung::Ergebnis(bool geschrieben, const QString& fehler) {
    if (geschrieben) {
        // Clearing the text also rearms the message box: a failure after a good copy is told anew.
        Warnung.clear();
        if (Anzeige)
            Anzeige->hide();
        return;
    }
    // A non-empty Warnung means the box was already shown, so only the text is renewed. While
    // ending, the failure goes to stderr instead of a dialog.
    if (!Warnung.isEmpty() || Endet) {
        if (Endet)
            std::fprintf(stderr, "zolk-werkstatt: %s\n", qPrintable(fehler));
        Warnung = fehler;
        return;
    }
    // Told once, without waiting for an answer; the status bar keeps saying it.
    Warnung = fehler;
    // Built at the first failure and reused afterwards; the status bar takes ownership of the
    // label.
    if (!Anzeige) {
        Anzeige = new QLabel;
        Anzeige->setObjectName(QStringLiteral("Ungeschuetzt"));
        Anzeige->setStyleSheet(QStringLiteral("QLabel { color: white; background: #b00000; padding: 0 6px; }"));
        Anzeige->setText(QStringLiteral("Nicht geschützt: keine Sicherungskopie"));
        Fenster.statusBar()->addPermanentWidget(Anzeige);
    }
    Anzeige->setToolTip(fehler);
    Anzeige->show();
    auto* meldung = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Zolk Werkstatt"),
        fehler + QStringLiteral("\n\nDie Arbeit ist nicht geschützt: endet die Werkstatt unerwartet, sind die "
                                "ungespeicherten Änderungen verloren. Bitte speichern, oder Platz im Ordner schaffen; "
                                "die Statusleiste zeigt es, bis wieder eine Sicherungskopie geschrieben ist."),
        QMessageBox::Ok, &Fenster);
    // open() returns at once, so the box must outlive this method and frees itself when closed.
    meldung->setAttribute(Qt::WA_DeleteOnClose);
    meldung->open();
}

void TWiederherstellung::Beenden() {
    Sichern();
    // Set before close(), so that whatever runs during the closing already sees Sitzungsende() as
    // true.
    Endet = true;
    Fenster.close();
    QCoreApplication::quit();
}

bool TWiederherstellung::Anbieten() {
    bool wiederhergestellt = false;
    for (const TSicherungskopie::TFund& fund : TSicherungskopie::Liegengebliebene(Ordner)) {
        const QString name = fund.Pfad.isEmpty() ? QStringLiteral("einem neuen Spielfeld")
                                                 : QStringLiteral("„%1“").arg(QFileInfo(fund.Pfad).fileName());
        QString text = QStringLiteral("Die Werkstatt wurde am %1 beendet, ohne die Änderungen an %2 zu speichern. "
                                      "Eine Sicherungskopie ist da.")
                           .arg(QLocale(QLocale::German).toString(fund.Zeit, QLocale::ShortFormat), name);
        // The maker's file changed since the copy: said before anything is restored over it.
        const QString aenderung = TSicherungskopie::Aenderung(fund);
        if (!aenderung.isEmpty())
            text += QStringLiteral("\n\nDie Datei %1 ist nicht mehr die der Sicherungskopie: %2 (%3). "
                                   "Wiederherstellen holt die Arbeit der Kopie zurück, die Datei bleibt, wie sie ist; "
                                   "vor dem Speichern über sie wird gefragt.")
                        .arg(name, aenderung, fund.Pfad);
        QMessageBox frage(aenderung.isEmpty() ? QMessageBox::Question : QMessageBox::Warning,
                          QStringLiteral("Zolk Werkstatt"), text, QMessageBox::NoButton, &Fenster);
        QPushButton* holen = frage.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
        QPushButton* weg = frage.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
        // Enter and Escape both restore; discarding takes a deliberate choice of the other button.
        frage.setDefaultButton(holen);
        frage.setEscapeButton(holen);
        // Not asked, or closed by a close under way: the copies stay for the next start.
        Fenster.DialogZeigen(frage);
        if (Fenster.Schliessen().Zustand() != TSchliessablauf::TZustand::Offen || frage.clickedButton() == nullptr)
            break;
        if (frage.clickedButton() == weg) {
            TSicherungskopie::Verwerfen(fund);
            continue;
        }
        if (!Fenster.AenderungenSichern())
            continue; // kept for the next start
        // When restoring fails, the loop goes on to the next copy and leaves this one in place.
        if (Fenster.Wiederherstellen(fund)) {
            wiederhergestellt = true;
            // Our own copy first, then the old one goes; without our own it stays.
            Sichern();
            // Both tests are needed: Ungeschuetzt() catches a failed write, Vorhanden() the case
            // where Sichern() found nothing unsaved and so wrote no copy.
            if (!Ungeschuetzt() && Eigene.Vorhanden())
                TSicherungskopie::Verwerfen(fund);
            break; // any others wait for the next start
        }
    }
    return wiederhergestellt;
}
