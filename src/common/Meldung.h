// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// The answer of a modal message box with the buttons OK and Cancel.
enum class TAntwort { OK, Abbrechen };

// Shows a modal message box with a text and a caption and the buttons OK and Cancel. The
// dialogs of the window fill it; tests put in their own.
using TMeldungsfenster = std::function<TAntwort(const QString& text, const QString& titel)>;

// "Fehler beim öffnen der Datei: <full path>" under the caption "Dateifehler".
void OeffnenFehlerMelden(const TMeldungsfenster& fenster, const QString& pfad);
// "Fehler beim speichern der Datei: <full path>" under the caption "Dateifehler".
void SpeichernFehlerMelden(const TMeldungsfenster& fenster, const QString& pfad);
