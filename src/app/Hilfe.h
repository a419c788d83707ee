// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dialogform.h"
#include "settings/Eigeneinstellungen.h"

class QFrame;
class QLabel;
class QPushButton;

// The help: the keys in force and mouse actions of the main window and what the elements do. It
// closes, or asks for the dialog of the own keys.
class THilfe : public TDialogform {
    Q_OBJECT
public:
    explicit THilfe(QWidget* eltern = nullptr);

    // The text shown, as rich text, with the player's own keys beside the fixed ones.
    static QString Text(const TEigeneTasten& tasten = {});
    // Shows the text with these keys; the dialog's height follows the text.
    void TastenZeigen(const TEigeneTasten& tasten);

    QFrame* Panel1;
    QLabel* Inhalt;
    QPushButton* OKButton;
    QPushButton* TastenButton;
    // The dialog closed through "Tasten (T) …": the own keys are to be chosen next.
    bool TastenGewuenscht = false;

protected:
    void showEvent(QShowEvent* ereignis) override;
};
