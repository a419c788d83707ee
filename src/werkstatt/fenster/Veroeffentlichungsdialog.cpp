// SPDX-License-Identifier: GPL-3.0-or-later
#include "Veroeffentlichungsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

// Asks for the details of a publication and hands them back through Angaben, which reads the
// fields as they stand. The constructor fills them from `vorschlag` and then asks for a number at
// once; a changed source or name asks again through NummerVorschlagen. The dialog itself checks
// and writes nothing: accepting it only closes it, and the caller does the rest.
TVeroeffentlichungsdialog::TVeroeffentlichungsdialog(
    const TAngaben& vorschlag, std::function<QString()> dateiwahl,
    std::function<int32_t(const QString& quelle, const QString& name)> nummervorschlag, QWidget* eltern)
    : QDialog(eltern), Nummervorschlag(std::move(nummervorschlag)) {
    setWindowTitle(QStringLiteral("Veröffentlichen"));
    auto* form = new QFormLayout(this);
    Quelle = new QLineEdit(vorschlag.Katalogquelle);
    Ziel = new QLineEdit(vorschlag.Serverordner);
    Basis = new QLineEdit(vorschlag.Serveradresse);
    Name = new QLineEdit(vorschlag.Name);
    Nummer = new QSpinBox;
    // Numbers start at 1; the box pulls a smaller value up, so a proposal of 0 would show as 1.
    Nummer->setRange(1, std::numeric_limits<int32_t>::max());
    Nummer->setValue(vorschlag.Nummer);
    Quelle->setObjectName(QStringLiteral("Katalogquelle"));
    Ziel->setObjectName(QStringLiteral("Serverordner"));
    Basis->setObjectName(QStringLiteral("Serveradresse"));
    Name->setObjectName(QStringLiteral("Name"));
    Nummer->setObjectName(QStringLiteral("Nummer"));
    // Replaces the number from `vorschlag` right away when a proposing function was given; without
    // one that number stays.
    NummerVorschlagen();
    // editingFinished comes from the maker's input only. valueChanged would also follow the
    // setValue in NummerVorschlagen, and the first proposal would then block the later ones.
    connect(Nummer, &QSpinBox::editingFinished, this, [this] { NummerGewaehlt = true; });
    connect(Quelle, &QLineEdit::textChanged, this, [this] { NummerVorschlagen(); });
    connect(Name, &QLineEdit::textChanged, this, [this] { NummerVorschlagen(); });
    Quelle->setMinimumWidth(360);
    auto* quelleWaehlen = new QPushButton(QStringLiteral("…"));
    connect(quelleWaehlen, &QPushButton::clicked, this, [this, dateiwahl = std::move(dateiwahl)] {
        const QString pfad = dateiwahl();
        // An empty path leaves the source as it is. Otherwise setText sends textChanged, which
        // brings a new number too.
        if (!pfad.isEmpty())
            Quelle->setText(pfad);
    });
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(Quelle);
    zeile->addWidget(quelleWaehlen);
    form->addRow(QStringLiteral("Katalogquelle (katalog.json):"), zeile);
    form->addRow(QStringLiteral("Ordner des Servers:"), Ziel);
    form->addRow(QStringLiteral("Adresse des Servers:"), Basis);
    form->addRow(QStringLiteral("Name:"), Name);
    form->addRow(QStringLiteral("Nummer (Zeitliste):"), Nummer);
    form->addRow(new QLabel(QStringLiteral("Eine Katalogquelle, die es noch nicht gibt, wird mit dieser Adresse "
                                           "angelegt.")));
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Veröffentlichen"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TVeroeffentlichungsdialog::TAngaben TVeroeffentlichungsdialog::Angaben() const {
    return {Quelle->text(), Ziel->text(), Basis->text(), Name->text(), Nummer->value()};
}

void TVeroeffentlichungsdialog::NummerVorschlagen() {
    // Both conditions are needed: the function may be empty, and calling an empty std::function
    // throws.
    if (!NummerGewaehlt && Nummervorschlag)
        Nummer->setValue(Nummervorschlag(Quelle->text(), Name->text()));
}
