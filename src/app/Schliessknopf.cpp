// SPDX-License-Identifier: GPL-3.0-or-later
#include "Schliessknopf.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Asks the X server for the number of a name and waits for the answer. The 0 in the request has
// the atom made if it does not exist yet; a result of 0 means the request failed. The reply
// belongs to the caller and is released with free().
uint32_t Atom(xcb_connection_t* verbindung, const char* name) {
    const xcb_intern_atom_cookie_t anfrage =
        xcb_intern_atom(verbindung, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> antwort(
        xcb_intern_atom_reply(verbindung, anfrage, nullptr), &std::free);
    return antwort ? antwort->atom : 0;
}

} // namespace

// Off X11 there is no such interface or connection, and the filter is never installed.
TSchliessknopf::TSchliessknopf(QWidget& fenster, std::function<void()> schliessen)
    : Fenster(fenster), Schliessen(std::move(schliessen)) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    Protokolle = Atom(x11->connection(), "WM_PROTOCOLS");
    Loeschen = Atom(x11->connection(), "WM_DELETE_WINDOW");
    if (Protokolle != 0 && Loeschen != 0)
        qApp->installNativeEventFilter(this);
}

// The application may already be gone; removing a filter that was never installed does no harm.
TSchliessknopf::~TSchliessknopf() {
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

// Watches only and answers false throughout, so Qt still handles every event itself.
bool TSchliessknopf::nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) {
    if (art != "xcb_generic_event_t" || !nachricht)
        return false;
    const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
    // The top bit marks events sent by another client, as a window manager's close request is; it
    // is masked out before comparing.
    if ((ereignis->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* meldung = static_cast<const xcb_client_message_event_t*>(nachricht);
    // The first data word names the protocol that WM_PROTOCOLS carries.
    if (meldung->format != 32 || meldung->type != Protokolle || meldung->data.data32[0] != Loeschen)
        return false;
    // Acts only while another widget is modal; otherwise Qt delivers the close itself and
    // `Schliessen` would run in addition.
    const QWindow* fenster = Fenster.windowHandle();
    if (!fenster || meldung->window != static_cast<xcb_window_t>(fenster->winId()) ||
        !QApplication::activeModalWidget() || QApplication::activeModalWidget() == &Fenster)
        return false;
    // Qt drops the request once this returns; the close runs from the event loop.
    QTimer::singleShot(0, &Fenster, [this] {
        if (Schliessen)
            Schliessen();
    });
    return false;
}
