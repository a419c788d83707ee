// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

// Letters on the screen for writing with a gamepad (or the mouse): every letter that Windows-1252
// holds (the names in the game's files are in that code), the digits and a few marks, then a
// space, delete and done. The arrow keys (the d-pad in a dialog) move over the cells; Return or
// Space (South, West) chooses the cell in focus. An arrow that leads off the grid is left to the
// dialog, which moves the focus on.
class TBuchstabenraster : public QWidget {
    Q_OBJECT
public:
    explicit TBuchstabenraster(QWidget* eltern = nullptr);

    // The characters offered, in their order on the grid.
    static QString Zeichenvorrat();

    QSize sizeHint() const override;
    // The cell in focus: its number in the grid, and what it says.
    int Aktuell() const { return Position; }
    QString AktuellerText() const;
    // Puts the focus on the cell that writes `zeichen`; false when there is none.
    bool AufZeichen(QChar zeichen);
    void AufFertig();

signals:
    void Zeichen(QChar zeichen);
    void Loeschen();
    void Fertig();

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;

private:
    enum class TArt { Zeichen, Leer, Loeschen, Fertig };
    struct TZelle {
        TArt Art;
        QChar Zeichen;
        int Zeile;
        int Spalte;
        int Breite; // in columns
        QRect Feld;
    };
    void Waehlen(const TZelle& zelle);
    // The cell a direction leads to; -1 off the grid.
    int Nachbar(int von, int dx, int dy) const;

    std::vector<TZelle> Zellen;
    int Position = 0;
};
