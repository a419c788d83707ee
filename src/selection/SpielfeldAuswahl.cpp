#include "SpielfeldAuswahl.h"

#include "common/Ansi.h"
#include "game/Spielfeldpruefung.h"
#include "highscore/Bestenliste.h"
#include "level/Spielfelddatei.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace {

QToolButton* FlacherKnopf(const QString& text, QWidget* eltern, int x, int y) {
    auto* knopf = new QToolButton(eltern);
    knopf->setText(text);
    knopf->setAutoRaise(true);
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setGeometry(x, y, 24, 24);
    return knopf;
}

QListWidget* Listenfeld(QWidget* eltern, int x) {
    auto* liste = new QListWidget(eltern);
    liste->setGeometry(x, 24, 144, 185);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return liste;
}

void Entfernen(QListWidget* liste, int index) {
    std::unique_ptr<QListWidgetItem> weg(liste->takeItem(index));
}

QStringList Namen(const QListWidget* liste) {
    QStringList namen;
    for (int i = 0; i < liste->count(); ++i)
        namen.append(liste->item(i)->text());
    return namen;
}

std::string Listentext(const QListWidget* liste) {
    std::string text;
    for (int i = 0; i < liste->count(); ++i)
        text += TextZuAnsi(liste->item(i)->text()) + "\r\n";
    return text;
}

// Keeps each item whose name the collection holds (taking that name out of it) and deletes the
// others; the item that moves into a deleted one's place is examined next.
void Abgleichen(QListWidget* liste, std::vector<std::string>& sammlung) {
    int i = 0;
    while (i < liste->count()) {
        const std::string name = TextZuAnsi(liste->item(i)->text());
        const auto treffer = std::find(sammlung.begin(), sammlung.end(), name);
        if (treffer != sammlung.end()) {
            sammlung.erase(treffer);
            ++i;
        } else {
            Entfernen(liste, i);
        }
    }
}

} // namespace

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
        if (text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return zeilen;
}

std::string ZeilenText(const std::vector<std::string>& zeilen) {
    std::string text;
    for (const std::string& zeile : zeilen)
        text += zeile + "\r\n";
    return text;
}

TSpielfeldAuswahl1::TSpielfeldAuswahl1(QString programmordner, TBestenliste& buch, QWidget* eltern)
    : TDialogform(QStringLiteral("Spielfeldauswahl"), 345, 255, TDialogmitte::Eltern, eltern),
      Programmordner(std::move(programmordner)), Buch(buch) {
    SrcLabel = new QLabel(QStringLiteral("Quell-Liste:"), this);
    SrcLabel->setGeometry(8, 8, 145, 16);
    DstLabel = new QLabel(QStringLiteral("Ziel-Liste:"), this);
    DstLabel->setGeometry(192, 8, 145, 16);
    SrcList = Listenfeld(this, 8);
    DstList = Listenfeld(this, 192);
    IncludeBtn = FlacherKnopf(QStringLiteral(">"), this, 160, 32);
    IncAllBtn = FlacherKnopf(QStringLiteral(">>"), this, 160, 64);
    ExcludeBtn = FlacherKnopf(QStringLiteral("<"), this, 160, 96);
    ExAllBtn = FlacherKnopf(QStringLiteral("<<"), this, 160, 128);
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

    setTabOrder(SrcList, DstList);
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
    if (!ereignis->spontaneous())
        FormShow();
    TDialogform::showEvent(ereignis);
}

void TSpielfeldAuswahl1::FormShow() {
    QuellSicherung = Namen(SrcList);
    ZielSicherung = Namen(DstList);
    ListenAktualisieren(false);
    SetButtons();
}

int TSpielfeldAuswahl1::GetFirstSelection(QListWidget* liste) const {
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->item(i)->isSelected())
            return i;
    }
    return -1;
}

void TSpielfeldAuswahl1::MoveSelected(QListWidget* liste, QListWidget* ziel) {
    for (int i = liste->count() - 1; i >= 0; --i) {
        if (liste->item(i)->isSelected()) {
            const QString name = liste->item(i)->text();
            Hinzufuegen(ziel, name);
            Entfernen(liste, i);
        }
    }
}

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
    for (const QString& name : Namen(SrcList))
        Hinzufuegen(DstList, name);
    SrcList->clear();
    SetItem(SrcList, 0);
}

void TSpielfeldAuswahl1::ExcAllBtnClick() {
    for (const QString& name : Namen(DstList))
        Hinzufuegen(SrcList, name);
    DstList->clear();
    SetItem(DstList, 0);
}

void TSpielfeldAuswahl1::CancelBtnClick() {
    Ersetzen(SrcList, QuellSicherung);
    Ersetzen(DstList, ZielSicherung);
    reject();
}

void TSpielfeldAuswahl1::CheckBox1Click() {
    ListenAktualisieren(false);
    SetButtons();
}

void TSpielfeldAuswahl1::Hinzufuegen(QListWidget* liste, const QString& name) {
    if (liste != SrcList) {
        liste->addItem(name);
        return;
    }
    int stelle = liste->count();
    for (int i = 0; i < liste->count(); ++i) {
        if (NameVor(name, liste->item(i)->text())) {
            stelle = i;
            break;
        }
    }
    liste->insertItem(stelle, name);
}

void TSpielfeldAuswahl1::Ersetzen(QListWidget* liste, const QStringList& namen) {
    liste->clear();
    for (const QString& name : namen)
        Hinzufuegen(liste, name);
}

void TSpielfeldAuswahl1::ListenAktualisieren(bool neueZumZiel) {
    std::vector<std::string> sammlung;
    const QDir ordner(QDir(Programmordner).filePath(QStringLiteral("Spielfelder")));
    if (ordner.exists()) {
        // Sorted by name: the platform's own enumeration order is not at hand.
        const QStringList eintraege = ordner.entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        std::vector<std::string> namen;
        namen.reserve(static_cast<size_t>(eintraege.size()));
        for (const QString& eintrag : eintraege)
            namen.push_back(TextZuAnsi(eintrag));
        sammlung = SpielfelderPruefen(namen, SpielfeldKennungstext, Freispiel(), Programmordner, Buch);
    }
    if (InternetAktiviert && InternetAktiviert() && !Freispiel() && Katalog) {
        if (const TKataloglesung* katalog = Katalog()) {
            for (const TKatalogeintrag& eintrag : katalog->Eintraege) {
                Buch.ZeitlisteAnmelden(eintrag.Nummer, eintrag.Name);
                sammlung.push_back(eintrag.Name);
            }
            if (katalog->Abgebrochen)
                return;
        }
    }
    Abgleichen(DstList, sammlung);
    Abgleichen(SrcList, sammlung);
    for (const std::string& name : sammlung)
        Hinzufuegen(neueZumZiel ? DstList : SrcList, AnsiZuText(name));
}

std::vector<std::string> TSpielfeldAuswahl1::Spielliste() const {
    std::vector<std::string> liste;
    for (int i = 0; i < DstList->count(); ++i)
        liste.push_back(TextZuAnsi(DstList->item(i)->text()));
    return liste;
}

bool TSpielfeldAuswahl1::Freispiel() const {
    return CheckBox1->isChecked();
}
void TSpielfeldAuswahl1::FreispielSetzen(bool an) {
    CheckBox1->setChecked(an);
}
std::string TSpielfeldAuswahl1::ZielText() const {
    return Listentext(DstList);
}
std::string TSpielfeldAuswahl1::QuellText() const {
    return Listentext(SrcList);
}

void TSpielfeldAuswahl1::ZielTextSetzen(const std::string& text) {
    QStringList namen;
    for (const std::string& zeile : ZeilenTeilen(text))
        namen.append(AnsiZuText(zeile));
    Ersetzen(DstList, namen);
}

void TSpielfeldAuswahl1::QuellTextSetzen(const std::string& text) {
    QStringList namen;
    for (const std::string& zeile : ZeilenTeilen(text))
        namen.append(AnsiZuText(zeile));
    Ersetzen(SrcList, namen);
}
