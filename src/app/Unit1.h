#pragma once

#include <QWidget>

// The main window. For now a placeholder that shows the game's name.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* eltern = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
