// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bestenliste.h"

#include "Spielernamenfrage.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <new>

namespace {

// Holds the points list, one time list per playfield number and the free-play lists by name, and
// keeps them in step with one file. The constructor with a folder loads that file; each accepted
// result and each clearing writes it again, and the destructor writes it last. Time lists are
// found through Zeitindex, whose pointers lead into the Zeiten deque: appending leaves them valid,
// removing does not, so each removal or load must rebuild the index. Empty lists may stay in
// memory during the run but are never written.
constexpr int32_t Dateiversion = 1;

// Reads count-prefixed list blocks, as many as the count promises and the file still holds.
template <class TListe> void ListenLesen(TDateiLeser& datei, std::deque<TListe>& listen) {
    // The count is taken as unsigned, so a stored -1 becomes 4294967295; the end-of-file test then
    // ends the loop, not the count.
    const auto anzahl = static_cast<uint32_t>(datei.Int32());
    for (uint32_t i = 0; i < anzahl && !datei.AmEnde(); ++i)
        listen.emplace_back().Lesen(datei);
}

// Writes the lists that have entries: the empty ones are not stored.
template <class TListe> bool ListenSchreiben(TDateiSchreiber& datei, const std::deque<TListe>& listen) {
    // Must use the same test as the loop below, since the reader expects exactly as many blocks as
    // this count promises.
    const auto anzahl = std::count_if(listen.begin(), listen.end(), [](const TListe& l) { return l.HatEintraege(); });
    if (static_cast<uint64_t>(anzahl) > std::numeric_limits<uint32_t>::max())
        return false;
    datei.Int32(static_cast<int32_t>(static_cast<uint32_t>(anzahl)));
    bool ok = true;
    for (const TListe& liste : listen) {
        // Schreiben stands before `&& ok`, so the remaining lists are still written after one has
        // failed.
        if (liste.HatEintraege())
            ok = liste.Schreiben(datei) && ok;
    }
    return ok;
}

} // namespace

TBestenliste::TBestenliste(QString ordner, TSpielernamenfrage& namensfrage, TMeldungsfenster meldung)
    : Datei(QDir(ordner).filePath(QStringLiteral("Bestenliste.dat"))), Namensfrage(namensfrage),
      Meldung(std::move(meldung)) {
    Laden(Datei, BestenlisteKennung);
}

// Datei stays empty here, which makes Sichern and the destructor return before they touch the
// disk.
TBestenliste::TBestenliste(TSpielernamenfrage& namensfrage, TMeldungsfenster meldung)
    : Namensfrage(namensfrage), Meldung(std::move(meldung)) {}

TBestenliste::~TBestenliste() {
    if (Datei.isEmpty())
        return;
    bool gespeichert = false;
    // An exception leaving a destructor would end the program, so running out of memory counts as
    // a failed save.
    try {
        gespeichert = Speichern(Datei, BestenlisteKennung);
    } catch (const std::bad_alloc&) {
    }
    // The results of the run would be lost without a word otherwise.
    if (Gesichert)
        Gesichert(Datei, gespeichert);
    else if (!gespeichert)
        SpeichernFehlerMelden(Meldung, Datei);
}

// A missing file is a success without a message, as on a first start; a file that can't be opened
// or read is reported.
bool TBestenliste::Laden(const QString& pfad, std::string_view kennung) {
    // A folder in the file's place counts as no file; the save at the end will say it fails.
    if (!QFileInfo(pfad).isFile())
        return true;
    std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(pfad);
    const bool gelesen = datei && Lesen(*datei, kennung);
    if (!gelesen)
        OeffnenFehlerMelden(Meldung, pfad);
    return gelesen;
}

bool TBestenliste::AusDatenLaden(const QByteArray& daten, std::string_view kennung) {
    TDateiLeser datei(daten);
    return Lesen(datei, kennung);
}

// ListenLesen appends, so lists already in the book stay in front of those read here.
bool TBestenliste::Lesen(TDateiLeser& datei, std::string_view kennung) {
    // The lists read so far count, whether the file ends well or not.
    struct TIndexNachLesen {
        TBestenliste& Buch;
        // Runs on every way out, the early returns and the caught exception included, so that the
        // index also covers the lists of a file that broke off.
        ~TIndexNachLesen() { Buch.ZeitindexAufbauen(); }
    } indexNachLesen{*this};
    try {
        if (!datei.KennungPruefen(kennung))
            return false;
        const auto version = static_cast<uint32_t>(datei.Int32());
        // The unsigned comparison turns away negative versions along with newer ones: -1 becomes
        // 4294967295, which is above 1.
        if (version > static_cast<uint32_t>(Dateiversion))
            return false;
        Punkte.Lesen(datei);
        ListenLesen(datei, Zeiten);
        // Version 0 ends after the time lists; reading on would look for a block it does not have.
        if (version >= 1)
            ListenLesen(datei, Freispiele);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The order of version, points, time lists and free-play lists must match Lesen, because the
// blocks carry no mark here that tells them apart.
bool TBestenliste::Schreiben(TDateiSchreiber& datei, std::string_view kennung) const {
    bool ok = datei.KennungSchreiben(kennung);
    datei.Int32(Dateiversion);
    ok = Punkte.Schreiben(datei) && ok;
    ok = ListenSchreiben(datei, Zeiten) && ok;
    ok = ListenSchreiben(datei, Freispiele) && ok;
    return ok;
}

bool TBestenliste::Speichern(const QString& pfad, std::string_view kennung) {
    // Removes lists from memory too, so references and pointers to lists taken before this call
    // must not be used after it.
    LeereListenEntfernen();
    TDateiSchreiber datei;
    // A record that could not be encoded must not replace a good file.
    if (!Schreiben(datei, kennung))
        return false;
    return datei.Speichern(pfad);
}

QByteArray TBestenliste::Daten(std::string_view kennung) {
    LeereListenEntfernen();
    TDateiSchreiber datei;
    Schreiben(datei, kennung);
    return datei.Inhalt();
}

void TBestenliste::NeuesSpiel() {
    Namensfrage.Gefragt = false;
    Punkte.MarkierungenLoeschen();
    for (TZeitBestenliste& liste : Zeiten)
        liste.MarkierungenLoeschen();
    for (TFreispielPunktzahlBestenliste& liste : Freispiele)
        liste.MarkierungenLoeschen();
}

void TBestenliste::ErgebnisEintragen(int32_t wert, int32_t spielfeldKennung,
                                     const std::string& freispielliste) {
    // Zero and negative values are no result; past this test the cast to unsigned keeps the value.
    if (wert <= 0)
        return;
    const auto ergebnis = static_cast<uint32_t>(wert);
    // Number 0 stands for the points list. A value of 120 for playfield 7 goes to time list 7
    // instead, and also to the free-play list if one is named. Without a registered list 7 nothing
    // is entered or saved.
    if (spielfeldKennung == 0) {
        Punkte.Eintragen(ergebnis, Namensfrage);
    } else {
        TZeitBestenliste* zeitliste = ZeitlisteSuchen(spielfeldKennung);
        if (!zeitliste)
            return;
        zeitliste->Eintragen(ergebnis, Namensfrage);
    }
    if (!freispielliste.empty())
        FreispiellisteHolen(freispielliste).Eintragen(ergebnis, Namensfrage);
    Sichern();
}

// Unlike Speichern it leaves empty lists in memory: a playfield's registered list must survive
// until its first result, or ErgebnisEintragen would drop that result. A failure shows no message
// window here; the destructor tries once more.
bool TBestenliste::Sichern() const {
    if (Datei.isEmpty())
        return false;
    bool gespeichert = false;
    try {
        TDateiSchreiber datei;
        gespeichert = Schreiben(datei, BestenlisteKennung) && datei.Speichern(Datei);
    } catch (const std::bad_alloc&) {
    }
    if (Gesichert)
        Gesichert(Datei, gespeichert);
    return gespeichert;
}

void TBestenliste::ZeitlisteAnmelden(int32_t spielfeldKennung, const std::string& name) {
    if (TZeitBestenliste* liste = ZeitlisteSuchen(spielfeldKennung)) {
        liste->Name = name;
        return;
    }
    // The deque does not move its elements when it grows at the end, so the pointers already in
    // Zeitindex stay valid.
    TZeitBestenliste& neu = Zeiten.emplace_back();
    neu.SpielfeldKennung = spielfeldKennung;
    neu.Name = name;
    Zeitindex.emplace(spielfeldKennung, &neu);
}

void TBestenliste::FreispiellisteAnmelden(const std::string& name) {
    FreispiellisteHolen(name);
}

bool TBestenliste::ListeHatEintraege(int32_t listenKennung, const std::string& listenTitel) {
    if (listenKennung != 0) {
        const TZeitBestenliste* liste = ZeitlisteSuchen(listenKennung);
        return liste && liste->HatEintraege();
    }
    if (listenTitel == PunktelisteTitel)
        return Punkte.HatEintraege();
    // Asking for an unknown title creates an empty list of that name, which Auswahltitel then
    // offers until the empty lists are removed.
    return FreispiellisteHolen(listenTitel).HatEintraege();
}

void TBestenliste::ListeLeeren(int32_t listenKennung, const std::string& listenTitel) {
    if (listenKennung != 0) {
        if (TZeitBestenliste* liste = ZeitlisteSuchen(listenKennung))
            liste->Leeren();
    } else if (listenTitel == PunktelisteTitel) {
        Punkte.Leeren();
    } else {
        FreispiellisteHolen(listenTitel).Leeren();
    }
    // The emptied list stays in memory, but the file written here no longer contains it.
    Sichern();
}

void TBestenliste::ListeZeichnen(TLeinwand& leinwand, int32_t listenKennung, const std::string& listenTitel) {
    if (listenKennung != 0) {
        // A time list that is gone (dropped empty at the last save) falls back to the points.
        if (const TZeitBestenliste* liste = ZeitlisteSuchen(listenKennung))
            liste->Zeichnen(leinwand);
        else
            Punkte.Zeichnen(leinwand);
    } else if (listenTitel == PunktelisteTitel) {
        Punkte.Zeichnen(leinwand);
    } else {
        FreispiellisteHolen(listenTitel).Zeichnen(leinwand);
    }
}

std::vector<std::string> TBestenliste::Auswahltitel() const {
    std::vector<std::string> titel{std::string(PunktelisteTitel)};
    for (const TFreispielPunktzahlBestenliste& liste : Freispiele)
        titel.push_back(liste.Name);
    for (const TZeitBestenliste& liste : Zeiten)
        titel.push_back(liste.Name);
    return titel;
}

int32_t TBestenliste::SpielfeldKennungVonTitel(const std::string& titel) const {
    if (titel == PunktelisteTitel)
        return 0;
    const auto gleichnamig = [&titel](const auto& liste) { return liste.Name == titel; };
    // Free-play lists go before time lists, as in Auswahltitel. If both have a list "Sumpf", the
    // result is 0 and the caller's title then selects the free-play one.
    if (std::any_of(Freispiele.begin(), Freispiele.end(), gleichnamig))
        return 0;
    const auto zeitliste = std::find_if(Zeiten.begin(), Zeiten.end(), gleichnamig);
    return zeitliste != Zeiten.end() ? zeitliste->SpielfeldKennung : 0;
}

TZeitBestenliste* TBestenliste::ZeitlisteSuchen(int32_t spielfeldKennung) {
    const auto liste = Zeitindex.find(spielfeldKennung);
    return liste != Zeitindex.end() ? liste->second : nullptr;
}

void TBestenliste::ZeitindexAufbauen() {
    Zeitindex.clear();
    Zeitindex.reserve(Zeiten.size());
    // emplace keeps the first list of a number, as a search from the front finds it.
    for (TZeitBestenliste& liste : Zeiten)
        Zeitindex.emplace(liste.SpielfeldKennung, &liste);
}

TFreispielPunktzahlBestenliste& TBestenliste::FreispiellisteHolen(const std::string& name) {
    const auto liste =
        std::find_if(Freispiele.begin(), Freispiele.end(), [&name](const auto& l) { return l.Name == name; });
    if (liste != Freispiele.end())
        return *liste;
    TFreispielPunktzahlBestenliste& neu = Freispiele.emplace_back();
    neu.Name = name;
    return neu;
}

void TBestenliste::LeereListenEntfernen() {
    std::erase_if(Freispiele, [](const auto& liste) { return !liste.HatEintraege(); });
    // Erasing shifts the remaining elements, so the index is rebuilt at once; when nothing was
    // removed its pointers still hold. Freispiele is searched by name and needs no such step.
    if (std::erase_if(Zeiten, [](const auto& liste) { return !liste.HatEintraege(); }) > 0)
        ZeitindexAufbauen();
}
