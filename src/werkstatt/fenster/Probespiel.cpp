// SPDX-License-Identifier: GPL-3.0-or-later
#include "Probespiel.h"

#include "common/Bildschirmmassstab.h"
#include "common/DateiSchreiber.h"
#include "common/Fensterflaeche.h"
#include "common/Farbe.h"
#include "common/Paddialog.h"
#include "common/Spielpad.h"
#include "Werkstatthilfe.h"
#include "game/Klang.h"
#include "game/Zolk.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfelddaten.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

// Runs a game on a playfield inside a widget and serves as the window that game draws on and
// reports to. Starten writes the playfield as a file into the temporary folder and builds a new
// controller over it, which draws on FlaechenLeinwand; paintEvent puts that canvas on the screen.
// Keys and pad presses take the same way, through Weg to a command and on to Ausfuehren. Beenden
// stops the game and rests the pad but keeps the controller, so DasSpiel can be set while no game
// is running.
TProbespiel::TProbespiel(QString datenordner, std::unique_ptr<TKlang> klang, QWidget* eltern)
    : QWidget(eltern), Datenordner(std::move(datenordner)), Klang(std::move(klang)),
      Eingabeklang(std::make_unique<TEingabeklang>(*Klang, Weg)), Tonschalter(*Eingabeklang) {
    setFocusPolicy(Qt::StrongFocus);
    // The pad is read only during a try; it starts with the first.
    Pads = std::make_unique<TSpielpad>();
    // The pad's callbacks capture this and can come before the first try, hence their test of
    // DasSpiel.
    Pads->Gedrueckt = [this](TPadtaste taste) { PadGedrueckt(taste); };
    Pads->Entfernt = [this] {
        if (DasSpiel)
            DasSpiel->Pausieren();
    };
    // Presses wait while the input path is busy, but not under a modal dialog: PadGedrueckt sends
    // those to the dialog, which never passes them through Weg.
    Pads->Zurueckhalten = [this] { return Weg.Beschaeftigt() && QApplication::activeModalWidget() == nullptr; };
    Pads->Ruhen(true);
    Weg.Frei = [this] { Pads->Freigeben(); };
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A try asks for no name: its results stay in the try's own folder.
    Namensfrage.Dialog = [](const std::string&) { return std::optional<std::string>(); };
    FlaecheAnlegen();
}

TProbespiel::~TProbespiel() {
    Beenden();
}

bool TProbespiel::Starten(const TSpielfelddaten& daten, QString& fehler) {
    // The old controller is stopped and released before the file it was started on is written
    // anew.
    Beenden();
    DasSpiel.reset();
    if (!Ordner.isValid() || !QDir(Ordner.path()).mkpath(QStringLiteral("Spielfelder"))) {
        fehler = QStringLiteral("Kein Ordner für das Probespiel.");
        return false;
    }
    TDateiSchreiber datei;
    datei.Bytes(SpielfeldKodieren(daten));
    // The name has to match the single entry that Spielliste returns, as this is how the
    // controller comes to the playfield.
    if (!datei.Speichern(QDir(Ordner.path()).filePath(QStringLiteral("Spielfelder/Probe.spf")))) {
        fehler = QStringLiteral("Das Probespielfeld lässt sich nicht schreiben.");
        return false;
    }
    // Emptied before the controller exists: what Meldung collects from here to the check of Laeuft
    // becomes the reason in `fehler`.
    Meldungen.clear();
    DasSpiel = std::make_unique<TZolk>(TSpielordner(Ordner.path(), Datenordner), *this, Namensfrage, Tonschalter,
                                       TBrowser(), JetztLokal);
    DasSpiel->GroesseAnpassen();
    DasSpiel->HinweistastenSetzen(Weg.Hinweistasten());
    Pads->Starten();
    Pads->Ruhen(false);
    DasSpiel->SpielStarten();
    // SpielStarten gives no result here, so a failed load shows only in Laeuft. The controller
    // stays in place after a failure.
    if (!DasSpiel->Laeuft()) {
        fehler = Meldungen.isEmpty() ? QStringLiteral("Das Spiel lädt dieses Spielfeld nicht.")
                                     : QStringLiteral("Das Spiel lädt dieses Spielfeld nicht: ") + Meldungen.join(' ');
        return false;
    }
    Neuzeichnen();
    return true;
}

void TProbespiel::Beenden() {
    if (DasSpiel)
        DasSpiel->SpielAbbrechen();
    if (Pads)
        Pads->Ruhen(true);
}

TLeinwand& TProbespiel::Leinwand() {
    // Asking for the canvas already schedules a repaint, so a caller that only measures or draws
    // ahead takes LeinwandOhneNeuzeichnen.
    update();
    return FlaechenLeinwand;
}

void TProbespiel::Neuzeichnen() {
    GanzNeu = true;
    update();
}

void TProbespiel::NachrichtenVerarbeiten() {
    // Key, hide and resize handlers of this widget can run inside this call, so the game may have
    // been stopped by the time it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TAntwort TProbespiel::Meldung(const QString& text, const QString& titel) {
    // A try shows no message box over the game: the window shows the text.
    const QString meldung = titel.isEmpty() ? text : titel + QStringLiteral(": ") + text;
    Meldungen.append(meldung);
    emit Gemeldet(meldung);
    return TAntwort::OK;
}

void TProbespiel::FlaecheAnlegen() {
    // The canvas at the screen's device pixels, as the game's window has it: sharp at 150 % and
    // 200 %.
    Flaeche = FensterflaecheAnlegen(*this);
}

bool TProbespiel::event(QEvent* ereignis) {
    // Moving to a screen of another scale changes no logical size and so brings no resizeEvent;
    // the canvas is made anew here when its ratio differs from the widget's.
    if (VerhaeltnisEreignis(*ereignis) && Flaeche.devicePixelRatio() != Geraeteverhaeltnis(*this)) {
        FlaecheAnlegen();
        if (DasSpiel)
            DasSpiel->GroesseAnpassen();
        Neuzeichnen();
    }
    return QWidget::event(ereignis);
}

void TProbespiel::paintEvent(QPaintEvent* ereignis) {
    // A full redraw happens on the canvas first, before the painter opens on the widget. The flag
    // is cleared before drawing, so a Neuzeichnen called meanwhile counts for the next paint.
    // Without a controller the flag stays set.
    if (GanzNeu && DasSpiel) {
        GanzNeu = false;
        FlaechenLeinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::BtnFace);
        FlaechenLeinwand.RechteckFuellen({0, 0, FlaechenLeinwand.Breite(), FlaechenLeinwand.Hoehe()});
        DasSpiel->FensterZeichnen();
    }
    QPainter maler(this);
    FensterflaecheZeigen(maler, Flaeche, ereignis->region());
}

void TProbespiel::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    FlaecheAnlegen();
    if (DasSpiel)
        DasSpiel->GroesseAnpassen();
    Neuzeichnen();
}

void TProbespiel::keyPressEvent(QKeyEvent* ereignis) {
    const int taste = TEingabeweg::Tastencode(ereignis->key());
    if (!DasSpiel || taste == 0) {
        // Escape is handled here as well because Weg is asked only while a controller exists.
        if (ereignis->key() == Qt::Key_Escape)
            Ausfuehren(TBefehl::SpielAbbrechen);
        else
            QWidget::keyPressEvent(ereignis);
        return;
    }
    Ausfuehren(Weg.Nehmen(taste, DasSpiel.get()));
}

void TProbespiel::SchrittBeginnt() {
    // Pad directions are fetched before Weg begins its step, so that they belong to this step and
    // not to the next.
    if (Pads)
        Pads->RichtungenVorziehen();
    Weg.SchrittBeginnt();
}

void TProbespiel::SchrittEndet() {
    Weg.SchrittEndet();
}

void TProbespiel::PadGedrueckt(TPadtaste taste) {
    // A modal dialog takes the press before the tests below, as this window is not the active one
    // while the dialog is open.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        Paddialog::Senden(*dialog, taste);
        return;
    }
    if (!DasSpiel || !isVisible() || !isActiveWindow())
        return;
    Ausfuehren(Weg.Nehmen(taste, DasSpiel.get()));
}

void TProbespiel::Ausfuehren(TBefehl befehl) {
    // The hint keys depend on the device used last; the whole window is redrawn only when the
    // controller reports a change.
    if (DasSpiel && DasSpiel->HinweistastenSetzen(Weg.Hinweistasten()))
        Neuzeichnen();
    // Esc and Back go back to editing even when no game runs.
    if (befehl == TBefehl::SpielAbbrechen || befehl == TBefehl::Beenden) {
        Beenden();
        emit Zurueck();
        return;
    }
    // Commands the running game knows end here; the switch sees only those it did not take.
    if (!DasSpiel || TEingabeweg::AmSpielAusfuehren(*DasSpiel, befehl))
        return;
    switch (befehl) {
    case TBefehl::SpielStarten:
    case TBefehl::FokusWaehlen:
        // After the try's game ended: the playfield once more.
        DasSpiel->SpielStarten();
        Neuzeichnen();
        break;
    case TBefehl::Ton:
        Tonschalter.An = !Tonschalter.An;
        emit Gemeldet(Tonschalter.An ? QStringLiteral("Ton an") : QStringLiteral("Ton aus"));
        break;
    case TBefehl::Hilfe:
        DasSpiel->Pausieren();
        TWerkstatthilfe::AnleitungZeigen(window());
        break;
    default:
        // The game's menu has no place in a try.
        break;
    }
}

void TProbespiel::changeEvent(QEvent* ereignis) {
    QWidget::changeEvent(ereignis);
    if (DasSpiel && ereignis->type() == QEvent::ActivationChange && !isActiveWindow())
        DasSpiel->Pausieren();
}

void TProbespiel::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    Beenden();
}
