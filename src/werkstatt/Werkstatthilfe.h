// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The help of the workshop: a short guide (F1) and the About box.
class TWerkstatthilfe {
public:
    // The guide as rich text: the tools, the kinds of elements, the checks, the try, publishing.
    static QString Anleitung();
    static void AnleitungZeigen(QWidget* eltern);
    static QString Ueber();
    static void UeberZeigen(QWidget* eltern);
};
