// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattfenster.h"

#include "werkstatt/modell/Auswahlbefehle.h"
#include "Dateibefehle.h"
#include "Groessendialog.h"
#include "Neudialog.h"
#include "Palette.h"
#include "Probespiel.h"
#include "werkstatt/modell/Pruefdienst.h"
#include "Verlaufsliste.h"
#include "Werkstattfragen.h"
#include "werkstatt/modell/Veroeffentlichung.h"
#include "Wiederherstellung.h"
#include "Werkstattansicht.h"
#include "Werkstatthilfe.h"
#include "werkstatt/modell/Werkstattdatei.h"
#include "Werkstatteinstellungen.h"
#include "Wertepanel.h"
#include "common/DateiSchreiber.h"
#include "level/Grafik.h"
#include "game/Klangspieler.h"
#include "level/Spielfelddatei.h"
#include "level/Spielfeldmatrix.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <mutex>
#include <optional>
#include <thread>

// Builds the editor's main window around one document and connects the view, palette, values,
// history, file commands and trial game to it. Commands change the document, whose signals then
// refresh the title, status line, palette, safety copy and a delayed check. Costly steps run
// through Nebenher: at once for a small picture, on a thread with editing locked for a large one,
// and their result is applied on the window's thread. Modal dialogs go through DialogZeigen, so
// Ablauf can unwind them before the window closes. The construction order matters, because the
// actions and the restored settings need the widgets and docks to exist already.
TWerkstattfenster::TWerkstattfenster(TSpielordner spielordner, std::unique_ptr<TKlang> klang, QWidget* eltern)
    : QMainWindow(eltern), Spielordner(std::move(spielordner)),
      Ablauf({.DownloadSperren = {},
              .DialogeSchliessen = [this] { DialogeSchliessen(); },
              .Nachholen = [this] { QTimer::singleShot(0, this, [this] { Ablauf.Weiter(); }); },
              .Schliessen = [this] { Abschliessen(); },
              .FensterSchliessen = [this] { close(); }}) {
    setAcceptDrops(true);
    TDateibefehle::THaken haken;
    // File commands leave a trial game first, so they meet the editing state. Outside a trial
    // ZurueckZumBearbeiten returns at once.
    haken.Vorher = [this] { ZurueckZumBearbeiten(); };
    haken.Melden = [this](const QString& text) { Melden(text); };
    haken.Dialog = [this](QDialog& dialog) { return DialogZeigen(dialog); };
    haken.Pruefen = [this] { Pruefen(); };
    // Sicherung stays null until WiederherstellungEinrichten has run, so a save before that has no
    // safety copy to settle.
    haken.Gesichert = [this] {
        if (Sicherung)
            Sicherung->Erledigt();
    };
    haken.Statusmeldung = [this](const QString& text) { statusBar()->showMessage(text, 5000); };
    // The hook looks up the member Dateiwahl when it is called, not now. The member is filled only
    // further down, and replacing it later also changes what the file commands use.
    haken.Dateiwahl = [this](bool speichern, const QString& titel, const QString& filter) {
        return Dateiwahl(speichern, titel, filter);
    };
    haken.Nebenher = [this](const QString& titel, TArbeitsgang gang, bool warten) {
        return Nebenher(titel, std::move(gang), warten);
    };
    // Same indirection as for Dateiwahl: the hook calls whatever the member Schreiben holds at
    // that moment, and the default set below writes through TWerkstattdatei. The callback
    // festlegen is handed on so that the writer can ask, just before the file becomes lasting,
    // whether the work was cancelled.
    haken.Schreiben = [this](const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                             const std::function<bool()>& festlegen) {
        return Schreiben(modell, pfad, fehler, festlegen);
    };
    Schreiben = [](const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                   const std::function<bool()>& festlegen) {
        return TWerkstattdatei::Speichern(modell, pfad, fehler, festlegen);
    };
    // Has to exist before AktionenAnlegen, which lets it fill the menu of recent files, and before
    // anything calls Dateiwahl, whose default reads its path.
    Datei = std::make_unique<TDateibefehle>(*this, DasDokument, Spielordner, std::move(haken));
    if (!klang)
        klang = std::make_unique<TKlangspieler>();

    DieAnsicht = new TWerkstattansicht(DasDokument);
    Flaeche = new QScrollArea;
    Flaeche->setObjectName(QStringLiteral("Spielfeldflaeche"));
    Flaeche->setWidget(DieAnsicht);
    Flaeche->setAlignment(Qt::AlignCenter);
    Flaeche->setBackgroundRole(QPalette::Dark);
    // The trial game is the second page of the stack. Which page is current is also the only
    // record of whether a trial runs, see ProbeLaeuft.
    Probespiel = new TProbespiel(Spielordner.Daten, std::move(klang));
    Stapel = new QStackedWidget;
    Stapel->addWidget(Flaeche);
    Stapel->addWidget(Probespiel);
    setCentralWidget(Stapel);

    Panel = new TWertepanel(DasDokument);
    QStringList klaenge;
    // A file name found in several folders is listed once, at the place where it first turned up.
    // Within a folder the names are sorted.
    for (const QString& ordner : Spielordner.Lesordner(QStringLiteral("Sound")))
        for (const QString& name : QDir(ordner).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name))
            if (!klaenge.contains(name))
                klaenge.append(name);
    Panel->KlaengeSetzen(klaenge);
    Panel->Melden = [this](const QString& text) { Melden(text); };
    Panel->BildWaehlen = [this](const QString& titel) {
        return Dateiwahl(false, titel, QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp)"));
    };
    auto* werteDock = new QDockWidget(QStringLiteral("Werte"), this);
    // saveState and restoreState recognise docks and toolbars by their object names. Renaming one
    // makes its stored position go unused.
    werteDock->setObjectName(QStringLiteral("Werte"));
    // The values scroll where the screen is lower than they are tall (1024 x 768), so that the
    // window, its palette and its problems still fit on it.
    auto* werteRolle = new QScrollArea;
    werteRolle->setWidget(Panel);
    werteRolle->setWidgetResizable(true);
    werteRolle->setFrameShape(QFrame::NoFrame);
    werteRolle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar switched off, the area must be at least as wide as the panel
    // plus a vertical scroll bar, or the right edge of the values would be cut off without a way
    // to reach it.
    werteRolle->setMinimumWidth(Panel->minimumSizeHint().width() +
                                werteRolle->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    werteDock->setWidget(werteRolle);
    addDockWidget(Qt::RightDockWidgetArea, werteDock);

    DiePalette = new TPalette(DasDokument.Modell());
    auto* paletteDock = new QDockWidget(QStringLiteral("Palette"), this);
    paletteDock->setObjectName(QStringLiteral("Palette"));
    paletteDock->setWidget(DiePalette);
    addDockWidget(Qt::RightDockWidgetArea, paletteDock);
    DerVerlauf = new TVerlaufsliste(DasDokument.Stapel());
    auto* verlaufDock = new QDockWidget(QStringLiteral("Verlauf"), this);
    verlaufDock->setObjectName(QStringLiteral("Verlauf"));
    verlaufDock->setWidget(DerVerlauf);
    addDockWidget(Qt::RightDockWidgetArea, verlaufDock);
    // History and values share one place as tabs. Raising the values afterwards makes them the tab
    // in front.
    tabifyDockWidget(werteDock, verlaufDock);
    werteDock->raise();

    Probleme = new QListWidget;
    auto* problemDock = new QDockWidget(QStringLiteral("Probleme"), this);
    problemDock->setObjectName(QStringLiteral("Probleme"));
    problemDock->setWidget(Probleme);
    addDockWidget(Qt::BottomDockWidgetArea, problemDock);
    // The playfield and the values get the room; the problems and the palette a few lines each.
    resizeDocks({problemDock, paletteDock}, {90, 110}, Qt::Vertical);

    Status = new QLabel;
    statusBar()->addWidget(Status, 1);
    // A single-shot timer that each edit starts again, so a run of edits leads to one check after
    // a pause. Edits at 0, 100 and 200 ms are checked once, at about 500 ms.
    Pruefzeit = new QTimer(this);
    Pruefzeit->setSingleShot(true);
    Pruefzeit->setInterval(300);
    Pruefung = new TPruefdienst(this);
    // Results come back by signal, whether the check was asked for by the timer, by a load or by
    // Pruefen, so the list is filled in one place only.
    connect(Pruefung, &TPruefdienst::Geprueft, this, [this] { ProblemeZeigen(Pruefung->Ergebnis()); });

    // The dialog opens in the folder of the current file. An empty folder leaves the choice to Qt.
    // A cancelled dialog returns an empty string, which callers must check for.
    Dateiwahl = [this](bool speichern, const QString& titel, const QString& filter) {
        const QString ordner = Datei->Pfad().isEmpty() ? QString() : QFileInfo(Datei->Pfad()).absolutePath();
        return speichern ? QFileDialog::getSaveFileName(this, titel, ordner, filter)
                         : QFileDialog::getOpenFileName(this, titel, ordner, filter);
    };

    // Comes after the docks, since their show and hide entries are collected from the window's
    // children, and before the settings, since restoreState needs the toolbars and the zoom needs
    // its label.
    AktionenAnlegen();

    connect(DieAnsicht, &TWerkstattansicht::ZelleUnterMaus, this, [this](int x, int y) { ZelleAnzeigen(x, y); });
    // Zooming with the wheel replaces the stored choice by a real factor. Were Zoomwahl left at 0,
    // the next resize would fit the picture again and undo the user's zoom.
    connect(DieAnsicht, &TWerkstattansicht::ZoomGeaendert, this, [this](double faktor) {
        Zoomwahl = faktor;
        ZoomAnzeigen();
    });
    connect(DieAnsicht, &TWerkstattansicht::CodeGewaehlt, this, [this](int32_t code) {
        // The brush changes only if the palette accepts the code. The message names the picked
        // code either way.
        if (DiePalette->CodeWaehlen(code))
            PinselWaehlen(DiePalette->currentRow());
        statusBar()->showMessage(QStringLiteral("Pinsel: Code %1").arg(code), 3000);
    });
    connect(DiePalette, &TPalette::Gewaehlt, this, [this](int i) { PinselWaehlen(i); });
    connect(Probleme, &QListWidget::itemClicked, this, [this] {
        const int i = Probleme->currentRow();
        // The list can have a row without a problem behind it (the line saying that none were
        // found), so the index is checked against Gefunden. A negative X means the problem belongs
        // to no cell and there is nothing to mark.
        if (i >= 0 && static_cast<size_t>(i) < Gefunden.size() && Gefunden[static_cast<size_t>(i)].X >= 0)
            DieAnsicht->ZelleMarkieren(Gefunden[static_cast<size_t>(i)].X, Gefunden[static_cast<size_t>(i)].Y);
    });
    connect(Pruefzeit, &QTimer::timeout, this, [this] { Pruefung->Anfordern(DasDokument.Modell()); });
    connect(Probespiel, &TProbespiel::Zurueck, this, [this] { ZurueckZumBearbeiten(); });
    connect(Probespiel, &TProbespiel::Gemeldet, this, [this](const QString& text) { statusBar()->showMessage(text); });

    QSettings einstellungen = Werkstatteinstellungen::Oeffnen();
    // The first start fills most of the screen, within it.
    const QRect platz = screen()->availableGeometry();
    // Takes nine tenths of the free screen area, capped at 1100 x 760. With 1024 x 768 free this
    // gives 921 x 691; with 1920 x 1040 free the cap applies. A stored geometry then replaces this
    // size.
    resize(std::min(1100, platz.width() * 9 / 10), std::min(760, platz.height() * 9 / 10));
    restoreGeometry(einstellungen.value(QStringLiteral("fenster/geometrie")).toByteArray());
    restoreState(einstellungen.value(QStringLiteral("fenster/zustand")).toByteArray());
    Raster->setChecked(einstellungen.value(QStringLiteral("ansicht/raster"), false).toBool());
    // A missing setting reads as 0, which ZoomWaehlen takes as fitting the picture to the window.
    ZoomWaehlen(einstellungen.value(QStringLiteral("ansicht/zoom"), 0.0).toDouble());
    PinselAnzeigen();
    DokumentVerbinden();
    TitelSetzen();
    ZelleAnzeigen(-1, -1);
    DieAnsicht->setFocus();
    // The document is checked once at the start, because no edit or load has yet asked for it.
    Pruefung->Anfordern(DasDokument.Modell());
}

// Connects the document to the window once the widgets exist that the slots use. Most slots only
// read the document again, so undo, redo and edits from any source refresh the window in the same
// way.
void TWerkstattfenster::DokumentVerbinden() {
    TWerkstattdokument& d = DasDokument;
    // Gives the document a way to have a costly step computed elsewhere. It calls this hook with
    // the computation and what to do with the finished step, and SchrittNebenher decides whether a
    // thread is worth it.
    d.Auslagern = [this](const QString& titel, TRechnung rechnung, TWerkstattdokument::TSchrittabschluss abschluss) {
        SchrittNebenher(titel, std::move(rechnung), std::move(abschluss));
    };
    connect(&d, &TWerkstattdokument::Neugeladen, this, [this] { Geladen(); });
    // Changed values can alter the palette's entries and the meaning of a code, so both the brush
    // and the text for the last shown cell are worked out again, though the mouse has not moved.
    connect(&d, &TWerkstattdokument::Wertegeaendert, this, [this] {
        PinselAnzeigen();
        ZelleAnzeigen(ZelleX, ZelleY);
    });
    connect(&d, &TWerkstattdokument::Dateistandgeaendert, this, [this] { TitelSetzen(); });
    // An edit only restarts the timer here. Asking for a check directly would start one for each
    // edit of a quick series.
    connect(&d, &TWerkstattdokument::Bearbeitet, this, [this] {
        Pruefzeit->start();
        if (Sicherung)
            Sicherung->Geaendert();
        ZelleAnzeigen(ZelleX, ZelleY);
    });
}

TWerkstattfenster::~TWerkstattfenster() {
    // The hook captures this window, so it is taken away before the teardown begins and no further
    // step can be handed over.
    DasDokument.Auslagern = nullptr;
    // Threads of commands end before the window they post to.
    Arbeit.reset();
    // Holds cancelled work whose threads may still be running. Destroying each entry joins its
    // thread, so this can wait until the computation notices the cancel flag or ends.
    Verlassen.clear();
}

// Creates the menus, toolbars and shortcuts, and keeps those actions as members whose state
// changes later. The actions end up as children of the window or its parts, which is how
// BearbeitenErlauben finds and switches them together.
void TWerkstattfenster::AktionenAnlegen() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Neu …"), QKeySequence::New, this, [this] { NeuFragen(); });
    datei->addAction(QStringLiteral("Ö&ffnen …"), QKeySequence::Open, this, [this] { Datei->OeffnenFragen(); });
    Datei->ZuletztMenue(*datei->addMenu(QStringLiteral("&Zuletzt geöffnet")));
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Speichern"), QKeySequence::Save, this, [this] { Speichern(); });
    datei->addAction(QStringLiteral("Speichern &unter …"), QKeySequence(QStringLiteral("Ctrl+Shift+S")), this,
                     [this] { Datei->SpeichernUnterFragen(); });
    datei->addAction(QStringLiteral("&Quelle speichern …"), this, [this] { Datei->QuelleSpeichernFragen(); });
    datei->addSeparator();
    datei->addAction(QStringLiteral("Ansicht als &PNG exportieren …"), QKeySequence(QStringLiteral("Ctrl+E")), this,
                     [this] { ExportierenFragen(); });
    datei->addSeparator();
    datei->addAction(QStringLiteral("Ins Spiel ü&bernehmen …"), QKeySequence(QStringLiteral("Ctrl+Shift+G")), this,
                     [this] { Datei->InsSpielFragen(); });
    datei->addAction(QStringLiteral("&Veröffentlichen …"), QKeySequence(QStringLiteral("Ctrl+Shift+P")), this,
                     [this] { VeroeffentlichenFragen(); });
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Beenden"), QKeySequence::Quit, this, [this] { close(); });

    // Undo and redo with the step's name live in this menu and the history: no toolbar button
    // whose width changes with the name.
    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    Rueckgaengig = bearbeiten->addAction(QStringLiteral("&Rückgängig"), QKeySequence::Undo, this,
                                         [this] { DasDokument.Rueckgaengig(); });
    Wiederholen = bearbeiten->addAction(QStringLiteral("&Wiederholen"), QKeySequence(QStringLiteral("Ctrl+Y")), this,
                                        [this] { DasDokument.Wiederholen(); });
    // Ctrl+Y comes first so that it is the key shown in the menu. The platform's own redo keys
    // follow, each added only if it is not in the list yet.
    QList<QKeySequence> wiederholen{QKeySequence(QStringLiteral("Ctrl+Y"))};
    for (const QKeySequence& taste : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!wiederholen.contains(taste))
            wiederholen.append(taste);
    Wiederholen->setShortcuts(wiederholen);
    bearbeiten->addSeparator();
    // Adds an edit command and derives its tooltip from the menu text. The ampersand marking the
    // access key is removed from a copy: "&Kopieren" becomes "Kopieren" followed by the shortcut
    // in the platform's spelling.
    const auto befehl = [&](const QString& name, const QKeySequence& taste, auto tun) {
        QAction* a = bearbeiten->addAction(name, taste, this, tun);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString(name).remove('&'), taste.toString(QKeySequence::NativeText)));
        return a;
    };
    befehl(QStringLiteral("&Ausschneiden"), QKeySequence::Cut, [this] { Ausschneiden(); });
    befehl(QStringLiteral("&Kopieren"), QKeySequence::Copy, [this] { Kopieren(); });
    befehl(QStringLiteral("&Einfügen"), QKeySequence::Paste, [this] { Einfuegen(); });
    befehl(QStringLiteral("&Löschen"), QKeySequence(Qt::Key_Delete), [this] { AuswahlLoeschen(); });
    bearbeiten->addSeparator();
    // Writes straight into the document's selection, so AuswahlGeaendert has to follow, or the
    // view would go on showing the old one. The area starts at (0, 0) and spans all columns and
    // rows.
    befehl(QStringLiteral("Alles aus&wählen"), QKeySequence::SelectAll, [this] {
        TWerkstattauswahl& auswahl = DasDokument.Auswahl();
        auswahl.Ort = TZolkElemente(0, 0);
        auswahl.Bereich = DasDokument.Ausschnitt(TZolkElemente(0, 0), DasDokument.Spalten(), DasDokument.Zeilen());
        auswahl.Schritt = 0;
        DasDokument.AuswahlGeaendert();
    });
    // Escape clears both things the tools could still use, the selection and the stamp. After that
    // the pen paints with the plain brush again.
    befehl(QStringLiteral("Auswahl und Stempel a&ufheben"), QKeySequence(Qt::Key_Escape), [this] {
        DasDokument.Auswahl() = TWerkstattauswahl{};
        DieAnsicht->Umgebung().Stempel = TWerkstattbereich();
        DasDokument.AuswahlGeaendert();
    });
    befehl(QStringLiteral("&Waagerecht spiegeln"), QKeySequence(QStringLiteral("X")), [this] {
        TAuswahlbefehle::Spiegeln(DieAnsicht->Umgebung(), true);
    });
    befehl(QStringLiteral("&Senkrecht spiegeln"), QKeySequence(QStringLiteral("Y")), [this] {
        TAuswahlbefehle::Spiegeln(DieAnsicht->Umgebung(), false);
    });
    befehl(QStringLiteral("Nach &rechts drehen"), QKeySequence(QStringLiteral("Z")), [this] {
        TAuswahlbefehle::Drehen(DieAnsicht->Umgebung(), true);
    });
    befehl(QStringLiteral("Nach &links drehen"), QKeySequence(QStringLiteral("Shift+Z")), [this] {
        TAuswahlbefehle::Drehen(DieAnsicht->Umgebung(), false);
    });
    befehl(QStringLiteral("Auswahl &füllen"), QKeySequence(QStringLiteral("Shift+F")), [this] { AuswahlFuellen(); });
    befehl(QStringLiteral("Art e&rsetzen …"), QKeySequence(QStringLiteral("Ctrl+H")), [this] { ErsetzenFragen(); });
    // Switches to the pen only if a stamp was really made. Without cells to take, the current tool
    // stays.
    befehl(QStringLiteral("Auswahl als S&tempel"), QKeySequence(QStringLiteral("T")), [this] {
        TAuswahlbefehle::AlsStempel(DieAnsicht->Umgebung());
        if (!DieAnsicht->Umgebung().Stempel.IstLeer())
            WerkzeugWaehlen(static_cast<int>(TWerkzeug::Stift));
    });

    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    // Takes the middle of the visible area, converted to the view's own coordinates, as the fixed
    // point of the zoom. The factors used below, 1.25 and 0.8, are inverse to each other: 200 %
    // goes to 250 % and back to 200 %.
    const auto zoomen = [this](double mal) {
        const QPointF mitte = DieAnsicht->mapFrom(Flaeche->viewport(), Flaeche->viewport()->rect().center());
        DieAnsicht->ZoomUm(DieAnsicht->Zoom() * mal, mitte);
    };
    QAction* einpassen = ansicht->addAction(QStringLiteral("&Einpassen"), QKeySequence(QStringLiteral("Ctrl+0")), this,
                                            [this] { ZoomWaehlen(0.0); });
    QAction* groesser = ansicht->addAction(QStringLiteral("&Vergrößern"), QKeySequence::ZoomIn, this,
                                           [zoomen] { zoomen(1.25); });
    QAction* kleiner = ansicht->addAction(QStringLiteral("Ver&kleinern"), QKeySequence::ZoomOut, this,
                                          [zoomen] { zoomen(0.8); });
    // Fixed steps from 100 % to 800 %; the last equals the view's HoechsterZoom.
    for (double stufe : {1.0, 2.0, 4.0, 8.0})
        ansicht->addAction(QStringLiteral("%1 %").arg(stufe * 100), this, [this, stufe] { ZoomWaehlen(stufe); });
    einpassen->setToolTip(QStringLiteral("Einpassen (Strg+0)"));
    groesser->setToolTip(QStringLiteral("Vergrößern (Strg++ oder Strg+Mausrad)"));
    kleiner->setToolTip(QStringLiteral("Verkleinern (Strg+- oder Strg+Mausrad)"));
    ansicht->addSeparator();
    Raster = ansicht->addAction(QStringLiteral("&Raster zeigen"), QKeySequence(QStringLiteral("Ctrl+G")), this,
                                [this](bool an) { DieAnsicht->RasterZeigen(an); });
    Raster->setCheckable(true);
    Raster->setToolTip(QStringLiteral("Raster zeigen (Strg+G)"));
    QAction* mauern = ansicht->addAction(QStringLiteral("&Mauern markieren"), this,
                                         [this](bool an) { DieAnsicht->MauernZeigen(an); });
    mauern->setCheckable(true);
    mauern->setChecked(true);
    ansicht->addSeparator();
    // Stays empty here and is filled at the end of the method, when both toolbars exist.
    QMenu* leisten = ansicht->addMenu(QStringLiteral("&Leisten"));

    QMenu* spielfeld = menuBar()->addMenu(QStringLiteral("&Spielfeld"));
    spielfeld->addAction(QStringLiteral("&Größe ändern …"), QKeySequence(QStringLiteral("Ctrl+R")), this,
                         [this] { GroesseFragen(); });
    // The check mark mirrors the document and is set again in TitelSetzen, so undoing the change
    // also corrects the menu.
    Mauerbild = spielfeld->addAction(QStringLiteral("&Mauern ins Spielfeldbild zeichnen"),
                                     QKeySequence(QStringLiteral("Ctrl+M")), this,
                                     [this](bool an) { DasDokument.MauernImBildSetzen(an); });
    Mauerbild->setCheckable(true);
    QAction* probe = spielfeld->addAction(QStringLiteral("&Ausprobieren"), QKeySequence(Qt::Key_F5), this,
                                          [this] { Ausprobieren(); });
    probe->setToolTip(QStringLiteral("Ausprobieren (F5)"));
    spielfeld->addSeparator();

    // The tools, each one class behind the view; their order here is the toolbar's.
    // On the left as in a paint program; the view's buttons on a bar of their own above, so that
    // neither runs out of room.
    auto* leiste = new QToolBar(QStringLiteral("Werkzeuge"), this);
    leiste->setObjectName(QStringLiteral("Werkzeuge"));
    addToolBar(Qt::LeftToolBarArea, leiste);
    Werkzeuge = new QActionGroup(this);
    struct TEintrag {
        TWerkzeug Werkzeug;
        const char* Name;
        const char* Kuerzel;
    };
    // The order here is only that of the buttons. The number passed on is the enum's value:
    // Ellipse stands fourth but has the value 5. Names are UTF-8 because of the umlaut in one of
    // them, so they must be read with fromUtf8.
    const TEintrag eintraege[] = {{TWerkzeug::Stift, "Stift", "B"},         {TWerkzeug::Linie, "Linie", "L"},
                                  {TWerkzeug::Rechteck, "Rechteck", "R"},   {TWerkzeug::Ellipse, "Ellipse", "E"},
                                  {TWerkzeug::Fuellen, "Füllen", "F"},      {TWerkzeug::Auswahl, "Auswahl", "M"},
                                  {TWerkzeug::Zauberstab, "Zauberstab", "W"}, {TWerkzeug::Schlange, "Schlange", "K"},
                                  {TWerkzeug::Pipette, "Pipette", "I"}};
    for (const TEintrag& e : eintraege) {
        const int nummer = static_cast<int>(e.Werkzeug);
        QAction* a = leiste->addAction(QString::fromUtf8(e.Name), this, [this, nummer] { WerkzeugWaehlen(nummer); });
        a->setCheckable(true);
        a->setShortcut(QKeySequence(QString::fromLatin1(e.Kuerzel)));
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.Name), QString::fromLatin1(e.Kuerzel)));
        // WerkzeugWaehlen finds the button to check by this number, not by its position in the
        // bar.
        a->setData(nummer);
        Werkzeuge->addAction(a);
        // The same action goes into the menu, so the check mark and the enabled state agree in
        // both places without extra code.
        spielfeld->addAction(a);
    }
    Werkzeuge->actions().front()->setChecked(true);
    leiste->addSeparator();
    QAction* gefuellt = leiste->addAction(QStringLiteral("Gefüllt"), this,
                                          [this](bool an) { DieAnsicht->Umgebung().Gefuellt = an; });
    gefuellt->setCheckable(true);
    gefuellt->setShortcut(QKeySequence(QStringLiteral("G")));
    gefuellt->setToolTip(QStringLiteral("Rechteck und Ellipse gefüllt statt als Umriss (G)"));
    spielfeld->addAction(gefuellt);
    Pinselgroessen = new QActionGroup(this);
    // These shortcuts use Alt because the plain digits choose from the palette. Size 1 starts
    // checked.
    for (int32_t groesse : {1, 2, 3, 5}) {
        QAction* a = leiste->addAction(QStringLiteral("%1×%1").arg(groesse), this,
                                       [this, groesse] { PinselgroesseWaehlen(groesse); });
        a->setCheckable(true);
        a->setData(groesse);
        a->setShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(groesse)));
        a->setToolTip(QStringLiteral("Pinsel %1 × %1 Zellen (Alt+%1)").arg(groesse));
        a->setChecked(groesse == 1);
        Pinselgroessen->addAction(a);
    }
    QToolBar* ansichtsleiste = addToolBar(QStringLiteral("Ansicht"));
    ansichtsleiste->setObjectName(QStringLiteral("Ansicht"));
    // Fixed widths: nothing on the toolbar moves when the zoom changes.
    ansichtsleiste->addAction(kleiner);
    Zoomanzeige = new QLabel;
    Zoomanzeige->setAlignment(Qt::AlignCenter);
    // Measures a text at least as wide as the percentages that can appear, so the buttons to the
    // right keep their place.
    Zoomanzeige->setFixedWidth(Zoomanzeige->fontMetrics().horizontalAdvance(QStringLiteral(" 8888 % ")));
    ansichtsleiste->addWidget(Zoomanzeige);
    ansichtsleiste->addAction(groesser);
    ansichtsleiste->addAction(einpassen);
    ansichtsleiste->addAction(Raster);
    ansichtsleiste->addSeparator();
    ansichtsleiste->addAction(probe);
    leisten->addAction(leiste->toggleViewAction());
    leisten->addAction(ansichtsleiste->toggleViewAction());

    // Digits choose from the palette.
    for (int i = 1; i <= 9; ++i) {
        // These actions sit in no menu. Adding them to the window makes their shortcuts work, and
        // having it as parent lets BearbeitenErlauben switch them off. Digit 1 means row 0; a
        // digit beyond the palette's end is ignored by PinselWaehlen.
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(QString::number(i)));
        connect(a, &QAction::triggered, this, [this, i] { PinselWaehlen(i - 1); });
        addAction(a);
    }

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    hilfe->addAction(QStringLiteral("&Anleitung"), QKeySequence::HelpContents, this,
                     [this] { TWerkstatthilfe::AnleitungZeigen(this, [this](QDialog& d) { return DialogZeigen(d); }); });
    hilfe->addAction(QStringLiteral("Ü&ber Zolk Werkstatt"), this, [this] {
        TWerkstatthilfe::UeberZeigen(this, [this](QDialog& d) { return DialogZeigen(d); });
    });
    // Picks up the docks that exist at this moment. A dock created after this call would have no
    // entry in the menu.
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        leisten->addAction(dock->toggleViewAction());
}

// Sets the tool in the view and keeps the buttons in step, also when the change comes from a
// command and not from a click. Numbers outside 0 to 8 are pulled to the nearest end.
void TWerkstattfenster::WerkzeugWaehlen(int werkzeug) {
    werkzeug = std::clamp(werkzeug, 0, Werkzeuganzahl - 1);
    DieAnsicht->Werkzeug = static_cast<TWerkzeug>(werkzeug);
    for (QAction* a : Werkzeuge->actions())
        a->setChecked(a->data().toInt() == werkzeug);
}

void TWerkstattfenster::PinselgroesseWaehlen(int32_t zellen) {
    DieAnsicht->Umgebung().Pinselgroesse = std::clamp(zellen, 1, 5);
    for (QAction* a : Pinselgroessen->actions())
        a->setChecked(a->data().toInt() == zellen);
}

// Lets the palette show the document's current kinds and then selects the current row again, so
// that the brush's code and name are taken from the new entries and not from the old ones.
void TWerkstattfenster::PinselAnzeigen() {
    DiePalette->Anzeigen();
    PinselWaehlen(DiePalette->currentRow());
}

// The one way by which the brush changes: palette, digits and picker all end here. A row of -1, as
// for a list with nothing selected, or one past the end changes nothing.
void TWerkstattfenster::PinselWaehlen(int index) {
    if (index < 0 || index >= DiePalette->count())
        return;
    DiePalette->Waehlen(index);
    TWerkzeugumgebung& u = DieAnsicht->Umgebung();
    u.Pinselcode = DiePalette->Code(index);
    u.Pinselname = DiePalette->Name(index);
    // A stamp left in place would still be painted instead of the newly chosen code, so choosing a
    // brush drops it.
    u.Stempel = TWerkstattbereich();
}

// Keeps the wish, not the resulting factor: 0 or less means fit, and stays stored so that a resize
// and the next start fit again. The view itself gets a real factor.
void TWerkstattfenster::ZoomWaehlen(double faktor) {
    Zoomwahl = faktor;
    DieAnsicht->ZoomSetzen(faktor <= 0.0 ? DieAnsicht->Einpassfaktor() : faktor);
    ZoomAnzeigen();
}

void TWerkstattfenster::ZoomAnzeigen() {
    // Rounds only the display. A fitted zoom of 0.336 shows as 34 %, while the view keeps the
    // exact factor.
    Zoomanzeige->setText(QStringLiteral("%1 %").arg(std::lround(DieAnsicht->Zoom() * 100)));
}

QImage TWerkstattfenster::Auswahlbild() const {
    // The selected cells as the game draws them; cells of the box that are not selected stay clear.
    const TWerkstattauswahl& a = DasDokument.Auswahl();
    const QImage& bild = DieAnsicht->Bild().Bild();
    const int32_t z = DieAnsicht->Bild().Zellgroesse();
    // The box is in pixels of the unzoomed picture. With cells of 10 pixels, a selection at (3, 2)
    // that is 4 wide and 2 high gives a box at (30, 20) of 40 x 20.
    const QRect box(a.Ort.X() * z, a.Ort.Y() * z, a.Bereich.Breite() * z, a.Bereich.Hoehe() * z);
    QImage ergebnis(box.size(), QImage::Format_ARGB32);
    // An image without area, or one that could not be allocated, is null; painting on it would
    // fail, so the caller gets an empty image.
    if (ergebnis.isNull())
        return {};
    ergebnis.fill(Qt::transparent);
    QPainter maler(&ergebnis);
    // Copies cell by cell because a selection need not fill its box. Enthaelt takes coordinates
    // within the box, while the source rectangle adds the box's corner again.
    for (int32_t y = 0; y < a.Bereich.Hoehe(); ++y)
        for (int32_t x = 0; x < a.Bereich.Breite(); ++x)
            if (a.Bereich.Enthaelt(x, y))
                maler.drawImage(QPoint(x * z, y * z), bild, QRect(box.x() + x * z, box.y() + y * z, z, z));
    return ergebnis;
}

void TWerkstattfenster::Kopieren() {
    if (!DasDokument.Auswahl().Aktiv())
        return;
    const QImage bild = Auswahlbild();
    // The cells travel in the mime data that the tool's commands read back on pasting; the picture
    // is added for other programs. The clipboard takes ownership, hence the release.
    if (auto daten = TAuswahlbefehle::Kopieren(DieAnsicht->Umgebung())) {
        daten->setImageData(bild);
        QGuiApplication::clipboard()->setMimeData(daten.release());
    }
}

void TWerkstattfenster::Ausschneiden() {
    if (!DasDokument.Auswahl().Aktiv())
        return;
    // The picture has to be taken before the cut, because afterwards the view no longer shows the
    // cells that were removed.
    const QImage bild = Auswahlbild();
    if (auto daten = TAuswahlbefehle::Ausschneiden(DieAnsicht->Umgebung())) {
        daten->setImageData(bild);
        QGuiApplication::clipboard()->setMimeData(daten.release());
    }
}

void TWerkstattfenster::AuswahlFuellen() {
    if (!DasDokument.Auswahl().Aktiv()) {
        statusBar()->showMessage(QStringLiteral("Keine Auswahl zum Füllen."), 5000);
        return;
    }
    const TWerkzeugumgebung& u = DieAnsicht->Umgebung();
    DasDokument.AuswahlFuellen(u.Pinselcode, u.Pinselname);
}

void TWerkstattfenster::ArtErsetzen(int32_t alt, int32_t neu) {
    // Gives the step a readable name for the history. A code without an entry in the palette is
    // named by its number, for instance "Code 12".
    const auto name = [this](int32_t code) {
        for (int i = 0; i < DiePalette->count(); ++i)
            if (DiePalette->Code(i) == code)
                return DiePalette->Name(i);
        return QStringLiteral("Code %1").arg(code);
    };
    const bool auswahl = DasDokument.Auswahl().Aktiv();
    const size_t vorher = DasDokument.Schrittanzahl();
    DasDokument.Ersetzen(alt, neu, auswahl, name(alt), name(neu));
    if (DasDokument.Schrittanzahl() == vorher)
        statusBar()->showMessage(auswahl ? QStringLiteral("In der Auswahl ist keine Zelle dieser Art.")
                                         : QStringLiteral("Keine Zelle dieser Art."),
                                 5000);
}

void TWerkstattfenster::ErsetzenFragen() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Art ersetzen"));
    auto* von = new QComboBox;
    auto* durch = new QComboBox;
    von->setObjectName(QStringLiteral("Von"));
    durch->setObjectName(QStringLiteral("Durch"));
    for (int i = 0; i < DiePalette->count(); ++i) {
        // Each entry carries its code as data. The result is read from there, so the row number
        // has no meaning outside this dialog.
        von->addItem(DiePalette->item(i)->icon(), DiePalette->Name(i), DiePalette->Code(i));
        durch->addItem(DiePalette->item(i)->icon(), DiePalette->Name(i), DiePalette->Code(i));
    }
    // Offers the current brush as the replacement. If no row is selected, currentRow is -1 and the
    // first entry is taken.
    durch->setCurrentIndex(std::max(DiePalette->currentRow(), 0));
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("&Ersetzen:"), von);
    form->addRow(QStringLiteral("&durch:"), durch);
    form->addRow(new QLabel(DasDokument.Auswahl().Aktiv() ? QStringLiteral("in der Auswahl")
                                                          : QStringLiteral("im ganzen Spielfeld")));
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ersetzen"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(knoepfe);
    if (DialogZeigen(dialog) == QDialog::Accepted)
        ArtErsetzen(von->currentData().toInt(), durch->currentData().toInt());
}

bool TWerkstattfenster::AnsichtExportieren(const QString& pfad) {
    QByteArray bytes;
    // The PNG is first made in memory and reaches the disk only when it is complete, so a failed
    // encoding leaves an existing file untouched.
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    TDateiSchreiber schreiber;
    if (!DieAnsicht->Bild().Bild().save(&puffer, "PNG")) {
        Melden(QStringLiteral("Das Bild lässt sich nicht erzeugen."));
        return false;
    }
    schreiber.Bytes(bytes);
    if (!schreiber.Speichern(pfad)) {
        Melden(QStringLiteral("Fehler beim speichern der Datei: ") + pfad);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Exportiert: ") + pfad, 5000);
    return true;
}

void TWerkstattfenster::ExportierenFragen() {
    QString pfad = Dateiwahl(true, QStringLiteral("Ansicht als PNG exportieren"), QStringLiteral("PNG-Bilder (*.png)"));
    if (pfad.isEmpty())
        return;
    // Only a name without any ending gets one: "plan" becomes "plan.png", while "plan.bmp" keeps
    // its name, though the contents are PNG as well.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".png");
    AnsichtExportieren(pfad);
}

void TWerkstattfenster::Einfuegen() {
    const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
    if (daten == nullptr)
        return;
    // Under the mouse when it is over the grid, else at the selection, else at the top left.
    TZolkElemente ort(0, 0);
    if (DasDokument.Innen(ZelleX, ZelleY))
        ort = TZolkElemente(ZelleX, ZelleY);
    else if (DasDokument.Auswahl().Aktiv())
        ort = DasDokument.Auswahl().Ort;
    // Fails when the clipboard holds nothing that can be read as cells, for example plain text
    // from elsewhere. The tool then stays as it was.
    if (!TAuswahlbefehle::Einfuegen(DieAnsicht->Umgebung(), *daten, ort)) {
        statusBar()->showMessage(QStringLiteral("In der Zwischenablage liegen keine Zellen."), 5000);
        return;
    }
    // With the selection tool active, the pasted cells can be handled as a selection straight
    // away.
    WerkzeugWaehlen(static_cast<int>(TWerkzeug::Auswahl));
}

void TWerkstattfenster::AuswahlLoeschen() {
    TAuswahlbefehle::Loeschen(DieAnsicht->Umgebung());
}

bool TWerkstattfenster::GroesseAendern(int32_t spalten, int32_t zeilen, TZolkElemente versatz, int32_t zelle,
                                       TBildanpassung bild) {
    // The computation captures its parameters by value, because on a large playfield it runs on a
    // thread after this method has returned. It reads only the model handed to it, never the
    // document.
    const bool gelungen = SchrittNebenher(QStringLiteral("Größe ändern"), [=](const TWerkstattmodell& modell,
                                                                       const std::atomic<bool>&,
                                                                       TBearbeitungsschritt& schritt) {
        return modell.Groessenschritt(spalten, zeilen, versatz, zelle, bild, schritt);
    });
    if (!gelungen)
        Melden(QStringLiteral("So groß kann ein Spielfeld nicht werden: höchstens %1 Pixel je Seite.")
                   .arg(TBildgrenzen::MaxSeite));
    return gelungen;
}

// One piece of work on a thread, together with what the window needs to cancel, show or await it.
// The window's thread owns it: Arbeit holds the current one, and Verlassen those that were
// cancelled but have not ended. The mutex decides the race between cancelling and making the
// result lasting.
struct TWerkstattfenster::TArbeit {
    // Read by the computation while it runs and by the window when the result arrives, hence
    // atomic. It is only ever set, never cleared.
    std::atomic<bool> Abbruch{false};
    // Set by the thread when it has ended: joining it then does not wait.
    std::atomic<bool> Fertig{false};
    std::thread Faden;
    // The dialog deletes itself on closing, so this pointer must be able to become null on its
    // own.
    QPointer<QProgressDialog> Fortschritt;
    // Whoever waits for the work: told whether it ended uncancelled.
    std::function<void(bool gelungen)> Ende;

    // Cancels, unless the work is making its result lasting already (then it ends as it would).
    bool Abbrechen() {
        // The check and the setting of the flag happen under one lock. Otherwise Festlegen could
        // slip in between, and a save would take place although the user was told that nothing
        // changed.
        const std::lock_guard sperre(Festlegung);
        if (Festgelegt)
            return false;
        Abbruch = true;
        return true;
    }
    // On the thread, right before the result becomes lasting: false once cancelled.
    bool Festlegen() {
        const std::lock_guard sperre(Festlegung);
        // Whoever gets the lock first wins. If the cancel came first, this is false and the writer
        // has to stop; if this came first, Abbrechen returns false from now on and the result
        // counts.
        Festgelegt = !Abbruch;
        return Festgelegt;
    }
    // Only on the window's thread, when the thread has been told to end.
    ~TArbeit() {
        Abbruch = true;
        // Not joinable if the thread was never started, for instance because creating it failed.
        // Destroying a thread that is still joinable would end the program.
        if (Faden.joinable())
            Faden.join();
    }

private:
    std::mutex Festlegung;
    bool Festgelegt = false;
};

// Decides between computing at once and using a thread. The product is formed in 64 bits so that
// large sides do not overflow. 2048 x 2048 pixels still count as small; 2049 x 2048 are large.
bool TWerkstattfenster::Gross() const {
    const TBild& bild = DasDokument.Werte().Spielfeldbild.Bild;
    return int64_t{bild.Breite()} * bild.Hoehe() > TWerkstattansicht::Grossbild;
}

// Computes an editing step from the model and applies it on the window's thread. A large playfield
// is copied, so the thread never reads the live document; for a small one the pointer refers to
// the document's model without owning it. The return value is the computation's own verdict if it
// is already known, otherwise true, since the result then arrives later.
bool TWerkstattfenster::SchrittNebenher(const QString& titel, TRechnung rechnung,
                                        TWerkstattdokument::TSchrittabschluss abschluss) {
    // The playfield as it is now: a copy for a thread, itself when the step is computed at once.
    const std::shared_ptr<const TWerkstattmodell> modell =
        Gross() ? std::make_shared<const TWerkstattmodell>(DasDokument.Modell().Abbild())
                : std::shared_ptr<const TWerkstattmodell>(std::shared_ptr<void>(), &DasDokument.Modell());
    // Unset while the step is still computed (or no memory was left for it).
    auto ergebnis = std::make_shared<std::optional<bool>>();
    Nebenher(titel, [this, modell, rechnung = std::move(rechnung), abschluss = std::move(abschluss),
                     ergebnis](const std::atomic<bool>& abbruch, const std::function<bool()>&) {
        // The step lives behind a shared pointer because the closure is stored in a std::function,
        // which may be copied. All copies then refer to one step, which is moved out once when it
        // is applied.
        auto schritt = std::make_shared<TBearbeitungsschritt>();
        const bool gelungen = rechnung(*modell, abbruch, *schritt);
        return std::function<void()>([this, gelungen, schritt, ergebnis, abschluss] {
            *ergebnis = gelungen;
            // A refused step is dropped here and the document stays as it was. Only the verdict
            // goes out, through ergebnis.
            if (!gelungen)
                return;
            if (abschluss)
                abschluss(std::move(*schritt));
            else
                DasDokument.SchrittAusfuehren(std::move(*schritt));
        });
    });
    return ergebnis->value_or(true);
}

// Runs a command in two parts: gang does the slow work and returns a function that applies the
// result. A small playfield does both before this returns. For a large one gang runs on a thread,
// and the second part is posted back to the window's thread, which alone touches the document and
// the widgets. Only one piece of work can run at a time; a second request returns false.
bool TWerkstattfenster::Nebenher(const QString& titel, TArbeitsgang gang, bool warten) {
    if (Arbeit)
        return false;
    // Clears away cancelled work whose thread has ended. Entries still running stay, since
    // removing them would make the window wait in the join.
    std::erase_if(Verlassen, [](const std::unique_ptr<TArbeit>& a) { return a->Fertig.load(); });
    const QString mangel = QStringLiteral("Zu wenig Speicher für „%1“: nichts wurde geändert.").arg(titel);
    if (!Gross()) {
        // Small: at once.
        const std::atomic<bool> nie{false};
        std::function<void()> abschluss;
        try {
            // Nothing can cancel work done at once, so the flag stays false and the question
            // before the lasting part is always answered with yes.
            abschluss = gang(nie, [] { return true; });
        } catch (const std::bad_alloc&) {
            Melden(mangel);
            return false;
        }
        if (abschluss)
            abschluss();
        return true;
    }
    Arbeit = std::make_unique<TArbeit>();
    TArbeit* arbeit = Arbeit.get();
    // Editing is locked while the thread computes. An edit in between would change the playfield
    // under a result that was worked out from its earlier state. NebenherFertig unlocks again.
    BearbeitenErlauben(false);
    DieAnsicht->setEnabled(false);
    // The window joins the thread before it goes: the call posted back always finds it.
    arbeit->Faden = std::thread([this, arbeit, gang = std::move(gang), mangel] {
        // Shared between the thread, which fills it, and the posted call, which runs it. The
        // thread itself must not run it, because it touches the document.
        auto abschluss = std::make_shared<std::function<void()>>();
        bool speicher = true;
        try {
            *abschluss = gang(arbeit->Abbruch, [arbeit] { return arbeit->Festlegen(); });
        } catch (const std::bad_alloc&) {
            // An exception leaving a thread function would end the program. The shortage is
            // therefore remembered and reported on the window's thread, where a dialog may be
            // shown.
            speicher = false;
        }
        QMetaObject::invokeMethod(
            this,
            [this, arbeit, speicher, abschluss, mangel] {
                // Cancelled work has already been taken out of Arbeit by NebenherFertig. Its late
                // message must not finish whatever is running now.
                if (Arbeit.get() != arbeit)
                    return;
                // Passes on no closing function if the work was cancelled, so a finished but
                // unwanted result is not applied.
                NebenherFertig(arbeit->Abbruch ? nullptr : std::move(*abschluss), false);
                if (!speicher)
                    Melden(mangel);
            },
            Qt::QueuedConnection);
        // Set as the very last act, after the message was posted. Once it reads true, joining the
        // thread takes no noticeable time.
        arbeit->Fertig = true;
    });
    // Longer than half a second: its progress, and Esc cancels.
    QTimer::singleShot(500, this, [this, arbeit, titel] {
        if (Arbeit.get() != arbeit)
            return;
        // Minimum and maximum of 0 give a bar without a percentage, since the computation reports
        // no progress.
        auto* fortschritt = new QProgressDialog(titel + QStringLiteral(" …"), QStringLiteral("Abbrechen"), 0, 0, this);
        fortschritt->setAttribute(Qt::WA_DeleteOnClose);
        fortschritt->setWindowModality(Qt::WindowModal);
        fortschritt->setMinimumDuration(0);
        connect(fortschritt, &QProgressDialog::canceled, this, [this, arbeit] {
            // Abbrechen refuses once the result is being made lasting. The work then runs to its
            // normal end, and the user is not told that nothing was changed.
            if (Arbeit.get() != arbeit || !arbeit->Abbrechen())
                return;
            NebenherFertig(nullptr, true);
            statusBar()->showMessage(QStringLiteral("Abgebrochen: nichts wurde geändert."), 5000);
        });
        arbeit->Fortschritt = fortschritt;
        fortschritt->show();
    });
    // Without waiting, true means only that the work has begun. Its result is applied later by the
    // posted call.
    if (!warten)
        return true;
    // The event loop runs on (the progress and its Esc, a close); editing waits as without.
    bool beendet = false;
    bool gelungen = false;
    QEventLoop schleife;
    // Refers to local variables of this call, which is possible because the method stays in the
    // loop below until NebenherFertig calls it.
    arbeit->Ende = [&](bool ok) {
        beendet = true;
        gelungen = ok;
        schleife.quit();
    };
    // Registers this wait with Ablauf as if it were an open dialog, so that closing the window
    // knows there is a call on the stack that must return first.
    const TWarten offen(Ablauf, TWarteart::Dialog);
    // A quit sent before exec would be lost and the loop would not end, so the flag is looked at
    // first.
    if (!beendet)
        schleife.exec();
    return gelungen;
}

void TWerkstattfenster::NebenherFertig(std::function<void()> abschluss, bool abgebrochen) {
    // The thread has posted its last word (or was cancelled and is left to end).
    std::unique_ptr<TArbeit> arbeit = std::move(Arbeit);
    // Closing a progress dialog emits its canceled signal. Arbeit has been emptied above, so the
    // handler finds other work than its own and returns instead of cancelling a result that is
    // just being applied.
    if (arbeit->Fortschritt)
        arbeit->Fortschritt->close();
    // Taken out before the work is destroyed or set aside; it is called at the very end, after the
    // result has been applied.
    const std::function<void(bool)> ende = std::move(arbeit->Ende);
    // A cancelled computation may need a while to notice the flag. Parking it keeps the window
    // responsive, whereas a normal end is joined right below, where the thread has only its last
    // lines left.
    if (abgebrochen)
        Verlassen.push_back(std::move(arbeit));
    arbeit.reset();
    // Unlocks before the result is applied. The document's signals then set undo and redo by the
    // new state, and the closing function may itself start new work.
    DieAnsicht->setEnabled(true);
    BearbeitenErlauben(true);
    if (abschluss)
        abschluss();
    // A waiting caller gets true only if there was a result to apply. Cancelled work and work that
    // ran out of memory both arrive without a closing function.
    if (ende)
        ende(abschluss != nullptr);
    // Makes up for a close that was put off while the work ran. The flag is reset in the same
    // step, and the close goes through the event loop after this call has returned.
    if (std::exchange(NachArbeitSchliessen, false))
        QTimer::singleShot(0, this, [this] { close(); });
}

void TWerkstattfenster::GroesseFragen() {
    TGroessendialog dialog(DasDokument.Spalten(), DasDokument.Zeilen(), DasDokument.Modell().Zellgroesse(), this);
    if (DialogZeigen(dialog) == QDialog::Accepted)
        GroesseAendern(dialog.Spalten(), dialog.Zeilen(), dialog.Versatz(), dialog.Zelle(), dialog.Bild());
}

// While the zoom is set to fit, it follows the window's size. The fitting waits for the event
// loop, because the scroll area gets its new size only after this event; the second check covers a
// zoom chosen in the meantime.
void TWerkstattfenster::resizeEvent(QResizeEvent* ereignis) {
    QMainWindow::resizeEvent(ereignis);
    if (Zoomwahl <= 0.0)
        QTimer::singleShot(0, this, [this] {
            if (Zoomwahl <= 0.0)
                ZoomWaehlen(0.0);
        });
}

// Brings the title and the edit actions in line with the document. Qt shows the placeholder [*] as
// an asterisk only while the window is marked as modified.
void TWerkstattfenster::TitelSetzen() {
    const QString& pfad = DasDokument.Pfad();
    const QString name = pfad.isEmpty() ? QStringLiteral("Unbenannt") : QFileInfo(pfad).fileName();
    setWindowTitle(name + QStringLiteral("[*] – Zolk Werkstatt"));
    setWindowModified(DasDokument.Geaendert());
    Rueckgaengig->setEnabled(DasDokument.KannRueckgaengig());
    Wiederholen->setEnabled(DasDokument.KannWiederholen());
    // setChecked does not emit triggered, so matching the check mark to the document does not
    // start another change of the walls.
    Mauerbild->setChecked(DasDokument.MauernImBild());
    Rueckgaengig->setText(DasDokument.KannRueckgaengig() ? QStringLiteral("&Rückgängig: ") + DasDokument.RueckgaengigTitel()
                                                       : QStringLiteral("&Rückgängig"));
    Wiederholen->setText(DasDokument.KannWiederholen() ? QStringLiteral("&Wiederholen: ") + DasDokument.WiederholenTitel()
                                                     : QStringLiteral("&Wiederholen"));
}

// Keeps the cell so that later edits can refresh the text, and so that a paste knows where the
// mouse is. Without a cell, for example at (-1, -1), the code is negative and the line shows the
// size of the playfield instead.
void TWerkstattfenster::ZelleAnzeigen(int x, int y) {
    ZelleX = x;
    ZelleY = y;
    const int32_t code = DasDokument.Code(x, y);
    if (code < 0) {
        Status->setText(QStringLiteral("%1 × %2 Zellen").arg(DasDokument.Spalten()).arg(DasDokument.Zeilen()));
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
        // Stays in place if no element in the values uses this code. Only even codes above the
        // wall's get here; odd ones above it count as having no meaning.
        art = QStringLiteral("Element ohne Art");
        for (const auto& e : DasDokument.Werte().Elemente)
            if (e.Kennfarbe == code) {
                art = e.Art == 1 ? QStringLiteral("Ziel") : e.Art == 2 ? QStringLiteral("wiederkehrendes Element")
                                                                        : QStringLiteral("Element");
                art += QStringLiteral(" (%1 Punkte, %2 Leben)").arg(e.Punkte).arg(e.Leben);
                break;
            }
    } else
        art = QStringLiteral("ohne Bedeutung");
    Status->setText(QStringLiteral("Zelle (%1, %2) · Code %3 · %4").arg(x).arg(y).arg(code).arg(art));
}

QString TWerkstattfenster::Statustext() const {
    return Status->text();
}

// Checks now and waits for the result, unlike the delayed check after edits. The timer is stopped
// first so that the same state is not checked again shortly after. Ausprobieren relies on Gefunden
// being up to date when this returns.
void TWerkstattfenster::Pruefen() {
    Pruefzeit->stop();
    Pruefung->Anfordern(DasDokument.Modell());
    Pruefung->Abwarten();
}

void TWerkstattfenster::ProblemeZeigen(std::vector<TProblem> probleme) {
    // Row i of the list belongs to Gefunden[i], which the click handler depends on. Sorting or
    // filtering one of them alone would mark the wrong cells.
    Gefunden = std::move(probleme);
    Probleme->clear();
    for (const TProblem& p : Gefunden) {
        auto* eintrag = new QListWidgetItem((p.Sperrt ? QStringLiteral("Fehler: ") : QStringLiteral("Hinweis: ")) + p.Text);
        eintrag->setForeground(p.Sperrt ? QColor(200, 0, 0) : palette().text().color());
        Probleme->addItem(eintrag);
    }
    if (Gefunden.empty())
        Probleme->addItem(QStringLiteral("Keine Probleme gefunden."));
}

void TWerkstattfenster::Melden(const QString& text) {
    QMessageBox meldung(QMessageBox::Warning, QStringLiteral("Zolk Werkstatt"), text, QMessageBox::Ok, this);
    DialogZeigen(meldung);
}

// Shows modal dialogs under the control of Ablauf. When it allows none, as during a close, the
// dialog is not shown and counts as rejected, so callers take their cancel path. While one is
// open, TWarten records it, and leaving this scope takes the record back.
int TWerkstattfenster::DialogZeigen(QDialog& dialog) {
    if (!Ablauf.Darf(TWarteart::Dialog))
        return QDialog::Rejected;
    const TWarten offen(Ablauf, TWarteart::Dialog);
    return dialog.exec();
}

void TWerkstattfenster::Speichermangel() {
    // The handler was left midway: a stroke it began ends, work it had not yet started goes.
    DasDokument.StrichBeenden();
    // A thread that was never started will not post a result, so nobody else would unlock the
    // window. Work that is running is left alone, since it ends through NebenherFertig.
    if (Arbeit && !Arbeit->Faden.joinable()) {
        Arbeit.reset();
        DieAnsicht->setEnabled(true);
        BearbeitenErlauben(true);
    }
    Melden(QStringLiteral("Zu wenig Speicher: der Befehl wurde nicht ausgeführt."));
}

void TWerkstattfenster::DialogeSchliessen() {
    // Closing a modal window ends its exec loop, and the commands waiting there return one after
    // another. This is how Ablauf clears the stack before the window goes.
    for (QWidget* fenster : QApplication::topLevelWidgets())
        if (fenster != this && fenster->isVisible() && fenster->isModal())
            fenster->close();
}

bool TWerkstattfenster::Oeffnen(const QString& pfad) {
    return Datei->Oeffnen(pfad);
}

void TWerkstattfenster::Geladen() {
    // A file opens fitted to the window, the keyboard on the playfield (its cell cursor).
    ZoomWaehlen(0.0);
    DieAnsicht->setFocus();
    ZelleAnzeigen(-1, -1);
    // The new playfield is checked at once, so a check still pending for an edit before the load
    // is no longer needed.
    Pruefzeit->stop();
    Pruefung->Anfordern(DasDokument.Modell());
}

// Loads a safety copy into the document and then ties it to the file it was made from. If the copy
// also recorded the state of that file, this is passed along with the path. On failure the reason
// is shown and the file assignment stays as it was.
bool TWerkstattfenster::Wiederherstellen(const TSicherungskopie::TFund& fund) {
    QString fehler;
    ZurueckZumBearbeiten();
    if (!TSicherungskopie::Laden(fund, DasDokument, fehler)) {
        Melden(fehler);
        return false;
    }
    if (fund.StandBekannt)
        Datei->Zuordnen(fund.Pfad, fund.Stand.Datei);
    else
        Datei->Zuordnen(fund.Pfad);
    return true;
}

void TWerkstattfenster::WiederherstellungEinrichten(const QString& ordner, bool anbieten) {
    if (Sicherung)
        return;
    Sicherung = new TWiederherstellung(*this, ordner);
    // Waits until the event loop runs, since the offer may show a dialog. With Sicherung as the
    // context, the call is dropped if that object is gone by then.
    if (anbieten)
        QTimer::singleShot(0, Sicherung, [this] { Sicherung->Anbieten(); });
}

void TWerkstattfenster::DateiPruefen() {
    // Not while a command's thread works on the playfield as it is.
    if (!ProbeLaeuft() && !Beschaeftigt())
        Datei->DateiPruefen();
}

void TWerkstattfenster::changeEvent(QEvent* ereignis) {
    QMainWindow::changeEvent(ereignis);
    // Coming back to the window is the moment to see whether another program has changed the file.
    // The check is put off because it may ask a question, which should not happen inside the
    // event.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { DateiPruefen(); });
}

void TWerkstattfenster::Neu(int32_t spalten, int32_t zeilen, int32_t zelle, uint32_t version, uint8_t art) {
    ZurueckZumBearbeiten();
    Datei->Zuordnen(QString());
    DasDokument.Neu(spalten, zeilen, zelle, version, art);
}

bool TWerkstattfenster::Speichern() {
    return Datei->Speichern();
}

bool TWerkstattfenster::SpeichernUnter(const QString& pfad) {
    return Datei->SpeichernUnter(pfad);
}

bool TWerkstattfenster::QuelleSpeichern(const QString& pfad) {
    return Datei->QuelleSpeichern(pfad);
}

void TWerkstattfenster::NeuFragen() {
    // Asks about unsaved changes before the dialog appears. Cancelling that question also cancels
    // the new playfield.
    if (!AenderungenSichern())
        return;
    TNeudialog dialog(MitgelieferteSpielfelder(), this);
    if (DialogZeigen(dialog) == QDialog::Accepted)
        Neu(dialog.Wahl());
}

QStringList TWerkstattfenster::MitgelieferteSpielfelder() const {
    QStringList dateien;
    const QDir ordner(Spielordner.Daten + QStringLiteral("/Spielfelder"));
    for (const QString& name : ordner.entryList({QStringLiteral("*.spf")}, QDir::Files, QDir::Name))
        dateien.append(ordner.filePath(name));
    return dateien;
}

void TWerkstattfenster::Neu(const TNeuwahl& wahl) {
    if (wahl.Vorlage == TVorlage::Spielfeld) {
        // A copy to start from: the bundled file itself is never saved over.
        if (Oeffnen(wahl.Vorlagendatei)) {
            Datei->Zuordnen(QString());
            // A number of its own, so the copy is not taken for the playfield it came from.
            TSpielfelddaten werte = DasDokument.Werte();
            werte.SpielfeldKennung = TVeroeffentlichung::FreieNummer(Spielordner, TWerkstattmodell::NeueNummer);
            DasDokument.WerteAendern(QStringLiteral("Vorlage"), werte);
        }
        return;
    }
    Neu(wahl.Spalten, wahl.Zeilen, wahl.Zelle, wahl.Version, wahl.Art);
    if (wahl.Vorlage == TVorlage::Mauerrand) {
        DasDokument.ZellenSetzen(QStringLiteral("Rand aus Mauern"),
                               TWerkstattmodell::Rechteckzellen(0, 0, DasDokument.Spalten() - 1, DasDokument.Zeilen() - 1, false),
                               ZelleMauer);
        // The snake starts inside the border, the cell behind its tail too.
        std::vector<TZolkElemente> weg;
        // With 20 columns the snake covers (2, 1), (3, 1) and (4, 1), leaving (1, 1) free between
        // it and the wall. The upper limit keeps it off the right wall: 5 columns give only (2, 1)
        // and (3, 1). With 3 columns the path is empty.
        for (int32_t x = 2; x <= std::min(4, DasDokument.Spalten() - 2); ++x)
            weg.emplace_back(x, std::min(1, DasDokument.Zeilen() - 1));
        DasDokument.SchlangeSetzen(weg);
    }
}

bool TWerkstattfenster::AenderungenSichern() {
    return Datei->AenderungenSichern();
}

// Handles both the first request to close and the repeated one that follows once everything under
// way has unwound. Each reason to wait refuses this event and arranges for a later close, so the
// method can run several times for one wish of the user.
void TWerkstattfenster::closeEvent(QCloseEvent* ereignis) {
    if (Ablauf.Zustand() == TSchliessablauf::TZustand::Geschlossen) {
        ereignis->accept();
        return;
    }
    // At a signal or the session's end the copy keeps the changes: no question.
    const bool endet = Sicherung && Sicherung->Sitzungsende();
    // Asks only if no closing has begun and no dialog or wait is open. Otherwise the question
    // would appear on top of another one, or a second time.
    if (!endet && Ablauf.Zustand() == TSchliessablauf::TZustand::Offen && Ablauf.Unterwegs() == 0 &&
        !AenderungenSichern()) {
        ereignis->ignore();
        return;
    }
    // The window closes once the command on its thread has ended (a save: then without a question).
    if (Arbeit && !endet) {
        // NebenherFertig reads this flag and closes again. If the question above has just started
        // a save on the thread, the document counts as saved by then and the second round does not
        // ask.
        NachArbeitSchliessen = true;
        ereignis->ignore();
        return;
    }
    // Whatever is under way unwinds first; the close then closes the window again.
    ereignis->setAccepted(Ablauf.Schliessen(endet));
}

void TWerkstattfenster::Abschliessen() {
    // On a normal close the safety copy has served its purpose. At the end of the session it is
    // kept, because the changes were not asked about and live only there.
    if (Sicherung && !Sicherung->Sitzungsende())
        Sicherung->Erledigt();
    // Ends the trial before the state is stored, which also stops the game and enables the bars
    // and docks again.
    ZurueckZumBearbeiten();
    QSettings einstellungen = Werkstatteinstellungen::Oeffnen();
    einstellungen.setValue(QStringLiteral("fenster/geometrie"), saveGeometry());
    einstellungen.setValue(QStringLiteral("fenster/zustand"), saveState());
    einstellungen.setValue(QStringLiteral("ansicht/raster"), Raster->isChecked());
    // Stores the chosen zoom, where 0 stands for fitting, so the next start fits to its own window
    // size and does not repeat an old factor.
    einstellungen.setValue(QStringLiteral("ansicht/zoom"), Zoomwahl);
}

void TWerkstattfenster::dragEnterEvent(QDragEnterEvent* ereignis) {
    // Looks at the first address only. hasUrls is tested before front, which must not be called on
    // an empty list.
    if (!Beschaeftigt() && ereignis->mimeData()->hasUrls() && ereignis->mimeData()->urls().front().isLocalFile())
        ereignis->acceptProposedAction();
}

void TWerkstattfenster::dropEvent(QDropEvent* ereignis) {
    const QList<QUrl> adressen = ereignis->mimeData()->urls();
    // Tests again what dragEnterEvent tested, because a command may have started its thread while
    // the file was held over the window.
    if (adressen.isEmpty() || !adressen.front().isLocalFile() || Beschaeftigt())
        return;
    ereignis->acceptProposedAction();
    const QString pfad = adressen.front().toLocalFile();
    // The prompt is modal: it runs after the drop has ended.
    QTimer::singleShot(0, this, [this, pfad] {
        Datei->OeffnenNachFrage(pfad);
    });
}

const QString& TWerkstattfenster::Dateipfad() const {
    return Datei->Pfad();
}

QStringList TWerkstattfenster::ZuletztGeoeffnet() const {
    return Datei->ZuletztGeoeffnet();
}

// Starts a trial of the playfield in its present, possibly unsaved state. The check runs first,
// and a problem that blocks refuses the start with its text; mere hints do not stop it.
void TWerkstattfenster::Ausprobieren() {
    if (ProbeLaeuft())
        return;
    Pruefen();
    for (const TProblem& p : Gefunden)
        if (p.Sperrt) {
            Melden(QStringLiteral("Das Spiel würde dieses Spielfeld ablehnen: ") + p.Text);
            return;
        }
    // Works on a copy, so emptying the addresses below changes neither the document nor what is
    // saved later.
    TSpielfelddaten daten = DasDokument.Daten();
    // A try plays the file alone: the pictures a server adds are not fetched.
    daten.BilderlistenAdresse.clear();
    daten.ErsatzbilderAdresse.clear();
    // The page is switched before the start, because ZurueckZumBearbeiten does nothing unless the
    // trial page is showing. If the start fails, that call then really restores the editing state.
    Stapel->setCurrentWidget(Probespiel);
    BearbeitenErlauben(false);
    QString fehler;
    if (!Probespiel->Starten(daten, fehler)) {
        ZurueckZumBearbeiten();
        Melden(fehler);
        return;
    }
    Probespiel->setFocus();
    // The prefix goes in front of the current title. TitelSetzen builds the title afresh when the
    // trial ends, which removes it.
    setWindowTitle(QStringLiteral("Probespiel: ") + windowTitle());
    statusBar()->showMessage(QStringLiteral("Probespiel: Leertaste startet, Pfeiltasten lenken, P hält an, Esc kehrt "
                                            "zum Bearbeiten zurück; Spielpad: A startet, Start hält an, Back kehrt "
                                            "zurück."));
}

void TWerkstattfenster::BearbeitenErlauben(bool erlaubt) {
    // During a try no edit, no file command and no shortcut but the try's own keys.
    menuBar()->setEnabled(erlaubt);
    for (QToolBar* leiste : findChildren<QToolBar*>())
        leiste->setEnabled(erlaubt);
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        dock->setEnabled(erlaubt);
    // Disabling the bars would not reach actions that hang on the window alone, such as the
    // digits, so the shortcuts are switched off at each action. Enabling treats all alike, which
    // is why undo and redo are corrected afterwards.
    for (QAction* aktion : findChildren<QAction*>())
        aktion->setEnabled(erlaubt);
    if (erlaubt)
        TitelSetzen(); // undo and redo as the model allows
}

bool TWerkstattfenster::ProbeLaeuft() const {
    return Stapel->currentWidget() == Probespiel;
}

// Ends the trial and restores the editing state. Outside a trial it returns at once, so commands
// call it first without asking which mode is on.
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

bool TWerkstattfenster::InsSpielUebernehmen(QString& ziel, QString& fehler) {
    return Datei->InsSpielUebernehmen(ziel, fehler);
}

void TWerkstattfenster::VeroeffentlichenFragen() {
    // The dialogs run through DialogZeigen, so a close of the window can end them too. The file
    // choice is fixed to opening, since publishing only picks existing files here.
    Werkstattfragen::Veroeffentlichen(
        this, [this](QDialog& dialog) { return DialogZeigen(dialog); }, DasDokument.Modell(), Datei->Name(),
        [this](const QString& titel, const QString& filter) { return Dateiwahl(false, titel, filter); });
}
