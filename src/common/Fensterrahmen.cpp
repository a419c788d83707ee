// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fensterrahmen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace Fensterrahmen {

namespace {

constexpr int PruefabstandMs = 10;

} // namespace

bool RahmenZuErwarten() {
    const QString plattform = QGuiApplication::platformName();
    return plattform != QStringLiteral("offscreen") && plattform != QStringLiteral("minimal");
}

QMargins Rahmen(const QWidget& fenster) {
    const QRect aussen = fenster.frameGeometry();
    const QRect innen = fenster.geometry();
    const QMargins rahmen(innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
                          aussen.bottom() - innen.bottom());
    // While the window manager takes a window in, the platform may tell for a moment a frame
    // smaller than the client, or the frame's size before its offset (nothing left and above):
    // that is no frame yet.
    if (rahmen.left() < 0 || rahmen.top() < 0 || rahmen.right() < 0 || rahmen.bottom() < 0 ||
        (rahmen.left() == 0 && rahmen.top() == 0))
        return QMargins();
    return rahmen;
}

bool RahmenBekannt(const QWidget& fenster) {
    return !Rahmen(fenster).isNull();
}

void RahmenAbwarten(QWidget& fenster, std::function<void()> danach) {
    if (!RahmenZuErwarten() || RahmenBekannt(fenster)) {
        QTimer::singleShot(0, &fenster, std::move(danach));
        return;
    }
    // Polled: the frame arrives with the window manager's reparenting and frame-extents
    // messages, which Qt handles without telling the widget.
    auto* uhr = new QTimer(&fenster);
    auto seit = std::make_shared<QElapsedTimer>();
    seit->start();
    uhr->setInterval(PruefabstandMs);
    QObject::connect(uhr, &QTimer::timeout, &fenster, [&fenster, uhr, seit, danach = std::move(danach)] {
        if (!RahmenBekannt(fenster) && seit->elapsed() < HoechsteWartezeitMs)
            return;
        uhr->stop();
        uhr->deleteLater();
        danach();
    });
    uhr->start();
}

QSize ClientGroesse(const QWidget& fenster, QSize aussen) {
    const QMargins rahmen = Rahmen(fenster);
    return QSize(std::max(aussen.width() - rahmen.left() - rahmen.right(), 1),
                 std::max(aussen.height() - rahmen.top() - rahmen.bottom(), 1));
}

void AussenMindestgroesseSetzen(QWidget& fenster, QSize aussen) {
    fenster.setMinimumSize(ClientGroesse(fenster, aussen));
}

void AussenGeometrieSetzen(QWidget& fenster, const QRect& aussen) {
    fenster.resize(ClientGroesse(fenster, aussen.size()));
    // move() of a window places its frame.
    fenster.move(aussen.topLeft());
}

} // namespace Fensterrahmen
