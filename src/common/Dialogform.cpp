#include "Dialogform.h"

#include "Leinwand.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

TDialogform::TDialogform(const QString& titel, int clientBreite, int clientHoehe, TDialogmitte mitte,
                         QWidget* eltern)
    : QDialog(eltern), Mitte(mitte) {
    setWindowTitle(titel);
    setFont(SchriftNachName(QStringLiteral("MS Sans Serif"), 8, TSchriftstil::Normal));
    setFixedSize(clientBreite, clientHoehe);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void TDialogform::setVisible(bool sichtbar) {
    if (sichtbar && !isVisible())
        Zentrieren();
    QDialog::setVisible(sichtbar);
}

void TDialogform::Zentrieren() {
    QRect bezug;
    QWidget* eltern = parentWidget() ? parentWidget()->window() : nullptr;
    if (Mitte == TDialogmitte::Eltern && eltern && eltern->isVisible()) {
        bezug = eltern->frameGeometry();
    } else {
        QScreen* schirm = eltern ? eltern->screen() : QGuiApplication::primaryScreen();
        if (!schirm)
            return;
        bezug = schirm->geometry();
    }
    // The outer frame is centred; the platform window tells its frame once it exists.
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    const QSize aussen = frameGeometry().size();
    const QPoint ecke(bezug.x() + (bezug.width() - aussen.width()) / 2,
                      bezug.y() + (bezug.height() - aussen.height()) / 2);
    move(ecke);
}

void TDialogform::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape && ereignis->modifiers() == Qt::NoModifier && Abbruchknopf &&
        Abbruchknopf->isEnabled()) {
        Abbruchknopf->click();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}
