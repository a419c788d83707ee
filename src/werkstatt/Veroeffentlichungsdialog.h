// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QSpinBox;

// "Veröffentlichen": the catalogue source, the server's folder and address (remembered between
// runs by the caller), the playfield's name and its number for the time list.
class TVeroeffentlichungsdialog : public QDialog {
    Q_OBJECT
public:
    struct TAngaben {
        QString Katalogquelle;
        QString Serverordner;
        QString Serveradresse;
        QString Name;
        int32_t Nummer = 1;
    };

    // `dateiwahl` chooses the catalogue source.
    TVeroeffentlichungsdialog(const TAngaben& vorschlag, std::function<QString()> dateiwahl, QWidget* eltern = nullptr);

    TAngaben Angaben() const;

private:
    QLineEdit* Quelle = nullptr;
    QLineEdit* Ziel = nullptr;
    QLineEdit* Basis = nullptr;
    QLineEdit* Name = nullptr;
    QSpinBox* Nummer = nullptr;
};
