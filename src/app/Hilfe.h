// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dialogform.h"

class QFrame;
class QLabel;
class QPushButton;

// The help: the keys and mouse actions of the main window and what the elements do. It only
// closes.
class THilfe : public TDialogform {
    Q_OBJECT
public:
    explicit THilfe(QWidget* eltern = nullptr);

    // The text shown, as rich text.
    static QString Text();

    QFrame* Panel1;
    QLabel* Inhalt;
    QPushButton* OKButton;
};
