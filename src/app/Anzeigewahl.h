// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// Which window system a program can open, found out before it makes its QGuiApplication: Qt ends
// the program with an abort when its platform plugin cannot open the display, so the program
// tries the connection first and says in German what is missing instead.
struct TAnzeigewahl {
    // What the choice looks at: the platform the command line or QT_QPA_PLATFORM names ("xcb",
    // "wayland;xcb", "offscreen" …; empty: none named), the X display (-display or DISPLAY; null
    // when unset), WAYLAND_DISPLAY (null when unset) and XDG_SESSION_TYPE / XDG_CURRENT_DESKTOP.
    struct TUmgebung {
        QString Plattform;
        QString XAnzeige;
        QString WaylandAnzeige;
        QString Sitzungsart;
        QString Desktop;
    };
    // The seams to the world: whether Qt has a platform plugin of that name, whether an X display
    // or a Wayland compositor of that name answers.
    struct TProben {
        std::function<bool(const QString& plattform)> PluginDa;
        std::function<bool(const QString& anzeige)> XOeffnet;
        std::function<bool(const QString& anzeige)> WaylandOeffnet;
    };

    // Empty when Qt's own choice opens; else the platform that opens in its place.
    QString Plattform;
    // Empty when one opens; else why none does, in German ("keine Anzeige: …").
    QString Fehler;

    static TAnzeigewahl Waehlen(const TUmgebung& umgebung, const TProben& proben);
    // The real environment and probes: libxcb and the Wayland socket are tried directly.
    static TUmgebung Umgebung(const QString& plattformAufDerZeile, const QString& anzeigeAufDerZeile);
    static TProben Proben();
};
