// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpielernameEingabe.h"

#include "Spielernamenfrage.h"
#include "common/Ansi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <limits>

namespace {

// Wide enough that a window manager's caption with an icon and three buttons shows the whole
// title; the edit field spans the width and the buttons keep to the right edge.
constexpr int Breite = 300;

} // namespace

TSpielernameEingabe1::TSpielernameEingabe1(TSpielernamenfrage& frage, QWidget* eltern)
    : TDialogform(QStringLiteral("Eingabe des Spielernamen"), Breite, 93, TDialogmitte::Bildschirm, eltern) {
    Label1 = new QLabel(QStringLiteral("Spielername eingeben für Bestenliste:"), this);
    Label1->move(8, 9);
    Label1->adjustSize();
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(8, 26, Breite - 16, 21);
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(Breite - 163, 59, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setGeometry(Breite - 83, 59, 75, 25);
    AbbrechenKnopfSetzen(CancelBtn);
    Edit1->setText(AnsiZuText(frage.Spielername));

    connect(OKBtn, &QPushButton::clicked, this, &TSpielernameEingabe1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSpielernameEingabe1::CancelBtnClick);

    // The prompt may outlive the dialog (or the other way round): the seam checks the dialog.
    frage.Dialog = [dialog = QPointer<TSpielernameEingabe1>(this)](
                       const std::string& vorschlag) -> std::optional<std::string> {
        if (!dialog)
            return std::nullopt;
        return dialog->Abfragen(vorschlag);
    };
}

std::optional<std::string> TSpielernameEingabe1::Abfragen(const std::string& vorschlag) {
    Edit1->setText(AnsiZuText(vorschlag));
    Antwort.reset();
    exec();
    return Antwort;
}

void TSpielernameEingabe1::showEvent(QShowEvent* ereignis) {
    TDialogform::showEvent(ereignis);
    Edit1->setFocus();
}

void TSpielernameEingabe1::OKBtnClick() {
    Antwort = TextZuAnsi(Edit1->text());
    accept();
}

void TSpielernameEingabe1::CancelBtnClick() {
    Antwort = std::string("?");
    reject();
}
