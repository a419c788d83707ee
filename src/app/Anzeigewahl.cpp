// SPDX-License-Identifier: GPL-3.0-or-later
#include "Anzeigewahl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Cuts off the parameters Qt allows after a colon: "vnc:size=800x600" gives "vnc". An entry
// without a colon stays whole.
QString Name(const QString& eintrag) {
    return eintrag.section(u':', 0, 0).trimmed();
}

bool IstX(const QString& name) {
    return name == QLatin1String("xcb");
}

// The prefix also takes in variants such as "wayland-egl", which need the same compositor.
bool IstWayland(const QString& name) {
    return name.startsWith(QLatin1String("wayland"));
}

QString Beschreibung(const QString& name, const TAnzeigewahl::TUmgebung& u) {
    if (IstX(name))
        return u.XAnzeige.isNull() ? QStringLiteral("DISPLAY ist nicht gesetzt")
                                   : QStringLiteral("die X-Anzeige „%1“ lässt sich nicht öffnen").arg(u.XAnzeige);
    if (IstWayland(name))
        return u.WaylandAnzeige.isNull()
                   ? QStringLiteral("kein Wayland-Compositor antwortet (WAYLAND_DISPLAY ist nicht gesetzt)")
                   : QStringLiteral("kein Wayland-Compositor antwortet unter „%1“").arg(u.WaylandAnzeige);
    return QStringLiteral("die Plattform „%1“ gibt es nicht").arg(name);
}

} // namespace

// The result has three forms. With both fields untouched, the platform Qt would take by itself
// opens; with Plattform set, the caller has to name that one instead; with Fehler set, none
// opened. Environment and probes come in as arguments, so the choice itself reads nothing from the
// system.
TAnzeigewahl TAnzeigewahl::Waehlen(const TUmgebung& u, const TProben& proben) {
    const auto oeffnet = [&](const QString& name) {
        // The plugin is checked first, so no connection is tried for a platform Qt could not load
        // anyway.
        if (name.isEmpty() || !proben.PluginDa(name))
            return false;
        if (IstX(name))
            return !u.XAnzeige.isEmpty() && proben.XOeffnet(u.XAnzeige);
        if (IstWayland(name))
            return proben.WaylandOeffnet(u.WaylandAnzeige);
        return true; // offscreen, vnc, …: nothing to open
    };
    TAnzeigewahl wahl;
    QStringList versucht;
    if (!u.Plattform.isEmpty()) {
        // Qt tries the named platforms in their order and takes the first that opens.
        const QStringList eintraege = u.Plattform.split(u';', Qt::SkipEmptyParts);
        // One entry that opens is enough. For "xcb;offscreen" without an X display, xcb leaves its
        // reason in the list and offscreen decides, provided its plugin is there.
        for (const QString& eintrag : eintraege) {
            if (oeffnet(Name(eintrag)))
                return wahl;
            versucht.append(Beschreibung(Name(eintrag), u));
        }
        // A value of separators alone, such as ";", is not empty but splits into no entries.
        // Without this line the message would end after its colon.
        if (eintraege.isEmpty())
            versucht.append(QStringLiteral("keine Plattform genannt"));
    } else {
        // Qt's own choice: X, or Wayland in a Wayland session but GNOME's. Where it does not open,
        // the other one may.
        const bool wayland = u.Sitzungsart == QLatin1String("wayland") &&
                             !u.Desktop.contains(QLatin1String("gnome"), Qt::CaseInsensitive);
        const QString erste = wayland ? QStringLiteral("wayland") : QStringLiteral("xcb");
        const QString zweite = wayland ? QStringLiteral("xcb") : QStringLiteral("wayland");
        if (oeffnet(erste))
            return wahl;
        if (oeffnet(zweite)) {
            // Qt would try its first choice and fail, so the other platform has to be named.
            wahl.Plattform = zweite;
            return wahl;
        }
        // Null means unset. A variable set to an empty value goes on to the detailed message
        // below.
        if (u.XAnzeige.isNull() && u.WaylandAnzeige.isNull()) {
            wahl.Fehler = QStringLiteral("keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)");
            return wahl;
        }
        versucht.append(Beschreibung(QStringLiteral("xcb"), u));
        if (!u.WaylandAnzeige.isNull())
            versucht.append(Beschreibung(QStringLiteral("wayland"), u));
    }
    wahl.Fehler = QStringLiteral("keine Anzeige: ") + versucht.join(QStringLiteral("; "));
    return wahl;
}

// A value from the command line wins over its variable, even an empty one; only a null string
// means that none was given.
TAnzeigewahl::TUmgebung TAnzeigewahl::Umgebung(const QString& plattformAufDerZeile, const QString& anzeigeAufDerZeile) {
    const auto variable = [](const char* name) {
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString();
    };
    TUmgebung u;
    u.Plattform = !plattformAufDerZeile.isNull() ? plattformAufDerZeile : variable("QT_QPA_PLATFORM");
    u.XAnzeige = !anzeigeAufDerZeile.isNull() ? anzeigeAufDerZeile : variable("DISPLAY");
    u.WaylandAnzeige = variable("WAYLAND_DISPLAY");
    u.Sitzungsart = variable("XDG_SESSION_TYPE");
    // Joined so that one search for "gnome" covers both variables: "ubuntu:GNOME" and "ubuntu"
    // become "ubuntu:GNOME:ubuntu".
    u.Desktop = variable("XDG_CURRENT_DESKTOP") + u':' + variable("XDG_SESSION_DESKTOP");
    return u;
}

TAnzeigewahl::TProben TAnzeigewahl::Proben() {
    TProben p;
    p.PluginDa = [](const QString& plattform) {
        const QString datei = QStringLiteral("libq%1.so").arg(plattform);
        // Where Qt looks: its own folder for the platform plugins, and the plugin paths.
        const QString eigener = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
        // A miss in this folder is not final: the search goes on through the library paths.
        if (!eigener.isEmpty() && QFileInfo::exists(QDir(eigener).filePath(datei)))
            return true;
        for (const QString& ordner : QCoreApplication::libraryPaths())
            if (QFileInfo::exists(QDir(ordner).filePath(QStringLiteral("platforms/") + datei)))
                return true;
        return false;
    };
    p.XOeffnet = [](const QString& anzeige) {
        // Through libxcb as Qt's plugin connects, authorisation included.
        xcb_connection_t* verbindung = xcb_connect(anzeige.toLocal8Bit().constData(), nullptr);
        // xcb_connect returns a connection object even when it fails, never null. The error
        // therefore has to be asked for, and the object released in both cases.
        const bool offen = xcb_connection_has_error(verbindung) == 0;
        xcb_disconnect(verbindung);
        return offen;
    };
    p.WaylandOeffnet = [](const QString& anzeige) {
        // No trial connection is made here, so the inherited one stays unused for Qt's plugin.
        if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
            return true; // a connection handed over by the compositor
        // The compositor's socket, as libwayland-client finds it.
        const QString name = anzeige.isEmpty() ? QStringLiteral("wayland-0") : anzeige;
        QString pfad = name;
        // An absolute name is used as it stands. A relative one lies in the runtime folder:
        // "wayland-1" with /run/user/1000 gives /run/user/1000/wayland-1.
        if (!name.startsWith(u'/')) {
            const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
            if (laufzeit.isEmpty())
                return false;
            pfad = QDir(laufzeit).filePath(name);
        }
        const QByteArray bytes = QFile::encodeName(pfad);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        // A path that fills sun_path completely is refused too, as one byte must remain for the
        // closing zero. The copy below does not write that zero; it comes from the zeroed
        // structure.
        if (bytes.size() >= static_cast<qsizetype>(sizeof adresse.sun_path))
            return false;
        std::copy(bytes.begin(), bytes.end(), adresse.sun_path);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        // An accepted connection is proof enough, and no Wayland message is sent. The socket is
        // closed whatever the outcome, so the probe leaves no descriptor behind.
        const bool offen = ::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
        ::close(s);
        return offen;
    };
    return p;
}
