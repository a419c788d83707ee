// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Fensterrahmen.h"
#include "Hilfe.h"
#include "Schliessknopf.h"
#include "common/Bildschirmmassstab.h"
#include "common/DateiSchreiber.h"
#include "common/Fensterplatz.h"
#include "common/Farbe.h"
#include "common/Fensterflaeche.h"
#include "common/Paddialog.h"
#include "common/Spielpad.h"
#include "game/Klangspieler.h"
#include "game/Zolk.h"
#include "highscore/Bestenlistenauswahl.h"
#include "highscore/SpielernameEingabe.h"
#include "netz/Netzherunterlader.h"
#include "selection/SpielfeldAuswahl.h"
#include "common/Ansi.h"
#include "netz/Downloaddienst.h"
#include "settings/Einstellungen.h"
#include "settings/Info.h"
#include "settings/Internet.h"
#include "settings/Spielfeldnamen.h"
#include "settings/Tastenwahl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

TAntwort Meldungsbox(QWidget* eltern, const QString& text, const QString& titel) {
    QMessageBox box(QMessageBox::NoIcon, titel, text, QMessageBox::Ok | QMessageBox::Cancel, eltern);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    return box.exec() == QMessageBox::Ok ? TAntwort::OK : TAntwort::Abbrechen;
}

// The player; a sound played to its end is a wait the close must let unwind.
class TGezaehlterKlang final : public TKlang {
public:
    TGezaehlterKlang(TKlang& spieler, TSchliessablauf& ablauf) : Spieler(spieler), Ablauf(ablauf) {}
    void Abspielen(const QString& pfad, bool warten) override {
        if (!warten) {
            Spieler.Abspielen(pfad, false);
            return;
        }
        const TWarten klang(Ablauf, TWarteart::Klang);
        Spieler.Abspielen(pfad, true);
    }

private:
    TKlang& Spieler;
    TSchliessablauf& Ablauf;
};

int32_t Int32Begrenzt(int64_t wert) {
    return static_cast<int32_t>(std::clamp<int64_t>(wert, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

TForm1::TForm1(TSpielordner ordner, std::unique_ptr<TKlang> klang, TUhr uhr)
    : Ordner(std::move(ordner)),
      Ablauf({.DownloadSperren =
                  [this] {
                      if (Dienst)
                          Dienst->Sperren();
                  },
              .DialogeSchliessen = [this] { DialogeSchliessen(); },
              .Nachholen = [this] { QTimer::singleShot(0, this, [this] { Ablauf.Weiter(); }); },
              .Schliessen = [this] { FormClose(); },
              .FensterSchliessen = [this] { close(); }}),
      Klang(std::move(klang)) {
    if (!Klang)
        Klang = std::make_unique<TKlangspieler>();
    // During a sound played to its end no input acts.
    Eingabeklang = std::make_unique<TEingabeklang>(*Klang, Weg);
    GezaehlterKlang = std::make_unique<TGezaehlterKlang>(*Eingabeklang, Ablauf);
    Tonschalter = std::make_unique<TKlangschalter>(*GezaehlterKlang);
    Kurzhinweisende.setSingleShot(true);
    Kurzhinweisende.setInterval(1500);
    connect(&Kurzhinweisende, &QTimer::timeout, this, [this] {
        if (DasSpiel) {
            DasSpiel->KurzhinweisSetzen(QString());
            Neuzeichnen();
        }
    });
    setWindowTitle(QStringLiteral("Zolk"));
    setFont(SchriftNachName(QStringLiteral("MS Sans Serif"), 8, TSchriftstil::Normal));
    setMinimumSize(460, 365);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(920, 710);
    StartMessung = qEnvironmentVariableIsSet("ZOLK_STARTMESSUNG");
    Meldungsfenster = [this](const QString& text, const QString& titel) {
        return Meldungsbox(this, text, titel);
    };

    Knopf = std::make_unique<TSchliessknopf>(*this, [this] { close(); });
    Dienst = std::make_unique<TDownloaddienst>();
    Dienst->Proxy = [this] { return TProxyangabe{Internet->Proxyserver(), Internet->Proxyport()}; };
    Dienst->Beginn = [this] { DownloadBeginn(); };
    Dienst->Fortschritt = [this](int64_t erledigt, int64_t gesamt, bool erster) {
        DownloadFortschritt(erledigt, gesamt, erster);
    };
    Dienst->Ende = [this] { DownloadEnde(); };

    DasSpiel = std::make_unique<TZolk>(Ordner, *this, Spielername, *Tonschalter,
                                       [](const QUrl& adresse) { QDesktopServices::openUrl(adresse); },
                                       std::move(uhr));
    DasSpiel->Echtzeit = TEchtzeit::AmSystembus();
    DasSpiel->Level().HerunterladerSetzen(std::make_unique<TNetzherunterlader>(
        [this](const std::string& adresse, int64_t hoechstens) { return Dienst->Holen(adresse, hoechstens); },
        TKatalogauskunft{
            [this](const std::string& name) {
                return GehaltenerKatalog ? GehaltenerKatalog->Adresse(name) : std::string();
            },
            [this] { return GehaltenerKatalog && GehaltenerKatalog->Vollstaendig(); }},
        TLadesteuerung{[this] { return Dienst->LadungBeginnen(); }, [this] { return Dienst->LadungBeendet(); }}));

    // The dialogs in the order the program has always made them.
    DasSpiel->Bestenliste().Gesichert = [this](const QString& pfad, bool gelungen) {
        Speicherwache.Melden(pfad, gelungen);
    };
    Auswahl = std::make_unique<TSpielfeldAuswahl1>(Ordner, DasSpiel->Bestenliste(), this);
    Namenseingabe = std::make_unique<TSpielernameEingabe1>(Spielername, this);
    // A name given goes to the settings at once; once the program is told to end, nobody is
    // asked and the name given last stays.
    Spielername.Dialog = [this, fragen = std::move(Spielername.Dialog)](
                             const std::string& vorschlag) -> std::optional<std::string> {
        if (!Ablauf.Darf(TWarteart::Namensfrage) || !fragen)
            return std::nullopt;
        const TWarten frage(Ablauf, TWarteart::Namensfrage);
        Namenseingabe->PadFokus = Weg.PadZuletzt();
        std::optional<std::string> name = fragen(vorschlag);
        if (name)
            QTimer::singleShot(0, this, [this] { EinstellungenSichern(); });
        return name;
    };
    Info = std::make_unique<TAboutBox>(this);
    Listenauswahl = std::make_unique<TBestenlistenauswahl1>(this);
    Internet = std::make_unique<TInternet1>(this);
    Tastenwahl = std::make_unique<TTastenwahl1>(this);
    Pads = std::make_unique<TSpielpad>();
    Pads->Gedrueckt = [this](TPadtaste taste) { PadGedrueckt(taste); };
    // A pad pulled out pauses the attempt, as the window's losing the focus does.
    Pads->Entfernt = [this] { SpielAnhalten(); };
    // During a step or a sound played to its end a press waits, as a key waits in the window
    // system's queue; a dialog open in the middle of a step (the name prompt) takes it at once.
    Pads->Zurueckhalten = [this] { return Weg.Beschaeftigt() && QApplication::activeModalWidget() == nullptr; };
    Weg.Frei = [this] {
        if (Pads)
            Pads->Freigeben();
    };
    // The own settings hold nothing of the window: they apply at once.
    const TEigeneEinstellungen eigenes = EigeneEinstellungenLesen(Ordner.Benutzer);
    Tonschalter->An = eigenes.TonAn;
    Tastenwahl->Tasten = eigenes.Tasten;
    GeschriebenesEigenes = EigeneEinstellungenKodieren(EigenesSammeln());

    Auswahl->InternetAktiviert = [this] { return Internet->InternetAktiviert(); };
    Listenauswahl->KennungVonTitel = [this](const std::string& titel) {
        return DasSpiel ? DasSpiel->ListenNummer(titel) : 0;
    };
    Listenauswahl->Neuzeichnen = [this] { Neuzeichnen(); };
    Auswahl->Katalog = [this] { return KatalogHolen(); };
    Auswahl->KatalogAusgefallen = [this] { return KatalogAusgefallen; };
    Internet->Geschlossen = [this] {
        // New settings take effect at once: the catalogue is fetched again when they allow it.
        GehaltenerKatalog.reset();
        Auswahl->ListenAktualisieren(true);
    };
}

void TForm1::ServerSetzen(const QString& server) {
    Katalogquelle = Katalogadresse(server);
}

const TKataloglesung* TForm1::KatalogHolen() {
    KatalogAusgefallen = false;
    if (!GehaltenerKatalog) {
        if (Katalogquelle.isEmpty())
            return nullptr;
        const TLadeklammer ladung = Dienst->LadungBeginnen();
        std::optional<QByteArray> daten = Dienst->Holen(TextZuAnsi(Katalogquelle), Downloadgrenze::Liste);
        if (!daten) {
            KatalogAusgefallen = true;
            return nullptr; // the next refresh tries again
        }
        GehaltenerKatalog.emplace(std::move(*daten));
    }
    return GehaltenerKatalog->Leer() ? nullptr : &GehaltenerKatalog->Lesung();
}

void TForm1::DownloadBeginn() {
    Ablauf.Beginnen(TWarteart::Download);
    DownloadAktiv = true;
    // Keys and clicks do nothing while a request runs; painting goes on.
    qApp->installEventFilter(this);
    if (DasSpiel)
        DasSpiel->DownloadAnzeigen(false, 0, 0, QStringLiteral("Internetverbindung aufbauen"));
    Neuzeichnen();
}

void TForm1::DownloadFortschritt(int64_t erledigt, int64_t gesamt, bool erster) {
    if (!DasSpiel)
        return;
    if (erster)
        DasSpiel->DownloadAnzeigen(true, 0, Int32Begrenzt(gesamt), QString());
    else
        DasSpiel->DownloadAnzeigen(true, Int32Begrenzt(erledigt), 0, QString());
}

void TForm1::DownloadEnde() {
    DownloadAktiv = false;
    qApp->removeEventFilter(this);
    Neuzeichnen();
    if (QWidget* dialog = NachDownloadSchliessen.data()) {
        NachDownloadSchliessen.clear();
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (!DownloadAktiv)
                dialog->close();
        });
    }
    Ablauf.Beenden(TWarteart::Download);
}

bool TForm1::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (!DownloadAktiv)
        return QWidget::eventFilter(ziel, ereignis);
    switch (ereignis->type()) {
    case QEvent::KeyPress:
        // Esc gives up the request under way; it fails like any other.
        if (static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Escape)
            Dienst->Abbrechen();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::Close:
        // The main window's close cancels the download first. A dialog's close (one that
        // fetched the catalogue itself) cancels the whole load and closes the dialog once the
        // download has unwound.
        if (ziel != this && ziel->isWidgetType()) {
            if (static_cast<QWidget*>(ziel)->isWindow()) {
                NachDownloadSchliessen = static_cast<QWidget*>(ziel);
                Dienst->Abbrechen();
            }
            ereignis->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(ziel, ereignis);
}

TForm1::~TForm1() {
    // A window destroyed without closing (as in tests) still stops the game first.
    if (DasSpiel)
        DasSpiel->SpielAbbrechen();
    DasSpiel.reset();
}

TLeinwand& TForm1::Leinwand() {
    update(); // whatever is drawn shows with the next paint
    return FlaechenLeinwand;
}

void TForm1::Neuzeichnen() {
    GanzNeuZeichnen = true;
    update();
}

void TForm1::BereichNeuzeichnen(const TRechteck& bereich) {
    update(bereich.Qt());
}

void TForm1::NachrichtenVerarbeiten() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::vector<std::string> TForm1::Spielliste() const {
    return Auswahl->Spielliste();
}

bool TForm1::Freispiel() const {
    return Auswahl->Freispiel();
}

int32_t TForm1::ListenKennung() const {
    return Listenauswahl->ListenKennung;
}

std::string TForm1::ListenTitel() const {
    return Listenauswahl->ListenTitel;
}

TAntwort TForm1::Meldung(const QString& text, const QString& titel) {
    if (!Ablauf.Darf(TWarteart::Meldung)) {
        std::fprintf(stderr, "zolk: %s: %s\n", qPrintable(titel), qPrintable(text));
        return TAntwort::Abbrechen;
    }
    const TWarten meldung(Ablauf, TWarteart::Meldung);
    return Meldungsfenster ? Meldungsfenster(text, titel) : TAntwort::OK;
}

void TForm1::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    if (!Aktiviert) {
        Aktiviert = true;
        // Once the window manager has told the window's frame: sizes and places are outer ones.
        Fensterrahmen::RahmenAbwarten(*this, [this] { FormActivate(); });
    }
}

void TForm1::FormActivate() {
    if (Geschlossen)
        return; // closed before the window manager had framed it
    const TWarten aufruf(Ablauf, TWarteart::Aufruf);
    const QRect schirm = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    Fensterrahmen::AussenMindestgroesseSetzen(*this, QSize(460, 365));
    const int breite = std::min(920, schirm.width());
    const int hoehe = 710;
    if (schirm.height() < hoehe) {
        resize(Fensterrahmen::ClientGroesse(*this, QSize(breite, hoehe)));
        showMaximized();
    } else {
        Fensterrahmen::AussenGeometrieSetzen(
            *this, QRect(schirm.x() + (schirm.width() - breite) / 2,
                         schirm.y() + (schirm.height() - 30 - hoehe) / 2, breite, hoehe));
    }
    EinstellungenLesen();
    EinstellungenGelesen = true;
    Eingerichtet = true;
    // The points list on the menu needs no playfield: the folder is read once the menu shows
    // (or when something needs it first). A time or free-play list is named by the playfields.
    if (Listenauswahl->ListenKennung != 0 || Listenauswahl->ListenTitel != PunktelisteTitel)
        SpielfelderEinlesen();
    Neuzeichnen();
    // Over the drawn window.
    QTimer::singleShot(0, this, [this] { OrdnerPruefen(); });
}

void TForm1::SpielfelderEinlesen() {
    if (SpielfelderGelesen || !Eingerichtet)
        return;
    SpielfelderGelesen = true;
    Auswahl->ListenAktualisieren(true);
    Listenauswahl->Fuellen(DasSpiel->ListenauswahlAktualisieren());
    DasSpiel->InternetOrdnerBereinigen();
    // What the file held (or the defaults, on a first start) is what was written last.
    EinstellungenKodieren(EinstellungenSammeln(), GeschriebeneEinstellungen);
}

void TForm1::OrdnerPruefen() {
    if (Ordner.Benutzer.isEmpty() || TSpeicherwaechter::Beschreibbar(Ordner.Benutzer))
        return;
    Meldung(QStringLiteral("Im Ordner „%1“ kann nichts gespeichert werden (schreibgeschützt oder voll). "
                           "Bestenliste, Einstellungen, eigene Tasten und heruntergeladene Spielfelder "
                           "werden nicht behalten; spielen lässt sich trotzdem.")
                .arg(QDir::toNativeSeparators(QDir(Ordner.Benutzer).absolutePath())),
            QStringLiteral("Dateifehler"));
}

void TForm1::EinstellungenLesen() {
    const TEinstellungenLesung lesung = ::EinstellungenLesen(Ordner.Benutzer);
    if (!lesung.Gelesen)
        return;
    TEinstellungen w = lesung.Werte;
    // lists written before the playfields were named with umlauts, and what was downloaded then
    Spielfeldnamen::Umstellen(w);
    Spielfeldnamen::DownloadsUmbenennen(Ordner.BenutzerDatei(QStringLiteral("Spielfelder/Internet")));
    QRect rahmen = frameGeometry();
    if (lesung.Vorhanden(TEinstellungsfeld::Breite) && w.Breite > 0)
        rahmen.setWidth(w.Breite);
    if (lesung.Vorhanden(TEinstellungsfeld::Hoehe) && w.Hoehe > 0)
        rahmen.setHeight(w.Hoehe);
    if (lesung.Vorhanden(TEinstellungsfeld::Oben))
        rahmen.moveTop(w.Oben);
    if (lesung.Vorhanden(TEinstellungsfeld::Links))
        rahmen.moveLeft(w.Links);
    // Only a place that lies on a screen as it is now; else the middle of the mouse's screen.
    std::vector<QRect> schirme;
    for (const QScreen* s : QGuiApplication::screens())
        schirme.push_back(s->geometry());
    const QScreen* maus = QGuiApplication::screenAt(QCursor::pos());
    if (!maus)
        maus = screen();
    const QRect hier = maus ? maus->availableGeometry() : QRect(0, 0, 1024, 768);
    rahmen = Fensterplatz::Waehlen(rahmen, schirme, hier, QSize(460, 365));
    if (isMaximized())
        showNormal();
    Fensterrahmen::AussenGeometrieSetzen(*this, rahmen);
    if (lesung.Vorhanden(TEinstellungsfeld::Fensterzustand) && w.Fensterzustand == 2)
        showMaximized();
    else if (lesung.Vorhanden(TEinstellungsfeld::Fensterzustand) && w.Fensterzustand == 1)
        showMinimized();
    Spielername.Spielername = w.Spielername;
    Listenauswahl->ListenKennung = w.ListenKennung;
    Listenauswahl->ListenTitel = w.ListenTitel;
    Auswahl->ZielTextSetzen(w.Spielliste);
    Auswahl->QuellTextSetzen(w.Verfuegbar);
    Auswahl->FreispielSetzen(w.Freispiel);
    if (lesung.Version == 1) {
        Internet->ProxyserverSetzen(w.Proxyserver);
        Internet->ProxyportSetzen(w.Proxyport);
        Internet->InternetAktiviertSetzen(w.InternetAktiviert);
    }
}

void TForm1::EinstellungenSchreiben() {
    QByteArray daten;
    const bool kodiert = EinstellungenKodieren(EinstellungenSammeln(), daten);
    if (!kodiert) {
        Speicherwache.Melden(EinstellungenPfad(Ordner.Benutzer), false);
        return;
    }
    // Written even when unchanged: the close always leaves the file as the window stands.
    GeschriebeneEinstellungen.clear();
    GeaendertSchreiben(daten, GeschriebeneEinstellungen, EinstellungenPfad(Ordner.Benutzer));
}

void TForm1::EinstellungenSichern() {
    if (Geschlossen)
        return;
    EigenesSichern();
    if (!Eingerichtet)
        return;
    SpielfelderEinlesen();
    QByteArray daten;
    if (EinstellungenKodieren(EinstellungenSammeln(), daten))
        GeaendertSchreiben(daten, GeschriebeneEinstellungen, EinstellungenPfad(Ordner.Benutzer));
}

void TForm1::GeaendertSchreiben(const QByteArray& daten, QByteArray& geschrieben, const QString& pfad) {
    if (daten == geschrieben)
        return;
    TDateiSchreiber schreiber;
    schreiber.Bytes(daten);
    if (Speicherwache.Melden(pfad, schreiber.Speichern(pfad)))
        geschrieben = daten;
}

TEigeneEinstellungen TForm1::EigenesSammeln() const {
    return {Tonschalter->An, Tastenwahl->Tasten};
}

void TForm1::EigenesSichern() {
    if (!Ordner.Benutzer.isEmpty())
        GeaendertSchreiben(EigeneEinstellungenKodieren(EigenesSammeln()), GeschriebenesEigenes,
                           EigeneEinstellungenPfad(Ordner.Benutzer));
}

void TForm1::TonUmschalten() {
    Tonschalter->An = !Tonschalter->An;
    DasSpiel->KurzhinweisSetzen(Tonschalter->An ? QStringLiteral("Ton an") : QStringLiteral("Ton aus"));
    Kurzhinweisende.start();
    Neuzeichnen();
    EigenesSichern();
}

void TForm1::Sichern() {
    EinstellungenSichern();
    if (DasSpiel)
        DasSpiel->Bestenliste().Sichern();
}

TEinstellungen TForm1::EinstellungenSammeln() const {
    TEinstellungen w;
    w.Fensterzustand = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
    const QRect rahmen = frameGeometry();
    w.Breite = rahmen.width();
    w.Hoehe = rahmen.height();
    w.Oben = rahmen.top();
    w.Links = rahmen.left();
    w.Spielername = Spielername.Spielername;
    w.ListenKennung = Listenauswahl->ListenKennung;
    w.ListenTitel = Listenauswahl->ListenTitel;
    w.Spielliste = Auswahl->ZielText();
    w.Verfuegbar = Auswahl->QuellText();
    w.Freispiel = Auswahl->Freispiel();
    w.Proxyserver = Internet->Proxyserver();
    w.Proxyport = Internet->Proxyport();
    w.InternetAktiviert = Internet->InternetAktiviert();
    return w;
}

void TForm1::closeEvent(QCloseEvent* ereignis) {
    // Whatever is under way unwinds first; the close then closes the window again.
    ereignis->setAccepted(Ablauf.Schliessen(false));
}

void TForm1::Beenden() {
    if (Ablauf.Schliessen(true))
        close();
}

void TForm1::DialogeSchliessen() {
    for (QWidget* fenster : QApplication::topLevelWidgets()) {
        if (fenster != this && fenster->isVisible() && fenster->isModal())
            fenster->close();
    }
}

void TForm1::FormClose() {
    if (Geschlossen)
        return;
    Geschlossen = true;
    Dienst->Sperren(); // nothing is fetched any more
    // The settings written hold the lists as the folder makes them.
    SpielfelderEinlesen();
    DasSpiel->SpielAbbrechen();
    // Closed before the settings were read: writing would replace them with the defaults.
    if (EinstellungenGelesen)
        EinstellungenSchreiben();
    EigenesSichern();
    DasSpiel->InternetOrdnerBereinigen();
    DasSpiel.reset(); // the book writes "Bestenliste.dat"
    GehaltenerKatalog.reset();
}

void TForm1::keyPressEvent(QKeyEvent* ereignis) {
    const int taste = TEingabeweg::Tastencode(ereignis->key());
    if (taste == 0) {
        QWidget::keyPressEvent(ereignis);
        return;
    }
    const TWarten aufruf(Ablauf, TWarteart::Aufruf);
    Weg.Tasten = Tastenwahl->Tasten;
    Ausfuehren(Weg.Nehmen(taste, DasSpiel.get()));
}

void TForm1::Ausfuehren(TBefehl befehl) {
    SpielfelderEinlesen();
    EingabeZeigen();
    if (!DasSpiel || DownloadAktiv)
        return;
    if (TEingabeweg::AmSpielAusfuehren(*DasSpiel, befehl)) {
        EingabeZeigen();
        return;
    }
    switch (befehl) {
    case TBefehl::Keiner:
        break;
    case TBefehl::SpielStarten:
        DasSpiel->SpielStarten();
        break;
    case TBefehl::SpielAbbrechen:
        DasSpiel->SpielAbbrechen();
        break;
    case TBefehl::Hilfe:
        HilfeZeigen();
        break;
    case TBefehl::Ton:
        TonUmschalten();
        break;
    case TBefehl::Spielfeldauswahl:
        DialogZeigen(*Auswahl);
        break;
    case TBefehl::Interneteinstellung:
        DialogZeigen(*Internet);
        break;
    case TBefehl::Bestenlistenauswahl:
        DialogZeigen(*Listenauswahl);
        break;
    case TBefehl::BestenlisteLoeschen:
        DasSpiel->BestenlisteLoeschen();
        break;
    case TBefehl::Tastenwahl:
        DialogZeigen(*Tastenwahl);
        break;
    case TBefehl::FokusLinks:
    case TBefehl::FokusRechts:
    case TBefehl::FokusOben:
    case TBefehl::FokusUnten:
        Menuefokus = TEingabeweg::FokusBewegen(Menuefokus, befehl);
        break;
    case TBefehl::FokusWaehlen:
        Ausfuehren(TEingabeweg::Menuebefehl(Menuefokus));
        return;
    case TBefehl::Beenden:
        // A player with only a pad ends the program here; asked first, as a pad button is easily hit.
        if (Meldung(QStringLiteral("Wollen Sie Zolk beenden?"), QStringLiteral("Zolk beenden")) == TAntwort::OK)
            QTimer::singleShot(0, this, [this] { close(); });
        break;
    default:
        // Steering, a round's start and pause: carried out above.
        break;
    }
    EingabeZeigen();
}

void TForm1::EingabeZeigen() {
    if (!DasSpiel)
        return;
    bool anders = DasSpiel->HinweistastenSetzen(Weg.Hinweistasten());
    const int fokus = Weg.PadZuletzt() ? Menuefokus : -1;
    if (fokus != DasSpiel->Menuefokuszelle()) {
        DasSpiel->MenuefokusSetzen(fokus);
        anders = anders || !DasSpiel->Laeuft();
    }
    if (anders)
        Neuzeichnen();
}

void TForm1::DialogZeigen(QWidget& dialog) {
    if (!Ablauf.Darf(TWarteart::Dialog))
        return;
    const TWarten offen(Ablauf, TWarteart::Dialog);
    SpielAnhalten();
    if (auto* modal = qobject_cast<QDialog*>(&dialog))
        modal->exec();
    // What the dialog changed is kept even if the program is killed later.
    EinstellungenSichern();
}

void TForm1::SpielAnhalten() {
    if (DasSpiel)
        DasSpiel->Pausieren();
}

THilfe& TForm1::Hilfe() {
    if (!Hilfefenster)
        Hilfefenster = std::make_unique<THilfe>(this);
    return *Hilfefenster;
}

void TForm1::HilfeZeigen() {
    Hilfe().TastenZeigen(Tastenwahl->Tasten);
    DialogZeigen(Hilfe());
    if (Hilfefenster && Hilfefenster->TastenGewuenscht)
        DialogZeigen(*Tastenwahl);
}

void TForm1::SchrittBeginnt() {
    Ablauf.Beginnen(TWarteart::Schritt);
    // The step reads the direction next: a pad's turn since its last read is taken before it.
    if (Pads)
        Pads->RichtungenVorziehen();
    Weg.SchrittBeginnt();
}

void TForm1::SchrittEndet() {
    Weg.SchrittEndet();
    Ablauf.Beenden(TWarteart::Schritt);
}

void TForm1::PadGedrueckt(TPadtaste taste) {
    // A pad press acts where a key press would, in the program in front. With no window of the
    // program in front (another program's, or none after a dialog closed, or the window
    // minimised), it only brings the window back and to the front: a player on the sofa has no
    // keyboard or mouse to do that.
    if (QApplication::activeWindow() == nullptr) {
        if (isVisible()) {
            if (isMinimized())
                setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            raise();
            activateWindow();
        }
        return;
    }
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        Paddialog::Senden(*dialog, taste);
        return;
    }
    if (!DasSpiel)
        return;
    if (DownloadAktiv) {
        if (taste == TPadtaste::Zurueck)
            Dienst->Abbrechen(); // as Esc gives up the request under way
        return;
    }
    const TWarten aufruf(Ablauf, TWarteart::Aufruf);
    Weg.Tasten = Tastenwahl->Tasten;
    Ausfuehren(Weg.Nehmen(taste, DasSpiel.get()));
}

void TForm1::changeEvent(QEvent* ereignis) {
    QWidget::changeEvent(ereignis);
    if ((ereignis->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (ereignis->type() == QEvent::WindowStateChange && isMinimized()))
        SpielAnhalten();
}

void TForm1::mousePressEvent(QMouseEvent* ereignis) {
    const QPoint p = ereignis->position().toPoint();
    const TWarten aufruf(Ablauf, TWarteart::Aufruf);
    Weg.MausBenutzt();
    EingabeZeigen();
    FormMouseDown(p.x(), p.y());
}

void TForm1::FormMouseDown(int x, int y) {
    if (!DasSpiel || DownloadAktiv)
        return;
    SpielfelderEinlesen();
    if (DasSpiel->Laeuft()) {
        DasSpiel->LinkOeffnen(x, y);
        return;
    }
    if (y > 270 && y < 300) {
        if (x < 150)
            DasSpiel->SpielStarten();
        else if (x > 150 && x < 300)
            DialogZeigen(*Auswahl);
        else if (x > 300 && x < 450)
            DialogZeigen(*Internet);
    } else if (y > 300 && y < 330) {
        if (x > 0 && x < 150)
            DialogZeigen(*Listenauswahl);
        else if (x > 150 && x < 300)
            DasSpiel->BestenlisteLoeschen();
    }
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* ereignis) {
    // Both presses of a double click also come as presses of their own.
    if (DownloadAktiv || ereignis->button() != Qt::LeftButton)
        return;
    const TWarten aufruf(Ablauf, TWarteart::Aufruf);
    SpielfelderEinlesen();
    DialogZeigen(*Info);
}

void TForm1::mouseMoveEvent(QMouseEvent* ereignis) {
    if (!DasSpiel)
        return;
    const QPoint p = ereignis->position().toPoint();
    setCursor(DasSpiel->CursorBestimmen(p.x(), p.y()) == TCursorart::Hand ? Qt::PointingHandCursor
                                                                          : Qt::ArrowCursor);
}

bool TForm1::event(QEvent* ereignis) {
    if (VerhaeltnisEreignis(*ereignis))
        VerhaeltnisPruefen();
    return QWidget::event(ereignis);
}

void TForm1::FlaecheAnlegen() {
    Bildflaeche = FensterflaecheAnlegen(*this);
}

bool TForm1::VerhaeltnisPruefen() {
    if (Bildflaeche.devicePixelRatio() == Geraeteverhaeltnis(*this))
        return false;
    // Same logical size: the playfield's place and every rule stay; only the pixels are new.
    FlaecheAnlegen();
    Neuzeichnen();
    return true;
}

void TForm1::paintEvent(QPaintEvent* ereignis) {
    // A scale change always brings a paint, whether or not an event told of it first.
    if (VerhaeltnisPruefen() && !ereignis->region().contains(rect()))
        update();
    if (GanzNeuZeichnen && DasSpiel) {
        GanzNeuZeichnen = false;
        // The window is erased with its background colour before each full paint.
        FlaechenLeinwand.Pinselfarbe = Systemfarbe(TSystemfarbe::BtnFace);
        FlaechenLeinwand.RechteckFuellen({0, 0, Bildflaeche.width(), Bildflaeche.height()});
        DasSpiel->FensterZeichnen();
        if (StartMessung && Eingerichtet && !DasSpiel->Laeuft())
            StartMessungMelden();
        // The playfields are read and the pads looked for once the menu shows: neither delays it.
        if (Eingerichtet && !PadsAngemeldet) {
            PadsAngemeldet = true;
            QTimer::singleShot(0, this, [this] {
                if (Geschlossen)
                    return;
                SpielfelderEinlesen();
                Pads->Starten();
            });
        }
    }
    // Only the rectangles asked for: a step repaints a few cells, not the client area.
    QPainter maler(this);
    FensterflaecheZeigen(maler, Bildflaeche, ereignis->region());
}

void TForm1::StartMessungMelden() {
    StartMessung = false;
    std::fputs("zolk: Menue gezeichnet\n", stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, this, [this] { close(); });
}

void TForm1::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    FlaecheAnlegen();
    if (DasSpiel)
        DasSpiel->GroesseAnpassen();
    Neuzeichnen();
}
