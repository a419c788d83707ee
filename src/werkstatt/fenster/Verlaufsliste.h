// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUndoView>

class QUndoStack;

// The history: the state as opened, then every command of the document's undo stack by what it
// did; the undone ones below the current. A click goes back (or forward) to the state after that
// command.
class TVerlaufsliste : public QUndoView {
    Q_OBJECT
public:
    explicit TVerlaufsliste(QUndoStack& stapel, QWidget* eltern = nullptr);

    // The lines: "Geöffnet" and one per command.
    int Zeilen() const;
    QString Zeile(int zeile) const;
    // Where line `zeile` is shown, for a click.
    QRect Zeilenrechteck(int zeile);
};
