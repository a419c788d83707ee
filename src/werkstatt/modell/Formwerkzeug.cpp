// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formwerkzeug.h"

#include "Werkstattdokument.h"

#include <QRect>

namespace {

// Recomputes the brushed outline on each mouse movement and paints it in one edit on release,
// adding the shape's inside when filling is on. Press and release both go through Bewegen, so a
// click without movement yields a shape too.
QRect Raster(const TWerkzeugumgebung& u) {
    return QRect(0, 0, u.Dokument.Spalten(), u.Dokument.Zeilen());
}

} // namespace

void TFormwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    Zieht = true;
    Anfang = zelle;
    Bewegen(u, zelle);
}

void TFormwerkzeug::Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (!Zieht)
        return;
    Ende = zelle;
    Zellen = TWerkstattmodell::Pinselzellen(Form(Anfang, zelle, false), u.Pinselgroesse, Raster(u));
}

bool TFormwerkzeug::Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (!Zieht)
        return false;
    Bewegen(u, zelle);
    Zieht = false;
    std::vector<TZolkElemente> zellen = std::move(Zellen);
    Zellen.clear();
    if (u.Gefuellt) {
        // The brush widens a filled shape by its outline only: the inside is the shape's own.
        const QRect raster = Raster(u);
        // These cells do not pass through Pinselzellen, so they are held to the grid here.
        for (const TZolkElemente& p : Form(Anfang, Ende, true))
            if (raster.contains(p.X(), p.Y()))
                zellen.push_back(p);
    }
    u.Dokument.ZellenSetzen(Titel(), zellen, u.Pinselcode);
    return true;
}
