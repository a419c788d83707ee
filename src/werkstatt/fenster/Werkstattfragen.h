// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class TWerkstattmodell;
struct TSpielordner;

// The workshop's questions before it hands a playfield on or writes over a file: the take-over
// into the game (its name, and what to do when one exists), the publishing onto a server (its
// catalogue, number and name, and what to do on a clash), and a file changed by another program.
namespace Werkstattfragen {

// Shows a modal dialog and gives its result: the window's one seam for them (Rejected when it
// refuses, as once a close is under way).
using TDialogzeigen = std::function<int(QDialog& dialog)>;

// Asks the name (suggesting `vorschlag`) and copies the playfield into the game; an existing
// playfield of the name is replaced only when the maker says so (Ersetzen / Anderer Name /
// Abbrechen). True when it was written.
bool InsSpiel(QWidget* eltern, const TDialogzeigen& zeigen, const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& vorschlag);

// The publishing dialog; `dateiwahl` chooses the catalogue source.
void Veroeffentlichen(QWidget* eltern, const TDialogzeigen& zeigen, const TWerkstattmodell& modell, const QString& vorschlag,
                      const std::function<QString(const QString& titel, const QString& filter)>& dateiwahl);

// The file changed on the disk since it was opened or saved: true when it may be written over.
bool UeberschreibenErlaubt(QWidget* eltern, const TDialogzeigen& zeigen, const QString& pfad);
// The same, noticed when the window gets the focus back: true when it is to be loaded again.
bool NeuLaden(QWidget* eltern, const TDialogzeigen& zeigen, const QString& pfad, bool ungespeichert);

} // namespace Werkstattfragen
