// SPDX-License-Identifier: GPL-3.0-or-later
#include "Verlaufsliste.h"

#include <QUndoStack>

TVerlaufsliste::TVerlaufsliste(QUndoStack& stapel, QWidget* eltern) : QUndoView(&stapel, eltern) {
    setEmptyLabel(QStringLiteral("Geöffnet"));
    // Every line one text high: an undo does not measure the whole history again.
    setUniformItemSizes(true);
}

int TVerlaufsliste::Zeilen() const {
    return model()->rowCount();
}

QString TVerlaufsliste::Zeile(int zeile) const {
    return model()->index(zeile, 0).data().toString();
}

QRect TVerlaufsliste::Zeilenrechteck(int zeile) {
    const QModelIndex index = model()->index(zeile, 0);
    scrollTo(index);
    return visualRect(index);
}
