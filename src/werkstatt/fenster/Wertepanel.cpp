// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wertepanel.h"

#include "werkstatt/modell/Werkstattdatei.h"
#include "werkstatt/modell/Werkstattdokument.h"
#include "common/Ansi.h"
#include "level/Spielfelddatei.h"
#include "werkzeuge/Quellfelder.h"
#include "level/Spielfeldmatrix.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

// A spin box that reports typed numbers only when the entry is finished. With keyboard tracking
// on, typing 120 would report 1, 12 and 120 and change the document three times; the arrows still
// report each step at once. Without arguments the whole range of int32_t is allowed.
QSpinBox* Zahlfeld(int min = std::numeric_limits<int32_t>::min(), int max = std::numeric_limits<int32_t>::max()) {
    auto* feld = new QSpinBox;
    feld->setRange(min, max);
    feld->setKeyboardTracking(false);
    return feld;
}

// Reads six hexadecimal digits, with or without a leading # and blanks around them. On false
// `farbe` is untouched, so the callers load it with the old colour first and keep that for
// unreadable text.
bool FarbeLesen(const QString& text, TFarbe& farbe) {
    QString t = text.trimmed();
    if (t.startsWith('#'))
        t.remove(0, 1);
    bool ok = false;
    const uint32_t rgb = t.toUInt(&ok, 16);
    // A short form such as FFF converts without error, so the length has to be tested as well.
    if (!ok || t.size() != 6)
        return false;
    // FF8000 gives 255, 128 and 0. The channels go in one by one because TFarbe need not order
    // them as the text does.
    farbe = FarbeWert(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    return true;
}

// An editable list of the game's sounds: any name may be typed.
QComboBox* Klangfeld() {
    auto* feld = new QComboBox;
    feld->setEditable(true);
    // Enter would otherwise add the typed name to the list of sounds.
    feld->setInsertPolicy(QComboBox::NoInsert);
    return feld;
}

// Sets the text and not the index, so a name missing from the list is shown too. It triggers
// neither activated nor editingFinished, so showing a sound applies nothing.
void KlangZeigen(QComboBox& feld, const std::string& name) {
    feld.setEditText(AnsiZuText(name));
}

// Every value but 1 and 2 counts as an ordinary element.
QString Artname(uint8_t art) {
    return art == 1 ? QStringLiteral("Ziel") : art == 2 ? QStringLiteral("wiederkehrend") : QStringLiteral("Element");
}

} // namespace

// Builds both tabs, connects the fields and fills them. Each edit takes the same way round: a
// handler copies the document's values, puts the fields into the copy and hands it to Aendern();
// the document's Wertegeaendert then brings Anzeigen(), which fills every field again. `Zeigt`
// breaks the circle, as the handlers that apply fields return while it is set. Widgets created
// without a parent get one through their layout or tab.
TWertepanel::TWertepanel(TWerkstattdokument& dokument, QWidget* eltern) : QTabWidget(eltern), Modell(dokument) {
    // Element kinds.
    auto* elemente = new QWidget;
    auto* spalte = new QVBoxLayout(elemente);
    Arten = new QListWidget;
    Arten->setIconSize(QSize(24, 24));
    spalte->addWidget(Arten, 1);
    auto* knoepfe = new QHBoxLayout;
    auto* neu = new QPushButton(QStringLiteral("Neue Art"));
    auto* weg = new QPushButton(QStringLiteral("Entfernen"));
    knoepfe->addWidget(neu);
    knoepfe->addWidget(weg);
    spalte->addLayout(knoepfe);
    auto* form = new QFormLayout;
    // From 102 in steps of 2 the arrows meet even codes only; an odd number can still be typed,
    // and ArtUebernehmen() rounds it down.
    Code = Zahlfeld(102, 0xFFFFFE);
    Code->setSingleStep(2);
    Punkte = Zahlfeld();
    Leben = new QDoubleSpinBox;
    Leben->setRange(-1e6, 1e6);
    Leben->setDecimals(3);
    Leben->setKeyboardTracking(false);
    Art = new QComboBox;
    // The position is the stored value (0, 1, 2) and is written back as such, so the order must
    // not change.
    Art->addItems({QStringLiteral("Nichts davon"), QStringLiteral("Ziel"), QStringLiteral("Wiederkehrend")});
    Sound = Klangfeld();
    auto* farbe = new QPushButton(QStringLiteral("Farbe …"));
    auto* codezeile = new QHBoxLayout;
    codezeile->addWidget(Code, 1);
    codezeile->addWidget(farbe);
    auto* bild = new QPushButton(QStringLiteral("Bild importieren …"));
    Motiv = new QComboBox;
    // Entry 0 is a prompt and no motif; ArtMotivWaehlen() ignores it and returns to it after each
    // choice.
    Motiv->addItem(QStringLiteral("Motiv wählen …"));
    // The motifs come from the program's resources. The entry's text is the bare file name, from
    // which ArtMotivWaehlen() builds the path again.
    for (const QString& name : QDir(QStringLiteral(":/motive")).entryList({QStringLiteral("*.png")}))
        Motiv->addItem(QIcon(QStringLiteral(":/motive/") + name), name);
    Transparent = new QCheckBox(QStringLiteral("transparent"));
    Transparenzfarbe = new QLineEdit;
    Transparenzfarbe->setPlaceholderText(QStringLiteral("#FF00FF"));
    Code->setObjectName(QStringLiteral("Code"));
    Punkte->setObjectName(QStringLiteral("Punkte"));
    form->addRow(QStringLiteral("Code:"), codezeile);
    form->addRow(QStringLiteral("Punkte:"), Punkte);
    form->addRow(QStringLiteral("Leben:"), Leben);
    form->addRow(QStringLiteral("Art:"), Art);
    form->addRow(QStringLiteral("Sound:"), Sound);
    form->addRow(QStringLiteral("Bild:"), bild);
    form->addRow(QString(), Motiv);
    form->addRow(Transparent, Transparenzfarbe);
    spalte->addLayout(form);
    addTab(elemente, QStringLiteral("Elemente"));

    // Settings.
    auto* einstellungen = new QWidget;
    auto* eform = new QFormLayout(einstellungen);
    Kennung = Zahlfeld();
    Version = new QComboBox;
    // For this box and the next the index is the stored value; the words added to an entry are for
    // reading only.
    Version->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    Spielfeldart = new QComboBox;
    Spielfeldart->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2 (nur Server)"),
                            QStringLiteral("3 (Server)")});
    Schrittdauer = Zahlfeld(1, 100000);
    Zeitvorgabe = Zahlfeld();
    Zeitbonus = Zahlfeld();
    Schrittsound = Klangfeld();
    Unfallsound = Klangfeld();
    HatNachfolger = new QCheckBox(QStringLiteral("hat einen Nachfolger"));
    Nachfolgerdatei = new QLineEdit;
    Nachfolgerkennung = Zahlfeld();
    Freispielliste = new QLineEdit;
    ImmerWaehlbar = new QCheckBox(QStringLiteral("immer wählbar"));
    Bilderliste = new QLineEdit;
    Ersatzbilder = new QLineEdit;
    KopfTransparent = new QCheckBox(QStringLiteral("Kopf transparent"));
    KoerperTransparent = new QCheckBox(QStringLiteral("Körper transparent"));
    Kopffarbe = new QLineEdit;
    Kopffarbe->setObjectName(QStringLiteral("Kopffarbe"));
    Koerperfarbe = new QLineEdit;
    auto* hintergrund = new QPushButton(QStringLiteral("Spielfeldbild importieren …"));
    auto* kopf = new QPushButton(QStringLiteral("Kopfbild importieren …"));
    auto* koerper = new QPushButton(QStringLiteral("Körperbild importieren …"));
    eform->addRow(QStringLiteral("Kennung (Zeitliste):"), Kennung);
    eform->addRow(QStringLiteral("Version:"), Version);
    eform->addRow(QStringLiteral("Art:"), Spielfeldart);
    eform->addRow(QStringLiteral("Schrittdauer (ms):"), Schrittdauer);
    eform->addRow(QStringLiteral("Zeitvorgabe (s):"), Zeitvorgabe);
    eform->addRow(QStringLiteral("Zeitbonus (Punkte/s):"), Zeitbonus);
    eform->addRow(QStringLiteral("Schrittsound:"), Schrittsound);
    eform->addRow(QStringLiteral("Unfallsound:"), Unfallsound);
    eform->addRow(HatNachfolger);
    eform->addRow(QStringLiteral("Nachfolger:"), Nachfolgerdatei);
    eform->addRow(QStringLiteral("Nachfolger-Kennung:"), Nachfolgerkennung);
    eform->addRow(QStringLiteral("Freispiel-Liste:"), Freispielliste);
    eform->addRow(ImmerWaehlbar);
    eform->addRow(QStringLiteral("Bilderliste:"), Bilderliste);
    eform->addRow(QStringLiteral("Ersatzbilder:"), Ersatzbilder);
    eform->addRow(hintergrund);
    eform->addRow(kopf, KopfTransparent);
    eform->addRow(QStringLiteral("Transparente Farbe:"), Kopffarbe);
    eform->addRow(koerper, KoerperTransparent);
    eform->addRow(QStringLiteral("Transparente Farbe:"), Koerperfarbe);
    addTab(einstellungen, QStringLiteral("Einstellungen"));

    // Also fires while Anzeigen() clears and refills the list; ArtZeigen() returns at once then.
    connect(Arten, &QListWidget::currentRowChanged, this, [this] { ArtZeigen(); });
    connect(neu, &QPushButton::clicked, this, [this] { ArtNeu(); });
    connect(weg, &QPushButton::clicked, this, [this] { ArtEntfernen(); });
    connect(bild, &QPushButton::clicked, this, [this] { ArtBildImportieren(); });
    // activated reports only choices by the maker, so setting the index from code does not start
    // an import.
    connect(Motiv, &QComboBox::activated, this, [this](int i) { ArtMotivWaehlen(i); });
    // Steps of one spin box in a row are one undo step.
    connect(Code, &QSpinBox::valueChanged, this, [this] { ArtUebernehmen(); });
    // Feldweise() gives the edit a key that marks it as belonging to this field. The code above
    // does without, since its change goes through KennfarbeAendern(), which takes no key.
    connect(Punkte, &QSpinBox::valueChanged, this, [this] { Feldweise(Punkte, [this] { ArtUebernehmen(); }); });
    connect(Leben, &QDoubleSpinBox::valueChanged, this, [this] { Feldweise(Leben, [this] { ArtUebernehmen(); }); });
    connect(Art, &QComboBox::activated, this, [this] { ArtUebernehmen(); });
    // toggled comes from setChecked() too, so this connection relies on `Zeigt` while the fields
    // are being filled.
    connect(Transparent, &QCheckBox::toggled, this, [this] { ArtUebernehmen(); });
    // Enter and a later loss of focus may both report the same text; the comparison in
    // ArtUebernehmen() keeps that from becoming a step.
    connect(Transparenzfarbe, &QLineEdit::editingFinished, this, [this] { ArtUebernehmen(); });
    // A sound needs two connections: this one for a typed name, the next for one picked from the
    // list.
    connect(Sound->lineEdit(), &QLineEdit::editingFinished, this, [this] { ArtUebernehmen(); });
    connect(Sound, &QComboBox::activated, this, [this] { ArtUebernehmen(); });
    connect(farbe, &QPushButton::clicked, this, [this] { ArtFarbeWaehlen(); });

    for (QSpinBox* feld : {Kennung, Schrittdauer, Zeitvorgabe, Zeitbonus, Nachfolgerkennung})
        connect(feld, &QSpinBox::valueChanged, this, [this, feld] { Feldweise(feld, [this] { EinstellungenUebernehmen(); }); });
    for (QComboBox* feld : {Version, Spielfeldart})
        connect(feld, &QComboBox::activated, this, [this] { EinstellungenUebernehmen(); });
    for (QLineEdit* feld : {Schrittsound->lineEdit(), Unfallsound->lineEdit(), Nachfolgerdatei, Freispielliste,
                            Bilderliste, Ersatzbilder, Kopffarbe, Koerperfarbe})
        connect(feld, &QLineEdit::editingFinished, this, [this] { EinstellungenUebernehmen(); });
    for (QComboBox* feld : {Schrittsound, Unfallsound})
        connect(feld, &QComboBox::activated, this, [this] { EinstellungenUebernehmen(); });
    for (QCheckBox* feld : {HatNachfolger, ImmerWaehlbar, KopfTransparent, KoerperTransparent})
        connect(feld, &QCheckBox::toggled, this, [this] { EinstellungenUebernehmen(); });
    connect(hintergrund, &QPushButton::clicked, this, [this] { HintergrundImportieren(); });
    connect(kopf, &QPushButton::clicked, this, [this] { FigurImportieren(true); });
    connect(koerper, &QPushButton::clicked, this, [this] { FigurImportieren(false); });
    // Changes made elsewhere reach the panel this way too, so it need not be told by whoever made
    // them.
    connect(&dokument, &TWerkstattdokument::Wertegeaendert, this, [this] { Anzeigen(); });
    // The signal comes only with a change, so the first filling is done by hand.
    Anzeigen();
}

// Fills the whole panel from the document. `Zeigt` has to be set before the first field is
// touched: otherwise the first changed field would call its handler, which would read the fields
// not yet filled and write their old contents into the document.
void TWertepanel::Anzeigen() {
    Zeigt = true;
    const TSpielfelddaten& w = Modell.Werte();
    // clear() loses the selection, so the row is remembered here and restored once the list is
    // full.
    const int gewaehlt = Arten->currentRow();
    Arten->clear();
    for (const auto& e : w.Elemente) {
        auto* eintrag = new QListWidgetItem(QStringLiteral("%1 · %2 P · %3 L · Code %4")
                                                .arg(Artname(e.Art))
                                                .arg(e.Punkte)
                                                .arg(e.Leben)
                                                .arg(e.Kennfarbe));
        if (!e.Bild.Bild.Leer())
            eintrag->setIcon(QIcon(QPixmap::fromImage(e.Bild.Bild.Zeichenvorlage())));
        Arten->addItem(eintrag);
    }
    // Kept within the new list: with row 2 selected and the last of three kinds gone, min(2, 1)
    // selects row 1. No earlier selection becomes row 0, and an empty list gives -1, which is no
    // row.
    Arten->setCurrentRow(std::min(gewaehlt < 0 ? 0 : gewaehlt, Arten->count() - 1));
    Kennung->setValue(w.SpielfeldKennung);
    Version->setCurrentIndex(static_cast<int>(w.Version));
    Spielfeldart->setCurrentIndex(std::min<int>(w.Spielfeldart, 3));
    Schrittdauer->setValue(w.Schrittdauer);
    Zeitvorgabe->setValue(w.Zeitvorgabe);
    Zeitbonus->setValue(w.Zeitbonus);
    KlangZeigen(*Schrittsound, w.SchrittSound);
    KlangZeigen(*Unfallsound, w.UnfallSound);
    HatNachfolger->setChecked(w.HatNachfolger);
    Nachfolgerdatei->setText(AnsiZuText(w.NachfolgerDatei));
    Nachfolgerkennung->setValue(w.NachfolgerKennung);
    Freispielliste->setText(AnsiZuText(w.FreispielListe));
    ImmerWaehlbar->setChecked(w.ImmerWaehlbar != 0);
    Bilderliste->setText(AnsiZuText(w.BilderlistenAdresse));
    Ersatzbilder->setText(AnsiZuText(w.ErsatzbilderAdresse));
    KopfTransparent->setChecked(w.Kopfbild.Bild.Transparent);
    KoerperTransparent->setChecked(w.Koerperbild.Bild.Transparent);
    Kopffarbe->setText(Quellfelder::Farbtext(w.Kopfbild.Bild.TransparenteFarbe));
    Koerperfarbe->setText(Quellfelder::Farbtext(w.Koerperbild.Bild.TransparenteFarbe));
    // Successor, free-play list and the always-selectable mark can be edited from version 1 on.
    // Disabled fields keep their contents, and EinstellungenUebernehmen() still writes them back,
    // so switching the version does not clear them.
    const bool spaeter = w.Version >= 1;
    for (QWidget* feld : std::initializer_list<QWidget*>{HatNachfolger, Nachfolgerdatei, Nachfolgerkennung,
                                                          Freispielliste, ImmerWaehlbar})
        feld->setEnabled(spaeter);
    // Both conditions are needed: version 2 with kind 1 leaves the two address fields disabled, as
    // does version 1 with any kind.
    const bool adressen = w.Version >= 2 && (w.Spielfeldart == 2 || w.Spielfeldart == 3);
    Bilderliste->setEnabled(adressen);
    Ersatzbilder->setEnabled(adressen);
    Spielfeldart->setEnabled(true);
    // Has to come before ArtZeigen(), which would return without showing anything.
    Zeigt = false;
    ArtZeigen();
}

int TWertepanel::GewaehlteArt() const {
    return Arten->currentRow();
}

// Changing the row brings currentRowChanged and with it ArtZeigen(), so the fields follow without
// a further call.
void TWertepanel::ArtWaehlen(int index) {
    Arten->setCurrentRow(index);
}

// Fills the fields of the selected kind. It sets `Zeigt` itself, because a change of row reaches
// it without Anzeigen(), and the fields would otherwise write the new kind's values back one at a
// time.
void TWertepanel::ArtZeigen() {
    // While Anzeigen() rebuilds the list, the row changes several times; the fields are filled
    // once at its end instead.
    if (Zeigt)
        return;
    Zeigt = true;
    const auto& elemente = Modell.Werte().Elemente;
    const int i = Arten->currentRow();
    // The row is -1 when nothing is selected. The fields are disabled then and keep what they last
    // showed.
    const bool da = i >= 0 && static_cast<size_t>(i) < elemente.size();
    for (QWidget* feld : std::initializer_list<QWidget*>{Code, Punkte, Leben, Art, Sound, Motiv, Transparent,
                                                          Transparenzfarbe})
        feld->setEnabled(da);
    if (da) {
        const auto& e = elemente[static_cast<size_t>(i)];
        Code->setValue(e.Kennfarbe);
        Punkte->setValue(e.Punkte);
        Leben->setValue(e.Leben);
        // An unknown value shows as the first entry, in step with Artname().
        Art->setCurrentIndex(e.Art == 1 ? 1 : e.Art == 2 ? 2 : 0);
        KlangZeigen(*Sound, e.Sound);
        Transparent->setChecked(e.Bild.Bild.Transparent);
        Transparenzfarbe->setText(Quellfelder::Farbtext(e.Bild.Bild.TransparenteFarbe));
    }
    Zeigt = false;
}

// Runs `uebernehmen` with a key that Aendern() passes on to the document. Shifting the field's
// address by 12 bits leaves the low bits to the row plus one: row 0 gives 1, row 2 gives 3, and no
// selection gives 0.
void TWertepanel::Feldweise(const QWidget* feld, const std::function<void()>& uebernehmen) {
    // The field and, for a kind's field, the kind: steps of the same field of another kind are
    // not one.
    Feldschluessel = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(feld)) << 12) ^
                     static_cast<uint64_t>(Arten->currentRow() + 1);
    uebernehmen();
    // Back to 0, so that an import or a removal that follows does not carry the key of this field.
    Feldschluessel = 0;
}

// The way into the document for every change of values except that of a code. `neu` is the
// complete set of values, not a difference, so callers start from a fresh copy of the document's.
// `titel` names the step.
void TWertepanel::Aendern(const QString& titel, const TSpielfelddaten& neu) {
    // Compared after the call to learn whether the document took a change at all.
    const uint64_t stand = Modell.Aenderungsstand();
    Modell.WerteAendern(titel, neu, Feldschluessel);
    // A change that changed nothing shows the values as they are.
    if (stand == Modell.Aenderungsstand())
        Anzeigen();
    emit Geaendert();
}

// Applies the fields to the selected kind. A changed code is handled first and alone: that call
// returns before the other fields are read.
void TWertepanel::ArtUebernehmen() {
    if (Zeigt)
        return;
    const int i = Arten->currentRow();
    TSpielfelddaten neu = Modell.Werte();
    // Covers an empty list and a missing selection, where there is no kind to write to.
    if (i < 0 || static_cast<size_t>(i) >= neu.Elemente.size())
        return;
    auto& e = neu.Elemente[static_cast<size_t>(i)];
    const auto alt = e;
    // The code stays a valid element code that no other kind has; the cells of the kind follow.
    int32_t code = Code->value() & ~1;
    // With a kind of code 204, typing 205 is rounded to 204 and so is no change of code; the
    // comparison further down then finds nothing new, and ArtZeigen() puts 204 back into the
    // field. If another kind already has the code, a free one is looked up first.
    if (code != e.Kennfarbe) {
        for (const auto& andere : neu.Elemente)
            if (&andere != &e && andere.Kennfarbe == code)
                code = Modell.FreieKennfarbe(code);
        // The index refers to the document's own list; the copy `neu` is dropped here, as
        // KennfarbeAendern() makes the change itself.
        Modell.KennfarbeAendern(static_cast<size_t>(i), code);
        emit Geaendert();
        return;
    }
    e.Punkte = Punkte->value();
    e.Leben = Leben->value();
    e.Art = static_cast<uint8_t>(Art->currentIndex());
    e.Sound = TextZuAnsi(Sound->currentText());
    e.Bild.Bild.Transparent = Transparent->isChecked();
    // Starts as the present colour, which stays when the text cannot be read.
    TFarbe farbe = e.Bild.Bild.TransparenteFarbe;
    if (FarbeLesen(Transparenzfarbe->text(), farbe))
        e.Bild.Bild.TransparenteFarbe = farbe;
    // Nothing differs, so no step is made. Showing the kind again replaces text that was not
    // accepted, such as an unreadable colour.
    if (e.Punkte == alt.Punkte && e.Leben == alt.Leben && e.Art == alt.Art &&
        e.Sound == alt.Sound && e.Bild.Bild.Transparent == alt.Bild.Bild.Transparent &&
        e.Bild.Bild.TransparenteFarbe == alt.Bild.Bild.TransparenteFarbe) {
        ArtZeigen();
        return;
    }
    Aendern(QStringLiteral("Elementart ändern"), neu);
}

// Adds a kind with usable values, so that it can be painted with at once, and selects it.
void TWertepanel::ArtNeu() {
    TSpielfelddaten neu = Modell.Werte();
    TSpielfelddaten::TElementeintrag e;
    // The starting point moves with the number of kinds: with two present it is 0x3080E0 + 2 *
    // 0x102040 = 0x50C160. FreieKennfarbe() turns it into a code that is free.
    e.Kennfarbe = Modell.FreieKennfarbe(0x3080E0 + static_cast<int32_t>(neu.Elemente.size()) * 0x102040);
    // The first kind becomes a target, later ones ordinary elements.
    e.Art = neu.Elemente.empty() ? 1 : 0;
    e.Punkte = 10;
    e.Sound = "happen.wav";
    // A plain square of the cell size until a picture is chosen.
    const int32_t zelle = Modell.Modell().Zellgroesse();
    // The picture is described twice, as rectangles and as pixels, and both have to show the same:
    // whoever changes one must change the other.
    e.Bild.Kodierung = TBildkodierung::Rechtecke;
    e.Bild.Breite = zelle;
    e.Bild.Hoehe = zelle;
    // A cell of 20 gives an edge of 4, so the inner square runs from 4 up to but not including 16.
    // Below 5 the division gives 0, and the square fills the whole cell.
    const int32_t rand = zelle / 5;
    e.Bild.Rechtecke = {{static_cast<int32_t>(0xFF00FF), 0, 0, zelle, zelle},
                        {static_cast<int32_t>(0x2020E0), rand, rand, zelle - rand, zelle - rand}};
    e.Bild.Bild.NeueGroesse(zelle, zelle);
    e.Bild.Bild.Bilddaten().fill(RgbAusFarbe(0xFF00FF));
    for (int y = rand; y < zelle - rand; ++y)
        for (int x = rand; x < zelle - rand; ++x)
            e.Bild.Bild.FarbwertSetzen(x, y, 0x2020E0);
    // The magenta laid down first is declared transparent, so only the inner square shows on the
    // playfield.
    e.Bild.Bild.Transparent = true;
    e.Bild.Bild.TransparenteFarbe = 0xFF00FF;
    neu.Elemente.push_back(e);
    Aendern(QStringLiteral("Elementart hinzufügen"), neu);
    // Counts on the list having been refilled during Aendern(); its last row is then the kind just
    // appended.
    Arten->setCurrentRow(Arten->count() - 1);
}

// Takes the kind out of the copy. The selection needs no care here, since Anzeigen() keeps it
// within the shorter list.
void TWertepanel::ArtEntfernen() {
    const int i = Arten->currentRow();
    TSpielfelddaten neu = Modell.Werte();
    if (i < 0 || static_cast<size_t>(i) >= neu.Elemente.size())
        return;
    neu.Elemente.erase(neu.Elemente.begin() + i);
    Aendern(QStringLiteral("Elementart entfernen"), neu);
}

// Uses the `Melden` callback when one is set, so a message box opened from here is only the
// fallback.
void TWertepanel::BildAbgelehnt(const QString& fehler) {
    if (Melden)
        Melden(fehler);
    else
        QMessageBox::warning(this, QStringLiteral("Bild"), fehler);
}

// The import writes into a copy of the values, so a picture that is refused leaves the document as
// it was. Without a `BildWaehlen` callback the button does nothing.
void TWertepanel::ArtBildImportieren() {
    const int i = Arten->currentRow();
    if (i < 0 || !BildWaehlen)
        return;
    const QString pfad = BildWaehlen(QStringLiteral("Elementbild importieren"));
    // An empty path means that no file was chosen.
    if (pfad.isEmpty())
        return;
    TSpielfelddaten neu = Modell.Werte();
    auto& e = neu.Elemente[static_cast<size_t>(i)];
    QString fehler;
    if (!TWerkstattdatei::BildImportieren(pfad, e.Bild, fehler)) {
        BildAbgelehnt(fehler);
        return;
    }
    // Only after a successful import, so a refused file is never remembered.
    Modell.BilddateiMerken(pfad);
    Aendern(QStringLiteral("Elementbild importieren"), neu);
}

// Works like an import from a file, but the path lies in the resources, so it is not passed to
// BilddateiMerken().
void TWertepanel::ArtMotivWaehlen(int index) {
    const int i = Arten->currentRow();
    if (index <= 0 || i < 0)
        return;
    TSpielfelddaten neu = Modell.Werte();
    auto& e = neu.Elemente[static_cast<size_t>(i)];
    QString fehler;
    if (TWerkstattdatei::BildImportieren(QStringLiteral(":/motive/") + Motiv->itemText(index), e.Bild, fehler)) {
        // The project's motifs are drawn on magenta.
        e.Bild.Bild.Transparent = true;
        e.Bild.Bild.TransparenteFarbe = 0xFF00FF;
        Aendern(QStringLiteral("Motiv wählen"), neu);
    }
    // The box is a chooser and does not show which motif a kind has, so it returns to its prompt
    // whether or not the import worked.
    Motiv->setCurrentIndex(0);
}

// Replaces the names offered in the three sound boxes without changing what they show. The old
// state of `Zeigt` is put back instead of false, so a call made while the panel is being filled
// does not end that protection early.
void TWertepanel::KlaengeSetzen(const QStringList& namen) {
    const bool zeigt = Zeigt;
    Zeigt = true;
    for (QComboBox* feld : {Sound, Schrittsound, Unfallsound}) {
        // clear() empties the text and addItems() on an empty box selects the first name, so the
        // text is saved here and restored afterwards.
        const QString text = feld->currentText();
        feld->clear();
        feld->addItems(namen);
        feld->setEditText(text);
    }
    Zeigt = zeigt;
}

// Picks the code as a colour. The result goes into the `Code` field and not into the document, so
// its handler applies it like a typed number.
void TWertepanel::ArtFarbeWaehlen() {
    const int i = Arten->currentRow();
    if (i < 0)
        return;
    const QColor farbe = QColorDialog::getColor(QColor(RgbAusFarbe(static_cast<TFarbe>(Code->value()))), this,
                                                QStringLiteral("Farbe des Codes"));
    // An invalid colour means that the colour dialog was cancelled.
    if (!farbe.isValid())
        return;
    // The nearest element code: even, above 100, and no other kind's.
    Code->setValue(Modell.FreieKennfarbe(static_cast<int32_t>(FarbeAusRgb(farbe.rgb()))));
}

// Reads every settings field on each change, whichever one caused it. Whatever has no field here,
// such as the kinds and the pictures, comes unchanged from the copy of the document's values.
void TWertepanel::EinstellungenUebernehmen() {
    if (Zeigt)
        return;
    TSpielfelddaten neu = Modell.Werte();
    neu.SpielfeldKennung = Kennung->value();
    neu.Version = static_cast<uint32_t>(Version->currentIndex());
    neu.Spielfeldart = static_cast<uint8_t>(Spielfeldart->currentIndex());
    // Kinds 2 and 3 need version 2: going from version 2 to 1 with kind 3 chosen stores kind 1,
    // and the next Anzeigen() shows it.
    if (neu.Version < 2 && neu.Spielfeldart > 1)
        neu.Spielfeldart = 1;
    neu.Schrittdauer = Schrittdauer->value();
    neu.Zeitvorgabe = Zeitvorgabe->value();
    neu.Zeitbonus = Zeitbonus->value();
    neu.SchrittSound = TextZuAnsi(Schrittsound->currentText());
    neu.UnfallSound = TextZuAnsi(Unfallsound->currentText());
    neu.HatNachfolger = HatNachfolger->isChecked();
    neu.NachfolgerDatei = TextZuAnsi(Nachfolgerdatei->text());
    neu.NachfolgerKennung = Nachfolgerkennung->value();
    neu.FreispielListe = TextZuAnsi(Freispielliste->text());
    neu.ImmerWaehlbar = ImmerWaehlbar->isChecked() ? 1 : 0;
    neu.BilderlistenAdresse = TextZuAnsi(Bilderliste->text());
    neu.ErsatzbilderAdresse = TextZuAnsi(Ersatzbilder->text());
    neu.Kopfbild.Bild.Transparent = KopfTransparent->isChecked();
    neu.Koerperbild.Bild.Transparent = KoerperTransparent->isChecked();
    // Each field is paired with a pointer to its picture inside `neu`, so the loop changes the
    // copy directly. Unreadable text keeps that picture's colour.
    for (auto [feld, bild] : {std::pair{Kopffarbe, &neu.Kopfbild.Bild}, std::pair{Koerperfarbe, &neu.Koerperbild.Bild}}) {
        TFarbe farbe = bild->TransparenteFarbe;
        if (FarbeLesen(feld->text(), farbe))
            bild->TransparenteFarbe = farbe;
    }
    TSpielfelddaten alt = Modell.Werte();
    // A signal without a real difference, such as leaving a text field unchanged, makes no step.
    if (TWerkstattdatei::GleicheWerte(alt, neu))
        return;
    Aendern(QStringLiteral("Einstellungen ändern"), neu);
}

// Serves both buttons: `kopf` chooses the titles and the picture that is replaced, and everything
// else is the same for head and body.
void TWertepanel::FigurImportieren(bool kopf) {
    if (!BildWaehlen)
        return;
    const QString pfad = BildWaehlen(kopf ? QStringLiteral("Kopfbild importieren") : QStringLiteral("Körperbild importieren"));
    if (pfad.isEmpty())
        return;
    TSpielfelddaten neu = Modell.Werte();
    QString fehler;
    // Written into the copy, which is simply dropped when the import fails.
    if (!TWerkstattdatei::BildImportieren(pfad, kopf ? neu.Kopfbild : neu.Koerperbild, fehler)) {
        BildAbgelehnt(fehler);
        return;
    }
    Modell.BilddateiMerken(pfad);
    Aendern(kopf ? QStringLiteral("Kopfbild importieren") : QStringLiteral("Körperbild importieren"), neu);
}

// The same order as for the other pictures: choose, import into a copy, remember the file, then
// one step in the document. Leaving early at any point before that changes nothing.
void TWertepanel::HintergrundImportieren() {
    if (!BildWaehlen)
        return;
    const QString pfad = BildWaehlen(QStringLiteral("Spielfeldbild importieren"));
    if (pfad.isEmpty())
        return;
    TSpielfelddaten neu = Modell.Werte();
    QString fehler;
    if (!TWerkstattdatei::BildImportieren(pfad, neu.Spielfeldbild, fehler)) {
        BildAbgelehnt(fehler);
        return;
    }
    Modell.BilddateiMerken(pfad);
    Aendern(QStringLiteral("Spielfeldbild importieren"), neu);
}
