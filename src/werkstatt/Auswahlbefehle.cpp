// SPDX-License-Identifier: GPL-3.0-or-later
#include "Auswahlbefehle.h"

#include "Werkstattmodell.h"

#include <QMimeData>

// Carries out the clipboard, move, mirror and turn commands on the selected cells. Changes to the
// playfield go through BereichErsetzen, which takes the old cells with their place and the new
// cells with theirs; an empty area on one side makes it a pure deletion or insertion. After
// pasting, moving or reshaping, the selection records the model's Stand in Schritt. While the two
// still agree the selection floats: its own Bereich is then used for copying and moving instead of
// the cells read from the model.
bool TAuswahlbefehle::Schwebt(const TWerkzeugumgebung& u) {
    return u.Auswahl.Aktiv() && u.Auswahl.Schritt != 0 && u.Auswahl.Schritt == u.Modell.Stand();
}

TWerkstattbereich TAuswahlbefehle::Zellen(const TWerkzeugumgebung& u) {
    return Schwebt(u) ? u.Auswahl.Bereich : u.Modell.Ausschnitt(u.Auswahl.Ort, u.Auswahl.Bereich);
}

// Offers the cells twice: as bytes in the workshop's own format, which Einfuegen reads back, and
// as a picture for other programs. Gives null when nothing is selected.
std::unique_ptr<QMimeData> TAuswahlbefehle::Kopieren(const TWerkzeugumgebung& u) {
    if (!u.Auswahl.Aktiv())
        return nullptr;
    const TWerkstattbereich zellen = Zellen(u);
    auto daten = std::make_unique<QMimeData>();
    daten->setData(QString::fromLatin1(TWerkstattbereich::MimeTyp), zellen.Bytes());
    daten->setImageData(zellen.Bild());
    return daten;
}

std::unique_ptr<QMimeData> TAuswahlbefehle::Ausschneiden(TWerkzeugumgebung& u) {
    // Must come before Loeschen, which resets the selection the copy is taken from.
    auto daten = Kopieren(u);
    Loeschen(u);
    return daten;
}

void TAuswahlbefehle::Loeschen(TWerkzeugumgebung& u) {
    if (!u.Auswahl.Aktiv())
        return;
    // Reads the cells from the model even while the selection floats.
    const TWerkstattbereich zellen = u.Modell.Ausschnitt(u.Auswahl.Ort, u.Auswahl.Bereich);
    u.Modell.BereichErsetzen(QStringLiteral("Löschen"), u.Auswahl.Ort, zellen, u.Auswahl.Ort, TWerkstattbereich());
    u.Auswahl = TWerkstattauswahl{};
}

bool TAuswahlbefehle::Einfuegen(TWerkzeugumgebung& u, const QMimeData& daten, TZolkElemente ort) {
    TWerkstattbereich bereich;
    // Data without the own format, or that AusBytes refuses, ends here before the model or the
    // selection is changed.
    if (!TWerkstattbereich::AusBytes(daten.data(QString::fromLatin1(TWerkstattbereich::MimeTyp)), bereich))
        return false;
    u.Modell.BereichErsetzen(QStringLiteral("Einfügen"), ort, TWerkstattbereich(), ort, bereich);
    u.Auswahl.Ort = ort;
    u.Auswahl.Bereich = bereich;
    // Read only after the change, so that the pasted cells float and the next Verschieben can
    // carry them on.
    u.Auswahl.Schritt = u.Modell.Stand();
    return true;
}

void TAuswahlbefehle::Verschieben(TWerkzeugumgebung& u, int32_t dx, int32_t dy) {
    // A move by nothing would otherwise still enter the model as a change.
    if (!u.Auswahl.Aktiv() || (dx == 0 && dy == 0))
        return;
    TWerkstattauswahl& a = u.Auswahl;
    // Both are taken before BereichErsetzen, as they describe the state the move starts from and
    // Stand may differ afterwards.
    const bool schwebt = Schwebt(u);
    const TWerkstattbereich zellen = Zellen(u);
    // From (4, 2) a move by (-1, 3) leads to (3, 5).
    const TZolkElemente ziel(a.Ort.X() + dx, a.Ort.Y() + dy);
    u.Modell.BereichErsetzen(QStringLiteral("Verschieben"), a.Ort, zellen, ziel, zellen, schwebt);
    a.Ort = ziel;
    a.Bereich = zellen;
    a.Schritt = u.Modell.Stand();
}

void TAuswahlbefehle::Spiegeln(TWerkzeugumgebung& u, bool waagerecht) {
    Umbilden(u, QStringLiteral("Spiegeln"),
             [waagerecht](const TWerkstattbereich& b) { return waagerecht ? b.Waagerecht() : b.Senkrecht(); });
}

void TAuswahlbefehle::Drehen(TWerkzeugumgebung& u, bool rechts) {
    Umbilden(u, QStringLiteral("Drehen"),
             [rechts](const TWerkstattbereich& b) { return rechts ? b.Rechtsgedreht() : b.Linksgedreht(); });
}

// Shared path of mirroring and turning. Ort stays the same and only the area is exchanged, so a
// turned selection keeps its anchor.
void TAuswahlbefehle::Umbilden(TWerkzeugumgebung& u, const QString& titel,
                               const std::function<TWerkstattbereich(const TWerkstattbereich&)>& umbildung) {
    if (!u.Auswahl.Aktiv())
        return;
    TWerkstattauswahl& a = u.Auswahl;
    const TWerkstattbereich zellen = u.Modell.Ausschnitt(a.Ort, a.Bereich);
    const TWerkstattbereich neu = umbildung(zellen);
    u.Modell.BereichErsetzen(titel, a.Ort, zellen, a.Ort, neu);
    a.Bereich = neu;
    a.Schritt = u.Modell.Stand();
}

void TAuswahlbefehle::AlsStempel(TWerkzeugumgebung& u) {
    // Without a selection the former stamp is kept.
    if (u.Auswahl.Aktiv())
        u.Stempel = Zellen(u);
}
