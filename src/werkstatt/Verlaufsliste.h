// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

class TWerkstattmodell;

// The history: the state as opened, then every step; the steps undone greyed. A click goes back
// (or forward) to the state after that step.
class TVerlaufsliste : public QListWidget {
    Q_OBJECT
public:
    explicit TVerlaufsliste(TWerkstattmodell& modell, QWidget* eltern = nullptr);

    void Anzeigen();
    // Undoes or redoes until `schritte` steps are done.
    void Springen(int schritte);

signals:
    // The model changed by a jump.
    void Gesprungen();

private:
    TWerkstattmodell& Modell;
};
