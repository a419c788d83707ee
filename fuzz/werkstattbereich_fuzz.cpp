// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop's clipboard data (any program can put bytes under its type) pasted into a
// playfield: the reader refuses or takes them within its bounds, what it took writes back to the
// same bytes, and pasting, moving, mirroring, turning and undoing it stay inside the grid.
#include "werkstatt/modell/Auswahlbefehle.h"
#include "werkstatt/modell/Werkstattbereich.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "werkstatt/modell/Werkstattmodell.h"
#include "werkstatt/modell/Werkstattwerkzeug.h"
#include "Fuzzhilfen.h"

#include <QMimeData>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QtStarten((*argv)[0], true);
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    // Two bytes pick the place of the paste (also outside the grid), the rest is the clipboard.
    if (groesse < 2)
        return 0;
    const auto x = static_cast<int32_t>(static_cast<int8_t>(daten[0]));
    const auto y = static_cast<int32_t>(static_cast<int8_t>(daten[1]));
    const QByteArray bytes(reinterpret_cast<const char*>(daten + 2), static_cast<qsizetype>(groesse - 2));

    TWerkstattbereich bereich;
    if (!TWerkstattbereich::AusBytes(bytes, bereich))
        return 0;
    if (bereich.IstLeer() || bereich.Bytes().size() != bytes.size())
        std::abort();
    TWerkstattbereich wieder;
    if (!TWerkstattbereich::AusBytes(bereich.Bytes(), wieder) || !(wieder == bereich))
        std::abort();
    // Four quarter turns and two mirrors give the region back.
    if (!(bereich.Rechtsgedreht().Rechtsgedreht().Linksgedreht().Linksgedreht() == bereich) ||
        !(bereich.Waagerecht().Waagerecht() == bereich) || !(bereich.Senkrecht().Senkrecht() == bereich))
        std::abort();
    if (bereich.Breite() * static_cast<int64_t>(bereich.Hoehe()) <= 4096 && bereich.Bild().isNull())
        std::abort();

    TWerkstattdokument dokument;
    dokument.Neu(20, 15, 16, 2, 0);
    const TWerkstattmodell& modell = dokument.Modell();
    TWerkzeugumgebung umgebung(dokument);
    QMimeData mime;
    mime.setData(QString::fromLatin1(TWerkstattbereich::MimeTyp), bytes);
    const auto raster = [&modell] {
        std::vector<int32_t> codes;
        for (int32_t j = 0; j < modell.Zeilen(); ++j)
            for (int32_t i = 0; i < modell.Spalten(); ++i)
                codes.push_back(modell.Code(i, j));
        return codes;
    };
    const std::vector<int32_t> vorher = raster();
    if (!TAuswahlbefehle::Einfuegen(umgebung, mime, TZolkElemente(x, y)))
        std::abort();
    TAuswahlbefehle::Verschieben(umgebung, 3, -2);
    TAuswahlbefehle::Drehen(umgebung, true);
    TAuswahlbefehle::Spiegeln(umgebung, false);
    const std::unique_ptr<QMimeData> kopie = TAuswahlbefehle::Kopieren(umgebung);
    TWerkstattbereich kopiert;
    if (!kopie ||
        !TWerkstattbereich::AusBytes(kopie->data(QString::fromLatin1(TWerkstattbereich::MimeTyp)), kopiert))
        std::abort();
    while (dokument.Rueckgaengig()) {
    }
    if (raster() != vorher)
        std::abort();
    return 0;
}
