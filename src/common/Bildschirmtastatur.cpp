// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bildschirmtastatur.h"

#include "Buchstabenraster.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Lets the user edit a copy of a line edit's text in a modal dialog. The letter grid's signals
// change the copy, which takes over the field's length limit and validator, and Bearbeiten writes
// it back after an accept.
TBildschirmtastatur::TBildschirmtastatur(QLineEdit& feld) : QDialog(feld.window()) {
    setWindowTitle(feld.window()->windowTitle());
    auto* anordnung = new QVBoxLayout(this);
    Text = new QLineEdit(feld.text(), this);
    Text->setMaxLength(feld.maxLength());
    Text->setValidator(feld.validator());
    Text->setFocusPolicy(Qt::ClickFocus);
    anordnung->addWidget(Text);
    Raster = new TBuchstabenraster(this);
    anordnung->addWidget(Raster);
    auto* hinweis = new QLabel(QStringLiteral("A (unten): Zeichen wählen, B (rechts): abbrechen"), this);
    anordnung->addWidget(hinweis);
    // insert replaces a selection and drops a character that the length limit or the validator
    // refuses.
    connect(Raster, &TBuchstabenraster::Zeichen, this, [this](QChar zeichen) { Text->insert(QString(zeichen)); });
    connect(Raster, &TBuchstabenraster::Loeschen, Text, &QLineEdit::backspace);
    connect(Raster, &TBuchstabenraster::Fertig, this, &QDialog::accept);
    Raster->setFocus();
}

bool Bildschirmtastatur::HatEigene(const QWidget& dialog) {
    return dialog.findChild<TBuchstabenraster*>() != nullptr;
}

void Bildschirmtastatur::Bearbeiten(QLineEdit& feld) {
    TBildschirmtastatur tastatur(feld);
    // setText here emits textChanged but not textEdited.
    if (tastatur.exec() == QDialog::Accepted)
        feld.setText(tastatur.Text->text());
}
