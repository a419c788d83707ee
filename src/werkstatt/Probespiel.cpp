// SPDX-License-Identifier: GPL-3.0-or-later
#include "Probespiel.h"

#include "common/Bildschirmmassstab.h"
#include "common/DateiSchreiber.h"
#include "common/Fensterflaeche.h"
#include "common/Farbe.h"
#include "common/Paddialog.h"
#include "common/Spielpad.h"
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

// Plays the edited playfield with the real game inside a widget. Starten writes the field into the
// try's own folder, builds a TZolk on it and starts it; the game gets this object to call back for
// its canvas, messages and event handling. It draws on Flaeche, which paintEvent then shows. Pad
// presses are turned into key events, so both inputs meet in keyPressEvent. Beenden breaks the
// game off on Escape, on hiding, on destruction and before each new start.
TProbespiel::TProbespiel(QString datenordner, std::unique_ptr<TKlang> klang, QWidget* eltern)
    : QWidget(eltern), Datenordner(std::move(datenordner)), Klang(std::move(klang)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A try asks for no name: its results stay in the try's own folder.
    Namensfrage.Dialog = [](const std::string&) { return std::optional<std::string>(); };
    FlaecheAnlegen();
}

TProbespiel::~TProbespiel() {
    // Runs while the members lent to the game, such as the sound and the canvas, still exist.
    Beenden();
}

bool TProbespiel::Starten(const TSpielfelddaten& daten, QString& fehler) {
    // The old game is broken off and destroyed before its playfield file is overwritten below.
    Beenden();
    DasSpiel.reset();
    // mkpath also succeeds when the folder is already there, so later starts pass as the first
    // does.
    if (!Ordner.isValid() || !QDir(Ordner.path()).mkpath(QStringLiteral("Spielfelder"))) {
        fehler = QStringLiteral("Kein Ordner für das Probespiel.");
        return false;
    }
    TDateiSchreiber datei;
    datei.Bytes(SpielfeldKodieren(daten));
    if (!datei.Speichern(QDir(Ordner.path()).filePath(QStringLiteral("Spielfelder/Probe.spf")))) {
        fehler = QStringLiteral("Das Probespielfeld lässt sich nicht schreiben.");
        return false;
    }
    // Emptied before the game is built, so that an error text below quotes only messages of this
    // start.
    Meldungen.clear();
    DasSpiel = std::make_unique<TZolk>(TSpielordner(Ordner.path(), Datenordner), *this, Namensfrage, *Klang,
                                       TBrowser(), JetztLokal);
    DasSpiel->GroesseAnpassen();
    // The pads are set up at the first start and kept for later ones. Their callbacks look up
    // DasSpiel when they run, so they reach whichever game is current, or none.
    if (!Pads) {
        Pads = std::make_unique<TSpielpad>();
        Pads->Gedrueckt = [this](TPadtaste taste) { PadGedrueckt(taste); };
        Pads->Entfernt = [this] {
            if (DasSpiel)
                DasSpiel->Pausieren();
        };
        Pads->Starten();
    }
    DasSpiel->SpielStarten();
    // Whether the field was loaded shows only in the game running afterwards. The reasons were
    // gathered by Meldung in the meantime and are joined to the error.
    if (!DasSpiel->Laeuft()) {
        fehler = Meldungen.isEmpty() ? QStringLiteral("Das Spiel lädt dieses Spielfeld nicht.")
                                     : QStringLiteral("Das Spiel lädt dieses Spielfeld nicht: ") + Meldungen.join(' ');
        return false;
    }
    Neuzeichnen();
    return true;
}

void TProbespiel::Beenden() {
    // Only breaks the game off; the object stays, so its window can still be painted and the next
    // Starten replaces it.
    if (DasSpiel)
        DasSpiel->SpielAbbrechen();
}

TLeinwand& TProbespiel::Leinwand() {
    // Whoever fetches the canvas is about to draw on it, so a repaint is asked for here. Qt merges
    // several requests into one paint event.
    update();
    return FlaechenLeinwand;
}

void TProbespiel::Neuzeichnen() {
    GanzNeu = true;
    update();
}

void TProbespiel::NachrichtenVerarbeiten() {
    // Handlers such as keyPressEvent and hideEvent can run inside this call, so the game may be
    // paused or broken off by the time it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TAntwort TProbespiel::Meldung(const QString& text, const QString& titel) {
    // A try shows no message box over the game: the window shows the text.
    const QString meldung = titel.isEmpty() ? text : titel + QStringLiteral(": ") + text;
    // Kept for the error text of Starten as well as reported. The answer is OK at once, without
    // waiting for the player.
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
    // The event alone is not enough: a canvas that already has the right ratio is kept.
    if (VerhaeltnisEreignis(*ereignis) && Flaeche.devicePixelRatio() != Geraeteverhaeltnis(*this)) {
        FlaecheAnlegen();
        if (DasSpiel)
            DasSpiel->GroesseAnpassen();
        Neuzeichnen();
    }
    return QWidget::event(ereignis);
}

void TProbespiel::paintEvent(QPaintEvent* ereignis) {
    // Without a game the flag stays set, so the full drawing is made up for once there is one. It
    // is cleared before drawing, so that a Neuzeichnen raised meanwhile is not lost.
    if (GanzNeu && DasSpiel) {
        GanzNeu = false;
        FlaechenLeinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::BtnFace);
        FlaechenLeinwand.RechteckFuellen({0, 0, FlaechenLeinwand.Breite(), FlaechenLeinwand.Hoehe()});
        DasSpiel->FensterZeichnen();
    }
    // The widget's painter opens only after the game has finished on the canvas, and copies just
    // the exposed region.
    QPainter maler(this);
    FensterflaecheZeigen(maler, Flaeche, ereignis->region());
}

void TProbespiel::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    // The new canvas comes first, so that GroesseAnpassen already meets the new size.
    FlaecheAnlegen();
    if (DasSpiel)
        DasSpiel->GroesseAnpassen();
    Neuzeichnen();
}

void TProbespiel::keyPressEvent(QKeyEvent* ereignis) {
    // Tested before DasSpiel, so Escape leads back even when no game was ever started.
    if (ereignis->key() == Qt::Key_Escape) {
        Beenden();
        emit Zurueck();
        return;
    }
    if (!DasSpiel) {
        QWidget::keyPressEvent(ereignis);
        return;
    }
    const bool pfeil = ereignis->key() == Qt::Key_Left || ereignis->key() == Qt::Key_Right ||
                       ereignis->key() == Qt::Key_Up || ereignis->key() == Qt::Key_Down;
    // Only the arrows are swallowed in a pause; Space and P still get through to end it.
    if (DasSpiel->Pausiert() && pfeil)
        return; // the snake stands still until the pause ends
    switch (ereignis->key()) {
    case Qt::Key_Space:
        // Space has two meanings: it toggles the pause while the action runs, and otherwise starts
        // the round if the game is running.
        if (DasSpiel->AktionLaeuft())
            DasSpiel->PauseUmschalten();
        else if (DasSpiel->Laeuft())
            DasSpiel->RundeStarten();
        break;
    case Qt::Key_P:
    case Qt::Key_Pause:
        DasSpiel->PauseUmschalten();
        break;
    case Qt::Key_Left:
        // The game numbers its directions 1 right, 2 left, 3 up and 4 down.
        DasSpiel->RichtungSetzen(2);
        break;
    case Qt::Key_Up:
        DasSpiel->RichtungSetzen(3);
        break;
    case Qt::Key_Right:
        DasSpiel->RichtungSetzen(1);
        break;
    case Qt::Key_Down:
        DasSpiel->RichtungSetzen(4);
        break;
    default:
        QWidget::keyPressEvent(ereignis);
        break;
    }
}

void TProbespiel::SchrittBeginnt() {
    // There are no pads until the first start has got as far as creating them.
    if (Pads)
        Pads->RichtungenVorziehen();
}

void TProbespiel::PadGedrueckt(TPadtaste taste) {
    // An open modal dialog takes the press first, so the pad does not steer the game behind it.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        Paddialog::Senden(*dialog, taste);
        return;
    }
    // Pad presses arrive without regard to keyboard focus, so a hidden or inactive window has to
    // turn them away itself.
    if (!DasSpiel || !isVisible() || !isActiveWindow())
        return;
    Qt::Key befehl = Qt::Key_unknown;
    switch (taste) {
    case TPadtaste::Links:
        befehl = Qt::Key_Left;
        break;
    case TPadtaste::Rechts:
        befehl = Qt::Key_Right;
        break;
    case TPadtaste::Oben:
        befehl = Qt::Key_Up;
        break;
    case TPadtaste::Unten:
        befehl = Qt::Key_Down;
        break;
    case TPadtaste::Sued:
        befehl = Qt::Key_Space;
        break;
    case TPadtaste::Start:
        // Start pauses while the action runs and otherwise begins the round, as Space does.
        befehl = DasSpiel->AktionLaeuft() ? Qt::Key_P : Qt::Key_Space;
        break;
    case TPadtaste::Zurueck:
        befehl = Qt::Key_Escape;
        break;
    default:
        return;
    }
    // Handed straight to keyPressEvent, so the pad follows the same rules as the keyboard, for
    // example that arrows do nothing in a pause.
    QKeyEvent ereignis(QEvent::KeyPress, befehl, Qt::NoModifier);
    keyPressEvent(&ereignis);
}

void TProbespiel::changeEvent(QEvent* ereignis) {
    QWidget::changeEvent(ereignis);
    // Pauses on losing the window's activation only; coming back does not resume the game.
    if (DasSpiel && ereignis->type() == QEvent::ActivationChange && !isActiveWindow())
        DasSpiel->Pausieren();
}

void TProbespiel::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    Beenden();
}
