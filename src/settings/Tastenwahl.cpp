// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tastenwahl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Edits a copy of the player's keys and takes it over only as a whole. showEvent fills the fields
// from Tasten, and OKBtnClick reads them back into a new set and passes it to EigeneTastenPruefen,
// whose empty answer means that the set is accepted. Tasten therefore has to be set before the
// dialog is shown and holds the result after it is accepted. One index runs through the names, the
// fields and the keys alike.
constexpr int Breite = 260;
constexpr int FeldOben = 30;
constexpr int Zeile = 26;

} // namespace

TTastenwahl1::TTastenwahl1(QWidget* eltern)
    : TDialogform(QStringLiteral("Tasten"), Breite, FeldOben + EigeneTastenzahl * Zeile + 74, TDialogmitte::Eltern,
                  eltern) {
    auto* kopf = new QLabel(QStringLiteral("Neben den Pfeiltasten und P (leer: keine):"), this);
    kopf->setGeometry(8, 8, Breite - 16, 17);
    // One validator serves all fields. The question mark lets a field be empty, which stands for
    // no key.
    const auto* muster = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]?")), this);
    for (int i = 0; i < EigeneTastenzahl; ++i) {
        // With a first row at 30 and steps of 26, the third field (i = 2) stands at 82.
        const int oben = FeldOben + i * Zeile;
        auto* name = new QLabel(QString::fromUtf8(EigeneTastennamen[i]) + QLatin1Char(':'), this);
        name->setGeometry(8, oben + 2, 80, 17);
        QLineEdit* feld = new QLineEdit(this);
        feld->setGeometry(96, oben, 40, 21);
        feld->setMaxLength(1);
        feld->setValidator(muster);
        name->setBuddy(feld);
        // Letters count as capitals, as the keys' codes.
        connect(feld, &QLineEdit::textEdited, feld, [feld](const QString& text) { feld->setText(text.toUpper()); });
        Felder[i] = feld;
    }
    // The 74 pixels the constructor adds below the rows hold the reason (2 to 36) and the buttons
    // (40 to 65).
    const int untenFelder = FeldOben + EigeneTastenzahl * Zeile;
    Grund = new QLabel(this);
    Grund->setGeometry(8, untenFelder + 2, Breite - 16, 34);
    Grund->setWordWrap(true);
    Grund->setStyleSheet(QStringLiteral("color: #a00000"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(Breite - 163, untenFelder + 40, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setGeometry(Breite - 83, untenFelder + 40, 75, 25);
    AbbrechenKnopfSetzen(CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TTastenwahl1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTastenwahl1::showEvent(QShowEvent* ereignis) {
    TDialogform::showEvent(ereignis);
    // Runs at each opening, so entries left over from a cancelled round are overwritten. setText
    // does not raise textEdited, so the keys appear exactly as stored.
    for (int i = 0; i < EigeneTastenzahl; ++i)
        Felder[i]->setText(Tasten[i] != 0 ? QString(QChar(Tasten[i])) : QString());
    // A refusal from an earlier opening must not greet the player again.
    Grund->clear();
    Felder[0]->setFocus();
    Felder[0]->selectAll();
}

void TTastenwahl1::OKBtnClick() {
    TEigeneTasten neu{};
    for (int i = 0; i < EigeneTastenzahl; ++i) {
        const QString text = Felder[i]->text();
        // Anything but a single ASCII character becomes 0, no key. The limit of 128 keeps the cast
        // to char from cutting a larger code down to some other key.
        neu[i] = text.size() == 1 && text.at(0).unicode() < 128 ? static_cast<char>(text.at(0).unicode()) : 0;
    }
    const QString grund = EigeneTastenPruefen(neu);
    if (!grund.isEmpty()) {
        // Returns before Tasten is touched, so a refused set leaves the keys in force as they
        // were.
        Grund->setText(grund);
        return;
    }
    // Stored before accept(), so whoever reacts to the closing already finds the new keys.
    Tasten = neu;
    accept();
}
