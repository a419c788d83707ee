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
// offer, it gives the typed text on OK, "?" on Cancel and nothing when closed by its frame. For a
// player on a pad it opens wider, with letters on the screen below the field that write it.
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
    // The player uses a pad: the dialog opens with the letters on the screen, the focus on them.
    bool PadFokus = false;

    void setVisible(bool sichtbar) override;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void OKBtnClick();
    void CancelBtnClick();
    // The designed layout for the keyboard, or the wider one with the letters for a pad.
    void Anordnen(bool raster);

    std::optional<std::string> Antwort;
};
