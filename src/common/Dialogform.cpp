// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogform.h"

#include "Fensterrahmen.h"
#include "Leinwand.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// The frame the window manager last gave a dialog; the next dialog's frame is expected alike.
QMargins Dialograhmen;

// After an opening, the dialog is centred again every few milliseconds while the window manager
// tells its frame in steps, until it has stood for a few checks, at most for a few seconds.
constexpr int NachfuehrabstandMs = 30;
constexpr int RuhigeProben = 20;
constexpr int LaengstesNachfuehrenMs = 3000;

} // namespace

TDialogform::TDialogform(const QString& titel, int clientBreite, int clientHoehe, TDialogmitte mitte,
                         QWidget* eltern)
    : QDialog(eltern), Mitte(mitte) {
    setWindowTitle(titel);
    setFont(SchriftNachName(QStringLiteral("MS Sans Serif"), 8, TSchriftstil::Normal));
    setFixedSize(clientBreite, clientHoehe);
    // A caption and a close box; a dialog of fixed size is neither minimised nor maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Nachfuehrung.setInterval(NachfuehrabstandMs);
    connect(&Nachfuehrung, &QTimer::timeout, this, [this] {
        Ruhig = isVisible() && Zentrieren() ? Ruhig + 1 : 0;
        if (!isVisible() || Ruhig >= RuhigeProben || Platzierung.elapsed() > LaengstesNachfuehrenMs)
            Nachfuehrung.stop();
    });
}

void TDialogform::setVisible(bool sichtbar) {
    const bool oeffnet = sichtbar && !isVisible();
    if (oeffnet)
        Zentrieren();
    QDialog::setVisible(sichtbar);
    if (oeffnet && Fensterrahmen::RahmenZuErwarten()) {
        Ruhig = 0;
        Platzierung.start();
        Nachfuehrung.start();
    }
}

QPoint TDialogform::Mittelpunktlage(const QRect& bezug, QSize aussen, const QRect& schirm) {
    QPoint ecke(bezug.x() + (bezug.width() - aussen.width()) / 2, bezug.y() + (bezug.height() - aussen.height()) / 2);
    if (schirm.isValid()) {
        // Right and bottom first, so that a dialog larger than the screen keeps its caption on it.
        ecke.setX(std::max(std::min(ecke.x(), schirm.x() + schirm.width() - aussen.width()), schirm.x()));
        ecke.setY(std::max(std::min(ecke.y(), schirm.y() + schirm.height() - aussen.height()), schirm.y()));
    }
    return ecke;
}

bool TDialogform::Zentrieren() {
    QWidget* eltern = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* schirm = eltern ? eltern->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return true;
    const QRect bezug = Mitte == TDialogmitte::Eltern && eltern && eltern->isVisible() ? eltern->frameGeometry()
                                                                                        : schirm->geometry();
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    // The dialog's own frame once the window manager has told it; before, the frame of the last
    // dialog, or the parent's, which the same manager drew.
    QMargins rahmen = Fensterrahmen::Rahmen(*this);
    if (!rahmen.isNull())
        Dialograhmen = rahmen;
    else if (!Dialograhmen.isNull())
        rahmen = Dialograhmen;
    else if (eltern) {
        // The parent's, but with a border below like those at the sides: a window of fixed size
        // has no handle to resize it there.
        rahmen = Fensterrahmen::Rahmen(*eltern);
        rahmen.setBottom(rahmen.left());
    }
    const QSize aussen = size().grownBy(rahmen);
    const QPoint ecke = Mittelpunktlage(bezug, aussen, schirm->availableGeometry());
    // The client is placed (its top-left corner inside the frame), not the frame: the window
    // manager then puts it exactly there, whatever frame it has told so far.
    const QRect ziel(ecke + QPoint(rahmen.left(), rahmen.top()), size());
    const bool steht = Fensterrahmen::RahmenBekannt(*this) && geometry() == ziel;
    if (!steht)
        setGeometry(ziel);
    return steht;
}

void TDialogform::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape && ereignis->modifiers() == Qt::NoModifier && Abbruchknopf &&
        Abbruchknopf->isEnabled()) {
        Abbruchknopf->click();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}
