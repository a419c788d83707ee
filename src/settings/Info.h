// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dialogform.h"

#include <QImage>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

// The About box: product picture, name, version, a rights notice and the credits for the
// libraries the game runs on, each with its licence. It only closes.
class TAboutBox : public TDialogform {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* eltern = nullptr);

    // The product picture: a little snake about to eat, drawn at 75 x 51 logical pixels in the
    // device pixels of the ratio given.
    static QImage Produktbild(double verhaeltnis = 1.0);
    // The rights notice: the program's licence and that of its pictures, sounds and playfields.
    static QString Rechtehinweis();
    // The credits' four lines: Qt with the modules the game uses, libcurl and SDL, each with the
    // version it runs with and its licence.
    static QStringList Dank();

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Beschreibung;
    QLabel* Copyright;
    QLabel* Label1;
    QLabel* Dank1;
    QLabel* Dank2;
    QLabel* Dank3;
    QLabel* Dank4;
    QPushButton* OKButton;

protected:
    bool event(QEvent* ereignis) override;

private:
    // The picture drawn anew when the dialog's screen has another scale than the picture.
    void BildAnpassen();
};
