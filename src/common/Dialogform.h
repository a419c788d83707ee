#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

// Where a dialog stands when it is shown.
enum class TDialogmitte {
    Bildschirm, // centred on the screen
    Eltern,     // centred over the parent window (on the screen when there is none)
};

// Base of the game's small modal dialogs: a fixed client size, the caption, the dialog font
// ("MS Sans Serif" 8 pt), centring at every show, and Escape acting as the cancel button (so its
// handler runs; the close box only rejects).
class TDialogform : public QDialog {
    Q_OBJECT
public:
    TDialogform(const QString& titel, int clientBreite, int clientHoehe, TDialogmitte mitte,
                QWidget* eltern = nullptr);

    void setVisible(bool sichtbar) override;

protected:
    // The button that Escape clicks; none: Escape rejects as usual.
    void AbbrechenKnopfSetzen(QPushButton* knopf) { Abbruchknopf = knopf; }
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void Zentrieren();

    TDialogmitte Mitte;
    QPushButton* Abbruchknopf = nullptr;
};
