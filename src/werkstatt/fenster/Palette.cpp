// SPDX-License-Identifier: GPL-3.0-or-later
#include "Palette.h"

#include "werkstatt/modell/Werkstattmodell.h"
#include "level/Spielfeldmatrix.h"

#include <QPainter>

namespace {

// Shows the cell kinds that can be placed as a list of icons: free, wall, then the model's
// elements. Each entry carries its cell code as item data, and Code and CodeWaehlen translate
// between rows and codes. Anzeigen rebuilds the list from the model, which is held by reference
// and must outlive the palette; it has to be called again when the elements change.
constexpr int Symbolgroesse = 32;

QIcon Farbfeld(QColor farbe, bool mauer) {
    QPixmap bild(Symbolgroesse, Symbolgroesse);
    bild.fill(farbe);
    if (mauer) {
        QPainter maler(&bild);
        maler.fillRect(bild.rect(), QBrush(QColor(255, 255, 255, 140), Qt::BDiagPattern));
        maler.setPen(QColor(0x4E, 0x42, 0x36));
        // drawRect with a one-pixel pen reaches one pixel beyond the given size, so the frame is
        // shrunk to keep its right and bottom edges inside the picture.
        maler.drawRect(bild.rect().adjusted(0, 0, -1, -1));
    }
    return QIcon(bild);
}

} // namespace

TPalette::TPalette(const TWerkstattmodell& modell, QWidget* eltern) : QListWidget(eltern), Modell(modell) {
    setViewMode(QListView::IconMode);
    setIconSize(QSize(Symbolgroesse, Symbolgroesse));
    setGridSize(QSize(Symbolgroesse + 56, Symbolgroesse + 34));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Gewaehlt reports a click; a selection made in code through Waehlen does not emit it.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* eintrag) {
        const int i = row(eintrag);
        Waehlen(i);
        emit Gewaehlt(i);
    });
    Anzeigen();
}

void TPalette::Anzeigen() {
    // Remembered as a code, since rows can shift when elements come or go, and read before clear()
    // drops the selection. On the first call there is no row, so the wall is chosen.
    const int32_t gewaehlt = currentRow() >= 0 ? Code(currentRow()) : ZelleMauer;
    clear();
    const auto eintrag = [this](const QIcon& symbol, const QString& name, int32_t code, int nummer) {
        auto* e = new QListWidgetItem(symbol, name);
        e->setData(Qt::UserRole, code);
        // Keys exist for the numbers 1 to 9. Elements start at 3, so the seventh still gets key 9
        // and the eighth shows its code alone.
        e->setToolTip(nummer <= 9 ? QStringLiteral("%1 (Code %2) – Taste %3").arg(name).arg(code).arg(nummer)
                                  : QStringLiteral("%1 (Code %2)").arg(name).arg(code));
        addItem(e);
    };
    eintrag(Farbfeld(QColor(0x4C, 0x8C, 0x3C), false), QStringLiteral("Frei"), ZelleFrei, 1);
    eintrag(Farbfeld(QColor(0x8A, 0x7A, 0x66), true), QStringLiteral("Mauer"), ZelleMauer, 2);
    int nummer = 3;
    for (const auto& e : Modell.Werte().Elemente) {
        const QString art = e.Art == 1 ? QStringLiteral("Ziel") : e.Art == 2 ? QStringLiteral("Wiederkehrend")
                                                                              : QStringLiteral("Element");
        QIcon symbol;
        if (!e.Bild.Bild.Leer())
            symbol = QIcon(QPixmap::fromImage(e.Bild.Bild.Zeichenvorlage().scaled(
                Symbolgroesse, Symbolgroesse, Qt::KeepAspectRatio, Qt::FastTransformation)));
        eintrag(symbol, QStringLiteral("%1 %2").arg(art).arg(e.Kennfarbe), e.Kennfarbe, nummer++);
    }
    // If the element chosen before is gone, row 1, the wall, takes its place.
    if (!CodeWaehlen(gewaehlt))
        Waehlen(1);
}

void TPalette::Waehlen(int index) {
    // An index outside the list is ignored and the selection stays.
    if (index >= 0 && index < count())
        setCurrentRow(index);
}

bool TPalette::CodeWaehlen(int32_t code) {
    for (int i = 0; i < count(); ++i)
        if (Code(i) == code) {
            Waehlen(i);
            return true;
        }
    return false;
}

int32_t TPalette::Code(int index) const {
    const QListWidgetItem* e = item(index);
    // item() gives null for a row outside the list; the wall's code stands in for it.
    return e != nullptr ? e->data(Qt::UserRole).toInt() : ZelleMauer;
}

QString TPalette::Name(int index) const {
    const QListWidgetItem* e = item(index);
    return e != nullptr ? e->text() : QString();
}
