// SPDX-License-Identifier: GPL-3.0-or-later
#include "Auswahlbefehle.h"

#include "Werkstattdokument.h"

#include <QMimeData>

// Carries out the commands on the selected region: copy, cut, delete, paste, move, mirror, turn
// and use as stamp. Edits go through the document's BereichErsetzen(), which is given the old
// place and cells, the new place and cells, and the selection to hold afterwards. A selection
// floats while its Schritt is non-zero and equals the document's Stand(), so it stops floating as
// soon as another step becomes current. That state decides where cells are read from and whether a
// move or a reshaping joins the previous step.
bool TAuswahlbefehle::Schwebt(const TWerkzeugumgebung& u) {
    return u.Auswahl.Aktiv() && u.Auswahl.Schritt != 0 && u.Auswahl.Schritt == u.Dokument.Stand();
}

// A floating region gives its own cells, any other is read afresh from the document. With Schritt
// 5 and Stand() 5 the selection's cells count; once Stand() is 6, those in the document do.
TWerkstattbereich TAuswahlbefehle::Zellen(const TWerkzeugumgebung& u) {
    return Schwebt(u) ? u.Auswahl.Bereich : u.Dokument.Ausschnitt(u.Auswahl.Ort, u.Auswahl.Bereich);
}

std::unique_ptr<QMimeData> TAuswahlbefehle::Kopieren(const TWerkzeugumgebung& u) {
    if (!u.Auswahl.Aktiv())
        return nullptr;
    const TWerkstattbereich zellen = Zellen(u);
    auto daten = std::make_unique<QMimeData>();
    daten->setData(QString::fromLatin1(TWerkstattbereich::MimeTyp), zellen.Bytes());
    // The picture is for programs that take images; Einfuegen() reads only the bytes set above.
    daten->setImageData(zellen.Bild());
    return daten;
}

std::unique_ptr<QMimeData> TAuswahlbefehle::Ausschneiden(TWerkzeugumgebung& u) {
    // Copied first, because deleting also drops the selection. Without a selection the result is
    // null and nothing is deleted.
    auto daten = Kopieren(u);
    Loeschen(u);
    return daten;
}

void TAuswahlbefehle::Loeschen(TWerkzeugumgebung& u) {
    if (!u.Auswahl.Aktiv())
        return;
    // Read from the document even when the selection floats, and passed on without joining, so a
    // deletion is a step of its own.
    const TWerkstattbereich zellen = u.Dokument.Ausschnitt(u.Auswahl.Ort, u.Auswahl.Bereich);
    const TWerkstattauswahl keine;
    u.Dokument.BereichErsetzen(QStringLiteral("Gelöscht"), u.Auswahl.Ort, zellen, u.Auswahl.Ort, TWerkstattbereich(),
                               false, &keine);
}

bool TAuswahlbefehle::Einfuegen(TWerkzeugumgebung& u, const QMimeData& daten, TZolkElemente ort) {
    TWerkstattbereich bereich;
    // Data without a readable region is refused before the document is touched.
    if (!TWerkstattbereich::AusBytes(daten.data(QString::fromLatin1(TWerkstattbereich::MimeTyp)), bereich))
        return false;
    // Computed off the window's thread on a large playfield.
    u.Dokument.BereichErsetzen(
        QStringLiteral("Eingefügt"),
        [ort, bereich](const TWerkstattmodell&) {
            // The old region is empty because a paste lifts no cells from anywhere; the pasted
            // cells become the selection, ready to be moved or turned.
            TWerkstattdokument::TBereiche b{ort, TWerkstattbereich(), ort, bereich, {}};
            b.Auswahl.Ort = ort;
            b.Auswahl.Bereich = bereich;
            return b;
        },
        false);
    return true;
}

void TAuswahlbefehle::Verschieben(TWerkzeugumgebung& u, int32_t dx, int32_t dy) {
    // A move by nothing would otherwise leave an undo step without effect.
    if (!u.Auswahl.Aktiv() || (dx == 0 && dy == 0))
        return;
    const TWerkstattauswahl a = u.Auswahl;
    const bool schwebt = Schwebt(u);
    const TWerkstattbereich zellen = Zellen(u);
    TWerkstattauswahl nachher;
    // From (4, 2), a move by dx 3 and dy -1 leads to (7, 1).
    nachher.Ort = TZolkElemente(a.Ort.X() + dx, a.Ort.Y() + dy);
    nachher.Bereich = zellen;
    u.Dokument.BereichErsetzen(QStringLiteral("Verschoben"), a.Ort, zellen, nachher.Ort, zellen, schwebt, &nachher);
}

void TAuswahlbefehle::Spiegeln(TWerkzeugumgebung& u, bool waagerecht) {
    Umbilden(u, waagerecht ? QStringLiteral("Waagerecht gespiegelt") : QStringLiteral("Senkrecht gespiegelt"),
             [waagerecht](const TWerkstattbereich& b) { return waagerecht ? b.Waagerecht() : b.Senkrecht(); });
}

void TAuswahlbefehle::Drehen(TWerkzeugumgebung& u, bool rechts) {
    Umbilden(u, rechts ? QStringLiteral("Nach rechts gedreht") : QStringLiteral("Nach links gedreht"),
             [rechts](const TWerkstattbereich& b) { return rechts ? b.Rechtsgedreht() : b.Linksgedreht(); });
}

void TAuswahlbefehle::Umbilden(TWerkzeugumgebung& u, const QString& titel,
                               const std::function<TWerkstattbereich(const TWerkstattbereich&)>& umbildung) {
    if (!u.Auswahl.Aktiv())
        return;
    const TWerkstattauswahl a = u.Auswahl;
    // A floating region (right after a paste or a move) turns as it was lifted, and joins that
    // step: the cells it was put over come back where it no longer lies.
    const bool schwebt = Schwebt(u);
    // Computed off the window's thread on a large playfield.
    u.Dokument.BereichErsetzen(
        titel,
        [a, schwebt, umbildung](const TWerkstattmodell& modell) {
            TWerkstattdokument::TBereiche b;
            b.AltOrt = b.NeuOrt = b.Auswahl.Ort = a.Ort;
            // Cells are taken from the model handed in, not from u, since this may run on another
            // thread; for the same reason the captures are copies.
            b.Alt = schwebt ? a.Bereich : modell.Ausschnitt(a.Ort, a.Bereich);
            // The selection keeps the reshaped cells, so a second turn while floating starts from
            // them and not from what the document shows there.
            b.Neu = b.Auswahl.Bereich = umbildung(b.Alt);
            return b;
        },
        schwebt);
}

// Without a selection the previous stamp stays.
void TAuswahlbefehle::AlsStempel(TWerkzeugumgebung& u) {
    if (u.Auswahl.Aktiv())
        u.Stempel = Zellen(u);
}
