// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Klang.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <functional>

// Plays a sound to its end as the real player does: a nested event loop without user input, here
// for 300 ms. `Mitten` runs 30 ms into the wait; `Ende` as it ends.
class TWartenderKlang final : public TKlang {
public:
    std::function<void()> Mitten;
    std::function<void()> Ende;
    int Wartezeiten = 0;

    void Abspielen(const QString&, bool warten) override {
        if (!warten)
            return;
        ++Wartezeiten;
        QEventLoop schleife;
        QTimer::singleShot(30, &schleife, [this] {
            if (Mitten)
                Mitten();
        });
        QTimer::singleShot(300, &schleife, &QEventLoop::quit);
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
        if (Ende)
            Ende();
    }
};
