// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The help of the workshop: a short guide (F1) and the About box.
class TWerkstatthilfe {
public:
    // The guide as rich text: the tools, the kinds of elements, the checks, the try, publishing.
    static QString Anleitung();
    // `zeigen` shows the dialog (the window's seam for its dialogs); none: at once.
    using TDialogzeigen = std::function<int(QDialog& dialog)>;
    static void AnleitungZeigen(QWidget* eltern, const TDialogzeigen& zeigen = {});
    static QString Ueber();
    static void UeberZeigen(QWidget* eltern, const TDialogzeigen& zeigen = {});
};
