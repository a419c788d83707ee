#include "Bestenlistenauswahl.h"

#include "common/Ansi.h"

#include <QComboBox>
#include <QPushButton>

TBestenlistenauswahl1::TBestenlistenauswahl1(QWidget* eltern)
    : TDialogform(QStringLiteral("Bestenlisteauswahl"), 313, 88, TDialogmitte::Eltern, eltern) {
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // Typed text is a choice, not a new item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(8, 8, 297, 21);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(79, 52, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setGeometry(159, 52, 75, 25);
    AbbrechenKnopfSetzen(CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &TBestenlistenauswahl1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TBestenlistenauswahl1::EintragHinzufuegen(const std::string& titel) {
    const QString text = AnsiZuText(titel);
    int stelle = ComboBox1->count();
    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (NameVor(text, ComboBox1->itemText(i))) {
            stelle = i;
            break;
        }
    }
    ComboBox1->insertItem(stelle, text);
    if (ComboBox1->currentIndex() < 0)
        ComboBox1->setCurrentIndex(0);
}

void TBestenlistenauswahl1::Fuellen(const std::vector<std::string>& titel) {
    ComboBox1->clear();
    ComboBox1->clearEditText();
    for (const std::string& t : titel)
        EintragHinzufuegen(t);
}

void TBestenlistenauswahl1::OKBtnClick() {
    const std::string titel = TextZuAnsi(ComboBox1->currentText());
    ListenKennung = KennungVonTitel ? KennungVonTitel(titel) : 0;
    ListenTitel = titel;
    accept();
    if (Neuzeichnen)
        Neuzeichnen();
}
