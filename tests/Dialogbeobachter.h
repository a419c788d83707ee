// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "highscore/SpielernameEingabe.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next modal dialog that opens with `antwort`, and remembers which one it was.
class TDialogbeobachter {
public:
    QString Geoeffnet;
    std::function<void(QWidget*)> Antwort = [](QWidget* w) { w->close(); };

    void Warten() {
        QTimer::singleShot(20, &Kontext, [this] { Pruefen(); });
    }

private:
    void Pruefen() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Geoeffnet = QString::fromLatin1(modal->metaObject()->className());
            Antwort(modal);
            return;
        }
        QTimer::singleShot(20, &Kontext, [this] { Pruefen(); });
    }

    QObject Kontext; // ends the polling with the observer
};

// An answer for the name prompt of a result: types `name` and clicks OK.
inline std::function<void(QWidget*)> NamenEingeben(const QString& name) {
    return [name](QWidget* w) {
        auto* dialog = qobject_cast<TSpielernameEingabe1*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit1->setText(name);
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    };
}
