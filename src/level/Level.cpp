// SPDX-License-Identifier: GPL-3.0-or-later
#include "Level.h"

#include "Grafik.h"
#include "Spielfelddatei.h"
#include "Spielfelddaten.h"
#include "common/Ansi.h"
#include "common/DateiLeser.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

// Netz starts with the base downloader, so the loading methods can call it without a null check.
TLevel::TLevel(TSpielordner ordner, TLevelsteuerung& steuerung, TMeldungsfenster meldung)
    : Ordner(std::move(ordner)), Steuerung(steuerung), Meldung(std::move(meldung)),
      Netz(std::make_unique<THerunterlader>()) {}

void TLevel::HerunterladerSetzen(std::unique_ptr<THerunterlader> herunterlader) {
    // A null pointer brings the base downloader back instead of leaving Netz empty.
    Netz = herunterlader ? std::move(herunterlader) : std::make_unique<THerunterlader>();
}

bool TLevel::LevelLaden(TLeinwand& leinwand, const std::vector<std::string>& spielliste, QSize client,
                        TLadegedaechtnis& gedaechtnis) {
    // The walk through the play list is one load with every playfield and picture it fetches:
    // one cancel ends all of it.
    const TLadeklammer ladung = Netz->LadungBeginnen();
    for (;;) {
        if (Freispiel && HatNachfolger) {
            // Loading the playfield has already replaced the successor fields with those of the
            // one after it. To play the same one again, its own file and identity number are put
            // back from the memory.
            if (gedaechtnis.LetzteNummer == LevelNummer) {
                // The same chain member again, after a lost life.
                Nachfolgerdatei = gedaechtnis.LetzteDatei;
                Nachfolgerkennung = gedaechtnis.LetzteKennung;
            }
            // The chain names no further file, so there is nothing to load.
            if (Nachfolgerdatei.empty())
                return false;
            gedaechtnis.LetzteDatei = Nachfolgerdatei;
            // SpielfeldLesen clears Freispielliste before it opens the file. The copy restores it
            // when the load fails; on success the new playfield's own list stands.
            const std::string liste = Freispielliste;
            if (!SpielfeldLesen(SpielfeldPfad(Nachfolgerdatei), SpielfeldKennungstext, leinwand)) {
                Freispielliste = liste;
                return false;
            }
            break;
        }
        if (LevelNummer == 0)
            LevelNummer = 1;
        // Level numbers count from 1, so number 1 is entry 0 of the list. Running past the last
        // entry ends the walk.
        if (LevelNummer < 1 || static_cast<uint64_t>(LevelNummer) > spielliste.size())
            return false;
        gedaechtnis.LetzteDatei = spielliste[static_cast<size_t>(LevelNummer) - 1];
        if (SpielfeldLesen(SpielfeldPfad(gedaechtnis.LetzteDatei), SpielfeldKennungstext, leinwand))
            break;
        // After a cancel the failure says nothing about this playfield, so the walk stops here and
        // LevelNummer stays on it.
        if (Netz->LadungBeendet())
            return false;
        // A playfield that cannot be loaded is skipped. LevelNummer itself moves on, so afterwards
        // it names the one really loaded.
        ++LevelNummer;
    }
    // Number and identity are remembered only after success; LetzteDatei was set before the
    // attempt. Kennung already belongs to the new playfield here.
    gedaechtnis.LetzteNummer = LevelNummer;
    gedaechtnis.LetzteKennung = Kennung;
    LevelZeigen(leinwand, client);
    return true;
}

// Expects a playfield taken over by SpielfeldUebernehmen. The snake is set up first, because
// KopfZelle and the body cells come from there.
void TLevel::LevelZeigen(TLeinwand& leinwand, QSize client) {
    Steuerung.RichtungSetzen(1);
    ZolkAufstellen();
    ZolkZeichnen();
    Steuerung.RichtungSetzen(Steuerung.Startrichtung());
    // The head was drawn once for direction 1. Its cell is put back before the second drawing, so
    // that no trace of that head stays under the one for the start direction.
    ZelleWiederherstellen(KopfZelle.X(), KopfZelle.Y());
    ZolkZeichnen();
    Steuerung.LevelwerteZeichnen(leinwand);
    AnzeigeBerechnen(client);
}

namespace {

// A snake needs a head and a neck: start cell 0 only orients the tail, so three are the least.
// Start cells outside the grid are played as they are: every cell access is bounds-checked.
bool SchlangeMoeglich(const TSpielfelddaten& daten) {
    return daten.Startpositionen.size() >= 3;
}

} // namespace

bool TLevel::SpielfeldLesen(const QString& pfad, std::string_view kennung, TLeinwand&) {
    // A playfield with its picture list and replacement list is one load.
    const TLadeklammer ladung = Netz->LadungBeginnen();
    // Cleared before anything can fail, so every failed read leaves it empty; LevelLaden saves it
    // where it is still needed.
    Freispielliste.clear();
    std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(pfad);
    if (!datei)
        return false;
    const QByteArray bytes = datei->Bytes(datei->Rest());

    TSpielfelddaten daten;
    // A version-0 file holds no successor fields; the level's stay as they are.
    daten.HatNachfolger = HatNachfolger;
    daten.NachfolgerDatei = Nachfolgerdatei;
    daten.NachfolgerKennung = Nachfolgerkennung;
    // In a chain the file must carry the identity number its predecessor announced. Outside a
    // chain any number is accepted.
    const bool pruefen = Freispiel && HatNachfolger;
    const int32_t erwartet = Nachfolgerkennung;
    const TLesestand stand = SpielfeldDekodieren(
        bytes, kennung, daten, [&](int32_t gelesen) { return !pruefen || gelesen == erwartet; });
    switch (stand) {
    case TLesestand::Gelesen:
        break;
    // These two end quietly, while the cases below tell the player that the file could not be
    // opened.
    case TLesestand::Abgelehnt:
    case TLesestand::LeeresRaster:
        return false;
    case TLesestand::FalscheKennung:
    case TLesestand::FalscheVersion:
    case TLesestand::Defekt:
        OeffnenFehlerMelden(Meldung, pfad);
        return false;
    }

    // Checked before the takeover, so a file with too few start cells does not replace the present
    // playfield's values.
    if (!SchlangeMoeglich(daten)) {
        OeffnenFehlerMelden(Meldung, pfad);
        return false;
    }
    return SpielfeldUebernehmen(daten, pfad);
}

// Everything that can fail comes first, working on local copies; the level's values are replaced
// only after the last check. The link map and link targets are the exception, as BilderLaden
// renews them at once.
bool TLevel::SpielfeldUebernehmen(TSpielfelddaten& daten, const QString& pfad) {
    TBild bild = daten.Spielfeldbild.Bild;
    bild.Transparent = false;
    // The listed pictures are drawn into `bild` before it is copied to the surfaces below, so they
    // become part of the background under the elements.
    switch (BilderLaden(daten.BilderlistenAdresse, bild)) {
    case TBilderstand::Bereit:
        break;
    case TBilderstand::Fehlgeschlagen:
        return false;
    case TBilderstand::Defekt:
        OeffnenFehlerMelden(Meldung, pfad);
        return false;
    }
    std::vector<TEntfernbaresElement> arten;
    for (const TSpielfelddaten::TElementeintrag& eintrag : daten.Elemente) {
        // Made anew for each entry, because its constructor creates a picture of its own. Copies
        // of one object would share a single picture, and the assignment below would overwrite it
        // for all kinds.
        TEntfernbaresElement art;
        *art.Elementbild = eintrag.Bild.Bild;
        art.Kennfarbe = eintrag.Kennfarbe;
        art.Punkte = eintrag.Punkte;
        art.Leben = eintrag.Leben;
        art.ArtSetzen(eintrag.Art);
        art.Sound = eintrag.Sound;
        arten.push_back(std::move(art));
    }
    // Must come before the kinds are handed to Spielfeld and drawn, so that the first drawing
    // already shows the replacements.
    if (!ErsatzbilderLaden(daten.ErsatzbilderAdresse, arten)) {
        OeffnenFehlerMelden(Meldung, pfad);
        return false;
    }
    // The player gave up the load (or its time ran out) while its pictures came: the playfield
    // is not shown half drawn.
    if (Netz->LadungBeendet())
        return false;

    Kennung = daten.SpielfeldKennung;
    Vorgabe = daten.Zeitvorgabe;
    Bonus = daten.Zeitbonus;
    HatNachfolger = daten.HatNachfolger;
    Nachfolgerdatei = daten.NachfolgerDatei;
    Nachfolgerkennung = daten.NachfolgerKennung;
    Freispielliste = daten.FreispielListe;
    Dauer = daten.Schrittdauer;
    Schrittklang = daten.SchrittSound;
    Unfallklang = daten.UnfallSound;

    // The old playfield is emptied first, then the grid is taken over and searched, since the
    // search needs the cells in place. The kinds follow further down, before the elements are
    // drawn.
    Spielfeld.Leeren();
    Spielfeld.RasterUebernehmen(daten.Raster.Bild, Rasterspalten(daten));
    Spielfeld.PositionenSuchen();

    Breite = static_cast<uint32_t>(bild.Breite());
    Hoehe = static_cast<uint32_t>(bild.Hoehe());
    Zelle = static_cast<uint32_t>(::Zellgroesse(daten));
    Quelle = TRechteck{0, 0, bild.Breite(), bild.Hoehe()};

    // Three surfaces of one size: HintergrundBild stays free of elements and serves to erase them,
    // ElementBild carries them, and ArbeitsBild starts as a copy of the latter.
    HintergrundBild = bild;
    ElementBild = bild;
    for (const TEntfernbaresElement& art : arten)
        Spielfeld.ElementHinzufuegen(art);
    TLeinwand elemente(ElementBild.Bilddaten());
    Spielfeld.ElementeZeichnen(elemente, static_cast<int32_t>(Zelle));
    ArbeitsBild = ElementBild;

    // Counted after the kinds are in, since the goal flag belongs to the kind and not to the grid
    // cell.
    Spielfeld.ZieleZaehlen();

    KopfBild = daten.Kopfbild.Bild;
    TGrafik::DrehungenErzeugen(KopfBild, KopfDrehungen);
    KoerperBild = daten.Koerperbild.Bild;
    TGrafik::DrehungenErzeugen(KoerperBild, KoerperDrehungen);
    KopfVorlage = KopfBild.Zeichenvorlage();
    // Emptied with the change of pictures, so that no template of the previous playfield's snake
    // is used again.
    KopfVorlagen = {};
    KoerperVorlagen = {};

    // Only stored here; ZolkAufstellen puts the snake on the grid.
    Startzellen = daten.Startpositionen;
    return true;
}

// Turns a play-list name into a path. With a dot it is a file looked up in Spielfelder, as
// "Wald.spf"; without one it is an Internet playfield, so "Wald" becomes
// Spielfelder/Internet/Wald.spf. A refused name gives an empty path.
QString TLevel::SpielfeldPfad(const std::string& name) {
    if (name.empty() || name == "..")
        return {};
    // The cast matters where char is signed: letters from 0x80 up, such as umlauts, would be
    // negative and count as control characters.
    for (const char zeichen : name) {
        // Folder separators, drive colons and control characters name no playfield of ours.
        if (zeichen == '/' || zeichen == '\\' || zeichen == ':' || static_cast<unsigned char>(zeichen) < 0x20)
            return {};
    }
    const QString text = AnsiZuText(name);
    if (name.find('.') != std::string::npos)
        return Ordner.Finden(QStringLiteral("Spielfelder"), text);
    const QString pfad =
        Ordner.BenutzerDatei(QStringLiteral("Spielfelder/Internet/") + text + QStringLiteral(".spf"));
    // Fetched only when no file is there yet. The result is not needed: after a failure the path
    // is returned all the same, and opening it fails in SpielfeldLesen.
    if (!QFileInfo::exists(pfad))
        Netz->SpielfeldHolen(name, pfad);
    return pfad;
}

std::string TLevel::SpielfeldAdresse(const std::string& name) {
    return Netz->SpielfeldAdresse(name);
}

TBilderstand TLevel::BilderLaden(const std::string& adresse, TBild& bild) {
    // Map and targets are renewed before the early return, so a playfield without a picture list
    // does not keep the links of the previous one.
    Karte.NeueGroesse(bild.Breite(), bild.Hoehe());
    Ziele.clear();
    if (adresse.empty())
        return TBilderstand::Bereit;
    return Netz->BilderHolen(adresse, bild, Karte, Ziele);
}

bool TLevel::ErsatzbilderLaden(const std::string& adresse, std::vector<TEntfernbaresElement>& arten) {
    // No address means nothing to replace and counts as success.
    return adresse.empty() || Netz->ErsatzbilderHolen(adresse, arten);
}

// Spreads the start cells: with five, cell 0 becomes Spur, cells 1 to 3 the body from tail to
// neck, cell 4 the head. Body cells are marked in the grid; the head cell is not marked here.
void TLevel::ZolkAufstellen() {
    KoerperZellen.clear();
    const size_t n = Startzellen.size();
    if (n >= 1)
        Spur = Startzellen[0];
    // Written as i + 1 < n because n - 1 would wrap around for an empty list.
    for (size_t i = 1; i + 1 < n; ++i) {
        KoerperZellen.push_back(Startzellen[i]);
        Spielfeld.Setzen(Startzellen[i].X(), Startzellen[i].Y(), ZelleZolk);
    }
    if (n >= 2)
        KopfZelle = Startzellen[n - 1];
}

void TLevel::HalsAnfuegen(int32_t x, int32_t y) {
    // Taken before the new part is appended; afterwards Hals() would return the new part itself,
    // and it would be drawn as its own predecessor.
    const TZolkElemente vorgaenger = Hals();
    ZelleWiederherstellen(x, y);
    KoerperZellen.emplace_back(x, y);
    Spielfeld.Setzen(x, y, ZelleZolk);
    KoerperteilZeichnen(x, y, vorgaenger.X(), vorgaenger.Y());
}

void TLevel::SchwanzEntfernen() {
    if (KoerperZellen.empty())
        return;
    // A copy, since pop_front destroys the element while its coordinates are still needed.
    const TZolkElemente schwanz = KoerperZellen.front();
    ZelleWiederherstellen(schwanz.X(), schwanz.Y());
    // Spur keeps the cell the tail has just left. Hals() falls back on it when no body is left.
    Spur = schwanz;
    KoerperZellen.pop_front();
    Spielfeld.Setzen(schwanz.X(), schwanz.Y(), ZelleFrei);
}

void TLevel::SchwanzZuElement(int32_t code) {
    if (KoerperZellen.empty())
        return;
    const TZolkElemente schwanz = KoerperZellen.front();
    Spur = schwanz;
    KoerperZellen.pop_front();
    Spielfeld.Setzen(schwanz.X(), schwanz.Y(), code);
    // Lists the cell as an element position, so that ElementAbnehmen can find it when the element
    // is removed.
    Spielfeld.PositionMerken(schwanz.X(), schwanz.Y());
    TLeinwand elemente(ElementBild.Bilddaten());
    Spielfeld.ElementZeichnen(elemente, static_cast<int32_t>(Zelle), code, schwanz.X(), schwanz.Y());
    // Unlike in SchwanzEntfernen this comes last: the element has to be on ElementBild before the
    // cell is restored, or it would not show.
    ZelleWiederherstellen(schwanz.X(), schwanz.Y());
}

// Removes an element from the position list and from ElementBild by copying the bare background
// over its cell. What is on show is left to the caller. Without a listed element it changes
// nothing and returns false.
bool TLevel::ElementAbnehmen(int32_t x, int32_t y) {
    if (Spielfeld.PositionEntfernen(x, y) == TZolkElemente(-1, -1))
        return false;
    const TRechteck zelle = Zellrechteck(x, y);
    TLeinwand(ElementBild.Bilddaten()).Kopieren(zelle, HintergrundBild.Bilddaten(), zelle);
    return true;
}

void TLevel::KopfAufElementSetzen(int32_t x, int32_t y) {
    // The cell needs restoring only when an element vanished from it; the head is set in either
    // case.
    if (ElementAbnehmen(x, y))
        ZelleWiederherstellen(x, y);
    KopfSetzen(x, y);
}

void TLevel::ElementEntfernen(int32_t x, int32_t y) {
    if (!ElementAbnehmen(x, y))
        return;
    if (TZolkElemente(x, y) == KopfZelle) {
        // Only this cell of the element surface changed, and the head stands on it: the renewed
        // surface differs from the present one in this cell alone.
        ZelleWiederherstellen(x, y);
        KopfSetzen(x, y);
        return;
    }
    // The head is elsewhere, so the surface is renewed as a whole.
    FlaecheErneuern();
}

TZolkElemente TLevel::Hals() const {
    // The body runs from tail (front) to neck (back). Without a body, the cell last left behind
    // stands in for the neck.
    return KoerperZellen.empty() ? Spur : KoerperZellen.back();
}

// Gives the direction from neck to head: 1 right, 2 left, 3 up, 4 down, 0 when both share a cell.
// Head (5, 3) and neck (4, 3) give dx = 1 and so 1. When the cells differ both ways, the
// horizontal part decides.
uint8_t TLevel::RichtungVomHals() const {
    const TZolkElemente hals = Hals();
    // Taken in 64 bits because start cells may lie anywhere, and the difference of two int32 can
    // overflow.
    const int64_t dx = int64_t{KopfZelle.X()} - hals.X();
    const int64_t dy = int64_t{KopfZelle.Y()} - hals.Y();
    if (dx != 0)
        return dx > 0 ? 1 : 2;
    if (dy != 0)
        return dy > 0 ? 4 : 3;
    return 0;
}

std::string TLevel::Verweis(int32_t nummer) const {
    // Numbers count from 0, while the link map holds number + 1. A map value of 0 less one is -1
    // and gives an empty string here.
    if (nummer < 0 || static_cast<uint64_t>(nummer) >= Ziele.size())
        return {};
    return Ziele[static_cast<size_t>(nummer)];
}

int32_t TLevel::VerweiswertAn(int fensterX, int fensterY) const {
    const TRechteck& a = Anzeigebereich;
    if (!a.Enthaelt(fensterX, fensterY))
        return 0;
    // Scales from the shown size back to the picture: with Links 100, a shown width of 800 and
    // Breite 400, window x 500 becomes 400 * 400 / 800 = 200. Multiplying before dividing keeps
    // the precision, and 64 bits hold the product.
    const int64_t x = (int64_t{fensterX} - a.Links) * Breite / a.Breite();
    const int64_t y = (int64_t{fensterY} - a.Oben) * Hoehe / a.Hoehe();
    const int32_t wert = Karte.Farbwert(static_cast<int>(x), static_cast<int>(y));
    // Negative values count as no link, so callers see 0 or a link number + 1.
    return wert < 0 ? 0 : wert;
}

void TLevel::VerweiskarteLeeren() {
    // Opaque black has colour parts of 0, which means no link. Ziele keeps its entries, but no
    // point of the map leads to them any more.
    if (!Karte.Leer())
        Karte.Bilddaten().fill(0xFF000000u);
}
