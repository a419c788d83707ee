// SPDX-License-Identifier: GPL-3.0-or-later
#include "Internet.h"

#include "common/Ansi.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Shows the proxy fields and the internet switch, and converts between the widgets' Unicode text
// and the 8-bit strings used outside. The widgets themselves are the only store: the setters write
// into them and the getters read whatever stands there at that moment. Closing runs from finished
// through FormClose to the Geschlossen callback, where the owner can collect the values.
TInternet1::TInternet1(QWidget* eltern)
    : TDialogform(QStringLiteral("Interneteinstellung"), 313, 214, TDialogmitte::Eltern, eltern) {
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 161);
    Label1 = new QLabel(QStringLiteral("Proxyserver"), this);
    Label1->move(16, 24);
    Label1->adjustSize();
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(16, 40, 281, 21);
    Label2 = new QLabel(QStringLiteral("Proxyport"), this);
    Label2->move(16, 80);
    Label2->adjustSize();
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(16, 96, 281, 21);
    CheckBox1 = new QCheckBox(QStringLiteral("Internet aktiviert"), this);
    CheckBox1->setGeometry(16, 144, 281, 17);
    // On until InternetAktiviertSetzen says otherwise.
    CheckBox1->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(119, 180, 75, 25);
    OKBtn->setDefault(true);

    // The tab chain starts at OK although it is created last. With the focus there too, the dialog
    // can be confirmed at once from the keyboard.
    setTabOrder(OKBtn, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, CheckBox1);
    OKBtn->setFocus();

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // done() runs for OK and the close box alike.
    connect(this, &QDialog::finished, this, &TInternet1::FormClose);
}

void TInternet1::keyPressEvent(QKeyEvent* ereignis) {
    // There is no cancel button for Escape to press.
    if (ereignis->key() == Qt::Key_Escape) {
        // The key ends here, since QDialog would answer Escape with reject() and close the dialog.
        ereignis->accept();
        return;
    }
    TDialogform::keyPressEvent(ereignis);
}

void TInternet1::FormClose() {
    // The callback is optional, and calling an empty std::function would throw.
    if (Geschlossen)
        Geschlossen();
}

std::string TInternet1::Proxyserver() const {
    return TextZuAnsi(Edit1->text());
}
// Text as typed: nothing here checks that it is a number or within the range of ports.
std::string TInternet1::Proxyport() const {
    return TextZuAnsi(Edit2->text());
}
bool TInternet1::InternetAktiviert() const {
    return CheckBox1->isChecked();
}
void TInternet1::ProxyserverSetzen(const std::string& text) {
    Edit1->setText(AnsiZuText(text));
}
void TInternet1::ProxyportSetzen(const std::string& text) {
    Edit2->setText(AnsiZuText(text));
}
void TInternet1::InternetAktiviertSetzen(bool an) {
    CheckBox1->setChecked(an);
}
