// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QSpinBox;

// "Veröffentlichen": the catalogue source, the server's folder and address (remembered between
// runs by the caller), the playfield's name and its number for the time list. The number follows
// the catalogue and the name (`nummervorschlag`) until the maker sets one.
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

    // `dateiwahl` chooses the catalogue source; `nummervorschlag` proposes the number for a
    // catalogue source and a name.
    TVeroeffentlichungsdialog(const TAngaben& vorschlag, std::function<QString()> dateiwahl,
                              std::function<int32_t(const QString& quelle, const QString& name)> nummervorschlag,
                              QWidget* eltern = nullptr);

    TAngaben Angaben() const;

private:
    void NummerVorschlagen();

    std::function<int32_t(const QString&, const QString&)> Nummervorschlag;
    // Set once the maker edits the number; from then on it is left as it is.
    bool NummerGewaehlt = false;
    QLineEdit* Quelle = nullptr;
    QLineEdit* Ziel = nullptr;
    QLineEdit* Basis = nullptr;
    QLineEdit* Name = nullptr;
    QSpinBox* Nummer = nullptr;
};
