// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the main screen by TZolk: menu, status panel, level values, points and lives,
// running time and the download display. Coordinates are client pixels; texts are placed by
// their top-left corner.
#include "Zolk.h"

#include "common/Ansi.h"
#include "common/Farbe.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Brush, font colour, font name and size as the panel uses them; the style stays as it was.
void Vorbereiten(TLeinwand& leinwand) {
    const bool fett = leinwand.Schrift().bold();
    leinwand.Auffrischen();
    leinwand.SchriftstilSetzen(fett ? TSchriftstil::Fett : TSchriftstil::Normal);
}

struct TMenuezelle {
    const char* Name;
    char Taste;
    int Links;
    int TextOben;
};

constexpr TMenuezelle Menuezellen[] = {
    {"Spiel starten", 'S', 0, 278},         {"Spielfeldauswahl", 'A', 150, 278},
    {"Interneteinstellung", 'I', 300, 278}, {"Bestenlisteauswahl", 'B', 0, 308},
    {"Bestenliste löschen", 'L', 150, 308},
};

} // namespace

void TZolk::FensterZeichnen() {
    TLeinwand& leinwand = Fenster.Leinwand();
    // Everything is drawn anew; until the panel's values are, none counts as shown.
    Zeichenzustand.WerteGezeigt = false;
    Zeichenzustand.GezeigteZeit.clear();
    if (SpielLaeuft) {
        StatusZeichnen(leinwand);
        DasLevel->Zeichnen(leinwand);
        HinweisZeichnen(leinwand);
    } else {
        Buch.ListeZeichnen(leinwand, Fenster.ListenKennung(), Fenster.ListenTitel());
        MenueZeichnen();
        if (!Kurzhinweis.isEmpty())
            HinweisZeichnen(leinwand);
    }
    if (Fenster.DownloadLaeuft())
        DownloadAnzeigen(false, 0, 0, QString());
}

void TZolk::MenueZeichnen() {
    TLeinwand& leinwand = Fenster.Leinwand();
    leinwand.Auffrischen();
    leinwand.SchriftstilSetzen(TSchriftstil::Fett);
    for (const TMenuezelle& zelle : Menuezellen) {
        const QString text =
            QString::fromUtf8(zelle.Name) + QStringLiteral(" (") + QChar(zelle.Taste) + QStringLiteral(")");
        leinwand.TextAus(zelle.Links + (150 - leinwand.TextBreite(text)) / 2, zelle.TextOben, text);
    }
    leinwand.SchriftstilSetzen(TSchriftstil::Normal);
    const int breite = Fenster.ClientBreite();
    const auto linie = [&](int x0, int y0, int x1, int y1) {
        leinwand.BewegeZu(x0, y0);
        leinwand.LinieZu(x1, y1);
    };
    linie(0, 300, breite + 1, 300);
    linie(0, 330, breite + 1, 330);
    linie(150, 270, 150, 330);
    linie(300, 270, 300, 330);
    linie(450, 270, 450, 300);
    if (Menuefokus >= 0 && Menuefokus < static_cast<int>(std::size(Menuezellen))) {
        // The pad's focus: a frame inside the cell, in the colour of the text.
        const TMenuezelle& zelle = Menuezellen[Menuefokus];
        const int oben = zelle.TextOben - 5;
        linie(zelle.Links + 3, oben, zelle.Links + 147, oben);
        linie(zelle.Links + 147, oben, zelle.Links + 147, oben + 24);
        linie(zelle.Links + 147, oben + 24, zelle.Links + 3, oben + 24);
        linie(zelle.Links + 3, oben + 24, zelle.Links + 3, oben);
    }
}

void TZolk::StatusZeichnen(TLeinwand& leinwand) {
    Vorbereiten(leinwand);
    leinwand.TextAus(5, 5, QStringLiteral("Spiel:"));
    leinwand.TextAus(105, 5, QStringLiteral("Spielfeld Zeit:"));
    leinwand.TextAus(205, 5, QStringLiteral("Punkte:"));
    leinwand.TextAus(305, 5, QStringLiteral("Leben:"));
    leinwand.TextAus(405, 5, QStringLiteral("bereits gespielte Zeit:"));
    LevelwerteZeichnen(leinwand);
}

void TZolk::LevelwerteZeichnen(TLeinwand& leinwand) {
    Vorbereiten(leinwand);
    leinwand.TextAus(5, 20, QString::number(static_cast<uint32_t>(DasLevel->LevelNummer)));
    const uint32_t vorgabe = static_cast<uint32_t>(DasLevel->Zeitvorgabe());
    leinwand.TextAus(105, 20, QString::fromStdString(MinutenSekundenText(SekundenAlsZeit(vorgabe))));
}

void TZolk::PunkteZeichnen(TLeinwand& leinwand) {
    Vorbereiten(leinwand);
    auto& z = Zeichenzustand;
    const bool fett = leinwand.Schrift().bold();
    // Values shown since the panel's last full drawing, in the same font: the lives and the time
    // need drawing again only when their text changed or a text left of them may have reached
    // into them (a glyph may stand a little past its advance).
    const bool gezeigt = z.WerteGezeigt && z.WerteFett == fett;
    constexpr int Ueberstand = 3;
    const QString& alt = z.Punktetext;
    const int altRechts = gezeigt ? z.PunkteRechts : PunkteLinks + leinwand.TextBreite(alt);
    leinwand.RechteckFuellen(TRechteck{205, 20, altRechts + 1, 21 + leinwand.TextHoehe(alt)});
    z.Punktetext = QString::number(Punktzahl);
    const bool lebenGleich = gezeigt && z.GezeigteLeben == Lebenszahl;
    z.PunkteRechts = leinwand.TextAus(205, 20, z.Punktetext);
    StatusVermerken(PunkteLinks, std::max(altRechts + 1, z.PunkteRechts));
    const bool lebenFrei = lebenGleich && altRechts + 1 <= 305 && z.PunkteRechts + Ueberstand <= 305 &&
                           z.LebenRechts + Ueberstand <= ZeitLinks;
    if (!lebenFrei) {
        z.LebenRechts = leinwand.TextAus(305, 20, LebenText(Lebenszahl, QLocale::system()));
        StatusVermerken(305, z.LebenRechts);
    }
    z.WerteGezeigt = true;
    z.WerteFett = fett;
    z.GezeigtePunkte = Punktzahl;
    z.GezeigteLeben = Lebenszahl;
    const QString zeit = Spielzeittext();
    const bool zeitFrei = gezeigt && !z.GezeigteZeit.isEmpty() && zeit == z.GezeigteZeit &&
                          z.PunkteRechts + Ueberstand <= ZeitLinks && z.LebenRechts + Ueberstand <= ZeitLinks;
    if (!zeitFrei)
        SpielzeitZeichnen(leinwand, zeit);
}

void TZolk::SpielzeitZeichnen(TLeinwand& leinwand) {
    SpielzeitZeichnen(leinwand, Spielzeittext());
}

void TZolk::SpielzeitZeichnen(TLeinwand& leinwand, const QString& text) {
    StatusVermerken(ZeitLinks, leinwand.TextAus(405, 20, text));
    Zeichenzustand.GezeigteZeit = text;
}

QString TZolk::Hinweistext() const {
    const QString hinweis = Spielhinweis();
    if (Kurzhinweis.isEmpty() || hinweis.isEmpty())
        return Kurzhinweis.isEmpty() ? hinweis : Kurzhinweis;
    return Kurzhinweis + QStringLiteral(" – ") + hinweis;
}

QString TZolk::Spielhinweis() const {
    if (!SpielLaeuft)
        return QString();
    if (Pause)
        return QStringLiteral("Pause – ") + Tasten.Weiter + QStringLiteral(": weiter");
    if (!Startbereit)
        return QString();
    const QString start = Spielfeldname(Gedaechtnis.LetzteDatei) + QStringLiteral(" – ") + Tasten.Los + QStringLiteral(": los");
    switch (Rueckblick.Ausgang) {
    case TRundenausgang::Geschafft:
        return QStringLiteral("%1 geschafft, Bonus %2 Punkte – ")
                   .arg(Rueckblick.Spielfeld, QString::number(Rueckblick.Bonus)) +
               start;
    case TRundenausgang::LebenVerloren:
        return QStringLiteral("Ein Leben verloren – ") + start;
    case TRundenausgang::Offen:
        break;
    }
    return start;
}

QString TZolk::Spielfeldname(const std::string& datei) {
    QString name = AnsiZuText(datei);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.endsWith(QStringLiteral(".spf"), Qt::CaseInsensitive))
        name.chop(4);
    // "09 Sumpf": digits, then a space, then a name.
    qsizetype ziffern = 0;
    while (ziffern < name.size() && name.at(ziffern).isDigit())
        ++ziffern;
    if (ziffern > 0 && ziffern + 1 < name.size() && name.at(ziffern) == QLatin1Char(' '))
        name.remove(0, ziffern + 1);
    return name;
}

void TZolk::HinweisZeichnen(TLeinwand& leinwand) {
    const QString text = Hinweistext();
    if (text.isEmpty())
        return;
    Vorbereiten(leinwand);
    // A framed box in the panel's colours, so the line reads on any playfield picture.
    const int breite = leinwand.TextBreite(text) + 16;
    const int hoehe = leinwand.TextHoehe(text) + 8;
    // On the menu the box stands in the middle of the window.
    TRechteck feld = SpielLaeuft ? DasLevel->Anzeige() : TRechteck{};
    const int unterPanel = 45;
    if (feld.Rechts <= feld.Links || feld.Unten <= feld.Oben)
        feld = TRechteck{0, unterPanel, Fenster.ClientBreite(), Fenster.ClientHoehe()};
    // The middle of the visible part of the playfield.
    const int64_t links = std::max<int64_t>(feld.Links, 0);
    const int64_t rechts = std::min<int64_t>(feld.Rechts, Fenster.ClientBreite());
    const int64_t oben = std::max<int64_t>(feld.Oben, 0);
    const int64_t unten = std::min<int64_t>(feld.Unten, Fenster.ClientHoehe());
    const int mitteX = static_cast<int>(rechts > links ? (links + rechts) / 2 : Fenster.ClientBreite() / 2);
    const int mitteY = static_cast<int>(unten > oben ? (oben + unten) / 2 : Fenster.ClientHoehe() / 2);
    TRechteck kasten{mitteX - breite / 2, mitteY - hoehe / 2, mitteX - breite / 2 + breite,
                     mitteY - hoehe / 2 + hoehe};
    // The snake often starts in the middle: the box keeps two cells away from its head, above it
    // or, without room there, below.
    const TZolkElemente k = DasLevel->Kopf();
    const TRechteck kopf = DasLevel->ZelleImFenster(k.X(), k.Y());
    if (SpielLaeuft && kopf.Breite() > 0 && kopf.Hoehe() > 0) {
        const int abstand = 2 * std::max(kopf.Hoehe(), 4);
        const bool trifft = kasten.Links < kopf.Rechts + abstand && kasten.Rechts > kopf.Links - abstand &&
                            kasten.Oben < kopf.Unten + abstand && kasten.Unten > kopf.Oben - abstand;
        if (trifft) {
            const int darueber = kopf.Oben - abstand - hoehe;
            kasten.Oben = darueber >= oben ? darueber : kopf.Unten + abstand;
            kasten.Unten = kasten.Oben + hoehe;
        }
    }
    leinwand.RechteckFuellen(kasten);
    leinwand.BewegeZu(kasten.Links, kasten.Oben);
    leinwand.LinieZu(kasten.Rechts - 1, kasten.Oben);
    leinwand.LinieZu(kasten.Rechts - 1, kasten.Unten - 1);
    leinwand.LinieZu(kasten.Links, kasten.Unten - 1);
    leinwand.LinieZu(kasten.Links, kasten.Oben);
    leinwand.TextAus(kasten.Links + 8, kasten.Oben + 4, text);
}

void TZolk::DownloadAnzeigen(bool arbeitsbericht, int32_t erledigt, int32_t gesamt, const QString& text) {
    auto& z = Zeichenzustand;
    if (arbeitsbericht) {
        if (gesamt != 0)
            z.Downloadgesamt = static_cast<uint32_t>(gesamt);
        else if (erledigt == 0)
            return;
        z.Downloadtext = QString::number(erledigt) + QStringLiteral(" Bytes von ") +
                         QString::number(z.Downloadgesamt) + QStringLiteral(" Bytes.");
        if (static_cast<uint32_t>(erledigt) == z.Downloadgesamt) {
            z.Balkenbreite = 300;
        } else {
            const double breite = std::trunc(static_cast<double>(erledigt) / z.Downloadgesamt * 300.0);
            // A count above the total gives a wider bar, a negative one none.
            z.Balkenbreite = breite <= 0.0 ? 0u
                             : breite >= static_cast<double>(std::numeric_limits<uint32_t>::max())
                                 ? std::numeric_limits<uint32_t>::max()
                                 : static_cast<uint32_t>(breite);
        }
    } else if (!text.isEmpty()) {
        z.Downloadtext = text;
    }

    TLeinwand& leinwand = Fenster.Leinwand();
    leinwand.Auffrischen();
    leinwand.SchriftstilSetzen(TSchriftstil::Fett);
    leinwand.TextRechteck(TRechteck{0, 0, 300, 50}, 10, 10, z.Downloadtext);
    // Under the text, inside its box: how to give up the wait.
    leinwand.TextAus(10, 30, QStringLiteral("Esc: abbrechen"));
    leinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::HighlightText);
    leinwand.RechteckFuellen(TRechteck{0, 50, 300, 70});
    if (z.Balkenbreite > 0) {
        leinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::Highlight);
        const int breite =
            static_cast<int>(std::min<uint32_t>(z.Balkenbreite, std::numeric_limits<int>::max()));
        leinwand.RechteckFuellen(TRechteck{0, 50, breite, 70});
    }
}

QString TZolk::Spielzeittext() const {
    return UhrLaeuft() ? QString::fromStdString(MinutenSekundenText(Spielzeit())) : QStringLiteral("00:00");
}

QString TZolk::LebenText(double leben, const QLocale& gebiet) {
    QLocale form = gebiet;
    form.setNumberOptions(form.numberOptions() | QLocale::OmitGroupSeparator);
    return form.toString(leben, 'g', 15);
}
