// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dialogform.h"

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TBuchstabenraster;
class TSpielernamenfrage;

// The player-name dialog. It fills the prompt's Dialog seam: shown modally with the name to
// offer, it gives the typed text on OK, "?" on Cancel and nothing when closed by its frame. The
// letters on the screen below the field write it with a gamepad.
class TSpielernameEingabe1 : public TDialogform {
    Q_OBJECT
public:
    explicit TSpielernameEingabe1(TSpielernamenfrage& frage, QWidget* eltern = nullptr);

    // Shows the dialog modally with `vorschlag` (8-bit text) in the edit field.
    std::optional<std::string> Abfragen(const std::string& vorschlag);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TBuchstabenraster* Raster;
    // The player uses a pad: the dialog opens with the focus on the letters on the screen.
    bool PadFokus = false;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void OKBtnClick();
    void CancelBtnClick();

    std::optional<std::string> Antwort;
};
