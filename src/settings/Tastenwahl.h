// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Eigeneinstellungen.h"
#include "common/Dialogform.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog of the player's own keys: one field for each direction and for pause, a letter or
// a digit or empty. OK takes them only when they pass the check, else the line below the fields
// says why and the dialog stays open; Abbrechen keeps the keys as they were.
class TTastenwahl1 : public TDialogform {
    Q_OBJECT
public:
    explicit TTastenwahl1(QWidget* eltern = nullptr);

    // The keys in force; the fields show them at each opening.
    TEigeneTasten Tasten{};

    std::array<QLineEdit*, EigeneTastenzahl> Felder{};
    QLabel* Grund;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void OKBtnClick();
};
