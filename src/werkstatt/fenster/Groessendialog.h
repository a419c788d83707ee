// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "werkstatt/modell/Werkstattmodell.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QSpinBox;

// "Größe ändern": columns and rows, the side that stays (the anchor, one of nine), the cell size
// and what the playfield picture does.
class TGroessendialog : public QDialog {
    Q_OBJECT
public:
    TGroessendialog(int32_t spalten, int32_t zeilen, int32_t zelle, QWidget* eltern = nullptr);

    int32_t Spalten() const;
    int32_t Zeilen() const;
    int32_t Zelle() const;
    // Where the old grid lands in the new one.
    TZolkElemente Versatz() const;
    TBildanpassung Bild() const;

private:
    int32_t AlteSpalten;
    int32_t AlteZeilen;
    QSpinBox* SpaltenFeld = nullptr;
    QSpinBox* ZeilenFeld = nullptr;
    QSpinBox* ZellFeld = nullptr;
    QButtonGroup* Anker = nullptr;
    QComboBox* Bildwahl = nullptr;
};
