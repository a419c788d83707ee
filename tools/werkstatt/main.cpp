// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Befehlszeile.h"
#include "app/Desktopanmeldung.h"
#include "app/Qtuebersetzung.h"
#include "common/Anwendung.h"
#include "common/Spielordner.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/fenster/Werkstattfenster.h"
#include "werkstatt/modell/Werkstattmodell.h"
#include "werkzeuge/Werkzeugaufruf.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#ifndef ZOLK_VERSION
#define ZOLK_VERSION ""
#endif
#ifndef ZOLK_DATENORDNER_RELATIV
// Relative on purpose: main hands it to OrdnerlageErmitteln together with the program's own
// folder. Seen from /usr/bin it means /usr/share/zolk.
#define ZOLK_DATENORDNER_RELATIV "../share/zolk"
#endif

namespace {

// These setters are static and need no application object, so main can hand this function to
// Vorpruefen before one exists and call it again afterwards.
void Benennen() {
    QCoreApplication::setApplicationName(QStringLiteral("Zolk Werkstatt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOLK_VERSION));
}

// Shared by the early check and the real parser in main, so both know the same options. An option
// added to one parser only would be rejected as unknown by the other.
void Einrichten(QCommandLineParser& befehlszeile) {
    befehlszeile.setApplicationDescription(QStringLiteral("Zolk Werkstatt: Spielfelder für Zolk zeichnen, ausprobieren "
                                                          "und weitergeben."));
    const QCommandLineOption ordner(QStringLiteral("ordner"),
                                    QStringLiteral("Der Ordner des Spiels für eigene Spielfelder (wie zolk --ordner)."),
                                    QStringLiteral("ORDNER"));
    befehlszeile.addOption(ordner);
    // Declared without a value name, so the option takes no argument and the paths after it stay
    // positional. The folder option above does take the word that follows it.
    const QCommandLineOption neuSpeichern(
        QStringLiteral("quellen-speichern"),
        QStringLiteral("Jede genannte Spielfeldquelle öffnen und wie mit „Quelle speichern“ an ihrem Ort wieder "
                       "speichern, ohne Fenster."));
    befehlszeile.addOption(neuSpeichern);
    befehlszeile.addPositionalArgument(QStringLiteral("DATEI"),
                                       QStringLiteral("Eine Spielfelddatei (.spf) oder Spielfeldquelle (.json), "
                                                      "die geöffnet wird."),
                                       QStringLiteral("[DATEI]"));
}

} // namespace

int main(int argc, char* argv[]) {
    // Help, version, option errors and a display that does not open end here, before any platform
    // plugin loads. The jobs without a window run without a display.
    const Befehlszeile::TVorpruefung pruefung = Befehlszeile::Vorpruefen(
        argc, argv, Benennen, Einrichten,
        [](const QCommandLineParser& p) {
            // value() is also empty when the option is absent, hence the isSet test first:
            // "--ordner=" gives the message, no option at all gives an empty string.
            return p.isSet(QStringLiteral("ordner")) && p.value(QStringLiteral("ordner")).isEmpty()
                       ? QStringLiteral("--ordner erwartet einen Ordner")
                       : QString();
        },
        [](const QCommandLineParser& p) { return p.isSet(QStringLiteral("quellen-speichern")); });
    // Tests whether an exit code is present, not what it is, so an early end with code 0 also
    // stops here.
    if (pruefung.Ende)
        return *pruefung.Ende;

    if (pruefung.Plattform == QLatin1String("offscreen"))
        LaufzeitordnerhinweisAusblenden(); // a job without a window runs outside any session too
    // Qt's application classes keep referring to argc and argv for as long as they live, so this
    // object is a named local declared before the application and destroyed after it.
    Befehlszeile::TQtArgumente qtArgumente(argc, argv, pruefung.Plattform);
    TAnwendung anwendung(qtArgumente.Anzahl(), qtArgumente.Werte());
    Benennen();
    // Qt's own texts (message boxes, edit menus, the command line's help) in German too.
    Qtuebersetzung::Laden(anwendung);
    AmDesktopAnmelden(QStringLiteral("zolk-werkstatt"), QStringLiteral("invalid.zolk.Werkstatt"));

    QCommandLineParser befehlszeile;
    befehlszeile.addHelpOption();
    befehlszeile.addVersionOption();
    Einrichten(befehlszeile);
    befehlszeile.process(anwendung);
    const QString ordner = QStringLiteral("ordner");
    const QString neuSpeichern = QStringLiteral("quellen-speichern");

    if (befehlszeile.isSet(neuSpeichern)) {
        int fehlschlaege = 0;
        for (const QString& pfad : befehlszeile.positionalArguments()) {
            // A fresh model for each file, so nothing carries over from the one before.
            TWerkstattmodell modell;
            QString fehler;
            // The && saves only after a successful open; otherwise a source that failed to load
            // would be overwritten from an unfilled model.
            if (!TWerkstattdatei::IstQuelle(pfad)) {
                fehler = QStringLiteral("keine Spielfeldquelle (.json): ") + pfad;
            } else if (TWerkstattdatei::Oeffnen(pfad, modell, fehler) &&
                       TWerkstattdatei::QuelleSpeichern(modell, pfad, fehler)) {
                continue;
            }
            std::fprintf(stderr, "zolk-werkstatt: %s\n", fehler.toLocal8Bit().constData());
            ++fehlschlaege;
        }
        // The count is reduced to 0 or 1 because an exit status may keep only eight bits, where
        // 256 failures would read as 0. If the second of three files fails, the third is still
        // processed and the result is 1.
        return fehlschlaege == 0 ? 0 : 1;
    }

    // GenericDataLocation does not contain the application name, so the folder is appended by
    // hand.
    const QString benutzerdaten =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zolk"));
    const TSpielordner spielordner = SpielordnerWaehlen(
        OrdnerlageErmitteln(QCoreApplication::applicationDirPath(), befehlszeile.value(ordner), benutzerdaten,
                            QStringLiteral(ZOLK_DATENORDNER_RELATIV)));

    // Created after the application and thus destroyed before it, as Qt requires of widgets.
    TWerkstattfenster fenster(spielordner);
    // Opened before it is shown: the window maps with the playfield drawn.
    const QStringList dateien = befehlszeile.positionalArguments();
    // The parser accepts several files, but only the first is opened here; front() needs the check
    // for an empty list.
    if (!dateien.isEmpty())
        fenster.Oeffnen(dateien.front());
    fenster.show();
    fenster.WiederherstellungEinrichten(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                            .filePath(QStringLiteral("zolk-werkstatt")));
    return anwendung.exec();
}
