// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattfenster.h"

#include "Probespiel.h"
#include "Pruefdienst.h"
#include "Werkstattfragen.h"
#include "Veroeffentlichung.h"
#include "Wiederherstellung.h"
#include "Werkstattansicht.h"
#include "Werkstattdatei.h"
#include "Wertepanel.h"
#include "game/Klangspieler.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// With at most eight entries the numbers that ZuletztAnzeigen puts before the names run from "&1"
// to "&8", so each stays a single digit and works as a key of its own in the menu.
constexpr int HoechstensZuletzt = 8;
const QString Filter = QStringLiteral("Spielfelder (*.spf *.json);;Alle Dateien (*)");

// QSettings cannot be copied; the object is built directly in the caller's place. Each call opens
// the same store, so a value set through one object is seen by the next.
QSettings Einstellungen() {
    return QSettings(QStringLiteral("Zolk"), QStringLiteral("Zolk Werkstatt"));
}

// OK and Cancel below the form; runs the dialog. True when it was confirmed.
bool Bestaetigt(QDialog& dialog, QFormLayout& form, const QString& ok) {
    // Made without a parent: addRow below hands the box to the dialog, which deletes it. Callers
    // add their own rows first, because the buttons go to the end of the form.
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(ok);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form.addRow(knoepfe);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Builds the parts in the order they depend on each other: the pages and panel first, then the
// actions that refer to them, then the connections, and last the stored settings, which need all
// of these. View, panel and check service all work on the same DasModell.
TWerkstattfenster::TWerkstattfenster(TSpielordner spielordner, std::unique_ptr<TKlang> klang, QWidget* eltern)
    : QMainWindow(eltern), Spielordner(std::move(spielordner)) {
    setAcceptDrops(true);
    // Callers may bring their own sound output; without one the real player is used, so the try
    // never gets a null pointer.
    if (!klang)
        klang = std::make_unique<TKlangspieler>();

    DieAnsicht = new TWerkstattansicht(DasModell);
    Flaeche = new QScrollArea;
    Flaeche->setWidget(DieAnsicht);
    Flaeche->setAlignment(Qt::AlignCenter);
    Flaeche->setBackgroundRole(QPalette::Dark);
    Probespiel = new TProbespiel(Spielordner.Daten, std::move(klang));
    Stapel = new QStackedWidget;
    Stapel->addWidget(Flaeche);
    Stapel->addWidget(Probespiel);
    setCentralWidget(Stapel);

    Panel = new TWertepanel(DasModell);
    QStringList klaenge;
    // Collects bare file names over all sound folders. A name found in two folders is listed once,
    // at the place where it came up first.
    for (const QString& ordner : Spielordner.Lesordner(QStringLiteral("Sound")))
        for (const QString& name : QDir(ordner).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name))
            if (!klaenge.contains(name))
                klaenge.append(name);
    Panel->KlaengeSetzen(klaenge);
    // Dateiwahl is assigned only further below. The lambda captures this and looks it up when
    // called, so the order does no harm and a later replacement takes effect here too.
    Panel->BildWaehlen = [this](const QString& titel) {
        return Dateiwahl(false, titel, QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp)"));
    };
    auto* werteDock = new QDockWidget(QStringLiteral("Werte"), this);
    // saveState and restoreState recognise docks and toolbars by object name. Changing a name
    // loses the stored position of that part.
    werteDock->setObjectName(QStringLiteral("Werte"));
    werteDock->setWidget(Panel);
    addDockWidget(Qt::RightDockWidgetArea, werteDock);

    Probleme = new QListWidget;
    auto* problemDock = new QDockWidget(QStringLiteral("Probleme"), this);
    problemDock->setObjectName(QStringLiteral("Probleme"));
    problemDock->setWidget(Probleme);
    addDockWidget(Qt::BottomDockWidgetArea, problemDock);

    Status = new QLabel;
    // A widget added this way is covered while showMessage shows a text. That is why
    // ZurueckZumBearbeiten clears the message: the cell display would otherwise stay hidden.
    statusBar()->addWidget(Status, 1);
    Pruefzeit = new QTimer(this);
    Pruefzeit->setSingleShot(true);
    // start() on a running timer begins the 300 ms anew, so a quick series of edits leads to one
    // check, 300 ms after the last of them.
    Pruefzeit->setInterval(300);
    Pruefung = new TPruefdienst(this);
    connect(Pruefung, &TPruefdienst::Geprueft, this, [this] { ProblemeZeigen(Pruefung->Ergebnis()); });

    // The file questions of this class go through this one function. It starts in the folder of
    // the current document, or with no folder given while the document has no path. An empty
    // result means the user cancelled.
    Dateiwahl = [this](bool speichern, const QString& titel, const QString& filter) {
        const QString ordner = Pfad.isEmpty() ? QString() : QFileInfo(Pfad).absolutePath();
        return speichern ? QFileDialog::getSaveFileName(this, titel, ordner, filter)
                         : QFileDialog::getOpenFileName(this, titel, ordner, filter);
    };

    // Must run before ZuletztAnzeigen, PinselAnzeigen, TitelSetzen and ZoomWaehlen below, which
    // use the menu, the combo box and the actions made here, and before restoreState, which needs
    // the toolbar.
    AktionenAnlegen();

    connect(DieAnsicht, &TWerkstattansicht::ZelleUnterMaus, this, [this](int x, int y) { ZelleAnzeigen(x, y); });
    connect(DieAnsicht, &TWerkstattansicht::Bearbeitet, this, [this] { NachBearbeitung(); });
    connect(Panel, &TWertepanel::Geaendert, this, [this] { NachWertaenderung(); });
    connect(Probleme, &QListWidget::itemClicked, this, [this] {
        const int i = Probleme->currentRow();
        // The row in the list is the index in Gefunden. The row "Keine Probleme gefunden." has no
        // entry there, so the size test stops it; a problem with a negative X belongs to no cell.
        if (i >= 0 && static_cast<size_t>(i) < Gefunden.size() && Gefunden[static_cast<size_t>(i)].X >= 0)
            DieAnsicht->ZelleMarkieren(Gefunden[static_cast<size_t>(i)].X, Gefunden[static_cast<size_t>(i)].Y);
    });
    connect(Pruefzeit, &QTimer::timeout, this, [this] { Pruefung->Anfordern(DasModell); });
    connect(Probespiel, &TProbespiel::Zurueck, this, [this] { ZurueckZumBearbeiten(); });
    connect(Probespiel, &TProbespiel::Gemeldet, this, [this](const QString& text) { statusBar()->showMessage(text); });

    QSettings einstellungen = Einstellungen();
    // The first start fills most of the screen, within it.
    const QRect platz = screen()->availableGeometry();
    // On a screen 1920 wide this gives min(1100, 1728) = 1100, on one 1000 wide it gives 900. A
    // stored geometry replaces the size in the next line.
    resize(std::min(1100, platz.width() * 9 / 10), std::min(760, platz.height() * 9 / 10));
    restoreGeometry(einstellungen.value(QStringLiteral("fenster/geometrie")).toByteArray());
    restoreState(einstellungen.value(QStringLiteral("fenster/zustand")).toByteArray());
    Raster->setChecked(einstellungen.value(QStringLiteral("ansicht/raster"), false).toBool());
    // Without a stored value the factor is 0.0, which ZoomWaehlen takes as "fit to the window".
    ZoomWaehlen(einstellungen.value(QStringLiteral("ansicht/zoom"), 0.0).toDouble());
    ZuletztAnzeigen();
    PinselAnzeigen();
    TitelSetzen();
    // The first check starts at once, since no edit has started the timer yet.
    Pruefung->Anfordern(DasModell);
}

TWerkstattfenster::~TWerkstattfenster() = default;

// Creates menus, toolbar and shortcuts and fills the members that other methods switch later:
// TitelSetzen the undo, redo and wall picture actions, ZuletztAnzeigen the submenu, PinselAnzeigen
// the combo box. The handlers run on triggered, which setChecked does not emit, so other code can
// set a check mark without starting the command.
void TWerkstattfenster::AktionenAnlegen() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Neu …"), QKeySequence::New, this, [this] { NeuFragen(); });
    datei->addAction(QStringLiteral("Ö&ffnen …"), QKeySequence::Open, this, [this] { OeffnenFragen(); });
    Zuletzt = datei->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Speichern"), QKeySequence::Save, this, [this] { Speichern(); });
    datei->addAction(QStringLiteral("Speichern &unter …"), QKeySequence(QStringLiteral("Ctrl+Shift+S")), this,
                     [this] { SpeichernUnterFragen(); });
    datei->addAction(QStringLiteral("&Quelle speichern …"), this, [this] { QuelleSpeichernFragen(); });
    datei->addSeparator();
    datei->addAction(QStringLiteral("Ins Spiel ü&bernehmen …"), this, [this] { InsSpielFragen(); });
    datei->addAction(QStringLiteral("&Veröffentlichen …"), this, [this] { VeroeffentlichenFragen(); });
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Beenden"), QKeySequence::Quit, this, [this] { close(); });

    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    Rueckgaengig = bearbeiten->addAction(QStringLiteral("&Rückgängig"), QKeySequence::Undo, this, [this] {
        // The model reports whether there was a step to take back; without one nothing is redrawn.
        if (DasModell.Rueckgaengig())
            NachWertaenderung();
    });
    Wiederholen = bearbeiten->addAction(QStringLiteral("&Wiederholen"), QKeySequence(QStringLiteral("Ctrl+Y")), this,
                                        [this] {
                                            if (DasModell.Wiederholen())
                                                NachWertaenderung();
                                        });
    // Ctrl+Y stays first and is therefore the key shown in the menu. The platform's own redo keys
    // follow, without a second Ctrl+Y, which would make the shortcut ambiguous or redundant.
    QList<QKeySequence> wiederholen{QKeySequence(QStringLiteral("Ctrl+Y"))};
    for (const QKeySequence& taste : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!wiederholen.contains(taste))
            wiederholen.append(taste);
    Wiederholen->setShortcuts(wiederholen);

    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    auto* zoomGruppe = new QActionGroup(this);
    // The factor is also stored as the action's data, by which ZoomWaehlen finds the action to
    // check. 0.0 stands for fitting.
    const std::pair<const char*, double> stufen[] = {{"Einpassen", 0.0}, {"100 %", 1.0}, {"200 %", 2.0}, {"400 %", 4.0}};
    QToolBar* leiste = addToolBar(QStringLiteral("Werkzeuge"));
    leiste->setObjectName(QStringLiteral("Werkzeuge"));
    for (const auto& [name, faktor] : stufen) {
        // The init capture f copies the factor out of the structured binding, which a lambda
        // cannot portably capture by name.
        QAction* a = ansicht->addAction(QString::fromUtf8(name), this, [this, f = faktor] { ZoomWaehlen(f); });
        a->setCheckable(true);
        a->setData(faktor);
        zoomGruppe->addAction(a);
    }
    ansicht->addSeparator();
    Raster = ansicht->addAction(QStringLiteral("&Raster zeigen"), QKeySequence(QStringLiteral("Ctrl+G")), this,
                                [this](bool an) { DieAnsicht->RasterZeigen(an); });
    Raster->setCheckable(true);
    QAction* mauern = ansicht->addAction(QStringLiteral("&Mauern markieren"), this,
                                         [this](bool an) { DieAnsicht->MauernZeigen(an); });
    mauern->setCheckable(true);
    mauern->setChecked(true);

    QMenu* spielfeld = menuBar()->addMenu(QStringLiteral("&Spielfeld"));
    // The setting is part of the model, not of the view, so it takes the full refresh of
    // NachWertaenderung.
    Mauerbild = spielfeld->addAction(QStringLiteral("&Mauern ins Spielfeldbild zeichnen"), this, [this](bool an) {
        DasModell.MauernImBildSetzen(an);
        NachWertaenderung();
    });
    Mauerbild->setCheckable(true);
    QAction* probe = spielfeld->addAction(QStringLiteral("&Ausprobieren"), QKeySequence(Qt::Key_F5), this,
                                          [this] { Ausprobieren(); });

    // Tools and brushes.
    Werkzeuge = new QActionGroup(this);
    // The position in this list is the number given to WerkzeugWaehlen, which casts it to
    // TWerkzeug. Names, keys and the enum must keep the same order, and a sixth tool also needs
    // the loop bound here and the upper limit there changed.
    const char* namen[] = {"Stift", "Linie", "Rechteck", "Füllen", "Schlange"};
    const char* kuerzel[] = {"B", "L", "R", "F", "K"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = leiste->addAction(QString::fromUtf8(namen[i]), this, [this, i] { WerkzeugWaehlen(i); });
        a->setCheckable(true);
        // Plain letters without a modifier. They would also act during a try if BearbeitenErlauben
        // did not disable the actions.
        a->setShortcut(QKeySequence(QString::fromLatin1(kuerzel[i])));
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(namen[i]), QString::fromLatin1(kuerzel[i])));
        a->setData(i);
        Werkzeuge->addAction(a);
        spielfeld->addAction(a);
    }
    Werkzeuge->actions().front()->setChecked(true);
    leiste->addSeparator();
    leiste->addWidget(new QLabel(QStringLiteral(" Pinsel: ")));
    Pinsel = new QComboBox;
    Pinsel->setMinimumContentsLength(18);
    leiste->addWidget(Pinsel);
    // activated comes only from a choice by the user. Refilling the box or calling setCurrentIndex
    // does not emit it, so PinselWaehlen does not call itself.
    connect(Pinsel, &QComboBox::activated, this, [this](int i) { PinselWaehlen(i); });
    leiste->addSeparator();
    leiste->addAction(Rueckgaengig);
    leiste->addAction(Wiederholen);
    leiste->addSeparator();
    for (QAction* a : zoomGruppe->actions())
        leiste->addAction(a);
    leiste->addAction(Raster);
    leiste->addSeparator();
    leiste->addAction(probe);
    connect(zoomGruppe, &QActionGroup::triggered, this, [](QAction* a) { a->setChecked(true); });
}

void TWerkstattfenster::WerkzeugWaehlen(int werkzeug) {
    // Limited to 0 to 4 before the cast, so the view gets no value beyond the five tools.
    DieAnsicht->Werkzeug = static_cast<TWerkzeug>(std::clamp(werkzeug, 0, 4));
    for (QAction* a : Werkzeuge->actions())
        a->setChecked(a->data().toInt() == werkzeug);
}

// Fills the brush list anew, because kind, picture and code of the elements can change with every
// value edit or undo. The choice is carried over by position, not by code.
void TWerkstattfenster::PinselAnzeigen() {
    // Read before clear(), which resets the index. On the first call the box is empty and gives
    // -1, which becomes 1, the entry "Mauer".
    const int gewaehlt = std::max(Pinsel->currentIndex(), 1);
    Pinsel->clear();
    Pinsel->addItem(QStringLiteral("Frei"), ZelleFrei);
    Pinsel->addItem(QStringLiteral("Mauer"), ZelleMauer);
    // Carries the same code as "Frei"; the two differ only in the label, which PinselWaehlen
    // passes on as Pinselname.
    Pinsel->addItem(QStringLiteral("Radierer"), ZelleFrei);
    for (const auto& e : DasModell.Werte().Elemente) {
        const QString art = e.Art == 1 ? QStringLiteral("Ziel") : e.Art == 2 ? QStringLiteral("Wiederkehrend")
                                                                              : QStringLiteral("Element");
        QIcon symbol;
        if (!e.Bild.Bild.Leer())
            symbol = QIcon(QPixmap::fromImage(e.Bild.Bild.Zeichenvorlage()));
        Pinsel->addItem(symbol, QStringLiteral("%1 %2").arg(art).arg(e.Kennfarbe), e.Kennfarbe);
    }
    // The list may have become shorter. With three elements there are six entries, 0 to 5; if 5
    // was chosen and two elements go, four remain and the choice falls to 3.
    PinselWaehlen(std::min(gewaehlt, Pinsel->count() - 1));
}

// Sets the box and the view together, so what is shown and what is painted agree. Indexes outside
// the list, such as -1 of an empty box, change nothing.
void TWerkstattfenster::PinselWaehlen(int index) {
    if (index < 0 || index >= Pinsel->count())
        return;
    Pinsel->setCurrentIndex(index);
    DieAnsicht->Pinselcode = Pinsel->itemData(index).toInt();
    DieAnsicht->Pinselname = Pinsel->itemText(index);
}

// Zoomwahl keeps the wish, f the factor really used. Keeping 0.0 apart from the computed value
// lets resizeEvent and Geladen fit the picture again later.
void TWerkstattfenster::ZoomWaehlen(double faktor) {
    Zoomwahl = faktor;
    double f = faktor;
    if (f <= 0.0) {
        const QSize bild = DieAnsicht->Bild().Bild().size();
        // Measures the visible part of the scroll area, less 4 pixels each way. For a 640 × 480
        // picture and a viewport of 1404 × 1004 the ratios are 1400/640 = 2.19 and 1000/480 =
        // 2.08; the smaller one counts and is cut to 2. A picture 2000 wide in 1000 free pixels
        // gets 0.5 at most, and that is not rounded.
        const QSize platz = Flaeche->viewport()->size() - QSize(4, 4);
        // A picture without size would lead to a division by zero, so it gets factor 1.
        f = bild.isEmpty() ? 1.0
                           : std::min(static_cast<double>(platz.width()) / bild.width(),
                                      static_cast<double>(platz.height()) / bild.height());
        // Whole multiples when the picture fits more than once: its pixels stay square and sharp.
        if (f >= 1.0)
            f = std::floor(f);
    }
    DieAnsicht->ZoomSetzen(f);
    for (QAction* a : findChildren<QAction*>())
        if (a->isCheckable() && a->actionGroup() != nullptr && a->actionGroup() != Werkzeuge)
            a->setChecked(a->data().toDouble() == faktor);
}

void TWerkstattfenster::resizeEvent(QResizeEvent* ereignis) {
    QMainWindow::resizeEvent(ereignis);
    if (Zoomwahl <= 0.0)
        QTimer::singleShot(0, this, [this] {
            if (Zoomwahl <= 0.0)
                ZoomWaehlen(0.0);
        });
}

// The short path for edits made in the view itself: title, delayed check, recovery copy and cell
// display. View, panel and brush list are left as they are; changes that concern them go through
// NachWertaenderung, which ends here as well.
void TWerkstattfenster::NachBearbeitung() {
    TitelSetzen();
    Pruefzeit->start();
    // Sicherung is null until WiederherstellungEinrichten was called, so every use tests it.
    if (Sicherung)
        Sicherung->Geaendert();
    // The pointer may not have moved, but the cell under it can have a new code.
    ZelleAnzeigen(ZelleX, ZelleY);
}

void TWerkstattfenster::NachWertaenderung() {
    // An undo or redo may change cells alone or values too: the view takes what changed.
    DieAnsicht->Aktualisieren();
    Panel->Anzeigen();
    PinselAnzeigen();
    NachBearbeitung();
}

// Brings title, undo, redo and the wall picture check mark in line with Pfad and the model. It
// only reads those two, so it may be called at any time after AktionenAnlegen, and must be called
// whenever either changes.
void TWerkstattfenster::TitelSetzen() {
    const QString name = Pfad.isEmpty() ? QStringLiteral("Unbenannt") : QFileInfo(Pfad).fileName();
    // Qt replaces "[*]" with the platform's sign for unsaved changes, depending on
    // setWindowModified; the placeholder has to stay in the title.
    setWindowTitle(name + QStringLiteral("[*] – Zolk Werkstatt"));
    setWindowModified(DasModell.Geaendert());
    Rueckgaengig->setEnabled(DasModell.KannRueckgaengig());
    Wiederholen->setEnabled(DasModell.KannWiederholen());
    Mauerbild->setChecked(DasModell.MauernImBild());
    Rueckgaengig->setText(DasModell.KannRueckgaengig() ? QStringLiteral("&Rückgängig: ") + DasModell.RueckgaengigTitel()
                                                       : QStringLiteral("&Rückgängig"));
    Wiederholen->setText(DasModell.KannWiederholen() ? QStringLiteral("&Wiederholen: ") + DasModell.WiederholenTitel()
                                                     : QStringLiteral("&Wiederholen"));
}

// Remembers the position even when it lies on no cell, because NachBearbeitung asks for it again.
// A negative code means there is no cell, and the status shows the size of the field instead.
void TWerkstattfenster::ZelleAnzeigen(int x, int y) {
    ZelleX = x;
    ZelleY = y;
    const int32_t code = DasModell.Code(x, y);
    if (code < 0) {
        Status->setText(QStringLiteral("%1 × %2 Zellen").arg(DasModell.Spalten()).arg(DasModell.Zeilen()));
        return;
    }
    QString art;
    if (code == ZelleFrei)
        art = QStringLiteral("frei");
    else if (code == ZelleMauer)
        art = QStringLiteral("Mauer");
    else if (code == ZelleZolk)
        art = QStringLiteral("Schlange");
    else if (code > ZelleMauer && code % 2 == 0) {
        art = QStringLiteral("Element ohne Art");
        for (const auto& e : DasModell.Werte().Elemente)
            if (e.Kennfarbe == code) {
                art = e.Art == 1 ? QStringLiteral("Ziel") : e.Art == 2 ? QStringLiteral("wiederkehrendes Element")
                                                                        : QStringLiteral("Element");
                art += QStringLiteral(" (%1 Punkte, %2 Leben)").arg(e.Punkte).arg(e.Leben);
                // If two elements share a code, the first one in the list is shown.
                break;
            }
    } else
        art = QStringLiteral("ohne Bedeutung");
    Status->setText(QStringLiteral("Zelle (%1, %2) · Code %3 · %4").arg(x).arg(y).arg(code).arg(art));
}

QString TWerkstattfenster::Statustext() const {
    return Status->text();
}

// Checks now and waits for the result, where the timer path does not wait. Ausprobieren reads
// Gefunden directly afterwards and so depends on the result having arrived by the time this
// returns.
void TWerkstattfenster::Pruefen() {
    Pruefzeit->stop();
    Pruefung->Anfordern(DasModell);
    Pruefung->Abwarten();
}

void TWerkstattfenster::ProblemeZeigen(std::vector<TProblem> probleme) {
    // List rows and Gefunden must keep the same order and be replaced together, since a click uses
    // the row as index.
    Gefunden = std::move(probleme);
    Probleme->clear();
    for (const TProblem& p : Gefunden) {
        auto* eintrag = new QListWidgetItem((p.Sperrt ? QStringLiteral("Fehler: ") : QStringLiteral("Hinweis: ")) + p.Text);
        // Red is for problems that block a try; hints take the palette's text colour and so stay
        // readable in a dark theme.
        eintrag->setForeground(p.Sperrt ? QColor(200, 0, 0) : palette().text().color());
        Probleme->addItem(eintrag);
    }
    if (Gefunden.empty())
        Probleme->addItem(QStringLiteral("Keine Probleme gefunden."));
}

void TWerkstattfenster::Melden(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Zolk Werkstatt"), text);
}

// Replaces the document without asking about unsaved changes; callers do that first. The file is
// read into local values, so a failed load leaves model, path and a running try untouched.
bool TWerkstattfenster::Oeffnen(const QString& pfad) {
    TSpielfelddaten daten;
    TQuellangaben angaben;
    QString fehler;
    if (!TWerkstattdatei::Laden(pfad, daten, fehler, &angaben)) {
        Melden(fehler);
        return false;
    }
    ZurueckZumBearbeiten();
    DasModell.Uebernehmen(std::move(daten), std::move(angaben));
    Pfad = QFileInfo(pfad).absoluteFilePath();
    // Stand is the state of the file that the document is based on, Angeboten the last state the
    // user was asked about. After loading both are the same, so DateiPruefen has nothing to
    // report.
    Stand = TDateistand::Von(Pfad);
    Angeboten = Stand;
    Geladen();
    ZuletztMerken(Pfad);
    if (Sicherung)
        Sicherung->Erledigt();
    return true;
}

// The common end of Oeffnen, Wiederherstellen and Neu. Model and Pfad must be set before, as the
// title reads both. The view is rebuilt before ZoomWaehlen, which takes the picture size from it.
void TWerkstattfenster::Geladen() {
    DieAnsicht->Neuaufbau();
    ZoomWaehlen(Zoomwahl);
    Panel->Anzeigen();
    PinselAnzeigen();
    TitelSetzen();
    // A check still pending from edits to the previous document is dropped; the new one is checked
    // at once.
    Pruefzeit->stop();
    Pruefung->Anfordern(DasModell);
}

// Unlike Oeffnen this loads straight into the model and enters nothing in the recent list. The
// copy of a document that was never saved has no path, so the document stays "Unbenannt" and
// saving asks for a name.
bool TWerkstattfenster::Wiederherstellen(const TSicherungskopie::TFund& fund) {
    QString fehler;
    ZurueckZumBearbeiten();
    if (!TSicherungskopie::Laden(fund, DasModell, fehler)) {
        Melden(fehler);
        return false;
    }
    Pfad = fund.Pfad.isEmpty() ? QString() : QFileInfo(fund.Pfad).absoluteFilePath();
    Stand = TDateistand::Von(Pfad);
    Angeboten = Stand;
    Geladen();
    return true;
}

void TWerkstattfenster::WiederherstellungEinrichten(const QString& ordner, bool anbieten) {
    // Only the first call counts; a second would create another recovery object beside the first.
    if (Sicherung)
        return;
    Sicherung = new TWiederherstellung(*this, ordner);
    // Offered once the event loop runs. With Sicherung as context, the call is dropped if that
    // object is gone by then.
    if (anbieten)
        QTimer::singleShot(0, Sicherung, [this] { Sicherung->Anbieten(); });
}

// Asks about reloading when another program has changed the file. No question comes for a missing
// file, for the state last loaded or written, or for a state already asked about.
void TWerkstattfenster::DateiPruefen() {
    if (Pfad.isEmpty() || ProbeLaeuft())
        return;
    const TDateistand jetzt = TDateistand::Von(Pfad);
    if (!jetzt.Vorhanden || jetzt == Stand || jetzt == Angeboten)
        return;
    // Set before the question: closing the dialog activates the window again, which leads back
    // here, and the same question would come up a second time. After a refusal Stand keeps its old
    // value, so Speichern still asks before overwriting.
    Angeboten = jetzt;
    if (Werkstattfragen::NeuLaden(this, Pfad, DasModell.Geaendert()))
        Oeffnen(Pfad);
}

void TWerkstattfenster::changeEvent(QEvent* ereignis) {
    QMainWindow::changeEvent(ereignis);
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { DateiPruefen(); });
}

// Discards the current document without a question; NeuFragen asks before. The values are passed
// on as given: the limits are those of the spin boxes there.
void TWerkstattfenster::Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art) {
    ZurueckZumBearbeiten();
    DasModell.Neu(spalten, zeilen, zelle, version, art);
    Pfad.clear();
    Stand = Angeboten = TDateistand{};
    Geladen();
}

// True only if the file was written. AenderungenSichern passes this on, so cancelling the file
// dialog also stops the closing or opening that led here.
bool TWerkstattfenster::Speichern() {
    if (Pfad.isEmpty())
        return SpeichernUnterFragen();
    // Another program's changes are not written over without a question.
    if (const TDateistand jetzt = TDateistand::Von(Pfad); jetzt.Vorhanden && !(jetzt == Stand)) {
        if (!Werkstattfragen::UeberschreibenErlaubt(this, Pfad))
            return false;
    }
    return TWerkstattdatei::IstQuelle(Pfad) ? QuelleSpeichern(Pfad) : SpeichernUnter(Pfad);
}

// The document takes the new path only after a successful write. On failure the problems are
// checked first, so the list is up to date when the message appears.
bool TWerkstattfenster::SpeichernUnter(const QString& pfad) {
    QString fehler;
    if (!TWerkstattdatei::SpielfeldSpeichern(DasModell, pfad, fehler)) {
        Pruefen();
        Melden(fehler);
        return false;
    }
    Pfad = QFileInfo(pfad).absoluteFilePath();
    DasModell.GespeichertMarkieren();
    // Read after writing, so that the program's own save does not look like a change from outside.
    Stand = Angeboten = TDateistand::Von(Pfad);
    if (Sicherung)
        Sicherung->Erledigt();
    ZuletztMerken(Pfad);
    TitelSetzen();
    statusBar()->showMessage(QStringLiteral("Gespeichert: ") + Pfad, 5000);
    return true;
}

bool TWerkstattfenster::QuelleSpeichern(const QString& pfad) {
    QString fehler;
    if (!TWerkstattdatei::QuelleSpeichern(DasModell, pfad, fehler)) {
        Pruefen();
        Melden(fehler);
        return false;
    }
    // For a document that is a game file the source is just an export: with "a.spf" open, saving
    // "a.json" leaves path, title and modified mark alone. If the document has no path or is a
    // source itself, it moves to the new file.
    if (Pfad.isEmpty() || TWerkstattdatei::IstQuelle(Pfad)) {
        Pfad = QFileInfo(pfad).absoluteFilePath();
        DasModell.GespeichertMarkieren();
        Stand = Angeboten = TDateistand::Von(Pfad);
        if (Sicherung)
            Sicherung->Erledigt();
        TitelSetzen();
    }
    ZuletztMerken(QFileInfo(pfad).absoluteFilePath());
    statusBar()->showMessage(QStringLiteral("Quelle gespeichert: ") + pfad, 5000);
    return true;
}

bool TWerkstattfenster::SpeichernUnterFragen() {
    QString pfad = Dateiwahl(true, QStringLiteral("Spielfeld speichern unter"),
                             QStringLiteral("Spielfelddateien (*.spf);;Alle Dateien (*)"));
    if (pfad.isEmpty())
        return false;
    // "feld" becomes "feld.spf". A name with an ending keeps it, and if IstQuelle accepts the name
    // the source format is written.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".spf");
    return TWerkstattdatei::IstQuelle(pfad) ? QuelleSpeichern(pfad) : SpeichernUnter(pfad);
}

void TWerkstattfenster::QuelleSpeichernFragen() {
    QString pfad = Dateiwahl(true, QStringLiteral("Quelle speichern"), QStringLiteral("Spielfeldquellen (*.json)"));
    if (pfad.isEmpty())
        return;
    // Speichern later chooses the format with the same test, so the file must carry a name that
    // passes it.
    if (!TWerkstattdatei::IstQuelle(pfad))
        pfad += QStringLiteral(".json");
    QuelleSpeichern(pfad);
}

void TWerkstattfenster::OeffnenFragen() {
    // Asked before the file dialog; cancelling here ends the command with the document unchanged.
    if (!AenderungenSichern())
        return;
    const QString pfad = Dateiwahl(false, QStringLiteral("Spielfeld öffnen"), Filter);
    if (!pfad.isEmpty())
        Oeffnen(pfad);
}

void TWerkstattfenster::NeuFragen() {
    if (!AenderungenSichern())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Neues Spielfeld"));
    auto* form = new QFormLayout(&dialog);
    auto* spalten = new QSpinBox;
    spalten->setRange(3, 1024);
    spalten->setValue(32);
    auto* zeilen = new QSpinBox;
    zeilen->setRange(1, 1024);
    zeilen->setValue(24);
    auto* zelle = new QSpinBox;
    zelle->setRange(1, 256);
    zelle->setValue(20);
    auto* version = new QComboBox;
    version->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    version->setCurrentIndex(2);
    auto* art = new QComboBox;
    art->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    art->setCurrentIndex(1);
    form->addRow(QStringLiteral("Spalten:"), spalten);
    form->addRow(QStringLiteral("Zeilen:"), zeilen);
    form->addRow(QStringLiteral("Zellgröße (Pixel):"), zelle);
    form->addRow(QStringLiteral("Version:"), version);
    form->addRow(QStringLiteral("Art:"), art);
    if (!Bestaetigt(dialog, *form, QStringLiteral("OK")))
        return;
    // The entries of both combo boxes count up from 0, so the index is the value itself. New
    // entries must keep that order.
    Neu(spalten->value(), zeilen->value(), zelle->value(), static_cast<uint32_t>(version->currentIndex()),
        static_cast<uint8_t>(art->currentIndex()));
}

// True means the caller may replace or close the document: nothing was changed, it was saved, or
// the user gave the changes up. Discarding does not reset the model; that is left to the caller's
// next step.
bool TWerkstattfenster::AenderungenSichern() {
    if (!DasModell.Geaendert())
        return true;
    QMessageBox frage(QMessageBox::Warning, QStringLiteral("Zolk Werkstatt"),
                      QStringLiteral("Das Spielfeld wurde geändert. Sollen die Änderungen gespeichert werden?"),
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    frage.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
    frage.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
    frage.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    frage.setDefaultButton(QMessageBox::Save);
    switch (frage.exec()) {
    case QMessageBox::Save:
        return Speichern();
    case QMessageBox::Discard:
        return true;
    // Cancel and closing the box with Esc end up here.
    default:
        return false;
    }
}

void TWerkstattfenster::closeEvent(QCloseEvent* ereignis) {
    // At a signal or the session's end the copy keeps the changes: no question.
    const bool endet = Sicherung && Sicherung->Sitzungsende();
    if (!endet && !AenderungenSichern()) {
        ereignis->ignore();
        return;
    }
    // After an ordinary close the changes are saved or given up and the copy has done its work. At
    // the session's end it must remain, as it holds the only record of unsaved changes.
    if (Sicherung && !endet)
        Sicherung->Erledigt();
    ZurueckZumBearbeiten();
    // The keys are those the constructor reads. Zoomwahl is stored rather than the computed
    // factor, so "Einpassen" adapts to the next window size.
    QSettings einstellungen = Einstellungen();
    einstellungen.setValue(QStringLiteral("fenster/geometrie"), saveGeometry());
    einstellungen.setValue(QStringLiteral("fenster/zustand"), saveState());
    einstellungen.setValue(QStringLiteral("ansicht/raster"), Raster->isChecked());
    einstellungen.setValue(QStringLiteral("ansicht/zoom"), Zoomwahl);
    ereignis->accept();
}

void TWerkstattfenster::dragEnterEvent(QDragEnterEvent* ereignis) {
    // Without acceptance here Qt delivers no drop. Only the first address counts; further files
    // are ignored.
    if (ereignis->mimeData()->hasUrls() && ereignis->mimeData()->urls().front().isLocalFile())
        ereignis->acceptProposedAction();
}

void TWerkstattfenster::dropEvent(QDropEvent* ereignis) {
    const QList<QUrl> adressen = ereignis->mimeData()->urls();
    if (adressen.isEmpty() || !adressen.front().isLocalFile())
        return;
    ereignis->acceptProposedAction();
    // Copied into the lambda, as the event and its data no longer exist when it runs.
    const QString pfad = adressen.front().toLocalFile();
    // The prompt is modal: it runs after the drop has ended.
    QTimer::singleShot(0, this, [this, pfad] {
        if (AenderungenSichern())
            Oeffnen(pfad);
    });
}

QStringList TWerkstattfenster::ZuletztGeoeffnet() const {
    return Einstellungen().value(QStringLiteral("zuletzt")).toStringList();
}

void TWerkstattfenster::ZuletztMerken(const QString& pfad) {
    QStringList liste = ZuletztGeoeffnet();
    // Removing before prepending moves a known file to the top instead of listing it twice. Texts
    // are compared exactly, so callers pass absolute paths. With eight entries a new ninth pushes
    // out the oldest.
    liste.removeAll(pfad);
    liste.prepend(pfad);
    while (liste.size() > HoechstensZuletzt)
        liste.removeLast();
    Einstellungen().setValue(QStringLiteral("zuletzt"), liste);
    ZuletztAnzeigen();
}

void TWerkstattfenster::ZuletztAnzeigen() {
    Zuletzt->clear();
    const QStringList liste = ZuletztGeoeffnet();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        // A copy for the lambda, because the list ends with this method while the menu entry lives
        // on.
        const QString pfad = liste[i];
        Zuletzt->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(pfad).fileName()), this, [this, pfad] {
            if (AenderungenSichern())
                Oeffnen(pfad);
        });
    }
    Zuletzt->setEnabled(!liste.isEmpty());
}

// Plays the present state of the model, saved or not. Only blocking problems prevent the start,
// hints do not; the first blocking one is named.
void TWerkstattfenster::Ausprobieren() {
    if (ProbeLaeuft())
        return;
    Pruefen();
    for (const TProblem& p : Gefunden)
        if (p.Sperrt) {
            Melden(QStringLiteral("Das Spiel würde dieses Spielfeld ablehnen: ") + p.Text);
            return;
        }
    // A copy, so the addresses cleared below remain in the document.
    TSpielfelddaten daten = DasModell.Daten();
    // A try plays the file alone: the pictures a server adds are not fetched.
    daten.BilderlistenAdresse.clear();
    daten.ErsatzbilderAdresse.clear();
    // Switched before Starten: ProbeLaeuft goes by the visible page, and ZurueckZumBearbeiten
    // would do nothing after a failed start if the page were still the old one.
    Stapel->setCurrentWidget(Probespiel);
    BearbeitenErlauben(false);
    QString fehler;
    if (!Probespiel->Starten(daten, fehler)) {
        ZurueckZumBearbeiten();
        Melden(fehler);
        return;
    }
    Probespiel->setFocus();
    // Only put in front of the title; TitelSetzen builds it anew on return.
    setWindowTitle(QStringLiteral("Probespiel: ") + windowTitle());
    statusBar()->showMessage(QStringLiteral("Probespiel: Leertaste startet, Pfeiltasten lenken, P hält an, Esc kehrt "
                                            "zum Bearbeiten zurück."));
}

void TWerkstattfenster::BearbeitenErlauben(bool erlaubt) {
    // During a try no edit, no file command and no shortcut but the try's own keys.
    menuBar()->setEnabled(erlaubt);
    for (QToolBar* leiste : findChildren<QToolBar*>())
        leiste->setEnabled(erlaubt);
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        dock->setEnabled(erlaubt);
    // Shortcuts belong to the actions, so these are disabled one by one as well. Switching back
    // enables all of them, even undo with nothing to undo, which TitelSetzen then corrects.
    for (QAction* aktion : findChildren<QAction*>())
        aktion->setEnabled(erlaubt);
    if (erlaubt)
        TitelSetzen(); // undo and redo as the model allows
}

// The visible page is the only record of a running try; there is no separate flag that could
// disagree with it.
bool TWerkstattfenster::ProbeLaeuft() const {
    return Stapel->currentWidget() == Probespiel;
}

// Does nothing without a running try, so methods that replace or close the document call it
// unconditionally. The focus goes back to the view, as the try had taken it.
void TWerkstattfenster::ZurueckZumBearbeiten() {
    if (!ProbeLaeuft())
        return;
    Probespiel->Beenden();
    Stapel->setCurrentWidget(Flaeche);
    BearbeitenErlauben(true);
    statusBar()->clearMessage();
    TitelSetzen();
    DieAnsicht->setFocus();
}

// The variant without dialogs: target and error come back through the parameters, and
// InsSpielFragen is the one that asks. completeBaseName drops only the last ending, so "a.b.spf"
// gives "a.b".
bool TWerkstattfenster::InsSpielUebernehmen(QString& ziel, QString& fehler) {
    const QString name = Pfad.isEmpty() ? QStringLiteral("Mein Spielfeld") : QFileInfo(Pfad).completeBaseName();
    return TVeroeffentlichung::InsSpiel(DasModell, Spielordner, name, ziel, fehler);
}

void TWerkstattfenster::InsSpielFragen() {
    // The document's own name.
    Werkstattfragen::InsSpiel(this, DasModell, Spielordner,
                              Pfad.isEmpty() ? QStringLiteral("Mein Spielfeld") : QFileInfo(Pfad).completeBaseName());
}

void TWerkstattfenster::VeroeffentlichenFragen() {
    Werkstattfragen::Veroeffentlichen(
        this, DasModell, Pfad.isEmpty() ? QStringLiteral("Mein Spielfeld") : QFileInfo(Pfad).completeBaseName(),
        [this](const QString& titel, const QString& filter) { return Dateiwahl(false, titel, filter); });
}
