// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the game's start: an empty 920 x 710 window built with the same Qt and nothing
// else. It writes a line when its first paint is done and closes.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class TLeerfenster final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter maler(this);
        maler.fillRect(rect(), palette().window());
        if (Gemeldet)
            return;
        Gemeldet = true;
        std::fputs("leer: gezeichnet\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, this, [this] { close(); });
    }

private:
    bool Gemeldet = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    TLeerfenster fenster;
    fenster.setWindowTitle(QStringLiteral("Leer"));
    fenster.resize(920, 710);
    fenster.show();
    return anwendung.exec();
}
