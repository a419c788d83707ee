// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wiederherstellung.h"

#include "Werkstattfenster.h"
#include "app/Signalwaechter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

// Keeps a recovery copy of unsaved work and offers copies left behind by an earlier run. Geaendert
// starts a single-shot timer whose timeout leads to Sichern, which writes, keeps or removes this
// process's own copy. Signals go through Beenden, and a session end calls Sichern directly; both
// then set Endet. Anbieten walks through the copies found in the same folder. Ordner must stay
// declared before Eigene, because Eigene is built from the member after the parameter was moved.
TWiederherstellung::TWiederherstellung(TWerkstattfenster& fenster, QString ordner)
    : QObject(&fenster), Fenster(fenster), Ordner(std::move(ordner)),
      Eigene(Ordner, QCoreApplication::applicationPid()), Uhr(new QTimer(this)) {
    Uhr->setSingleShot(true);
    Uhr->setInterval(Abstand);
    connect(Uhr, &QTimer::timeout, this, [this] { Sichern(); });
    Signale = std::make_unique<TSignalwaechter>([this](int) { Beenden(); });
    if (auto* anwendung = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(anwendung, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            Sichern();
            Endet = true;
        });
}

TWiederherstellung::~TWiederherstellung() = default;

void TWiederherstellung::Geaendert() {
    // A running timer is not restarted, so steady editing cannot put off the copy: changes at 0 s
    // and 20 s are both written at 30 s.
    if (!Uhr->isActive())
        Uhr->start();
}

void TWiederherstellung::Erledigt() {
    Uhr->stop();
    Eigene.Entfernen();
    Gesichert = 0;
}

void TWiederherstellung::Sichern() {
    const TWerkstattdokument& modell = Fenster.Dokument();
    if (!modell.Geaendert()) {
        Eigene.Entfernen();
        return;
    }
    // The change counter alone is not enough: if the copy has vanished from disk, it is written
    // again even though nothing changed.
    if (Gesichert == modell.Aenderungsstand() && Eigene.Vorhanden())
        return;
    // Gesichert moves on after a successful write alone, so the next call tries again after a
    // failure.
    if (Eigene.Schreiben(modell.Modell(), Fenster.Dateipfad()))
        Gesichert = modell.Aenderungsstand();
}

void TWiederherstellung::Beenden() {
    Sichern();
    // Set before close(), so that Sitzungsende() already answers true while the window handles its
    // closing.
    Endet = true;
    Fenster.close();
    QCoreApplication::quit();
}

bool TWiederherstellung::Anbieten() {
    bool wiederhergestellt = false;
    for (const TSicherungskopie::TFund& fund : TSicherungskopie::Liegengebliebene(Ordner)) {
        const QString name = fund.Pfad.isEmpty() ? QStringLiteral("einem neuen Spielfeld")
                                                 : QStringLiteral("„%1“").arg(QFileInfo(fund.Pfad).fileName());
        QMessageBox frage(QMessageBox::Question, QStringLiteral("Zolk Werkstatt"),
                          QStringLiteral("Die Werkstatt wurde am %1 beendet, ohne die Änderungen an %2 zu speichern. "
                                         "Eine Sicherungskopie ist da.")
                              .arg(QLocale(QLocale::German).toString(fund.Zeit, QLocale::ShortFormat), name),
                          QMessageBox::NoButton, &Fenster);
        QPushButton* holen = frage.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
        QPushButton* weg = frage.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
        frage.setDefaultButton(holen);
        // Escape counts as restoring, so a copy is not thrown away without a click on "Verwerfen".
        frage.setEscapeButton(holen);
        frage.exec();
        if (frage.clickedButton() == weg) {
            TSicherungskopie::Verwerfen(fund);
            continue;
        }
        if (!Fenster.AenderungenSichern())
            continue; // kept for the next start
        // When restoring fails, the copy stays and the loop goes on to the next one.
        if (Fenster.Wiederherstellen(fund)) {
            wiederhergestellt = true;
            // Our own copy first, then the old one goes.
            Sichern();
            TSicherungskopie::Verwerfen(fund);
            break; // any others wait for the next start
        }
    }
    return wiederhergestellt;
}
