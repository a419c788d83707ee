// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bestenlistenauswahl.h"

#include "common/Ansi.h"
#include "common/Namensfolge.h"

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
    const int stelle = Namensfolge::Einfuegestelle(*ComboBox1, ComboBox1->count(), Namensfolge::Schluessel(text),
                                                   [](const QComboBox& box, int i) { return box.itemText(i); });
    ComboBox1->insertItem(stelle, text);
    if (ComboBox1->currentIndex() < 0)
        ComboBox1->setCurrentIndex(0);
}

void TBestenlistenauswahl1::Fuellen(const std::vector<std::string>& titel) {
    ComboBox1->clear();
    ComboBox1->clearEditText();
    // One sort and one insertion for all: adding them one by one costs a search and a model
    // update each. As when they are added one by one, the first title added is the one shown.
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(titel.size()));
    for (const std::string& t : titel)
        texte.append(AnsiZuText(t));
    const std::vector<qsizetype> folge = Namensfolge::Reihenfolge(texte);
    QStringList sortiert;
    sortiert.reserve(texte.size());
    int erster = -1;
    for (const qsizetype index : folge) {
        if (index == 0)
            erster = static_cast<int>(sortiert.size());
        sortiert.append(texte[index]);
    }
    ComboBox1->insertItems(0, sortiert);
    if (erster >= 0)
        ComboBox1->setCurrentIndex(erster);
}

void TBestenlistenauswahl1::OKBtnClick() {
    const std::string titel = TextZuAnsi(ComboBox1->currentText());
    ListenKennung = KennungVonTitel ? KennungVonTitel(titel) : 0;
    ListenTitel = titel;
    accept();
    if (Neuzeichnen)
        Neuzeichnen();
}
