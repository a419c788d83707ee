// SPDX-License-Identifier: GPL-3.0-or-later
#include "Verlaufsliste.h"

#include "Werkstattmodell.h"

#include <QSignalBlocker>

// Shows the model's history as a list in which row 0 is the opened state and row n the state after
// n steps, so a clicked row is also the number of steps to reach.
TVerlaufsliste::TVerlaufsliste(TWerkstattmodell& modell, QWidget* eltern) : QListWidget(eltern), Modell(modell) {
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* eintrag) { Springen(row(eintrag)); });
    Anzeigen();
}

void TVerlaufsliste::Anzeigen() {
    // Changing rows and the current row here must not reach listeners as if the user had chosen
    // something.
    const QSignalBlocker still(this);
    const QStringList titel = Modell.Verlauf();
    const int getan = static_cast<int>(Modell.Schrittanzahl());
    // Only what changed: a long history is not built anew for every stroke.
    while (count() > titel.size() + 1)
        delete takeItem(count() - 1);
    if (count() == 0)
        addItem(QStringLiteral("Geöffnet"));
    for (int i = 0; i < titel.size(); ++i) {
        if (i + 1 >= count())
            addItem(titel[i]);
        else if (item(i + 1)->text() != titel[i])
            item(i + 1)->setText(titel[i]);
        // With five titles and three steps done, rows 1 to 3 are normal, 4 and 5 grey, and row 3
        // is current.
        item(i + 1)->setForeground(i < getan ? palette().text().color() : palette().placeholderText().color());
    }
    setCurrentRow(getan);
    scrollToItem(item(getan));
}

void TVerlaufsliste::Springen(int schritte) {
    bool geaendert = false;
    // At most one of the two loops runs; each also ends when the model refuses a step.
    while (static_cast<int>(Modell.Schrittanzahl()) > schritte && Modell.Rueckgaengig())
        geaendert = true;
    while (static_cast<int>(Modell.Schrittanzahl()) < schritte && Modell.Wiederholen())
        geaendert = true;
    Anzeigen();
    if (geaendert)
        emit Gesprungen();
}
