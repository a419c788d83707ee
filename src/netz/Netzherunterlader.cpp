// SPDX-License-Identifier: GPL-3.0-or-later
#include "Netzherunterlader.h"

#include "level/Bilderliste.h"
#include "level/Ersatzbilderliste.h"
#include "level/Grafik.h"
#include "level/Spielfelddatei.h"
#include "common/Ansi.h"
#include "common/DateiSchreiber.h"
#include "common/Leinwand.h"
#include "common/Spielordner.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace {

// Fetches and decodes one picture of a list within the list's pixel budget.
bool BildHolen(const TAbruf& abruf, const std::string& adresse, TBild& bild, TBildgrenzen& grenzen) {
    const std::optional<QByteArray> daten = abruf(adresse, Downloadgrenze::Bild);
    return daten && TGrafik::BildDekodieren(*daten, AdressEndung(adresse), bild, grenzen);
}

} // namespace

QByteArray AdressEndung(const std::string& adresse) {
    const QString pfad = QUrl(AnsiZuText(adresse)).path();
    return TGrafik::Endung(TextZuAnsi(pfad));
}

TNetzherunterlader::TNetzherunterlader(TAbruf abruf, TKatalogauskunft katalog, TLadesteuerung ladung)
    : Abruf(std::move(abruf)), Katalog(std::move(katalog)), Ladung(std::move(ladung)) {}

TLadeklammer TNetzherunterlader::LadungBeginnen() {
    return Ladung.Beginnen ? Ladung.Beginnen() : TLadeklammer();
}

bool TNetzherunterlader::LadungBeendet() const {
    return Ladung.Beendet && Ladung.Beendet();
}

std::string TNetzherunterlader::SpielfeldAdresse(const std::string& name) {
    return Katalog.Adresse ? Katalog.Adresse(name) : std::string();
}

bool TNetzherunterlader::KatalogVollstaendig() const {
    return Katalog.Vollstaendig && Katalog.Vollstaendig();
}

bool TNetzherunterlader::SpielfeldHolen(const std::string& name, const QString& pfad) {
    const std::string adresse = SpielfeldAdresse(name);
    if (adresse.empty() || LadungBeendet())
        return false;
    const QString ordner = QFileInfo(pfad).absolutePath();
    // The download lands in the download folder itself: a link in its place, or in the place of
    // the file, could send it anywhere.
    if (!DownloadordnerEigen(ordner) || QFileInfo(pfad).isSymLink() || !QDir().mkpath(ordner))
        return false;
    const std::optional<QByteArray> daten = Abruf(adresse, Downloadgrenze::Spielfeld);
    if (!daten)
        return false;
    // Only a file the game can read is kept: a cut or foreign body is fetched again next time.
    TSpielfelddaten pruefling;
    if (SpielfeldDekodieren(*daten, SpielfeldKennungstext, pruefling) != TLesestand::Gelesen)
        return false;
    // The fetch took its time: the folder is checked again, and the file is replaced by a new
    // one, whatever link may stand at its name by now.
    if (!DownloadordnerEigen(ordner))
        return false;
    TDateiSchreiber datei;
    datei.Bytes(*daten);
    return datei.Ersetzen(pfad);
}

TBilderstand TNetzherunterlader::BilderHolen(const std::string& adresse, TBild& bild, TBild& verweiskarte,
                                             std::vector<std::string>& verweise) {
    const TLadeklammer ladung = LadungBeginnen();
    const std::optional<QByteArray> daten = Abruf(adresse, Downloadgrenze::Liste);
    if (!daten)
        return TBilderstand::Fehlgeschlagen;
    const TBilderliste liste = TBilderliste::Lesen(*daten);
    if (liste.Stand == TListenstand::Abgebrochen)
        return TBilderstand::Defekt;
    if (liste.Stand != TListenstand::Gelesen)
        return TBilderstand::Fehlgeschlagen;

    TBildgrenzen grenzen;
    TLeinwand leinwand(bild.Bilddaten());
    TLeinwand karte(verweiskarte.Bilddaten());
    bool einesGeladen = false;
    for (size_t i = 0; i < liste.Eintraege.size(); ++i) {
        const TBildverweis& eintrag = liste.Eintraege[i];
        // Link number i belongs to entry i, whether or not its picture comes.
        verweise.push_back(eintrag.Verweis);
        TBild teil;
        if (LadungBeendet() || !BildHolen(Abruf, eintrag.Adresse, teil, grenzen))
            continue;
        einesGeladen = true;
        const TRechteck sichtbar = leinwand.BildStreckenGeschnitten(eintrag.X, eintrag.Y, eintrag.Breite,
                                                                   eintrag.Hoehe, teil);
        karte.Pinselfarbe = static_cast<TFarbe>(i + 1);
        karte.RechteckFuellen(sichtbar);
    }
    return einesGeladen ? TBilderstand::Bereit : TBilderstand::Fehlgeschlagen;
}

bool TNetzherunterlader::ErsatzbilderHolen(const std::string& adresse, std::vector<TEntfernbaresElement>& elemente) {
    const TLadeklammer ladung = LadungBeginnen();
    const std::optional<QByteArray> daten = Abruf(adresse, Downloadgrenze::Liste);
    if (!daten)
        return true;
    const TErsatzbilderliste liste = TErsatzbilderliste::Lesen(*daten);
    if (liste.Stand == TListenstand::Abgebrochen)
        return false;
    TBildgrenzen grenzen;
    for (const TErsatzbild& eintrag : liste.Eintraege) {
        if (LadungBeendet())
            break;
        TEntfernbaresElement* art = nullptr;
        for (TEntfernbaresElement& e : elemente) {
            if (e.Kennfarbe == eintrag.Elementcode) {
                art = &e;
                break;
            }
        }
        if (!art)
            continue; // no such kind: nothing is fetched
        TBild neu;
        if (!BildHolen(Abruf, eintrag.Adresse, neu, grenzen))
            continue;
        TBild& ziel = *art->Elementbild;
        TLeinwand(ziel.Bilddaten()).BildStrecken({0, 0, ziel.Breite(), ziel.Hoehe()}, neu);
        ziel.Transparent = eintrag.Transparent;
        ziel.TransparenteFarbe = static_cast<TFarbe>(eintrag.TransparenteFarbe);
    }
    return true;
}
