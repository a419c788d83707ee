// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QLabel;
class QSpinBox;

// How a new playfield starts.
enum class TVorlage { Leer, Mauerrand, Spielfeld };

// What the New dialog asked for.
struct TNeuwahl {
    int32_t Spalten = 32;
    int32_t Zeilen = 24;
    int32_t Zelle = 20;
    uint32_t Version = 2;
    uint8_t Art = 1;
    TVorlage Vorlage = TVorlage::Leer;
    // The bundled playfield to start from (TVorlage::Spielfeld).
    QString Vorlagendatei;
};

// "Neues Spielfeld": size, version and kind in a player's words (the newest version and a plain
// playfield on this computer chosen), and a template: empty, a border of walls, or one of the
// bundled playfields as a starting point.
class TNeudialog : public QDialog {
    Q_OBJECT
public:
    // `spielfelder`: the bundled playfield files offered as templates.
    explicit TNeudialog(const QStringList& spielfelder, QWidget* eltern = nullptr);

    TNeuwahl Wahl() const;

private:
    void Erklaeren();

    QStringList Spielfelder;
    QSpinBox* Spalten = nullptr;
    QSpinBox* Zeilen = nullptr;
    QSpinBox* Zelle = nullptr;
    QComboBox* Version = nullptr;
    QComboBox* Art = nullptr;
    QComboBox* Vorlage = nullptr;
    QLabel* Erklaerung = nullptr;
};
