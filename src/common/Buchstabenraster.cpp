// SPDX-License-Identifier: GPL-3.0-or-later
#include "Buchstabenraster.h"

#include "Ansi.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Builds a grid of character cells above a last row for space, delete and done, paints it and
// turns keys and clicks into signals. The constructor fills Zellen once, row by row from left to
// right, and Position is the index of the current cell; Nachbar, sizeHint and AufFertig depend on
// that order. Choosing a cell goes through Waehlen, which only emits a signal, so the text itself
// lies with the receiver.
constexpr int Spalten = 16;
constexpr int Seite = 22;
constexpr const char* Marken = ".-_:/";

// The grid's rows: capitals, small letters, then digits and marks, each group from a new row.
std::vector<QString> Gruppen() {
    QString gross, klein, andere;
    // b is an int because an 8-bit counter could never pass 0xFF to end the loop. A letter that is
    // not upper case goes to klein, even one without case.
    for (int b = 0x41; b <= 0xFF; ++b) {
        const QString zeichen = AnsiZuText(std::string(1, static_cast<char>(b)));
        // Letters, not the modifier "ˆ" that counts as one.
        if (zeichen.size() != 1 || !zeichen.front().isLetter() || zeichen.front().category() == QChar::Letter_Modifier)
            continue;
        // In the order of the bytes: ASCII first within each group.
        if (zeichen.front().isUpper())
            gross.append(zeichen.front());
        else
            klein.append(zeichen.front());
    }
    for (char ziffer = '0'; ziffer <= '9'; ++ziffer)
        andere.append(QLatin1Char(ziffer));
    andere.append(QString::fromLatin1(Marken));
    return {gross, klein, andere};
}

} // namespace

// Leaves out the space, which has its own cell; keyPressEvent also uses this to decide which typed
// characters count.
QString TBuchstabenraster::Zeichenvorrat() {
    QString alle;
    for (const QString& gruppe : Gruppen())
        alle += gruppe;
    return alle;
}

TBuchstabenraster::TBuchstabenraster(QWidget* eltern) : QWidget(eltern) {
    setFocusPolicy(Qt::StrongFocus);
    int zeile = 0;
    for (const QString& gruppe : Gruppen()) {
        for (qsizetype i = 0; i < gruppe.size(); ++i)
            Zellen.push_back({TArt::Zeichen, gruppe[i], zeile + static_cast<int>(i / Spalten),
                              static_cast<int>(i % Spalten), 1, {}});
        // Rounds up so that the next group starts on a fresh row: 26 letters would give (26 + 15)
        // / 16 = 2 rows, the 15 digits and marks give 1.
        zeile += static_cast<int>((gruppe.size() + Spalten - 1) / Spalten);
    }
    // Widths 6 + 5 + 5 fill the 16 columns. Fertig must stay the last cell, since AufFertig takes
    // the last index.
    Zellen.push_back({TArt::Leer, QChar(' '), zeile, 0, 6, {}});
    Zellen.push_back({TArt::Loeschen, QChar(), zeile, 6, 5, {}});
    Zellen.push_back({TArt::Fertig, QChar(), zeile, 11, 5, {}});
    for (TZelle& z : Zellen)
        z.Feld = QRect(z.Spalte * Seite, z.Zeile * Seite, z.Breite * Seite, Seite);
    setFixedSize(sizeHint());
}

QSize TBuchstabenraster::sizeHint() const {
    return {Spalten * Seite, (Zellen.empty() ? 1 : Zellen.back().Zeile + 1) * Seite};
}

QString TBuchstabenraster::AktuellerText() const {
    const TZelle& z = Zellen[static_cast<size_t>(Position)];
    switch (z.Art) {
    case TArt::Zeichen:
        return QString(z.Zeichen);
    case TArt::Leer:
        return QStringLiteral("Leerzeichen");
    case TArt::Loeschen:
        return QStringLiteral("Löschen");
    case TArt::Fertig:
        return QStringLiteral("Fertig");
    }
    return {};
}

// The space cell has another Art, so asking for ' ' gives false; Position then stays as it was.
bool TBuchstabenraster::AufZeichen(QChar zeichen) {
    for (size_t i = 0; i < Zellen.size(); ++i)
        if (Zellen[i].Art == TArt::Zeichen && Zellen[i].Zeichen == zeichen) {
            Position = static_cast<int>(i);
            update();
            return true;
        }
    return false;
}

void TBuchstabenraster::AufFertig() {
    Position = static_cast<int>(Zellen.size()) - 1;
    update();
}

void TBuchstabenraster::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    for (size_t i = 0; i < Zellen.size(); ++i) {
        const TZelle& z = Zellen[i];
        QStyleOptionButton knopf;
        knopf.initFrom(this);
        knopf.rect = z.Feld;
        // initFrom copies the widget's focus state, which would otherwise mark each cell as
        // focused.
        knopf.state &= ~QStyle::State_HasFocus;
        const bool aktuell = static_cast<int>(i) == Position;
        knopf.state |= QStyle::State_Raised;
        switch (z.Art) {
        case TArt::Zeichen:
            knopf.text = QString(z.Zeichen);
            break;
        case TArt::Leer:
            knopf.text = QStringLiteral("Leerzeichen");
            break;
        case TArt::Loeschen:
            knopf.text = QStringLiteral("Löschen");
            break;
        case TArt::Fertig:
            knopf.text = QStringLiteral("Fertig");
            break;
        }
        if (aktuell && hasFocus()) {
            // The cell in focus stands out clearly: a player looks at it from the sofa.
            maler.fillRect(z.Feld, palette().highlight());
            maler.setPen(palette().color(QPalette::HighlightedText));
            maler.drawText(z.Feld, Qt::AlignCenter, knopf.text);
            maler.setPen(palette().color(QPalette::WindowText));
            // One pixel less, as drawRect with a one-pixel pen reaches a pixel beyond the
            // rectangle's right and bottom.
            maler.drawRect(z.Feld.adjusted(0, 0, -1, -1));
            continue;
        }
        style()->drawControl(QStyle::CE_PushButton, &knopf, &maler, this);
    }
}

int TBuchstabenraster::Nachbar(int von, int dx, int dy) const {
    const TZelle& z = Zellen[static_cast<size_t>(von)];
    if (dx != 0) {
        // Neighbours in a row have neighbouring indexes; the row check stops a step right from
        // index 15 from wrapping to index 16 in the next row.
        const int ziel = von + dx;
        if (ziel < 0 || ziel >= static_cast<int>(Zellen.size()) || Zellen[static_cast<size_t>(ziel)].Zeile != z.Zeile)
            return -1;
        return ziel;
    }
    // Up and down: the cell of the next row nearest below or above the middle of this one.
    const int mitte = z.Feld.center().x();
    int beste = -1;
    int abstand = std::numeric_limits<int>::max();
    for (size_t i = 0; i < Zellen.size(); ++i) {
        if (Zellen[i].Zeile != z.Zeile + dy)
            continue;
        const int d = std::abs(Zellen[i].Feld.center().x() - mitte);
        // Strictly less, so the left cell wins a tie: up from the space cell (centre 65), columns
        // 2 and 3 (centres 54 and 76) are both 11 away and column 2 is taken.
        if (d < abstand) {
            abstand = d;
            beste = static_cast<int>(i);
        }
    }
    return beste;
}

void TBuchstabenraster::keyPressEvent(QKeyEvent* ereignis) {
    // -2 means that no arrow key was pressed, as distinct from -1, which Nachbar gives for a step
    // off the grid.
    int ziel = -2;
    switch (ereignis->key()) {
    case Qt::Key_Left:
        ziel = Nachbar(Position, -1, 0);
        break;
    case Qt::Key_Right:
        ziel = Nachbar(Position, 1, 0);
        break;
    case Qt::Key_Up:
        ziel = Nachbar(Position, 0, -1);
        break;
    case Qt::Key_Down:
        ziel = Nachbar(Position, 0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Waehlen(Zellen[static_cast<size_t>(Position)]);
        return;
    case Qt::Key_Backspace:
        emit Loeschen();
        return;
    default:
        break;
    }
    if (ziel == -2) {
        // A letter typed on the keyboard is written too.
        const QString text = ereignis->text();
        // Written without moving Position. The space key never gets here, since it chooses the
        // current cell above.
        if (text.size() == 1 && Zeichenvorrat().contains(text.front())) {
            emit Zeichen(text.front());
            return;
        }
        // Passes other keys to the parent, so Escape can still reject the dialog.
        QWidget::keyPressEvent(ereignis);
        return;
    }
    if (ziel < 0) {
        ereignis->ignore(); // off the grid: the dialog moves the focus on
        return;
    }
    Position = ziel;
    update();
}

void TBuchstabenraster::mousePressEvent(QMouseEvent* ereignis) {
    // A click in the empty rest of a short row hits no cell and changes nothing.
    for (size_t i = 0; i < Zellen.size(); ++i)
        if (Zellen[i].Feld.contains(ereignis->position().toPoint())) {
            Position = static_cast<int>(i);
            update();
            Waehlen(Zellen[i]);
            return;
        }
}

// The space cell holds ' ' as its Zeichen, so it shares the case of the letters.
void TBuchstabenraster::Waehlen(const TZelle& zelle) {
    switch (zelle.Art) {
    case TArt::Zeichen:
    case TArt::Leer:
        emit Zeichen(zelle.Zeichen);
        break;
    case TArt::Loeschen:
        emit Loeschen();
        break;
    case TArt::Fertig:
        emit Fertig();
        break;
    }
}
