// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eintragsfolge.h"

#include "Spielernamenfrage.h"
#include "common/Ansi.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"
#include "common/Leinwand.h"

#include <limits>

namespace Eintragsfolge {

namespace {

// Strict in both orders, so a tie does not win: 500 does not beat 500. Qualifiziert and Einfuegen
// both rest on this test, which keeps the decision to prompt in step with the place found
// afterwards.
bool Schlaegt(TRangordnung ordnung, uint32_t neu, uint32_t alt) {
    return ordnung == TRangordnung::GroessteZuerst ? neu > alt : neu < alt;
}

} // namespace

// The size test comes first because it guards the index: with fewer than ten entries there is no
// element 9 to compare with.
bool Qualifiziert(const std::vector<TBestenlistenDaten>& eintraege, TRangordnung ordnung, uint32_t wert) {
    return eintraege.size() < ListenLaenge || Schlaegt(ordnung, wert, eintraege[ListenLaenge - 1].Wert);
}

void Eintragen(std::vector<TBestenlistenDaten>& eintraege, TRangordnung ordnung, uint32_t wert,
               TSpielernamenfrage& namensfrage) {
    if (!Qualifiziert(eintraege, ordnung, wert))
        return;
    // The prompt is modal: the window may repaint meanwhile, so the caller's list must not move.
    namensfrage.EinmalFragen();
    Einfuegen(eintraege, ordnung, namensfrage.Spielername, wert);
}

void Einfuegen(std::vector<TBestenlistenDaten>& eintraege, TRangordnung ordnung, std::string spieler,
               uint32_t wert) {
    TBestenlistenDaten neu{std::move(spieler), wert, true};
    auto stelle = eintraege.begin();
    // With 900, 700, 700, 400 ranked largest first, a new 700 passes the 900 and both older 700s
    // and stops before the 400, at index 3.
    while (stelle != eintraege.end() && !Schlaegt(ordnung, wert, stelle->Wert))
        ++stelle;
    // A value that beats no entry is appended while there is room; in a full list it is dropped
    // silently, which matters to callers that come here without Qualifiziert.
    if (stelle != eintraege.end())
        eintraege.insert(stelle, std::move(neu));
    else if (eintraege.size() < ListenLaenge)
        eintraege.push_back(std::move(neu));
    // An insertion into a full list makes eleven entries, and the last one goes. A longer list
    // read from a file is cut here too, as EintraegeLesen sets no limit of ten.
    if (eintraege.size() > ListenLaenge)
        eintraege.resize(ListenLaenge);
}

void MarkierungenLoeschen(std::vector<TBestenlistenDaten>& eintraege) {
    for (TBestenlistenDaten& eintrag : eintraege)
        eintrag.Neu = false;
}

bool EintraegeSchreiben(TDateiSchreiber& datei, const std::vector<TBestenlistenDaten>& eintraege) {
    if (eintraege.size() > std::numeric_limits<uint32_t>::max())
        return false;
    datei.Int32(static_cast<int32_t>(static_cast<uint32_t>(eintraege.size())));
    bool ok = true;
    // The call stands left of && so that a failed record does not stop the later ones; the other
    // way round, fewer records would follow than the count written above.
    for (const TBestenlistenDaten& eintrag : eintraege)
        ok = eintrag.Schreiben(datei) && ok;
    return ok;
}

void EintraegeLesen(TDateiLeser& datei, std::vector<TBestenlistenDaten>& eintraege) {
    // The count is unsigned: a stored -1 becomes 4294967295, and the loop then runs until the file
    // ends.
    const auto anzahl = static_cast<uint32_t>(datei.Int32());
    // Every record read from a non-empty rest takes at least one byte, so this ends with the file.
    for (uint32_t i = 0; i < anzahl && !datei.AmEnde(); ++i) {
        TBestenlistenDaten eintrag;
        eintrag.Lesen(datei);
        eintraege.push_back(std::move(eintrag));
    }
}

void TabelleZeichnen(TLeinwand& leinwand, const QString& titel, const QString& wertkopf,
                     const std::vector<TBestenlistenDaten>& eintraege) {
    const int breite = leinwand.Breite();
    const TFarbe textfarbe = Systemfarbe(TSystemfarbe::WindowText);

    leinwand.Auffrischen();
    leinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::BtnFace);
    leinwand.Schriftfarbe = textfarbe;
    leinwand.SchriftSetzen(QStringLiteral("MS Sans Serif"), 14, TSchriftstil::Fett);
    leinwand.TextAus((breite - leinwand.TextBreite(titel)) / 2, 3, titel);

    leinwand.SchriftgroesseSetzen(8);
    leinwand.TextAus(5, 38, wertkopf);
    leinwand.TextAus(205, 38, QStringLiteral("Spieler"));
    leinwand.SchriftstilSetzen(TSchriftstil::Normal);

    // Rows are 20 high: ten of them start at 65 to 245 and end at 265, just above the closing line
    // at 270.
    int oben = 65;
    for (const TBestenlistenDaten& eintrag : eintraege) {
        // Rows below the canvas cannot be seen; stopping there also keeps y from overflowing
        // for a file that holds millions of entries.
        if (oben >= leinwand.Hoehe())
            break;
        leinwand.Schriftfarbe = eintrag.Neu ? Systemfarbe(TSystemfarbe::Highlight) : textfarbe;
        leinwand.TextRechteck({5, oben, 200, oben + 20}, 5, oben, QString::number(eintrag.Wert));
        leinwand.TextRechteck({205, oben, breite, oben + 20}, 205, oben, AnsiZuText(eintrag.Spieler));
        oben += 20;
    }
    // The last row drawn may have been a new entry, which would leave the highlight colour set on
    // the canvas.
    leinwand.Schriftfarbe = textfarbe;

    for (int y : {30, 60, 270}) {
        leinwand.BewegeZu(0, y);
        leinwand.LinieZu(breite + 1, y);
    }
    leinwand.BewegeZu(202, 30);
    leinwand.LinieZu(202, 270);
}

QString Tabellentitel(const std::string& name) {
    return QStringLiteral("Bestenliste ") + AnsiZuText(name);
}

} // namespace Eintragsfolge
