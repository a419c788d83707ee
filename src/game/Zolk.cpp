// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zolk.h"

#include "common/Ansi.h"
#include "netz/Webadresse.h"
#include "Spielfeldpruefung.h"
#include "level/Spielfelddatei.h"

#include <QDir>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace {

// 32-bit sums and products that wrap, as the score arithmetic does.
int32_t Plus32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The neighbour of a head cell in a direction; nothing for direction 0 (or any other code) and
// where the coordinate would leave the 32-bit range.
std::optional<TZolkElemente> Ziel(uint8_t richtung, int32_t x, int32_t y) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    switch (richtung) {
    case 1:
        return x == max ? std::nullopt : std::optional(TZolkElemente(x + 1, y));
    case 2:
        return x == min ? std::nullopt : std::optional(TZolkElemente(x - 1, y));
    case 3:
        return y == min ? std::nullopt : std::optional(TZolkElemente(x, y - 1));
    case 4:
        return y == max ? std::nullopt : std::optional(TZolkElemente(x, y + 1));
    default:
        return std::nullopt;
    }
}

uint8_t Umgekehrt(uint8_t richtung) {
    switch (richtung) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 0;
    }
}

// A sound name from a playfield file names a file in the sound folder, nothing beyond it.
bool Klangdateiname(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char zeichen : name)
        if (zeichen == '/' || zeichen == '\\' || zeichen == ':' || static_cast<unsigned char>(zeichen) < 0x20)
            return false;
    return true;
}

// Tells the window that the controller works on a hand-over of the tick thread.
class TSchrittklammer {
public:
    explicit TSchrittklammer(TSpielfenster& fenster) : Fenster(fenster) { Fenster.SchrittBeginnt(); }
    ~TSchrittklammer() { Fenster.SchrittEndet(); }
    TSchrittklammer(const TSchrittklammer&) = delete;
    TSchrittklammer& operator=(const TSchrittklammer&) = delete;

private:
    TSpielfenster& Fenster;
};

} // namespace

TZolk::TZolk(TSpielordner ordner, TSpielfenster& fenster, TSpielernamenfrage& namensfrage, TKlang& klang,
             TBrowser browser, TUhr uhr)
    : Ordner(std::move(ordner)), Fenster(fenster), Klang(klang), Browser(std::move(browser)),
      Uhr(uhr ? std::move(uhr) : TUhr(JetztLokal)),
      Buch(Ordner.Leer() ? TBestenliste(namensfrage,
                                           [&fenster](const QString& text, const QString& titel) {
                                               return fenster.Meldung(text, titel);
                                           })
                            : TBestenliste(Ordner.Benutzer, namensfrage,
                                           [&fenster](const QString& text, const QString& titel) {
                                               return fenster.Meldung(text, titel);
                                           })),
      DasLevel(std::make_unique<TLevel>(
          Ordner, static_cast<TLevelsteuerung&>(*this),
          [&fenster](const QString& text, const QString& titel) { return fenster.Meldung(text, titel); })) {}

TZolk::~TZolk() {
    SpielLaeuft = false;
    if (Aktion != nullptr) {
        UhrSetzen(false);
        Aktion->Beenden();
    }
    WirdBeendet = true;
    if (Aktion != nullptr) {
        // The thread may wait for a hand-over right now: separated, it stops waiting and its
        // pending hand-over never reaches this controller.
        std::unique_ptr<TZolkAktion> aktion(Aktion);
        Aktion = nullptr;
        aktion->Trennen();
        aktion->wait();
    }
    DasLevel.reset();
}

void TZolk::SpielStarten() {
    const std::vector<std::string> spielliste = Fenster.Spielliste();
    if (spielliste.empty())
        return;
    ++Spielnummer;
    Punktzahl = 0;
    Lebenszahl = 3.0;
    Buch.NeuesSpiel();
    DasLevel->LevelNummer = 0;
    DasLevel->Freispiel = Fenster.Freispiel();
    DasLevel->HatNachfolger = false;
    PauseAufheben();
    Rueckblick = {};
    SpielLaeuft = NaechstesSpielfeld(Fenster.Leinwand());
    Startbereit = SpielLaeuft;
    Fenster.Neuzeichnen();
}

bool TZolk::EinzelspielStarten(const QString& pfad) {
    if (Aktion != nullptr)
        return false;
    ++Spielnummer;
    Punktzahl = 0;
    Lebenszahl = 3.0;
    Buch.NeuesSpiel();
    DasLevel->LevelNummer = 1;
    DasLevel->Freispiel = false;
    DasLevel->HatNachfolger = false;
    PauseAufheben();
    Startbereit = false;
    TLeinwand& leinwand = Fenster.Leinwand();
    SpielLaeuft = DasLevel->SpielfeldLesen(pfad, SpielfeldKennungstext, leinwand);
    if (!SpielLaeuft)
        return false;
    DasLevel->LevelZeigen(leinwand, QSize(Fenster.ClientBreite(), Fenster.ClientHoehe()));
    RichtungsCode = Startrichtung();
    Ausgang = TRundenausgang::Offen;
    Rundenstart = Uhr();
    UhrSetzen(true);
    return true;
}

bool TZolk::NaechstesSpielfeld(TLeinwand& leinwand) {
    if (DasLevel->LevelLaden(leinwand, Fenster.Spielliste(),
                             QSize(Fenster.ClientBreite(), Fenster.ClientHoehe()), Gedaechtnis))
        return true;
    SpielEnde();
    return false;
}

uint8_t TZolk::Startrichtung() const {
    return DasLevel->RichtungVomHals();
}

void TZolk::RundeStarten() {
    if (Aktion != nullptr || !SpielLaeuft)
        return;
    RichtungsCode = Startrichtung();
    Ausgang = TRundenausgang::Offen;
    PauseAufheben();
    Rundenstart = Uhr();
    Rueckblick = {};
    if (Startbereit) {
        // The line that asked for the start goes.
        Startbereit = false;
        Fenster.Neuzeichnen();
    }
    Takt->Schrittdauer.store(Schrittdauer());
    UhrSetzen(true);
    // Created suspended: set up, stored, then started. It deletes itself after its run.
    auto aktion = std::make_unique<TZolkAktion>(*this, Takt);
    Aktion = aktion.release();
    AktionsSpiel = Spielnummer;
    Aktion->start();
}

void TZolk::Pausieren() {
    if (Pause || Aktion == nullptr || !UhrLaeuft())
        return;
    Pause = true;
    Pausenbeginn = Uhr();
    Aktion->Anhalten(true);
    Fenster.Neuzeichnen();
}

void TZolk::Fortsetzen() {
    if (!Pause)
        return;
    Rundenstart += Uhr() - Pausenbeginn;
    Pause = false;
    if (Aktion != nullptr)
        Aktion->Anhalten(false);
    Fenster.Neuzeichnen();
}

void TZolk::PauseUmschalten() {
    if (Pause)
        Fortsetzen();
    else
        Pausieren();
}

void TZolk::PauseAufheben() {
    Pause = false;
    if (Aktion != nullptr)
        Aktion->Anhalten(false);
}

void TZolk::SchrittAusfuehren() {
    if (!UhrLaeuft() || Pause)
        return;
    const TSchrittklammer klammer(Fenster);
    // A step repaints only what it drew: its cells and the status values from `links` on.
    TLeinwand& leinwand = Fenster.LeinwandOhneNeuzeichnen();
    Zeichenzustand.StatusLinks = -1;
    Zeichenzustand.StatusRechts = -1;
    const TZolkElemente kopf = DasLevel->Kopf();
    if (const std::optional<TZolkElemente> ziel = Ziel(RichtungsCode, kopf.X(), kopf.Y()))
        Schritt(leinwand, kopf.X(), kopf.Y(), ziel->X(), ziel->Y());
    // The same text drawn again would give the same pixels.
    if (Zeichenzustand.GezeigteZeit.isEmpty() || Zeichenzustand.GezeigteZeit != Spielzeittext())
        SpielzeitZeichnen(leinwand);
    if (Zeichenzustand.StatusLinks < 0)
        return;
    const int rand = 3; // a glyph may reach a little past its text box
    Fenster.BereichNeuzeichnen(TRechteck{Zeichenzustand.StatusLinks - rand, StatusOben - rand,
                                         Zeichenzustand.StatusRechts + rand,
                                         StatusOben + leinwand.TextHoehe(QStringLiteral("0")) + rand});
}

void TZolk::Schritt(TLeinwand& leinwand, int32_t x, int32_t y, int32_t zielX, int32_t zielY) {
    TLevel& level = *DasLevel;
    TSpielfeldMatrix& matrix = level.Matrix();
    const int32_t code = matrix.Wert(zielX, zielY);
    if (code >= 0 && code != ZelleZolk && code != ZelleMauer) {
        const bool elementcode = code != ZelleFrei && code % 2 == 0;
        // The kinds do not change during a step, so the pointer stays valid.
        const TEntfernbaresElement* art = elementcode ? matrix.Element(code) : nullptr;
        level.HalsAnfuegen(x, y);
        if (art != nullptr) {
            level.KopfAufElementSetzen(zielX, zielY);
            Punktzahl = Plus32(Punktzahl, art->Punkte);
            Lebenszahl += art->Leben;
            if (art->Ziel)
                matrix.Zielanzahl = Plus32(matrix.Zielanzahl, -1);
            else if (art->Wiederkehrend)
                level.SchwanzZuElement(code);
            PunkteZeichnen(leinwand);
            KlangSpielen(art->Sound, false);
        } else {
            level.KopfSetzen(zielX, zielY);
            if (code == ZelleFrei || elementcode) {
                // An element code without a kind looks like the background and is taken as a
                // free cell; its entry leaves the element list.
                if (elementcode)
                    matrix.PositionEntfernen(zielX, zielY);
                level.SchwanzEntfernen();
                KlangSpielen(level.SchrittSound(), false);
            }
        }
        // As TLevel::Zeichnen, with only the changed cells copied and the points and lives
        // drawn only when they changed.
        const auto& z = Zeichenzustand;
        if (!z.WerteGezeigt || z.GezeigtePunkte != Punktzahl ||
            !(z.GezeigteLeben == Lebenszahl))
            PunkteZeichnen(leinwand);
        for (const TRechteck& bereich : level.GeaendertesZeichnen(leinwand))
            Fenster.BereichNeuzeichnen(bereich);
    } else if (code == ZelleZolk) {
        if (TZolkElemente(zielX, zielY) == level.Hals()) {
            // Back into the neck: the key is taken back and the snake goes on within this tick;
            // the re-run step makes the only completion check.
            RichtungsCode = Umgekehrt(RichtungsCode);
            if (RichtungsCode != 0) {
                SchrittAusfuehren();
                return;
            }
        } else {
            Lebenszahl -= 1.0;
            PunkteZeichnen(leinwand);
            LebenVerloren();
        }
    }
    if (matrix.Zielanzahl == 0)
        SpielfeldGeschafft();
}

void TZolk::SpielfeldGeschafft() {
    const uint32_t sekunden = ZeitInSekunden(Spielzeit());
    const uint32_t zeitbonus = (static_cast<uint32_t>(DasLevel->Zeitvorgabe()) - sekunden) *
                               static_cast<uint32_t>(DasLevel->Zeitbonus());
    const int32_t vorher = Punktzahl;
    Punktzahl = static_cast<int32_t>(static_cast<uint32_t>(Punktzahl) + zeitbonus);
    Punktzahl = PunkteMitLebensbonus(Punktzahl, Lebenszahl);
    Rueckblick = {TRundenausgang::Geschafft, Spielfeldname(Gedaechtnis.LetzteDatei),
                  static_cast<int64_t>(Punktzahl) - vorher};
    Buch.ErgebnisEintragen(static_cast<int32_t>(sekunden), DasLevel->SpielfeldKennung(), std::string());
    DasLevel->LevelNummer = Plus32(DasLevel->LevelNummer, 1);
    Ausgang = TRundenausgang::Geschafft;
    UhrSetzen(false);
    if (Aktion != nullptr)
        Aktion->Beenden();
}

int32_t TZolk::PunkteMitLebensbonus(int32_t punkte, double leben) {
    const double summe = static_cast<double>(punkte) + leben * 1000.0;
    if (std::isnan(summe))
        return punkte;
    if (!(summe < 2147483648.0))
        return std::numeric_limits<int32_t>::max();
    if (!(summe > -2147483649.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(summe);
}

void TZolk::LebenVerloren() {
    KlangSpielen(DasLevel->UnfallSound(), true);
    Ausgang = TRundenausgang::LebenVerloren;
    Rueckblick = {TRundenausgang::LebenVerloren, QString(), 0};
    UhrSetzen(false);
    if (Aktion != nullptr)
        Aktion->Beenden();
}

void TZolk::RundeBeendet() {
    const TSchrittklammer klammer(Fenster);
    if (SpielLaeuft && !WirdBeendet && AktionsSpiel == Spielnummer) {
        if (Lebenszahl > 0.0) {
            const int32_t n = DasLevel->LevelNummer;
            const auto eintraege = Fenster.Spielliste().size();
            if ((n > 0 && static_cast<uint64_t>(n) <= eintraege) || DasLevel->Freispiel) {
                if (NaechstesSpielfeld(Fenster.Leinwand())) {
                    Startbereit = true;
                    Fenster.Neuzeichnen();
                }
            } else {
                SpielEnde();
            }
        } else {
            SpielEnde();
        }
    }
    Pause = false;
    Aktion = nullptr;
}

void TZolk::SpielEnde() {
    SpielLaeuft = false;
    Startbereit = false;
    PauseAufheben();
    DasLevel->VerweiskarteLeeren();
    Buch.ErgebnisEintragen(Punktzahl, 0, DasLevel->FreispielListe());
    Fenster.Neuzeichnen();
}

void TZolk::SpielAbbrechen() {
    if (!SpielLaeuft)
        return;
    // The attempt stops before the game's result goes to the book, so that no step moves the
    // snake while the name prompt is open.
    UhrSetzen(false);
    if (Aktion != nullptr)
        Aktion->Beenden();
    SpielEnde();
    if (Aktion == nullptr)
        return;
    // Give the thread two step periods to deliver its last step and its hand-back. The stopped
    // thread does not sleep any more, so this usually ends as soon as it has handed back.
    using namespace std::chrono;
    const steady_clock::time_point frist =
        steady_clock::now() + milliseconds(2 * static_cast<uint64_t>(Schrittdauer()));
    for (;;) {
        Fenster.NachrichtenVerarbeiten();
        if (Aktion == nullptr || steady_clock::now() >= frist)
            break;
        std::this_thread::sleep_for(milliseconds(1));
    }
}

void TZolk::BestenlisteLoeschen() {
    if (Fenster.Meldung(QStringLiteral("Wollen Sie die Bestenliste wirklich löschen?"),
                        QStringLiteral("Bestenliste löschen")) != TAntwort::OK)
        return;
    Buch.ListeLeeren(Fenster.ListenKennung(), Fenster.ListenTitel());
    Fenster.Neuzeichnen();
}

void TZolk::LinkOeffnen(int x, int y) {
    const int32_t wert = DasLevel->VerweiswertAn(x, y);
    if (wert <= 0)
        return;
    const QUrl adresse = WebadresseLesen(AnsiZuText(DasLevel->Verweis(wert - 1)));
    if (adresse.isEmpty() || !Browser)
        return;
    Browser(adresse);
}

TCursorart TZolk::CursorBestimmen(int x, int y) const {
    return DasLevel->VerweiswertAn(x, y) > 0 ? TCursorart::Hand : TCursorart::Standard;
}

void TZolk::GroesseAnpassen() {
    DasLevel->AnzeigeBerechnen(QSize(Fenster.ClientBreite(), Fenster.ClientHoehe()));
}

std::vector<std::string> TZolk::ListenauswahlAktualisieren() const {
    return Buch.Auswahltitel();
}

int32_t TZolk::ListenNummer(const std::string& titel) const {
    return Buch.SpielfeldKennungVonTitel(titel);
}

void TZolk::ZeitlisteAnmelden(int32_t spielfeldKennung, const std::string& name) {
    Buch.ZeitlisteAnmelden(spielfeldKennung, name);
}

void TZolk::InternetOrdnerBereinigen() {
    ::InternetOrdnerBereinigen(Ordner.Benutzer, DasLevel->Herunterlader());
}

void TZolk::KlangSpielen(const std::string& datei, bool warten) {
    if (Ordner.Leer() || !Klangdateiname(datei))
        return;
    Klang.Abspielen(Ordner.Finden(QStringLiteral("Sound"), AnsiZuText(datei)), warten);
}
