// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

class QWidget;

// The close box of a window that a modal dialog blocks. Qt drops the window system's close
// request for such a window, so that the main window could not be closed while one of its
// dialogs was open. Under X11 the request (WM_DELETE_WINDOW from the window manager) is seen
// here before Qt drops it and handed on to `schliessen`, from the event loop. Elsewhere, and for
// a window that no dialog blocks, Qt's own close event comes as always.
class TSchliessknopf final : public QAbstractNativeEventFilter {
public:
    TSchliessknopf(QWidget& fenster, std::function<void()> schliessen);
    ~TSchliessknopf() override;
    TSchliessknopf(const TSchliessknopf&) = delete;
    TSchliessknopf& operator=(const TSchliessknopf&) = delete;

    bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr* ergebnis) override;

private:
    QWidget& Fenster;
    std::function<void()> Schliessen;
    uint32_t Protokolle = 0; // the atoms WM_PROTOCOLS and WM_DELETE_WINDOW; 0: not on X11
    uint32_t Loeschen = 0;
};
