// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

struct TBildeintrag;
struct TQuellangaben;
struct TSpielfelddaten;
class TWerkstattdokument;
class TWerkstattmodell;

// The workshop's files: playfield files as the game reads them and playfield sources as
// `spielfeld bauen` reads them.
class TWerkstattdatei {
public:
    // A name ending in ".json" is a source; anything else a playfield file.
    static bool IstQuelle(const QString& pfad);

    // Reads a playfield file with the game's reader, or a source with the tool's; false with a
    // German `fehler` when it is refused. `angaben` gets what a source said beyond the values
    // (its picture files, its grid characters); a playfield file says nothing of that kind.
    static bool Laden(const QString& pfad, TSpielfelddaten& daten, QString& fehler, TQuellangaben* angaben = nullptr);
    // Reads a playfield file or source into the model, with what a source said.
    static bool Oeffnen(const QString& pfad, TWerkstattmodell& modell, QString& fehler);
    static bool Oeffnen(const QString& pfad, TWerkstattdokument& dokument, QString& fehler);

    // Writes the playfield file. Nothing is written while the checks find a problem that makes
    // the game refuse the file. The bytes go to a new file beside the target, are read back from
    // there by the game's reader and compared with the playfield; only then does the new file
    // take the target's place, in one rename. `festlegen` (see TDateiSchreiber::Speichern) may
    // still refuse the rename: a save cancelled meanwhile writes nothing.
    static bool SpielfeldSpeichern(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                   const std::function<bool()>& festlegen = {});
    // The bytes SpielfeldSpeichern writes, checked the same way (`pfad` only names the file in `fehler`).
    static bool SpielfeldBytes(const TWerkstattmodell& modell, const QString& pfad, QByteArray& bytes, QString& fehler);
    // Writes the source: the JSON, a picture still held by the file it came from named by that
    // file's path relative to the JSON's folder, every other picture as a file in "NAME-bilder"
    // beside it; nothing while the game would refuse the playfield. The files take their places
    // together, once `festlegen` agreed (as for SpielfeldSpeichern).
    static bool QuelleSpeichern(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                                const std::function<bool()>& festlegen = {});
    // A source for a .json path (IstQuelle), the playfield file for any other.
    static bool Speichern(const TWerkstattmodell& modell, const QString& pfad, QString& fehler,
                          const std::function<bool()>& festlegen = {});

    // A picture file (PNG, JPEG or BMP) as a picture record stored with its name and bytes, as
    // the game decodes it; the record's transparency stays.
    static bool BildImportieren(const QString& pfad, TBildeintrag& eintrag, QString& fehler);

    // Whether two playfields hold the same values as the game reads them: every field of the
    // file, the decoded pictures pixel by pixel with their transparency.
    static bool GleicheWerte(const TSpielfelddaten& a, const TSpielfelddaten& b);
};
