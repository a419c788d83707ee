// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class TBuchstabenraster;

// A text field written with a gamepad: a small dialog over it shows the field's text and the
// letters on the screen; "Fertig" puts the text into the field, Esc (East) leaves it as it was.
class TBildschirmtastatur : public QDialog {
    Q_OBJECT
public:
    explicit TBildschirmtastatur(QLineEdit& feld);

    QLineEdit* Text;
    TBuchstabenraster* Raster;
};

namespace Bildschirmtastatur {

// Whether the dialog has letters on the screen of its own (the name prompt).
bool HatEigene(const QWidget& dialog);
// Shows the letters for the field, modally; the field's text changes only with "Fertig".
void Bearbeiten(QLineEdit& feld);

} // namespace Bildschirmtastatur
