// SPDX-License-Identifier: GPL-3.0-or-later
#include "Neudialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Collects the starting values for a new playfield and explains the current choice in a text below
// the fields. The constructor fills the form, then connects the three combo boxes to Erklaeren,
// which rewrites the text and locks the fields a template makes pointless. After the dialog is
// accepted, Wahl turns the widgets into a TNeuwahl. Erklaeren and Wahl both rely on the template
// list holding two fixed entries before the playfield files.
TNeudialog::TNeudialog(const QStringList& spielfelder, QWidget* eltern) : QDialog(eltern), Spielfelder(spielfelder) {
    setWindowTitle(QStringLiteral("Neues Spielfeld"));
    auto* form = new QFormLayout(this);
    Vorlage = new QComboBox;
    Vorlage->addItem(QStringLiteral("Leeres Spielfeld"));
    Vorlage->addItem(QStringLiteral("Rand aus Mauern"));
    // The files follow the two fixed entries, so file n has index n + 2. An entry added above
    // would shift this and needs the same change in Erklaeren and Wahl.
    for (const QString& datei : Spielfelder)
        Vorlage->addItem(QStringLiteral("Wie „%1“").arg(QFileInfo(datei).completeBaseName()));
    Spalten = new QSpinBox;
    Spalten->setRange(3, 1024);
    Spalten->setValue(32);
    Zeilen = new QSpinBox;
    Zeilen->setRange(1, 1024);
    Zeilen->setValue(24);
    Zelle = new QSpinBox;
    Zelle->setRange(1, 256);
    Zelle->setValue(20);
    Version = new QComboBox;
    // The number stored with each entry is what counts, not its position: the first entry here
    // stands for version 2. Entries may be reordered, but the first one is the preselected choice.
    Version->addItem(QStringLiteral("Neueste Form – kann alles (empfohlen)"), 2);
    Version->addItem(QStringLiteral("Mittlere Form – mit Nachfolger, ohne Internet-Bilder"), 1);
    Version->addItem(QStringLiteral("Älteste Form – ohne Nachfolger"), 0);
    Art = new QComboBox;
    // The stored values run 1, 3, 2, 0 in the order shown, so currentIndex() must not be used in
    // place of currentData().
    Art->addItem(QStringLiteral("Spielfeld auf diesem Rechner (empfohlen)"), 1);
    Art->addItem(QStringLiteral("Spielfeld auf diesem Rechner, Bilder aus dem Internet"), 3);
    Art->addItem(QStringLiteral("Nur für das Internet, Bilder vom Server"), 2);
    Art->addItem(QStringLiteral("Spielfeld in der ältesten Art"), 0);
    Erklaerung = new QLabel;
    Erklaerung->setWordWrap(true);
    Erklaerung->setMinimumWidth(380);
    form->addRow(QStringLiteral("Vorlage:"), Vorlage);
    form->addRow(QStringLiteral("Spalten:"), Spalten);
    form->addRow(QStringLiteral("Zeilen:"), Zeilen);
    form->addRow(QStringLiteral("Zellgröße (Pixel):"), Zelle);
    form->addRow(QStringLiteral("Dateiform:"), Version);
    form->addRow(QStringLiteral("Art:"), Art);
    form->addRow(Erklaerung);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Anlegen"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the boxes are filled, because adding the first item already changes the
    // current index and Erklaeren needs all the widgets, Erklaerung included.
    connect(Vorlage, &QComboBox::currentIndexChanged, this, [this] { Erklaeren(); });
    connect(Version, &QComboBox::currentIndexChanged, this, [this] { Erklaeren(); });
    connect(Art, &QComboBox::currentIndexChanged, this, [this] { Erklaeren(); });
    // Nothing has triggered the slot so far, so the first text is set by hand.
    Erklaeren();
}

void TNeudialog::Erklaeren() {
    // Index 0 is the empty playfield and 1 the border of walls; from 2 on it is a playfield file.
    const bool vorlage = Vorlage->currentIndex() >= 2;
    // A bundled playfield brings its own size and values.
    for (QWidget* w : {static_cast<QWidget*>(Spalten), static_cast<QWidget*>(Zeilen), static_cast<QWidget*>(Zelle),
                       static_cast<QWidget*>(Version), static_cast<QWidget*>(Art)})
        w->setEnabled(!vorlage);
    QString text;
    if (vorlage) {
        text = QStringLiteral("Das Spielfeld beginnt als Kopie des mitgelieferten Spielfelds, mit dessen Größe, "
                              "Bildern und Elementen. Gespeichert wird es unter einem neuen Namen.");
    } else {
        // The text is put together from two parts: a sentence on the version, ending in a space,
        // and then one on the kind.
        switch (Version->currentData().toInt()) {
        case 2:
            text = QStringLiteral("Die Dateiform bestimmt, was das Spielfeld kann. Die neueste Form kann alles: "
                                  "ein Nachfolger-Spielfeld, das nach diesem kommt, und Bilder aus dem Internet. ");
            break;
        case 1:
            text = QStringLiteral("Die mittlere Form kennt ein Nachfolger-Spielfeld, aber keine Bilder aus dem "
                                  "Internet. ");
            break;
        default:
            text = QStringLiteral("Die älteste Form kennt kein Nachfolger-Spielfeld. ");
            break;
        }
        switch (Art->currentData().toInt()) {
        case 1:
            text += QStringLiteral("Die Art „auf diesem Rechner“ ist ein gewöhnliches Spielfeld: es erscheint in "
                                   "der Spielfeldauswahl und bringt alle Bilder selbst mit.");
            break;
        case 3:
            text += QStringLiteral("Das Spielfeld erscheint in der Spielfeldauswahl; weitere Bilder holt das "
                                   "Spiel von einem Server.");
            break;
        case 2:
            text += QStringLiteral("Das Spielfeld ist für einen Server gedacht: die Spielfeldauswahl zeigt es "
                                   "nicht, die Bilder kommen vom Server.");
            break;
        default:
            text += QStringLiteral("Die älteste Art ist nur für alte Spielfelder nötig.");
            break;
        }
        // Kinds 2 and 3 take pictures from a server, which needs version 2. Version 1 with kind 3
        // therefore gets the extra sentence, version 2 with kind 3 does not. Just the text reacts
        // here; the choice in the boxes stays.
        if (Version->currentData().toInt() < 2 && (Art->currentData().toInt() == 2 || Art->currentData().toInt() == 3))
            text += QStringLiteral(" Nur die neueste Form kann Bilder aus dem Internet; das Spielfeld wird "
                                   "gewöhnlich.");
    }
    Erklaerung->setText(text);
}

TNeuwahl TNeudialog::Wahl() const {
    TNeuwahl w;
    // Locked fields still give their values, so with a playfield file as the template the size,
    // version and kind here are whatever the widgets last showed.
    w.Spalten = Spalten->value();
    w.Zeilen = Zeilen->value();
    w.Zelle = Zelle->value();
    // The cast to unsigned is harmless, as the stored values run from 0 to 2; those for the kind
    // below end at 3 and fit into eight bits.
    w.Version = static_cast<uint32_t>(Version->currentData().toInt());
    w.Art = static_cast<uint8_t>(Art->currentData().toInt());
    const int vorlage = Vorlage->currentIndex();
    w.Vorlage = vorlage == 0 ? TVorlage::Leer : vorlage == 1 ? TVorlage::Mauerrand : TVorlage::Spielfeld;
    // Takes off the two fixed entries: index 3 gives the second file, Spielfelder[1]. For the
    // other templates Vorlagendatei stays empty.
    if (vorlage >= 2)
        w.Vorlagendatei = Spielfelder.value(vorlage - 2);
    return w;
}
