// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "netz/Katalog.h"
#include "common/Dialogform.h"
#include "common/Spielordner.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TBestenliste;

// The playfield selection: the available playfields on the left (sorted as Namensfolge says), the
// play list on the right in play order, and the free-play switch. Its lists and check box are
// the program's current choice while it is hidden too.
class TSpielfeldAuswahl1 : public TDialogform {
    Q_OBJECT
public:
    // The playfields are those in the folders' "Spielfelder", the user's and the bundled ones;
    // the scan registers lists with `buch`.
    TSpielfeldAuswahl1(TSpielordner ordner, TBestenliste& buch, QWidget* eltern = nullptr);

    // Whether the internet settings allow the catalogue; unset: they do not.
    std::function<bool()> InternetAktiviert;
    // The held catalogue, downloaded first when none is held; null when there is none. Consulted
    // only when the internet is enabled and free play is off.
    std::function<const TKataloglesung*()> Katalog;
    // True when Katalog just gave none because its download failed or was cancelled: the lists
    // then keep the catalogue's playfields where they stand. Unset: it never fails.
    std::function<bool()> KatalogAusgefallen;

    // Brings both lists in step with the playfields that exist; names new to both lists go to
    // the end of the play list when `neueZumZiel`, else into the sorted source list. A catalogue
    // that ends inside an entry (or holds more than its cap) takes nothing away and adds nothing:
    // the catalogue's playfields in the lists keep their places, the local playfields come as
    // always, and its entries read before that are registered with the book all the same.
    void ListenAktualisieren(bool neueZumZiel);

    // The play list (DstList) in order, as 8-bit names.
    std::vector<std::string> Spielliste() const;
    bool Freispiel() const;
    // Sets the check box; a change of state refreshes the lists (new names to SrcList).
    void FreispielSetzen(bool an);

    // The list texts of the settings file: each name followed by CR LF.
    std::string ZielText() const;
    std::string QuellText() const;
    // Replace all items by the lines of a text (a line ends at CR, LF or CR LF).
    void ZielTextSetzen(const std::string& text);
    void QuellTextSetzen(const std::string& text);

    int GetFirstSelection(QListWidget* liste) const;
    void MoveSelected(QListWidget* liste, QListWidget* ziel);
    void SetItem(QListWidget* liste, int index);
    void SetButtons();

    QLabel* SrcLabel;
    QLabel* DstLabel;
    QListWidget* SrcList;
    QListWidget* DstList;
    QToolButton* IncludeBtn;
    QToolButton* IncAllBtn;
    QToolButton* ExcludeBtn;
    QToolButton* ExAllBtn;
    QCheckBox* CheckBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    // Adds the catalogue's names that the lists hold to the collection, each once.
    void KatalogplaetzeBehalten(std::vector<std::string>& sammlung) const;
    void FormShow();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void CancelBtnClick();
    void CheckBox1Click();

    // Appends to DstList, sorts into SrcList.
    void Hinzufuegen(QListWidget* liste, const QStringList& namen);
    void Ersetzen(QListWidget* liste, const QStringList& namen);

    TSpielordner Ordner;
    TBestenliste& Buch;
    QStringList QuellSicherung;
    QStringList ZielSicherung;
};

// The lines of a list text: a line ends at CR, LF or CR LF; a last line without an end counts.
std::vector<std::string> ZeilenTeilen(const std::string& text);
// Each line followed by CR LF.
std::string ZeilenText(const std::vector<std::string>& zeilen);
