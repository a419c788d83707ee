// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dialogform.h"

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The internet settings: proxy server, proxy port (free text) and the switch that allows the
// catalogue download. Edits take effect as typed; there is no cancel.
class TInternet1 : public TDialogform {
    Q_OBJECT
public:
    explicit TInternet1(QWidget* eltern = nullptr);

    // Runs at every close of the dialog, whatever closed it (OK or the close box; Escape does not
    // close a dialog without a cancel button).
    std::function<void()> Geschlossen;

    // The values as 8-bit texts, as the settings file and the downloads take them.
    std::string Proxyserver() const;
    std::string Proxyport() const;
    bool InternetAktiviert() const;
    void ProxyserverSetzen(const std::string& text);
    void ProxyportSetzen(const std::string& text);
    void InternetAktiviertSetzen(bool an);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QPushButton* OKBtn;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void FormClose();
};
