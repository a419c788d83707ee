// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpielernameEingabe.h"

#include "Spielernamenfrage.h"
#include "common/Ansi.h"
#include "common/Buchstabenraster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <limits>

namespace {

// Wider than designed (233), so that a window manager's caption with an icon and three buttons
// is not cut; with the letters on the screen, as wide as they are. The edit field spans the
// width and the buttons keep to the right edge.
constexpr int Breite = 300;
constexpr int RasterBreite = 368;

} // namespace

TSpielernameEingabe1::TSpielernameEingabe1(TSpielernamenfrage& frage, QWidget* eltern)
    : TDialogform(QStringLiteral("Eingabe des Spielernamen"), Breite, 93, TDialogmitte::Bildschirm, eltern) {
    Label1 = new QLabel(QStringLiteral("Spielername eingeben für Bestenliste:"), this);
    Label1->move(8, 9);
    Label1->adjustSize();
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    // For a gamepad: the letters on the screen, "Fertig" as OK.
    Raster = new TBuchstabenraster(this);
    Raster->move(8, 55);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    Anordnen(false);
    connect(Raster, &TBuchstabenraster::Zeichen, this, [this](QChar zeichen) { Edit1->insert(QString(zeichen)); });
    connect(Raster, &TBuchstabenraster::Loeschen, Edit1, &QLineEdit::backspace);
    connect(Raster, &TBuchstabenraster::Fertig, this, &TSpielernameEingabe1::OKBtnClick);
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

void TSpielernameEingabe1::Anordnen(bool raster) {
    const int breite = raster ? RasterBreite : Breite;
    const int knopfOben = raster ? Raster->geometry().bottom() + 1 + 8 : 59;
    Raster->setVisible(raster);
    Edit1->setGeometry(8, 26, breite - 16, 21);
    OKBtn->setGeometry(breite - 163, knopfOben, 75, 25);
    CancelBtn->setGeometry(breite - 83, knopfOben, 75, 25);
    setFixedSize(breite, knopfOben + 25 + 9);
}

void TSpielernameEingabe1::setVisible(bool sichtbar) {
    // Laid out before the dialog is placed, so that it is centred at the size it opens with.
    if (sichtbar && !isVisible())
        Anordnen(PadFokus);
    TDialogform::setVisible(sichtbar);
}

void TSpielernameEingabe1::showEvent(QShowEvent* ereignis) {
    TDialogform::showEvent(ereignis);
    if (!PadFokus) {
        Edit1->setFocus();
        return;
    }
    // The name given last is taken with one press; else the letters begin.
    if (Edit1->text().isEmpty())
        Raster->AufZeichen(QLatin1Char('A'));
    else
        Raster->AufFertig();
    Raster->setFocus();
}

void TSpielernameEingabe1::OKBtnClick() {
    Antwort = TextZuAnsi(Edit1->text());
    accept();
}

void TSpielernameEingabe1::CancelBtnClick() {
    Antwort = std::string("?");
    reject();
}
