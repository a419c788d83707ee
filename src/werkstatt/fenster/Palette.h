// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <cstdint>

class TWerkstattmodell;

// The brushes as pictures: free, wall, and every element kind with its picture. A click chooses
// one; the window's digits 1 to 9 too.
class TPalette : public QListWidget {
    Q_OBJECT
public:
    explicit TPalette(const TWerkstattmodell& modell, QWidget* eltern = nullptr);

    // The entries anew from the model's kinds, the chosen one kept where it still exists.
    void Anzeigen();
    void Waehlen(int index);
    // Chooses the entry of a code (the picker); false when no entry has it.
    bool CodeWaehlen(int32_t code);
    int32_t Code(int index) const;
    QString Name(int index) const;

signals:
    void Gewaehlt(int index);

private:
    const TWerkstattmodell& Modell;
};
