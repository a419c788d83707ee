// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Anzeigewahl.h"
#include "app/Befehlszeile.h"

#include <gtest/gtest.h>

namespace {

// A machine with the plugins "xcb" and "offscreen" (no Wayland plugin unless asked), an X server
// at ":0" and a compositor at "wayland-0".
TAnzeigewahl::TProben Proben(bool waylandPlugin = false) {
    TAnzeigewahl::TProben p;
    p.PluginDa = [waylandPlugin](const QString& name) {
        return name == QLatin1String("xcb") || name == QLatin1String("offscreen") ||
               (waylandPlugin && name == QLatin1String("wayland"));
    };
    p.XOeffnet = [](const QString& anzeige) { return anzeige == QLatin1String(":0"); };
    p.WaylandOeffnet = [](const QString& anzeige) { return anzeige == QLatin1String("wayland-0"); };
    return p;
}

} // namespace

// Where Qt's choice opens nothing changes; where it does not, the other window system that opens
// is taken; where none opens, the message names what was tried.
TEST(Anzeigewahl, takes_qts_choice_the_other_system_that_opens_or_says_why_none_opens) {
    struct Fall {
        TAnzeigewahl::TUmgebung Umgebung;
        bool Wayland;
        const char* Plattform;
        const char* Fehler; // empty: one opens
    };
    const QString nichts;
    const Fall faelle[] = {
        {{nichts, ":0", nichts, nichts, nichts}, false, "", ""},
        {{nichts, nichts, nichts, nichts, nichts}, false, "", "keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)"},
        {{nichts, "", nichts, nichts, nichts}, false, "", "keine Anzeige: die X-Anzeige „“ lässt sich nicht öffnen"},
        {{nichts, ":99", nichts, nichts, nichts}, false, "", "keine Anzeige: die X-Anzeige „:99“ lässt sich nicht öffnen"},
        {{nichts, nichts, "wayland-9", nichts, nichts},
         true,
         "",
         "keine Anzeige: DISPLAY ist nicht gesetzt; kein Wayland-Compositor antwortet unter „wayland-9“"},
        // A Wayland session whose compositor answers, without X: Wayland is Qt's own choice.
        {{nichts, nichts, "wayland-0", "wayland", "KDE"}, true, "", ""},
        // Without X but with a compositor outside a Wayland session: Wayland in X's place.
        {{nichts, nichts, "wayland-0", nichts, nichts}, true, "wayland", ""},
        // A Wayland session without Qt's Wayland plugin: X in its place.
        {{nichts, ":0", "wayland-0", "wayland", "KDE"}, false, "xcb", ""},
        // GNOME's Wayland session: Qt keeps X.
        {{nichts, ":0", "wayland-0", "wayland", "GNOME"}, true, "", ""},
        {{"offscreen", nichts, nichts, nichts, nichts}, false, "", ""},
        {{"xcb", nichts, "wayland-0", nichts, nichts}, true, "", "keine Anzeige: DISPLAY ist nicht gesetzt"},
        {{"nirgends", ":0", nichts, nichts, nichts}, false, "", "keine Anzeige: die Plattform „nirgends“ gibt es nicht"},
        {{"nirgends;xcb", ":0", nichts, nichts, nichts}, false, "", ""},
        {{"xcb:nograb", ":0", nichts, nichts, nichts}, false, "", ""},
        {{";", ":0", nichts, nichts, nichts}, false, "", "keine Anzeige: keine Plattform genannt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(f.Umgebung.Plattform, f.Umgebung.XAnzeige, f.Umgebung.WaylandAnzeige,
                              f.Umgebung.Sitzungsart)
                         .toStdString());
        const TAnzeigewahl wahl = TAnzeigewahl::Waehlen(f.Umgebung, Proben(f.Wayland));
        EXPECT_EQ(wahl.Plattform.toStdString(), f.Plattform);
        EXPECT_EQ(wahl.Fehler.toStdString(), f.Fehler);
    }
}

// The program's QApplication gets Qt's options with "=" as two words, and the chosen platform in
// place of the one the line named.
TEST(Anzeigewahl, qt_gets_its_options_as_two_words_and_the_chosen_platform) {
    struct Fall {
        std::vector<const char*> Zeile;
        const char* Plattform;
        std::vector<const char*> Qt;
    };
    const Fall faelle[] = {
        {{"zolk", "--platform=offscreen", "--ordner", "o"}, "", {"zolk", "-platform", "offscreen", "--ordner", "o"}},
        {{"zolk", "-style=fusion", "-display", ":1"}, "", {"zolk", "-style", "fusion", "-display", ":1"}},
        {{"zolk", "--platform", "xcb", "--ordner=o"}, "wayland", {"zolk", "-platform", "wayland", "--ordner=o"}},
        {{"zolk", "-platform=xcb"}, "offscreen", {"zolk", "-platform", "offscreen"}},
        {{"zolk", "--", "--platform=x"}, "", {"zolk", "--", "--platform=x"}},
    };
    for (const Fall& f : faelle) {
        std::vector<QByteArray> texte(f.Zeile.begin(), f.Zeile.end());
        std::vector<char*> zeile;
        for (QByteArray& t : texte)
            zeile.push_back(t.data());
        Befehlszeile::TQtArgumente qt(static_cast<int>(zeile.size()), zeile.data(), QString::fromLatin1(f.Plattform));
        std::vector<std::string> erhalten(qt.Werte(), qt.Werte() + qt.Anzahl());
        EXPECT_EQ(erhalten, std::vector<std::string>(f.Qt.begin(), f.Qt.end()));
        EXPECT_EQ(qt.Werte()[qt.Anzahl()], nullptr);
    }
    EXPECT_EQ(Befehlszeile::QtOption({"zolk", "-platform", "a", "--platform=b"}, QStringLiteral("platform")), "b");
    EXPECT_TRUE(Befehlszeile::QtOption({"zolk", "--ordner", "o"}, QStringLiteral("platform")).isNull());
}
