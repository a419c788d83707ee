// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstatthilfe.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// Supplies the guide and the About text as HTML and shows each of them in a modal dialog. The two
// text functions keep no state and only build a string; the two showing functions fetch it and
// wrap it in a dialog. With a `zeigen` given, the dialog is handed to it, so that the window
// decides whether and how it runs; without one it runs its own event loop. The dialogs live on the
// stack, so a `zeigen` must not return before the dialog has ended, and must not keep the
// reference.
QString TWerkstatthilfe::Anleitung() {
    // A raw literal: quotes, parentheses and line breaks stand as they are, but a closing
    // parenthesis directly followed by a straight double quote would end the text. The keys and
    // menu names are plain words, not read from the actions, so a changed shortcut has to be
    // changed here as well.
    return QStringLiteral(R"(<h2>Zolk Werkstatt – kurze Anleitung</h2>
<p>Die Werkstatt baut Spielfelder für Zolk. In der Mitte liegt das Spielfeld, links die Werkzeuge,
rechts die Palette, die Werte und der Verlauf, unten die Probleme.</p>
<h3>Ein Spielfeld anfangen</h3>
<p><b>Datei → Neu</b> (Strg+N) fragt nach der Größe und einer Vorlage: leer, mit einem Rand aus Mauern
oder als Kopie eines mitgelieferten Spielfelds. Die Vorgaben (neueste Dateiform, Spielfeld auf diesem
Rechner) passen fast immer.</p>
<h3>Werkzeuge</h3>
<table cellpadding="2">
<tr><td><b>Stift (B)</b></td><td>malt mit dem gewählten Pinsel; die Pinselgröße 1, 2, 3 oder 5 Zellen (Alt+1, Alt+2, Alt+3, Alt+5).</td></tr>
<tr><td><b>Linie (L)</b></td><td>eine gerade Linie von der gedrückten bis zur losgelassenen Zelle.</td></tr>
<tr><td><b>Rechteck (R), Ellipse (E)</b></td><td>als Umriss oder gefüllt (G schaltet um). Ein Rand aus Mauern: Mauer wählen, Rechteck als Umriss von Ecke zu Ecke ziehen.</td></tr>
<tr><td><b>Füllen (F)</b></td><td>füllt die zusammenhängende Fläche gleicher Zellen.</td></tr>
<tr><td><b>Auswahl (M)</b></td><td>ein Rechteck von Zellen wählen; in die Auswahl klicken und ziehen verschiebt sie, die Pfeiltasten auch.</td></tr>
<tr><td><b>Zauberstab (W)</b></td><td>wählt alle Zellen mit demselben Inhalt.</td></tr>
<tr><td><b>Schlange (K)</b></td><td>zieht den Start der Schlange vom Schwanz zum Kopf.</td></tr>
<tr><td><b>Pipette (I)</b></td><td>macht die Zelle unter der Maus zum Pinsel; mit jedem Werkzeug auch Alt+Klick oder die rechte Maustaste.</td></tr>
</table>
<h3>Ausschneiden, kopieren, einfügen</h3>
<p>Strg+C kopiert die Auswahl, Strg+X schneidet sie aus, Strg+V fügt sie unter der Maus ein (auch in einer
zweiten Werkstatt), Entf leert sie. <b>X</b> spiegelt waagerecht, <b>Y</b> senkrecht, <b>Z</b> dreht um
eine Vierteldrehung nach rechts, Umschalt+Z nach links. <b>T</b> macht die Auswahl zum Stempel des Stifts;
Esc hebt Auswahl und Stempel auf. Ein Raum auf die andere Seite: auswählen, Strg+C, Strg+V, X, dann an
seinen Platz ziehen. In einem Malprogramm eingefügt, zeigt die Zwischenablage die Zellen so, wie das Spiel
sie zeichnet.</p>
<p><b>Umschalt+F</b> füllt die Auswahl mit dem gewählten Pinsel. <b>Strg+H</b> ersetzt eine Art durch eine
andere: in der Auswahl, ohne Auswahl im ganzen Spielfeld.</p>
<h3>Mit der Tastatur malen</h3>
<p>Ohne Auswahl bewegen die <b>Pfeiltasten</b> einen Zellrahmen (Umschalt: acht Zellen weit); die
<b>Leertaste</b> malt dort mit dem gewählten Pinsel. Bleibt sie gedrückt, malen die Pfeiltasten einen Strich,
der ein Schritt ist.</p>
<h3>Größe ändern</h3>
<p><b>Spielfeld → Größe ändern</b> (Strg+R) ändert Spalten, Zeilen und Zellgröße. Der gewählte Pfeil bleibt stehen:
oben links heißt, neue Spalten kommen rechts dazu. Das Spielfeldbild wandert mit, wird gestreckt oder
bleibt stehen.</p>
<h3>Ansicht</h3>
<p>Strg+Mausrad vergrößert um die Maus, Strg+0 passt das Spielfeld ins Fenster. Mit der mittleren
Maustaste oder mit gedrückter Leertaste lässt sich das Spielfeld verschieben. <b>Datei → Ansicht als PNG
exportieren</b> (Strg+E) speichert das Spielfeld als Bild, wie das Spiel es zeigt. <b>Spielfeld → Mauern ins
Spielfeldbild zeichnen</b> (Strg+M) schaltet die gezeichneten Mauern ein und aus.</p>
<h3>Die Arten der Elemente</h3>
<p>Jede Zelle ist <b>frei</b>, eine <b>Mauer</b> oder ein <b>Element</b>. Die Palette zeigt sie mit ihren
Bildern (Tasten 1 bis 9). Ein Element ist ein <b>Ziel</b> (alle Ziele gefressen: das Spielfeld ist
geschafft), <b>wiederkehrend</b> (es erscheint wieder) oder ein gewöhnliches Element; jedes bringt Punkte
und Leben. Neue Arten und ihre Bilder stehen unter <b>Werte</b>.</p>
<h3>Prüfen, ausprobieren, veröffentlichen</h3>
<p>Die Liste <b>Probleme</b> prüft das Spielfeld nach jeder Änderung; ein Klick zeigt die Zelle.
Fehler würden das Spiel das Spielfeld ablehnen lassen, Hinweise nicht. <b>F5</b> spielt das Spielfeld
sofort, Esc kehrt zurück. <b>Datei → Ins Spiel übernehmen</b> (Strg+Umschalt+G) legt es in die
Spielfeldauswahl, <b>Datei → Veröffentlichen</b> (Strg+Umschalt+P) legt es mit dem Katalog auf einen
Server.</p>
<p>Jeder Schritt lässt sich rückgängig machen (Strg+Z, Strg+Y); der Verlauf nennt jeden Schritt nach dem,
was er getan hat („Mauer gemalt (12 Zellen)“), ein Klick dort springt zurück.</p>)");
}

// Builds the dialog afresh on each call, so nothing such as the scroll position carries over from
// the last time.
void TWerkstatthilfe::AnleitungZeigen(QWidget* eltern, const TDialogzeigen& zeigen) {
    QDialog dialog(eltern);
    dialog.setWindowTitle(QStringLiteral("Anleitung – Zolk Werkstatt"));
    // The layout installs itself on the dialog, and addWidget() makes the dialog the parent of the
    // browser and the button box. They are deleted with it when the function ends, so nothing is
    // freed by hand.
    auto* spalte = new QVBoxLayout(&dialog);
    auto* text = new QTextBrowser;
    text->setHtml(Anleitung());
    spalte->addWidget(text);
    // A Close button has the rejecting role: the box reports rejected(), not accepted(). Without
    // the connection below, a click would leave the dialog open.
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close);
    // Set by hand, so the label is German whatever translation Qt has loaded.
    knoepfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    spalte->addWidget(knoepfe);
    // Only the starting size; the maker can still drag the dialog larger.
    dialog.resize(640, 560);
    // An empty function tests false; calling it would throw, hence the fallback to exec(). Both
    // ways block until the dialog is closed.
    if (zeigen)
        zeigen(dialog);
    else
        dialog.exec();
}

// Both placeholders are filled by a single arg() call, so a percent sign inside the version text
// would not be taken for a placeholder.
QString TWerkstatthilfe::Ueber() {
    return QStringLiteral("<h3>Zolk Werkstatt %1</h3>"
                          "<p>Der Spielfeld-Baukasten für Zolk.</p>"
                          "<p>Freie Software unter der GNU General Public License, Version 3 oder später "
                          "(GPL-3.0-or-later). Es gibt keine Garantie.</p>"
                          "<p>Bilder und Klänge des Spiels: CC BY-SA 4.0.</p>"
                          "<p>Gebaut mit Qt %2 (GNU LGPL, Version 3).</p>")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()));
}

void TWerkstatthilfe::UeberZeigen(QWidget* eltern, const TDialogzeigen& zeigen) {
    // The static QMessageBox::about() creates and runs its own box and gives no dialog to hand
    // over, so it serves only when there is no `zeigen`.
    if (!zeigen) {
        QMessageBox::about(eltern, QStringLiteral("Über Zolk Werkstatt"), Ueber());
        return;
    }
    // The same box built by hand, so that it can pass through `zeigen`. The text begins with a
    // tag, and the message box detects it as rich text by itself.
    QMessageBox ueber(QMessageBox::NoIcon, QStringLiteral("Über Zolk Werkstatt"), Ueber(), QMessageBox::Ok, eltern);
    // Takes the place of the standard icon left out above; the pixmap is at most 64 by 64 pixels.
    ueber.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    zeigen(ueber);
}
