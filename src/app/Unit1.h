// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Schliessablauf.h"
#include "common/Leinwand.h"
#include "common/Speicherwaechter.h"
#include "common/Spielordner.h"
#include "game/Eingabeweg.h"
#include "game/Klang.h"
#include "game/Spielfenster.h"
#include "game/Zolk.h"
#include "highscore/Spielernamenfrage.h"
#include "netz/Katalog.h"
#include "settings/Eigeneinstellungen.h"
#include "settings/Einstellungen.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class TAboutBox;
class TBestenlistenauswahl1;
class TDownloaddienst;
class TInternet1;
class TSpielernameEingabe1;
class THilfe;
class TSpielfeldAuswahl1;
class TSchliessknopf;
class TSpielpad;
class TTastenwahl1;
enum class TPadtaste;

// The main window. It draws everything itself: all drawing goes to a client-sized surface that
// the paint event shows, so the game can draw outside a paint event. Keys and mouse clicks
// become commands of the game controller or open one of the dialogs.
class TForm1 : public QWidget, public TSpielfenster {
    Q_OBJECT
public:
    // `ordner` holds "Spielfelder" and "Sound"; its user folder also "Bestenliste.dat" and
    // "Daten.dat". Without a sound player given, sounds play through Qt Multimedia; without a
    // clock, the game's times come from the local time of day.
    explicit TForm1(TSpielordner ordner, std::unique_ptr<TKlang> klang = {}, TUhr uhr = {});
    ~TForm1() override;

    // The download server, HOST or HOST:PORT, whose catalogue the lists offer; an empty or
    // malformed text fetches no catalogue.
    void ServerSetzen(const QString& server);
    // The one HTTP client of the program.
    TDownloaddienst& Downloaddienst() const { return *Dienst; }
    // Closes the window as its close button does, without waiting for the player: the
    // program was told to end (a signal, the session ending). Open dialogs end as if closed by
    // their frame, a name that would be asked is the name given last, and messages go to the
    // standard error output instead of a box.
    void Beenden();
    // Writes the settings and the high-score file as they stand, for a session manager that
    // asks the program to save its state.
    void Sichern();
    // Whether the last save of one of the window's files failed (the exit status says so).
    bool Ungesichert() const { return Speicherwache.Ungesichert(); }
    // The downloaded catalogue; null until a refresh fetched one, and after the internet
    // settings closed.
    const TKatalog* Katalog() const { return GehaltenerKatalog ? &*GehaltenerKatalog : nullptr; }

    // Whether sounds play (M switches them).
    bool TonAn() const { return Tonschalter->An; }

    // The game controller; null after the window has closed.
    TZolk* Spiel() const { return DasSpiel.get(); }

    // The five dialogs, made with the window and kept for the run.
    TSpielfeldAuswahl1& SpielfeldAuswahl1() const { return *Auswahl; }
    TSpielernameEingabe1& SpielernameEingabe1() const { return *Namenseingabe; }
    TAboutBox& AboutBox() const { return *Info; }
    TBestenlistenauswahl1& Bestenlistenauswahl1() const { return *Listenauswahl; }
    TInternet1& Internet1() const { return *Internet; }
    // The dialog of the own keys; it holds the keys in force.
    TTastenwahl1& Tastenwahl1() const { return *Tastenwahl; }
    // The help, made on first use.
    THilfe& Hilfe();
    TSpielernamenfrage& Namensfrage() { return Spielername; }
    // The gamepads; their reading starts once the menu has been painted.
    TSpielpad& Spielpad() const { return *Pads; }

    // The surface the window shows: the client size in logical pixels, held in the device pixels
    // of the window's screen (its devicePixelRatio says how many per logical pixel).
    const QImage& Flaeche() const { return Bildflaeche; }

    // Where the game's modal message boxes go; by default a QMessageBox with OK and Cancel.
    TMeldungsfenster Meldungsfenster;

    // TSpielfenster
    TLeinwand& Leinwand() override;
    TLeinwand& LeinwandOhneNeuzeichnen() override { return FlaechenLeinwand; }
    int ClientBreite() const override { return width(); }
    int ClientHoehe() const override { return height(); }
    void Neuzeichnen() override;
    void BereichNeuzeichnen(const TRechteck& bereich) override;
    void NachrichtenVerarbeiten() override;
    void SchrittBeginnt() override;
    void SchrittEndet() override;
    std::vector<std::string> Spielliste() const override;
    bool Freispiel() const override;
    int32_t ListenKennung() const override;
    std::string ListenTitel() const override;
    bool DownloadLaeuft() const override { return DownloadAktiv; }
    TAntwort Meldung(const QString& text, const QString& titel) override;

protected:
    bool event(QEvent* ereignis) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void FormActivate();
    void FormClose();
    // Runs a command of the input path.
    void Ausfuehren(TBefehl befehl);
    // The hints and the menu's focus follow what the player uses, keys or a pad.
    void EingabeZeigen();
    void FormMouseDown(int x, int y);
    void EinstellungenLesen();
    void EinstellungenSchreiben();
    TEinstellungen EinstellungenSammeln() const;
    // Writes the settings when they differ from what was written last.
    void EinstellungenSichern();
    // Replaces the file at `pfad` by `daten` in one step unless they are `geschrieben`, the bytes
    // written there last; a failure is told as it happens.
    void GeaendertSchreiben(const QByteArray& daten, QByteArray& geschrieben, const QString& pfad);
    // Reads the playfield folders into the lists of the selection and the high-score lists,
    // once, after the settings: after the first paint of the menu or when something needs them
    // first (a command, a click, a save, the close).
    void SpielfelderEinlesen();
    // Says at the start when nothing can be kept in the user folder.
    void OrdnerPruefen();
    // Writes the own settings file when its text differs from what was read or written last.
    void EigenesSichern();
    // M: all sounds off or on, said for a moment on the hint line.
    void TonUmschalten();
    TEigeneEinstellungen EigenesSammeln() const;
    void DialogZeigen(QWidget& dialog);
    // A running attempt pauses: the window went to the background or a dialog opens over it.
    void SpielAnhalten();
    void HilfeZeigen();
    // A gamepad press: in a dialog the keys it stands for, else the command of the input path.
    void PadGedrueckt(TPadtaste taste);
    const TKataloglesung* KatalogHolen();
    void DownloadBeginn();
    void DownloadFortschritt(int64_t erledigt, int64_t gesamt, bool erster);
    void DownloadEnde();
    // Closes the modal dialogs over the window as their frames would.
    void DialogeSchliessen();
    void StartMessungMelden();
    // A surface of the client size at the window's ratio, in the background colour.
    void FlaecheAnlegen();
    // After a move to a screen of another scale or a scale change: the surface is made anew at
    // the new ratio and everything drawn again. True when the ratio had changed.
    bool VerhaeltnisPruefen();

    TSpielordner Ordner;
    // The close: it waits for every handler, step, sound, prompt, dialog and download under way.
    TSchliessablauf Ablauf;
    // Tells a failed save of the settings, the own settings and the high-score file at once.
    TSpeicherwaechter Speicherwache{[this](const QString& text, const QString& titel) { return Meldung(text, titel); }};
    TSpielernamenfrage Spielername;
    // Keys and pad presses to commands, for the window and its dialogs' callers.
    TEingabeweg Weg;
    // The menu cell the pad's focus is on.
    int Menuefokus = 0;
    std::unique_ptr<TKlang> Klang;
    // The player, with a sound played to its end counted as a wait of the close.
    std::unique_ptr<TKlang> GezaehlterKlang;
    std::unique_ptr<TKlang> Eingabeklang;
    // Every sound of the game goes through it.
    std::unique_ptr<TKlangschalter> Tonschalter;
    // The own settings file's text as last read or written.
    QByteArray GeschriebenesEigenes;
    // Ends the short word on the hint line.
    QTimer Kurzhinweisende;
    QImage Bildflaeche;
    TLeinwand FlaechenLeinwand{Bildflaeche};
    bool GanzNeuZeichnen = true;
    bool Aktiviert = false;
    // The settings file has been read (or found missing) and applied.
    bool EinstellungenGelesen = false;
    // The settings are applied and the menu can show (the end of FormActivate).
    bool Eingerichtet = false;
    // SpielfelderEinlesen has run.
    bool SpielfelderGelesen = false;
    // With ZOLK_STARTMESSUNG set, the first painted menu is reported on the standard output and
    // the window closes: a start-up measurement waits for that line.
    bool StartMessung = false;
    bool Geschlossen = false;
    bool DownloadAktiv = false;
    // The settings' bytes as last written.
    QByteArray GeschriebeneEinstellungen;
    QString Katalogquelle;
    std::optional<TKatalog> GehaltenerKatalog;
    // The last fetch of the catalogue failed or was cancelled.
    bool KatalogAusgefallen = false;
    std::unique_ptr<TDownloaddienst> Dienst;
    // A dialog whose close box was pressed during a download of its own: it closes once the
    // cancelled download has unwound.
    QPointer<QWidget> NachDownloadSchliessen;
    // The close box while a dialog blocks the window.
    std::unique_ptr<TSchliessknopf> Knopf;

    std::unique_ptr<TZolk> DasSpiel;
    std::unique_ptr<TSpielfeldAuswahl1> Auswahl;
    std::unique_ptr<TSpielernameEingabe1> Namenseingabe;
    std::unique_ptr<TAboutBox> Info;
    std::unique_ptr<TBestenlistenauswahl1> Listenauswahl;
    std::unique_ptr<TInternet1> Internet;
    std::unique_ptr<THilfe> Hilfefenster;
    std::unique_ptr<TTastenwahl1> Tastenwahl;
    std::unique_ptr<TSpielpad> Pads;
    bool PadsAngemeldet = false;
};
