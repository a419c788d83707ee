// SPDX-License-Identifier: GPL-3.0-or-later
#include "Groessendialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// Asks for a new grid size, the part that stays in place, the cell size and the treatment of the
// picture. The constructor builds the form and keeps the old columns and rows, which Versatz needs
// to work out the shift. The dialog changes nothing itself: the caller runs it and, once accepted,
// reads the answers through the getters.
TGroessendialog::TGroessendialog(int32_t spalten, int32_t zeilen, int32_t zelle, QWidget* eltern)
    : QDialog(eltern), AlteSpalten(spalten), AlteZeilen(zeilen) {
    setWindowTitle(QStringLiteral("Größe ändern"));
    auto* form = new QFormLayout(this);
    SpaltenFeld = new QSpinBox;
    SpaltenFeld->setObjectName(QStringLiteral("Spalten"));
    // Columns and rows alike: the checks say when the snake no longer fits.
    SpaltenFeld->setRange(1, 1024);
    // The range has to be set before the value: a new QSpinBox ends at 99 and would cut 200
    // columns down to that.
    SpaltenFeld->setValue(spalten);
    ZeilenFeld = new QSpinBox;
    ZeilenFeld->setObjectName(QStringLiteral("Zeilen"));
    ZeilenFeld->setRange(1, 1024);
    ZeilenFeld->setValue(zeilen);
    ZellFeld = new QSpinBox;
    ZellFeld->setRange(1, 256);
    ZellFeld->setValue(zelle);
    // Nine buttons: the one chosen is the part of the playfield that stays where it is.
    Anker = new QButtonGroup(this);
    auto* raster = new QGridLayout;
    const char* pfeile[] = {"↖", "↑", "↗", "←", "●", "→", "↙", "↓", "↘"};
    for (int i = 0; i < 9; ++i) {
        auto* knopf = new QToolButton;
        knopf->setText(QString::fromUtf8(pfeile[i]));
        knopf->setCheckable(true);
        knopf->setFixedSize(32, 32);
        // The button's id carries its place in the grid, which Versatz takes apart again: id 5
        // sits in row 5 / 3 = 1 and column 5 % 3 = 2, the right-hand arrow.
        Anker->addButton(knopf, i);
        raster->addWidget(knopf, i / 3, i % 3);
    }
    // The group is exclusive, so with one button checked from the start there is one chosen at any
    // time.
    Anker->button(0)->setChecked(true);
    Anker->button(0)->setToolTip(QStringLiteral("Oben links bleibt: neue Spalten kommen rechts, neue Zeilen unten dazu"));
    Bildwahl = new QComboBox;
    // Bild() decodes these entries by position, so their order must match its switch.
    Bildwahl->addItem(QStringLiteral("wandert mit den Zellen (zugeschnitten oder erweitert)"));
    Bildwahl->addItem(QStringLiteral("wird auf die neue Größe gestreckt"));
    Bildwahl->addItem(QStringLiteral("bleibt oben links, rechts und unten zugeschnitten oder erweitert"));
    form->addRow(QStringLiteral("Spalten:"), SpaltenFeld);
    form->addRow(QStringLiteral("Zeilen:"), ZeilenFeld);
    form->addRow(QStringLiteral("Es bleibt stehen:"), raster);
    form->addRow(QStringLiteral("Zellgröße (Pixel):"), ZellFeld);
    form->addRow(QStringLiteral("Spielfeldbild:"), Bildwahl);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ändern"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int32_t TGroessendialog::Spalten() const {
    return SpaltenFeld->value();
}

int32_t TGroessendialog::Zeilen() const {
    return ZeilenFeld->value();
}

int32_t TGroessendialog::Zelle() const {
    return ZellFeld->value();
}

TZolkElemente TGroessendialog::Versatz() const {
    // checkedId() is -1 when nothing is checked; that is treated as top left. Anchor 5 passes 2
    // for the columns and 1 for the rows: the right side stays and the height is shared around the
    // middle.
    const int anker = std::max(Anker->checkedId(), 0);
    return TZolkElemente(TWerkstattmodell::Ankerversatz(AlteSpalten, Spalten(), anker % 3),
                         TWerkstattmodell::Ankerversatz(AlteZeilen, Zeilen(), anker / 3));
}

TBildanpassung TGroessendialog::Bild() const {
    switch (Bildwahl->currentIndex()) {
    case 1:
        return TBildanpassung::Skalieren;
    case 2:
        return TBildanpassung::Beibehalten;
    // Index 0 and an empty selection both let the picture move with the cells.
    default:
        return TBildanpassung::Mitwandern;
    }
}
