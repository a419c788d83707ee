// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattdatei.h"

#include "Werkstattdokument.h"
#include "Werkstattpruefung.h"
#include "common/Ansi.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "werkzeuge/Quellschreiber.h"
#include "werkzeuge/Spielfeldquelle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Compares the decoded pixels and the transparency only. The record's stored form (Dateiname,
// Dateidaten, Kodierung) is left out, so a PNG and a BMP that decode to the same picture count as
// equal. TransparenteFarbe counts even while Transparent is off.
bool GleicheBilder(const TBildeintrag& a, const TBildeintrag& b) {
    return a.Bild.Bilddaten() == b.Bild.Bilddaten() && a.Bild.Transparent == b.Bild.Transparent &&
           a.Bild.TransparenteFarbe == b.Bild.TransparenteFarbe;
}

// Gives the text of the first problem that has Sperrt set; problems without it are passed over and
// do not stop a save. The callers take an empty text as leave to go on, so every blocking problem
// must carry a text.
QString Sperrgrund(const TWerkstattmodell& modell) {
    for (const TProblem& p : TWerkstattpruefung::Pruefen(modell))
        if (p.Sperrt)
            return p.Text;
    return {};
}

} // namespace

// Goes by the name alone, whatever the file holds; "Level.JSON" is a source too.
bool TWerkstattdatei::IstQuelle(const QString& pfad) {
    return pfad.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

namespace {

// The model and the document take a playfield alike.
template <typename TZiel>
bool OeffnenIn(const QString& pfad, TZiel& ziel, QString& fehler) {
    // Read into locals first, so that a failed load leaves the model or document in `ziel` as it
    // was.
    TSpielfelddaten daten;
    TQuellangaben angaben;
    if (!TWerkstattdatei::Laden(pfad, daten, fehler, &angaben))
        return false;
    ziel.Uebernehmen(std::move(daten), std::move(angaben));
    return true;
}

} // namespace

bool TWerkstattdatei::Oeffnen(const QString& pfad, TWerkstattmodell& modell, QString& fehler) {
    return OeffnenIn(pfad, modell, fehler);
}

bool TWerkstattdatei::Oeffnen(const QString& pfad, TWerkstattdokument& dokument, QString& fehler) {
    return OeffnenIn(pfad, dokument, fehler);
}

// The ending of the name picks the reader. `angaben` is emptied before anything can fail, so the
// caller never keeps what an earlier source said. For a playfield file that cannot be opened,
// `daten` stays untouched; once decoding starts, its old values are gone whatever the outcome.
bool TWerkstattdatei::Laden(const QString& pfad, TSpielfelddaten& daten, QString& fehler, TQuellangaben* angaben) {
    if (angaben)
        *angaben = TQuellangaben{};
    if (IstQuelle(pfad))
        return TSpielfeldquelle::Lesen(pfad, daten, fehler, angaben);
    std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(pfad);
    if (!datei) {
        fehler = QStringLiteral("Die Datei lässt sich nicht öffnen: ") + pfad;
        return false;
    }
    daten = TSpielfelddaten{};
    switch (SpielfeldDekodieren(datei->Bytes(datei->Rest()), SpielfeldKennungstext, daten)) {
    case TLesestand::Gelesen:
        return true;
    case TLesestand::FalscheKennung:
        fehler = QStringLiteral("Das ist keine Spielfelddatei: ") + pfad;
        return false;
    case TLesestand::FalscheVersion:
        fehler = QStringLiteral("Die Spielfelddatei hat eine Version über 2: ") + pfad;
        return false;
    case TLesestand::LeeresRaster:
        fehler = QStringLiteral("Das Raster der Spielfelddatei hat keine Spalten: ") + pfad;
        return false;
    // Both leave the switch for the shared message below it, as would a new value of TLesestand
    // that gets no case of its own here.
    case TLesestand::Defekt:
    case TLesestand::Abgelehnt:
        break;
    }
    fehler = QStringLiteral("Die Spielfelddatei ist beschädigt oder zu groß: ") + pfad;
    return false;
}

// Checks in two stages: first the problems found in the model, then the encoded bytes themselves.
// `bytes` may already be filled when the second stage returns false, so callers must go by the
// result and not by the content.
bool TWerkstattdatei::SpielfeldBytes(const TWerkstattmodell& modell, const QString& pfad, QByteArray& bytes,
                                     QString& fehler) {
    if (const QString grund = Sperrgrund(modell); !grund.isEmpty()) {
        fehler = QStringLiteral("Nicht gespeichert, das Spiel würde die Datei ablehnen: ") + grund;
        return false;
    }
    // One copy serves the encoding and the comparison, so both see the same values.
    const TSpielfelddaten daten = modell.Daten();
    bytes = SpielfeldKodieren(daten);
    // What the game will read: the bytes read back by its reader equal the playfield.
    TSpielfelddaten gelesen;
    if (SpielfeldDekodieren(bytes, SpielfeldKennungstext, gelesen) != TLesestand::Gelesen ||
        !GleicheWerte(daten, gelesen)) {
        fehler = QStringLiteral("Die Datei liest sich nicht wie das Spielfeld; die alte bleibt: ") + pfad;
        return false;
    }
    return true;
}

// The check is done on the bytes in memory before the writer gets them; a refusal therefore
// returns before `pfad` is touched. The inner block ends the local byte array before the save
// starts.
bool TWerkstattdatei::SpielfeldSpeichern(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                         const std::function<bool()>& festlegen) {
    TDateiSchreiber datei;
    {
        QByteArray bytes;
        if (!SpielfeldBytes(modell, pfad, bytes, fehler))
            return false;
        datei.Bytes(bytes);
    }
    // Only then do they take the old file's place, in one rename.
    if (!datei.Speichern(pfad, festlegen)) {
        fehler = QStringLiteral("Die Datei lässt sich nicht schreiben: ") + pfad;
        return false;
    }
    return true;
}

// Blocked by the same problems as the playfield file. The model's Quellangaben go along, as they
// hold what the source said beyond the values.
bool TWerkstattdatei::QuelleSpeichern(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                      const std::function<bool()>& festlegen) {
    if (const QString grund = Sperrgrund(modell); !grund.isEmpty()) {
        fehler = QStringLiteral("Nicht gespeichert, das Spiel würde das Spielfeld ablehnen: ") + grund;
        return false;
    }
    return TQuellschreiber::Schreiben(modell.Daten(), pfad, fehler, modell.Quellangaben(), festlegen);
}

// The format follows the name at each save: a playfield loaded from a source and saved as
// "level.dat" becomes a playfield file.
bool TWerkstattdatei::Speichern(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                const std::function<bool()>& festlegen) {
    return IstQuelle(pfad) ? QuelleSpeichern(modell, pfad, fehler, festlegen)
                           : SpielfeldSpeichern(modell, pfad, fehler, festlegen);
}

// `eintrag` changes only after the picture is decoded, so a failed import leaves the old record
// whole.
bool TWerkstattdatei::BildImportieren(const QString& pfad, TBildeintrag& eintrag, QString& fehler) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Das Bild lässt sich nicht öffnen: ") + pfad;
        return false;
    }
    const QByteArray bytes = datei.readAll();
    // The stored name is only a name: letters of the file name that Windows-1252 holds.
    QString name = QFileInfo(pfad).fileName();
    std::string ansi = TextZuAnsi(name);
    // A letter that Windows-1252 lacks does not survive the way there and back, which makes the
    // names differ. A name of 100 bytes is kept, one of 101 is replaced. The suffix stays in the
    // replacement, because the format is chosen from `ansi` next: a PNG with such a name is stored
    // as "bild.png".
    if (AnsiZuText(ansi) != name || ansi.empty() || ansi.size() > 100)
        ansi = "bild." + QFileInfo(pfad).suffix().toLower().toStdString();
    const QByteArray endung = TGrafik::Endung(ansi);
    if (!TGrafik::EndungBekannt(endung)) {
        fehler = QStringLiteral("Das Spiel liest nur PNG, JPEG und BMP: ") + pfad;
        return false;
    }
    TBild bild;
    TBildgrenzen grenzen;
    if (!TGrafik::BildDekodieren(bytes, endung, bild, grenzen)) {
        fehler = QStringLiteral("Das Bild lässt sich nicht lesen: ") + pfad;
        return false;
    }
    // Taken over before the record is reset below, which would lose them.
    bild.Transparent = eintrag.Bild.Transparent;
    bild.TransparenteFarbe = eintrag.Bild.TransparenteFarbe;
    eintrag = TBildeintrag{};
    eintrag.Kodierung = TBildkodierung::Bilddatei;
    eintrag.Kodierbyte = 2;
    eintrag.Dateiname = ansi;
    // The file's own bytes are kept beside the decoded picture, not encoded anew from it.
    eintrag.Dateidaten = bytes;
    eintrag.Bild = bild;
    return true;
}

// The number of elements is compared in the first condition, so that the loop below can use one
// index for both lists. Elements are matched by position: the same ones in another order are not
// equal.
bool TWerkstattdatei::GleicheWerte(const TSpielfelddaten& a, const TSpielfelddaten& b) {
    if (a.Version != b.Version || a.SpielfeldKennung != b.SpielfeldKennung || a.Zeitvorgabe != b.Zeitvorgabe ||
        a.Zeitbonus != b.Zeitbonus || a.HatNachfolger != b.HatNachfolger || a.ImmerWaehlbar != b.ImmerWaehlbar ||
        a.NachfolgerDatei != b.NachfolgerDatei || a.NachfolgerKennung != b.NachfolgerKennung ||
        a.FreispielListe != b.FreispielListe || a.Spielfeldart != b.Spielfeldart ||
        a.Ueberspringtext1 != b.Ueberspringtext1 || a.Ueberspringzahl != b.Ueberspringzahl ||
        a.Ueberspringtext2 != b.Ueberspringtext2 || a.Schrittdauer != b.Schrittdauer ||
        a.BilderlistenAdresse != b.BilderlistenAdresse || a.SchrittSound != b.SchrittSound ||
        a.UnfallSound != b.UnfallSound || a.ErsatzbilderAdresse != b.ErsatzbilderAdresse ||
        a.Elemente.size() != b.Elemente.size() || !(a.Startpositionen == b.Startpositionen))
        return false;
    // The column count of the grid is compared on its own, in addition to the grid's picture.
    if (Rasterspalten(a) != Rasterspalten(b) || !GleicheBilder(a.Raster, b.Raster) ||
        !GleicheBilder(a.Spielfeldbild, b.Spielfeldbild) || !GleicheBilder(a.Kopfbild, b.Kopfbild) ||
        !GleicheBilder(a.Koerperbild, b.Koerperbild))
        return false;
    for (size_t i = 0; i < a.Elemente.size(); ++i) {
        const auto& x = a.Elemente[i];
        const auto& y = b.Elemente[i];
        // A NaN is unequal to itself, so two NaNs in Leben are counted as equal here; NaN against
        // 3 still differs. Without this, SpielfeldBytes would refuse every playfield that holds a
        // NaN, since its own bytes would never read back as equal.
        if (x.Kennfarbe != y.Kennfarbe || !GleicheBilder(x.Bild, y.Bild) || x.Sound != y.Sound ||
            x.Punkte != y.Punkte || !(x.Leben == y.Leben || (x.Leben != x.Leben && y.Leben != y.Leben)) ||
            x.Art != y.Art)
            return false;
    }
    return true;
}
