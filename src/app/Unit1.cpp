#include "Unit1.h"

#include <QPainter>

TForm1::TForm1(QWidget* eltern) : QWidget(eltern) {
    setWindowTitle(QStringLiteral("Zolk"));
    resize(920, 710);
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.drawText(rect(), Qt::AlignCenter, QStringLiteral("Zolk"));
}
