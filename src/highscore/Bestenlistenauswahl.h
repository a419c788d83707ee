// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dialogform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

// The list chooser: picks the high-score list the main window shows and the delete command
// clears. (ListenKennung, ListenTitel) name the chosen list; both outlive the dialog.
class TBestenlistenauswahl1 : public TDialogform {
    Q_OBJECT
public:
    explicit TBestenlistenauswahl1(QWidget* eltern = nullptr);

    // The SpielfeldKennung of the time list with that title, 0 for any other (the book's
    // SpielfeldKennungVonTitel, reached through the controller).
    std::function<int32_t(const std::string& titel)> KennungVonTitel;
    // Asks the main window to repaint after a new choice.
    std::function<void()> Neuzeichnen;

    int32_t ListenKennung = 0;
    std::string ListenTitel = "Punkte Bestenliste";

    // Adds a title (8-bit text) in sorted place; selects the first item when none is selected.
    void EintragHinzufuegen(const std::string& titel);
    // Clears the box (items and text), then adds each title.
    void Fuellen(const std::vector<std::string>& titel);

    QComboBox* ComboBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();
};
