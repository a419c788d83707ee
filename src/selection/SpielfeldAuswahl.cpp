// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpielfeldAuswahl.h"

#include "common/Ansi.h"
#include "common/Namensfolge.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "level/Spielfelddatei.h"

#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

// A small button with its frame always drawn, reached with Tab and pressed with Space like the
// dialog's other buttons.
QToolButton* Verschiebeknopf(const QString& text, QWidget* eltern, int x, int y) {
    auto* knopf = new QToolButton(eltern);
    knopf->setText(text);
    knopf->setFocusPolicy(Qt::StrongFocus);
    knopf->setGeometry(x, y, 24, 24);
    return knopf;
}

// Both lists are 144 wide: from x = 8 the left one ends at 152, the buttons take 160 to 184, and
// the right one starts at 192.
QListWidget* Listenfeld(QWidget* eltern, int x) {
    auto* liste = new QListWidget(eltern);
    liste->setGeometry(x, 24, 144, 185);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return liste;
}

// Copies the texts, so the result stays usable after the list is cleared; the "move all" buttons
// and the backups for Cancel rely on that.
QStringList Namen(const QListWidget* liste) {
    QStringList namen;
    for (int i = 0; i < liste->count(); ++i)
        namen.append(liste->item(i)->text());
    return namen;
}

// Ends each name with CR LF, the last one too, so ZeilenTeilen gives back the same number of
// lines; an empty list gives an empty text.
std::string Listentext(const QListWidget* liste) {
    std::string text;
    for (int i = 0; i < liste->count(); ++i)
        text += TextZuAnsi(liste->item(i)->text()) + "\r\n";
    return text;
}

// One list item as a rebuild keeps it.
struct TListeneintrag {
    QString Name;
    bool Markiert = false;
};

std::vector<TListeneintrag> Eintraege(const QListWidget* liste) {
    std::vector<TListeneintrag> eintraege;
    eintraege.reserve(static_cast<size_t>(liste->count()));
    for (int i = 0; i < liste->count(); ++i)
        eintraege.push_back({liste->item(i)->text(), liste->item(i)->isSelected()});
    return eintraege;
}

// Replaces the items in one model update (item by item, each insertion or deletion updates the
// model and its view), keeping which are selected.
void Neuaufbauen(QListWidget* liste, const std::vector<TListeneintrag>& eintraege) {
    QStringList namen;
    namen.reserve(static_cast<qsizetype>(eintraege.size()));
    for (const TListeneintrag& e : eintraege)
        namen.append(e.Name);
    // Clearing also drops the selection, which is why the marks travel in the entries and are set
    // again below.
    liste->clear();
    liste->addItems(namen);
    QItemSelection auswahl;
    for (size_t i = 0; i < eintraege.size(); ++i) {
        if (!eintraege[i].Markiert)
            continue;
        // Neighbouring marked rows are joined into one range: marks at 2, 3, 4 and 7 become the
        // ranges 2 to 4 and 7 to 7. The outer loop then goes on behind the range.
        size_t ende = i;
        while (ende + 1 < eintraege.size() && eintraege[ende + 1].Markiert)
            ++ende;
        const QAbstractItemModel* modell = liste->model();
        auswahl.select(modell->index(static_cast<int>(i), 0), modell->index(static_cast<int>(ende), 0));
        i = ende;
    }
    if (!auswahl.isEmpty())
        liste->selectionModel()->select(auswahl, QItemSelectionModel::Select);
}

// Keeps each item whose name the collection holds (taking the first such name out of it) and
// deletes the others.
void Abgleichen(QListWidget* liste, std::vector<std::string>& sammlung) {
    // Counts rather than a plain set, because a name may occur more than once. With the collection
    // A, B, B, C and the list B, D, B, B, the first two B stay, D and the third B go, and A and C
    // are left in the collection.
    QHash<QString, qsizetype> vorrat; // how often each name is still to be found
    for (const std::string& name : sammlung)
        ++vorrat[AnsiZuText(name)];
    QHash<QString, qsizetype> gefunden;
    std::vector<TListeneintrag> bleibt;
    bool geloescht = false;
    for (const TListeneintrag& eintrag : Eintraege(liste)) {
        qsizetype& uebrig = vorrat[eintrag.Name];
        if (uebrig > 0) {
            --uebrig;
            ++gefunden[eintrag.Name];
            bleibt.push_back(eintrag);
        } else {
            geloescht = true;
        }
    }
    // With nothing deleted the list is not touched, so it also keeps its current row.
    if (geloescht)
        Neuaufbauen(liste, bleibt);
    std::vector<std::string> rest;
    rest.reserve(sammlung.size());
    // Takes out as many copies of a name as the list kept, the first ones first; the others stay
    // in their order for the next list or as new names.
    for (std::string& name : sammlung) {
        const auto treffer = gefunden.find(AnsiZuText(name));
        if (treffer != gefunden.end() && *treffer > 0)
            --*treffer;
        else
            rest.push_back(std::move(name));
    }
    sammlung = std::move(rest);
}

// Sorts names into a sorted list: few one by one at their place, many in one rebuild.
void Einsortieren(QListWidget* liste, const QStringList& namen) {
    constexpr qsizetype Einzeln = 16;
    // Finding a place by itself needs a list that is already sorted. The source list is, because
    // Hinzufuegen sends its names through here.
    if (namen.size() <= Einzeln) {
        for (const QString& name : namen) {
            const int stelle =
                Namensfolge::Einfuegestelle(*liste, liste->count(), Namensfolge::Schluessel(name),
                                            [](const QListWidget& l, int i) { return l.item(i)->text(); });
            liste->insertItem(stelle, name);
        }
        return;
    }
    std::vector<TListeneintrag> alle = Eintraege(liste);
    for (const QString& name : namen)
        alle.push_back({name, false});
    // Each sort key is worked out once per entry instead of at each comparison; the index leads
    // back to the entry with its mark.
    std::vector<std::pair<QString, size_t>> folge;
    folge.reserve(alle.size());
    for (size_t i = 0; i < alle.size(); ++i)
        folge.emplace_back(Namensfolge::Schluessel(alle[i].Name), i);
    // Stable: a name equal to one already listed goes behind it, as at its single insertion.
    std::stable_sort(folge.begin(), folge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TListeneintrag> sortiert;
    sortiert.reserve(alle.size());
    // Each index occurs exactly once in the sorted sequence, so no entry is moved from twice.
    for (const auto& [schluessel, index] : folge)
        sortiert.push_back(std::move(alle[index]));
    Neuaufbauen(liste, sortiert);
}

} // namespace

// Accepts CR LF, a lone CR or a lone LF as a line end. Empty lines in between are kept, but a line
// end at the very end adds none: "a\r\n\nb\r\n" gives "a", "" and "b".
std::vector<std::string> ZeilenTeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t ende = text.find_first_of("\r\n", pos);
        if (ende == std::string::npos) {
            zeilen.push_back(text.substr(pos));
            break;
        }
        zeilen.push_back(text.substr(pos, ende - pos));
        pos = ende;
        // Steps over CR and then LF, so the pair counts as one line end, while LF followed by CR
        // counts as two.
        if (text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return zeilen;
}

// The reverse of ZeilenTeilen as long as no line itself holds CR or LF; "a" and "b" become
// "a\r\nb\r\n".
std::string ZeilenText(const std::vector<std::string>& zeilen) {
    std::string text;
    for (const std::string& zeile : zeilen)
        text += zeile + "\r\n";
    return text;
}

// Builds the dialog with empty lists. They are filled through ZielTextSetzen and QuellTextSetzen
// or by ListenAktualisieren, which runs when the dialog is shown and when the check box changes.
TSpielfeldAuswahl1::TSpielfeldAuswahl1(TSpielordner ordner, TBestenliste& buch, QWidget* eltern)
    : TDialogform(QStringLiteral("Spielfeldauswahl"), 345, 255, TDialogmitte::Eltern, eltern),
      Ordner(std::move(ordner)), Buch(buch) {
    SrcLabel = new QLabel(QStringLiteral("Quell-Liste:"), this);
    SrcLabel->setGeometry(8, 8, 145, 16);
    DstLabel = new QLabel(QStringLiteral("Ziel-Liste:"), this);
    DstLabel->setGeometry(192, 8, 145, 16);
    SrcList = Listenfeld(this, 8);
    DstList = Listenfeld(this, 192);
    IncludeBtn = Verschiebeknopf(QStringLiteral(">"), this, 160, 32);
    IncAllBtn = Verschiebeknopf(QStringLiteral(">>"), this, 160, 64);
    ExcludeBtn = Verschiebeknopf(QStringLiteral("<"), this, 160, 96);
    ExAllBtn = Verschiebeknopf(QStringLiteral("<<"), this, 160, 128);
    // The target list is still empty here; from the first showing on, SetButtons decides.
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Freispiel Modus"), this);
    CheckBox1->setGeometry(8, 224, 129, 17);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(181, 220, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setGeometry(261, 220, 75, 25);
    AbbrechenKnopfSetzen(CancelBtn);

    // The move buttons between the lists, in the order they stand.
    setTabOrder(SrcList, IncludeBtn);
    setTabOrder(IncludeBtn, IncAllBtn);
    setTabOrder(IncAllBtn, ExcludeBtn);
    setTabOrder(ExcludeBtn, ExAllBtn);
    setTabOrder(ExAllBtn, DstList);
    setTabOrder(DstList, CheckBox1);
    setTabOrder(CheckBox1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    SrcList->setFocus();

    connect(IncludeBtn, &QToolButton::clicked, this, &TSpielfeldAuswahl1::IncludeBtnClick);
    connect(ExcludeBtn, &QToolButton::clicked, this, &TSpielfeldAuswahl1::ExcludeBtnClick);
    connect(IncAllBtn, &QToolButton::clicked, this, &TSpielfeldAuswahl1::IncAllBtnClick);
    connect(ExAllBtn, &QToolButton::clicked, this, &TSpielfeldAuswahl1::ExcAllBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TSpielfeldAuswahl1::CancelBtnClick);
    // Runs on every change of state, also when the program sets the box.
    connect(CheckBox1, &QCheckBox::toggled, this, &TSpielfeldAuswahl1::CheckBox1Click);
}

void TSpielfeldAuswahl1::showEvent(QShowEvent* ereignis) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would replace the backups with the lists as edited so
    // far, and Cancel could no longer undo those edits.
    if (!ereignis->spontaneous())
        FormShow();
    TDialogform::showEvent(ereignis);
}

void TSpielfeldAuswahl1::FormShow() {
    // The backups are taken before the refresh, so Cancel also brings back names that the refresh
    // removes.
    QuellSicherung = Namen(SrcList);
    ZielSicherung = Namen(DstList);
    ListenAktualisieren(false);
    SetButtons();
}

// Goes by row, not by the order of selecting. The move buttons ask for it before moving, since the
// rebuild removes the selected rows; -1 means nothing is selected.
int TSpielfeldAuswahl1::GetFirstSelection(QListWidget* liste) const {
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->item(i)->isSelected())
            return i;
    }
    return -1;
}

// Moves the selected names and leaves the rest of the list unselected. With nothing selected, both
// lists stay as they are.
void TSpielfeldAuswahl1::MoveSelected(QListWidget* liste, QListWidget* ziel) {
    QStringList bewegt; // from the last selected item to the first
    std::vector<TListeneintrag> bleibt;
    for (const TListeneintrag& eintrag : Eintraege(liste)) {
        if (eintrag.Markiert)
            bewegt.append(eintrag.Name);
        else
            bleibt.push_back(eintrag);
    }
    if (bewegt.isEmpty())
        return;
    // Names reach the target list last one first: selecting A, C and D appends D, C, A. The source
    // list sorts what it gets, so there the reversal shows only between names with equal sort
    // keys.
    std::reverse(bewegt.begin(), bewegt.end());
    Hinzufuegen(ziel, bewegt);
    Neuaufbauen(liste, bleibt);
}

// Selects the row that moved up into the place of the first one taken, so that repeated clicks
// work down the list. An index past the end falls back to the last row: with rows 3 and 4 of five
// moved, index 3 becomes 2.
void TSpielfeldAuswahl1::SetItem(QListWidget* liste, int index) {
    liste->setFocus();
    const int letzter = liste->count() - 1;
    if (index < 0)
        index = 0;
    else if (index > letzter)
        index = letzter;
    if (index >= 0)
        liste->setCurrentRow(index, QItemSelectionModel::Select);
    SetButtons();
}

// Goes by whether a list has items, not by whether any is selected: a click without a selection
// moves nothing, but SetItem then selects the first row.
void TSpielfeldAuswahl1::SetButtons() {
    const bool quelle = SrcList->count() > 0;
    const bool ziel = DstList->count() > 0;
    IncludeBtn->setEnabled(quelle);
    IncAllBtn->setEnabled(quelle);
    ExcludeBtn->setEnabled(ziel);
    ExAllBtn->setEnabled(ziel);
}

void TSpielfeldAuswahl1::IncludeBtnClick() {
    const int index = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, index);
}

void TSpielfeldAuswahl1::ExcludeBtnClick() {
    const int index = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    SetItem(DstList, index);
}

void TSpielfeldAuswahl1::IncAllBtnClick() {
    // Unlike MoveSelected, this keeps the names in list order. They are copied before the list is
    // cleared.
    Hinzufuegen(DstList, Namen(SrcList));
    SrcList->clear();
    // On the emptied list the last row is -1, so no row is selected; the call still sets the focus
    // and updates the buttons.
    SetItem(SrcList, 0);
}

void TSpielfeldAuswahl1::ExcAllBtnClick() {
    // The names are sorted into the source list, so the order they had in the target list is lost.
    Hinzufuegen(SrcList, Namen(DstList));
    DstList->clear();
    SetItem(DstList, 0);
}

void TSpielfeldAuswahl1::CancelBtnClick() {
    // Both lists are put back before reject closes the dialog, so whoever reads them afterwards
    // gets the state from before it was shown.
    Ersetzen(SrcList, QuellSicherung);
    Ersetzen(DstList, ZielSicherung);
    reject();
}

// The mode is passed to the check of the folder's files and decides whether the catalogue is used,
// so both lists have to be matched again.
void TSpielfeldAuswahl1::CheckBox1Click() {
    ListenAktualisieren(false);
    SetButtons();
}

// The target list keeps the order in which names are added, while the source list stays sorted.
// Adding to the source list in any other way would break the single insertion in Einsortieren.
void TSpielfeldAuswahl1::Hinzufuegen(QListWidget* liste, const QStringList& namen) {
    if (liste != SrcList) {
        liste->addItems(namen);
        return;
    }
    Einsortieren(liste, namen);
}

void TSpielfeldAuswahl1::Ersetzen(QListWidget* liste, const QStringList& namen) {
    liste->clear();
    Hinzufuegen(liste, namen);
}

// Collects the names available now from the folders and the catalogue, removes from both lists
// what is not among them, and adds what neither list holds. Items that stay keep their order and
// selection.
void TSpielfeldAuswahl1::ListenAktualisieren(bool neueZumZiel) {
    std::vector<std::string> sammlung;
    QStringList gefunden;
    bool ordnerDa = false;
    for (const QString& pfad : Ordner.Lesordner(QStringLiteral("Spielfelder"))) {
        const QDir ordner(pfad);
        if (!ordner.exists())
            continue;
        ordnerDa = true;
        // Only names are gathered here, folders and hidden entries included; SpielfelderPruefen
        // turns them into the collection.
        gefunden.append(
            ordner.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted));
    }
    if (ordnerDa) {
        // A name in the user's and the bundled folder is one playfield, the user's.
        gefunden.removeDuplicates();
        // Sorted by name: the platform's own enumeration order is not at hand.
        const QStringList eintraege = Namensfolge::Sortiert(gefunden);
        std::vector<std::string> namen;
        namen.reserve(static_cast<size_t>(eintraege.size()));
        for (const QString& eintrag : eintraege)
            namen.push_back(TextZuAnsi(eintrag));
        sammlung = SpielfelderPruefen(namen, SpielfeldKennungstext, Freispiel(), Ordner, Buch);
    }
    // When the internet is off or free play is on, catalogue names are not collected, so they
    // leave both lists unless the folder check returned them. The callbacks may be unset, hence
    // the tests before the calls.
    if (InternetAktiviert && InternetAktiviert() && !Freispiel() && Katalog) {
        if (const TKataloglesung* katalog = Katalog()) {
            for (const TKatalogeintrag& eintrag : katalog->Eintraege) {
                // Entries read before a catalogue broke off are registered too, though their names
                // are not collected.
                Buch.ZeitlisteAnmelden(eintrag.Nummer, eintrag.Name);
                if (!katalog->Abgebrochen)
                    sammlung.push_back(eintrag.Name);
            }
            // A damaged catalogue says nothing of what it lacks: the catalogue's playfields in
            // the lists keep their places, as without the server, and no new ones come.
            if (katalog->Abgebrochen)
                KatalogplaetzeBehalten(sammlung);
        } else if (KatalogAusgefallen && KatalogAusgefallen()) {
            // Without the server the catalogue's playfields are not known to be gone: they keep
            // their places (downloaded ones play from disk). Only a whole catalogue that no
            // longer lists a playfield takes it away.
            KatalogplaetzeBehalten(sammlung);
        }
    }
    // The target list comes first because each match uses up a name: one that is available once
    // but stands in both lists stays in the target and leaves the source.
    Abgleichen(DstList, sammlung);
    Abgleichen(SrcList, sammlung);
    QStringList neue;
    for (const std::string& name : sammlung)
        neue.append(AnsiZuText(name));
    Hinzufuegen(neueZumZiel ? DstList : SrcList, neue);
}

// Adds the catalogue names standing in the lists to the collection, so that the matching
// afterwards does not delete them.
void TSpielfeldAuswahl1::KatalogplaetzeBehalten(std::vector<std::string>& sammlung) const {
    std::unordered_set<std::string> gesammelt(sammlung.begin(), sammlung.end());
    for (const QListWidget* liste : {DstList, SrcList}) {
        for (int i = 0; i < liste->count(); ++i) {
            std::string name = TextZuAnsi(liste->item(i)->text());
            // Names without an extension are the catalogue's.
            if (name.find('.') == std::string::npos && gesammelt.insert(name).second)
                sammlung.push_back(std::move(name));
        }
    }
}

// The target list's names from top to bottom, in the 8-bit form the rest of the program uses for
// names.
std::vector<std::string> TSpielfeldAuswahl1::Spielliste() const {
    std::vector<std::string> liste;
    for (int i = 0; i < DstList->count(); ++i)
        liste.push_back(TextZuAnsi(DstList->item(i)->text()));
    return liste;
}

bool TSpielfeldAuswahl1::Freispiel() const {
    return CheckBox1->isChecked();
}
// A real change of state runs CheckBox1Click and so refreshes both lists; setting the state the
// box already has does nothing.
void TSpielfeldAuswahl1::FreispielSetzen(bool an) {
    CheckBox1->setChecked(an);
}
std::string TSpielfeldAuswahl1::ZielText() const {
    return Listentext(DstList);
}
std::string TSpielfeldAuswahl1::QuellText() const {
    return Listentext(SrcList);
}

// Replaces the target list and keeps the order of the lines. The buttons are not updated here;
// FormShow does that at the next showing.
void TSpielfeldAuswahl1::ZielTextSetzen(const std::string& text) {
    QStringList namen;
    for (const std::string& zeile : ZeilenTeilen(text))
        namen.append(AnsiZuText(zeile));
    Ersetzen(DstList, namen);
}

// Takes the lines in any order, since Ersetzen sorts them into the source list.
void TSpielfeldAuswahl1::QuellTextSetzen(const std::string& text) {
    QStringList namen;
    for (const std::string& zeile : ZeilenTeilen(text))
        namen.append(AnsiZuText(zeile));
    Ersetzen(SrcList, namen);
}
