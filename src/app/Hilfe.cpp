// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hilfe.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Only the width is fixed; TastenZeigen works out the height from the text.
constexpr int Breite = 420;
// Used twice on each side, around the panel and inside it, which leaves 420 - 4 * 8 = 388 pixels
// for the text.
constexpr int Rand = 8;

// One table row. Both texts go into the HTML as they are, so a "<" or "&" in them must already be
// written as rich text.
struct TZeile {
    QString Was;
    QString Wirkung;
};

// An empty list gives the heading with an empty table. The title is read as UTF-8.
QString Tabelle(const char* titel, std::initializer_list<TZeile> zeilen) {
    QString html = QStringLiteral("<p style='margin-top:6px; margin-bottom:2px'><b>%1</b></p><table cellspacing='0' "
                                  "cellpadding='1'>")
                       .arg(QString::fromUtf8(titel));
    // Both texts are filled in by one arg() call, so a "%2" inside the first would not be taken
    // for a placeholder.
    for (const TZeile& z : zeilen)
        html += QStringLiteral("<tr><td style='padding-right:12px'>%1</td><td>%2</td></tr>")
                    .arg(z.Was, z.Wirkung);
    return html + QStringLiteral("</table>");
}

// ", Q" for an own key, nothing for none.
QString Dazu(char taste) {
    // 0 stands for a key that was not chosen.
    return taste != 0 ? QStringLiteral(", ") + QChar(taste) : QString();
}

} // namespace

// Builds the direction keys twice: `richtungen` continues the key column (", J, K"), `welche`
// explains in the other column which key steers where, in brackets with the lower-case names.
QString THilfe::Text(const TEigeneTasten& tasten) {
    QString richtungen;
    QString welche;
    // Relies on the directions lying next to each other in the enumeration, from EigeneTasteLinks
    // to EigeneTasteUnten; a value put between them would be listed as a direction.
    for (int i = EigeneTasteLinks; i <= EigeneTasteUnten; ++i) {
        if (tasten[i] == 0)
            continue;
        richtungen += Dazu(tasten[i]);
        welche += (welche.isEmpty() ? QStringLiteral(" (") : QStringLiteral(", ")) + QChar(tasten[i]) +
                  QLatin1Char(' ') + QString::fromUtf8(EigeneTastennamen[i]).toLower();
    }
    // The bracket was opened only if a key was found; without own keys the row reads as for the
    // arrow keys alone.
    if (!welche.isEmpty())
        welche += QLatin1Char(')');
    // Rows with an empty first cell are remarks on the table, not keys. Only the pause and
    // direction rows change with `tasten`; the others are fixed text and must be kept in step with
    // the program by hand.
    return Tabelle("Tasten", {{"S", "Spiel starten"},
                              {"A", "Spielfeldauswahl"},
                              {"I", "Interneteinstellung"},
                              {"B", "Bestenlisteauswahl"},
                              {"L", "Bestenliste löschen"},
                              {"H, F1", "diese Hilfe (F1 auch im Spiel)"},
                              {"T", "eigene Tasten für die Richtungen und die Pause wählen"},
                              {"", "Die Buchstaben wirken nur, solange kein Spiel läuft."},
                              {"Leertaste", "Runde starten; in der Runde: Pause und weiter"},
                              {"P, Pause" + Dazu(tasten[EigeneTastePause]), "Pause und weiter"},
                              {"M", "Ton aus und an, jederzeit"},
                              {"Pfeiltasten" + richtungen, "die Schlange lenken" + welche},
                              {"Esc", "das Spiel beenden, auch aus der Pause"}}) +
           Tabelle("Spielpad (jederzeit ein- und ausstecken)",
                   {{"Steuerkreuz, linker Stick", "lenken; zwischen den Spielen: ein Menüfeld umrahmen"},
                    {"A (unten), Start", "wie Leertaste; zwischen den Spielen: das umrahmte Feld, Start: Spiel"},
                    {"Back, Y (oben), X (links)", "wie Esc, M und F1; Back zwischen den Spielen: Zolk beenden"},
                    {"in Dialogen", "Steuerkreuz: im Feld und weiter; A: das Feld mit dem Fokus, Namen mit "
                                    "Buchstaben auf dem Schirm; B: Abbrechen"}}) +
           Tabelle("Maus", {{"Klick auf ein Menüfeld", "wie seine Taste"},
                            {"Doppelklick", "Info über Zolk"},
                            {"Klick auf ein Schild", "öffnet seine Seite im Browser (der Zeiger wird zur Hand)"}}) +
           Tabelle("Elemente", {{"Ziele", "Sind alle gefressen, ist das Spielfeld geschafft. Jede Sekunde unter "
                                          "der Zeitvorgabe bringt Bonuspunkte."},
                                {"andere Elemente", "bringen Punkte, manche auch Leben, manche kosten welche."},
                                {"", "Ziele und gewöhnliche Elemente lassen die Schlange wachsen."},
                                {"wiederkehrende", "erscheinen dort wieder, wo das Schwanzende war."},
                                {"Mauern", "halten die Schlange auf."},
                                {"eigener Körper", "Beißt sich die Schlange, kostet das ein Leben."}}) +
           QStringLiteral("<p style='margin-top:6px'>Verliert das Fenster den Fokus, öffnet sich ein Dialog oder wird "
                          "ein Spielpad abgezogen, hält das Spiel an; die Uhr steht dann still.</p>");
}

// The height of 100 is only a start value: TastenZeigen at the end sets the real one. It places
// the label, the panel and both buttons, so all of them must exist by then.
THilfe::THilfe(QWidget* eltern) : TDialogform(QStringLiteral("Hilfe"), Breite, 100, TDialogmitte::Eltern, eltern) {
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);

    Inhalt = new QLabel(Panel1);
    Inhalt->setTextFormat(Qt::RichText);
    Inhalt->setWordWrap(true);
    Inhalt->setFixedWidth(Breite - 2 * Rand - 2 * Rand);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    TastenButton = new QPushButton(QStringLiteral("&Tasten …"), this);
    // As an auto-default button it would take over the Enter key when focused; this way Enter
    // stays with OK.
    TastenButton->setAutoDefault(false);
    connect(TastenButton, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that whoever waited for the dialog finds it when the dialog has
        // closed. The result code is the same as for OK; only this flag tells the two apart.
        TastenGewuenscht = true;
        accept();
    });
    TastenZeigen({});
}

// The text comes first, since everything below follows from its height. May be called again with
// other keys; it then lays out the whole dialog anew.
void THilfe::TastenZeigen(const TEigeneTasten& tasten) {
    Inhalt->setText(Text(tasten));
    const int innen = Breite - 2 * Rand - 2 * Rand;
    const int textHoehe = Inhalt->heightForWidth(innen);
    Inhalt->setGeometry(Rand, Rand, innen, textHoehe);
    Panel1->setGeometry(Rand, Rand, Breite - 2 * Rand, textHoehe + 2 * Rand);
    // bottom() is the last row inside the panel, hence + 1, then a gap of 4. A text 500 high gives
    // a panel from 8 to 523, buttons at 528 and a dialog 558 high.
    const int knopfOben = Panel1->geometry().bottom() + 1 + 4;
    // The buttons span 130 to 205 and 215 to 290: 10 pixels apart, centred on 210.
    OKButton->setGeometry(Breite / 2 - 80, knopfOben, 75, 25);
    TastenButton->setGeometry(Breite / 2 + 5, knopfOben, 75, 25);
    setFixedSize(Breite, knopfOben + 25 + 5);
}

void THilfe::showEvent(QShowEvent* ereignis) {
    // The same dialog can be shown again; without the reset, a request from an earlier showing
    // would still stand after a plain OK.
    TastenGewuenscht = false;
    TDialogform::showEvent(ereignis);
    // Every opening starts on OK: the same presses always do the same.
    OKButton->setFocus();
}
