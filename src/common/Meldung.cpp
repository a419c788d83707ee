// SPDX-License-Identifier: GPL-3.0-or-later
#include "Meldung.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The box's answer is dropped, so a caller cannot tell OK from Cancel; with an empty `fenster` the
// failure goes unreported.
void DateifehlerMelden(const TMeldungsfenster& fenster, const QString& vorsatz, const QString& pfad) {
    if (!fenster)
        return;
    // A relative path is resolved against the current working directory, so the text names the
    // full location.
    const QString voll = QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath());
    fenster(vorsatz + QStringLiteral(": ") + voll, QStringLiteral("Dateifehler"));
}

} // namespace

void OeffnenFehlerMelden(const TMeldungsfenster& fenster, const QString& pfad) {
    DateifehlerMelden(fenster, QStringLiteral("Fehler beim öffnen der Datei"), pfad);
}

void SpeichernFehlerMelden(const TMeldungsfenster& fenster, const QString& pfad) {
    DateifehlerMelden(fenster, QStringLiteral("Fehler beim speichern der Datei"), pfad);
}
