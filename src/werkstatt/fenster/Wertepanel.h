// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TWerkstattdokument;
struct TSpielfelddaten;

// The panel of the playfield's values: the element kinds (add, change, remove; code, picture,
// transparency, points, lives, goal or recurring, sound) and the settings (identity and time
// list, version and kind, step period, target time, time bonus, sounds, successor, addresses,
// playfield, head and body pictures). Every change is one undoable step of the model.
class TWertepanel : public QTabWidget {
    Q_OBJECT
public:
    explicit TWertepanel(TWerkstattdokument& dokument, QWidget* eltern = nullptr);

    // Shows the document's values; it follows their changes by itself.
    void Anzeigen();
    int GewaehlteArt() const;
    void ArtWaehlen(int index);

    // The sound files the game has, offered for the kinds and the step and crash sounds.
    void KlaengeSetzen(const QStringList& namen);

    // Chooses a picture file; the window puts in a file dialog, tests their own.
    std::function<QString(const QString& titel)> BildWaehlen;
    // Tells why a picture was refused; the window puts in its message.
    std::function<void(const QString& text)> Melden;

signals:
    // The model's values changed through the panel.
    void Geaendert();

private:
    void Aendern(const QString& titel, const TSpielfelddaten& neu);
    // Runs `uebernehmen` with the changes merging with the last step of the same field.
    void Feldweise(const QWidget* feld, const std::function<void()>& uebernehmen);
    void ArtZeigen();
    void ArtUebernehmen();
    void EinstellungenUebernehmen();
    void ArtNeu();
    void ArtEntfernen();
    void ArtBildImportieren();
    void BildAbgelehnt(const QString& fehler);
    void ArtMotivWaehlen(int index);
    void ArtFarbeWaehlen();
    void FigurImportieren(bool kopf);
    void HintergrundImportieren();

    TWerkstattdokument& Modell;
    bool Zeigt = false;
    uint64_t Feldschluessel = 0;

    QListWidget* Arten;
    QSpinBox* Code;
    QSpinBox* Punkte;
    QDoubleSpinBox* Leben;
    QComboBox* Art;
    QComboBox* Sound;
    QComboBox* Motiv;
    QCheckBox* Transparent;
    QLineEdit* Transparenzfarbe;

    QSpinBox* Kennung;
    QComboBox* Version;
    QComboBox* Spielfeldart;
    QSpinBox* Schrittdauer;
    QSpinBox* Zeitvorgabe;
    QSpinBox* Zeitbonus;
    QComboBox* Schrittsound;
    QComboBox* Unfallsound;
    QCheckBox* HatNachfolger;
    QLineEdit* Nachfolgerdatei;
    QSpinBox* Nachfolgerkennung;
    QLineEdit* Freispielliste;
    QCheckBox* ImmerWaehlbar;
    QLineEdit* Bilderliste;
    QLineEdit* Ersatzbilder;
    QCheckBox* KopfTransparent;
    QCheckBox* KoerperTransparent;
    QLineEdit* Kopffarbe;
    QLineEdit* Koerperfarbe;
};
