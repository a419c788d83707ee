// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldpruefung.h"

#include "common/Ansi.h"
#include "common/DateiLeser.h"
#include "common/Spielordner.h"
#include "common/Stringsbearbeiten.h"
#include "highscore/Bestenliste.h"
#include "netz/Herunterlader.h"
#include "level/Spielfelddatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The header fields the scan looks at, read from the first bytes of a file.
struct TKopf {
    enum class TStand { Vollstaendig, FremdeKennung, FremdeVersion, ZuKurz };
    TStand Stand = TStand::ZuKurz;
    bool KennungGelesen = false; // SpielfeldKennung stood in the file
    uint32_t Version = 0;
    int32_t SpielfeldKennung = 0;
    bool HatNachfolger = false;
    uint8_t ImmerWaehlbar = 0;
    std::string FreispielListe;
    uint8_t Spielfeldart = 0;
};

TKopf KopfLesen(const QByteArray& anfang, std::string_view kennung) {
    TKopf kopf;
    TDateiLeser leser(anfang);
    TSpielfelddaten daten;
    const auto gelesen = [&kopf](int32_t) {
        kopf.KennungGelesen = true;
        return true;
    };
    switch (SpielfeldkopfLesen(leser, kennung, daten, gelesen)) {
    case TLesestand::Gelesen:
        kopf.Stand = TKopf::TStand::Vollstaendig;
        break;
    case TLesestand::FalscheKennung:
        // A tag cut off by the end of the bytes counts as too short, so KopfAusDatei reads on
        // instead of taking the file for a foreign one.
        kopf.Stand = leser.ZuKurz() ? TKopf::TStand::ZuKurz : TKopf::TStand::FremdeKennung;
        return kopf;
    case TLesestand::FalscheVersion:
        kopf.Stand = TKopf::TStand::FremdeVersion;
        return kopf;
    default:
        break; // the file ended early
    }
    // A header that ended early gets here too: Stand keeps its initial ZuKurz, and the fields read
    // so far are still handed on, which lets KopfdatenPruefen register the time list.
    kopf.Version = daten.Version;
    kopf.SpielfeldKennung = daten.SpielfeldKennung;
    kopf.HatNachfolger = daten.HatNachfolger;
    kopf.ImmerWaehlbar = daten.ImmerWaehlbar;
    kopf.FreispielListe = daten.FreispielListe;
    kopf.Spielfeldart = daten.Spielfeldart;
    return kopf;
}

// Reads the header from the first bytes of the file, taking more only while a field runs past
// what was read and the file holds more.
std::optional<TKopf> KopfAusDatei(const QString& pfad, std::string_view kennung) {
    const QFileInfo info(pfad);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray anfang;
    // The target grows from 512 to 4096 to 32768 bytes and so on. Each round appends only the
    // missing bytes but parses again from the start.
    qint64 menge = 512;
    for (;;) {
        const QByteArray mehr = datei.read(menge - anfang.size());
        if (datei.error() != QFileDevice::NoError)
            return std::nullopt;
        anfang.append(mehr);
        TKopf kopf = KopfLesen(anfang, kennung);
        // ZuKurz is final only when the file has no more to give; a read that stays below the
        // target shows that as well.
        if (kopf.Stand != TKopf::TStand::ZuKurz || anfang.size() < menge || datei.atEnd())
            return kopf;
        menge *= 8;
    }
}

} // namespace

TKopfpruefung KopfdatenPruefen(const QString& pfad, std::string_view kennung, TBestenliste& buch) {
    TKopfpruefung ergebnis;
    const std::optional<TKopf> kopf = KopfAusDatei(pfad, kennung);
    if (!kopf || !kopf->KennungGelesen)
        return ergebnis;

    // Identity 0 names no playfield: it gets no time list, and such a list never has entries.
    const bool benannt = kopf->SpielfeldKennung != 0;
    if (benannt)
        buch.ZeitlisteAnmelden(kopf->SpielfeldKennung,
                               DateinameOhneEndung(TextZuAnsi(QFileInfo(pfad).fileName())));
    // Set before the completeness check, so a file can be free-play capable without being
    // playable; callers have to test both flags.
    ergebnis.Freispielfaehig = kopf->HatNachfolger;
    if (kopf->Stand != TKopf::TStand::Vollstaendig)
        return ergebnis;
    if (kopf->HatNachfolger) {
        // With ImmerWaehlbar 0 and identity 7, the file stays locked until list 7 has an entry,
        // and until then its free-play list is not registered either. With identity 0 it stays
        // locked for good.
        if (kopf->ImmerWaehlbar == 0 &&
            !(benannt && buch.ListeHatEintraege(kopf->SpielfeldKennung, std::string())))
            return ergebnis;
        buch.FreispiellisteAnmelden(kopf->FreispielListe);
    }
    // Such a file is turned away only here, after its lists have been registered.
    if (kopf->Version == 2 && kopf->Spielfeldart == 2)
        return ergebnis;
    ergebnis.Spielbar = true;
    return ergebnis;
}

bool SchlichterDateiname(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The backslash and the colon are refused on every platform, not only where they separate
    // paths.
    return name.find_first_of("/\\:\r\n") == std::string::npos;
}

std::vector<std::string> SpielfelderPruefen(const std::vector<std::string>& namen, std::string_view kennung,
                                            bool freispiel, const TSpielordner& ordner,
                                            TBestenliste& buch) {
    std::vector<std::string> behalten;
    for (const std::string& name : namen) {
        if (!SchlichterDateiname(name))
            continue;
        // The check also registers lists in the book, so a file dropped by the next condition can
        // still leave its time list there.
        const TKopfpruefung pruefung = KopfdatenPruefen(ordner.Finden(QStringLiteral("Spielfelder"), AnsiZuText(name)), kennung, buch);
        if (pruefung.Spielbar && (!freispiel || pruefung.Freispielfaehig))
            behalten.push_back(name);
    }
    return behalten;
}

void InternetOrdnerBereinigen(const QString& programmordner, THerunterlader& netz) {
    // With a partly read catalogue, files that are still listed would look unlisted and be
    // deleted. An empty folder name would turn the path into one relative to the working
    // directory.
    if (programmordner.isEmpty() || !netz.KatalogVollstaendig())
        return;
    const QString pfad = QDir(programmordner).filePath(QStringLiteral("Spielfelder/Internet"));
    if (!DownloadordnerEigen(pfad))
        return; // a link: the folder it leads to is not ours to clean up
    const QDir ordner(pfad);
    if (ordner.exists()) {
        // Hidden and system entries are included because a single one left behind would keep the
        // folder from being removed.
        const QFileInfoList eintraege =
            ordner.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& eintrag : eintraege) {
            // isFile() follows a link to its target, so links are ruled out first. Subfolders are
            // left alone, and one of them keeps the whole folder in place.
            if (eintrag.isSymLink() || !eintrag.isFile())
                continue;
            // The catalogue is asked by file name without its ending, in 8-bit text; an empty
            // address means that it does not list the playfield.
            if (netz.SpielfeldAdresse(DateinameOhneEndung(TextZuAnsi(eintrag.fileName()))).empty())
                QFile::remove(eintrag.absoluteFilePath());
        }
    }
    QDir().rmdir(pfad); // only an empty folder goes
}
