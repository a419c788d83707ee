// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

class QPushButton;

// Where a dialog stands when it is shown.
enum class TDialogmitte {
    Bildschirm, // centred on the screen
    Eltern,     // centred over the parent window (on the screen when there is none)
};

// Base of the game's small modal dialogs: a fixed client size, the caption, the dialog font
// ("MS Sans Serif" 8 pt), centring at every show, and Escape acting as the cancel button (so its
// handler runs; the close box only rejects). The frame has a close box but no minimise or
// maximise button. Under a window manager the frame's size is known only once the dialog is
// shown: until then the parent window's frame stands for it, and once the dialog's own is known
// the dialog is centred again, so that it stands at the same place at every opening, wholly on
// the screen.
class TDialogform : public QDialog {
    Q_OBJECT
public:
    TDialogform(const QString& titel, int clientBreite, int clientHoehe, TDialogmitte mitte,
                QWidget* eltern = nullptr);

    void setVisible(bool sichtbar) override;

    // Where the outer frame's top-left corner goes: centred over the parent window's frame (or the
    // screen) and moved onto the screen's free area where it would stand out of it.
    static QPoint Mittelpunktlage(const QRect& bezug, QSize aussen, const QRect& schirm);

protected:
    // The button that Escape clicks; none: Escape rejects as usual.
    void AbbrechenKnopfSetzen(QPushButton* knopf) { Abbruchknopf = knopf; }
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    // Places the dialog; true when its known frame already stood there.
    bool Zentrieren();

    TDialogmitte Mitte;
    // From an opening on, while the window manager tells the frame, the dialog is centred again.
    QTimer Nachfuehrung;
    QElapsedTimer Platzierung;
    int Ruhig = 0;
    QPushButton* Abbruchknopf = nullptr;
};
