// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spielfeldnamen.h"

#include "Einstellungen.h"
#include "common/Ansi.h"
#include "common/Spielordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <string_view>
#include <utility>

namespace Spielfeldnamen {

namespace {

// Old name -> name as it is spoken, Windows-1252 (\xE4 ä, \xF6 ö, \xFC ü, \xDF ß).
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Umbenennungen{{
    {"03 Fruehling", "03 Fr\xFChling"},
    {"06 Wueste", "06 W\xFCste"},
    {"07 Hoehle", "07 H\xF6hle"},
    {"Gewaechshaus", "Gew\xE4" "chshaus"},
}};

// Compared byte for byte, so a name ending in ".SPF" counts as having no ending.
constexpr std::string_view Endung = ".spf";

// Each line of a CR LF list through NeuerName; a last line without CR LF stays without.
std::string ListeUmstellen(const std::string& liste) {
    std::string neu;
    size_t anfang = 0;
    while (anfang < liste.size()) {
        // Only the pair CR LF ends a line; a lone LF stays part of the name. Empty lines are kept,
        // as NeuerName gives an empty name back unchanged.
        const size_t ende = liste.find("\r\n", anfang);
        const size_t zeilenende = ende == std::string::npos ? liste.size() : ende;
        neu += NeuerName(liste.substr(anfang, zeilenende - anfang));
        if (ende == std::string::npos)
            break;
        neu += "\r\n";
        // Steps over both bytes of CR LF. In "06 Wueste.spf\r\nA" the break is found at 13, so the
        // next line starts at 15; no further break follows, and "A" is added without one.
        anfang = ende + 2;
    }
    return neu;
}

} // namespace

std::string NeuerName(const std::string& name) {
    // The name must be longer than the ending, so a bare ".spf" is not split into an empty stem.
    const bool mitEndung =
        name.size() > Endung.size() && std::string_view(name).substr(name.size() - Endung.size()) == Endung;
    // Only a view into name or its front part, valid as long as name is. The whole stem has to
    // match, so "06 Wueste 2" stays as it is.
    const std::string_view stamm = mitEndung ? std::string_view(name).substr(0, name.size() - Endung.size()) : name;
    for (const auto& [alt, neu] : Umbenennungen)
        if (stamm == alt)
            return std::string(neu) + (mitEndung ? std::string(Endung) : std::string());
    return name;
}

bool Umstellen(TEinstellungen& werte) {
    // All three new values are worked out before any is stored, because the comparison below needs
    // the old ones. A second run gives false, since no new spelling is itself listed as an old
    // one.
    const std::string spielliste = ListeUmstellen(werte.Spielliste);
    const std::string verfuegbar = ListeUmstellen(werte.Verfuegbar);
    const std::string titel = NeuerName(werte.ListenTitel);
    const bool geaendert = spielliste != werte.Spielliste || verfuegbar != werte.Verfuegbar || titel != werte.ListenTitel;
    werte.Spielliste = spielliste;
    werte.Verfuegbar = verfuegbar;
    werte.ListenTitel = titel;
    return geaendert;
}

int DownloadsUmbenennen(const QString& ordner) {
    // A missing folder, or one that DownloadordnerEigen turns down, gives 0 and no file is
    // touched.
    if (!QFileInfo(ordner).isDir() || !DownloadordnerEigen(ordner))
        return 0;
    const QDir internet(ordner);
    int umbenannt = 0;
    for (const auto& [alt, neu] : Umbenennungen) {
        // Both names go through AnsiZuText because the table holds Windows-1252 bytes, while file
        // paths are Unicode. isFile follows a link to its target, so the check below has to ask
        // for links separately.
        const QFileInfo alteDatei(internet.filePath(AnsiZuText(std::string(alt) + std::string(Endung))));
        const QFileInfo neueDatei(internet.filePath(AnsiZuText(std::string(neu) + std::string(Endung))));
        // A dangling link counts as standing there too.
        if (alteDatei.isSymLink() || !alteDatei.isFile() || neueDatei.exists() || neueDatei.isSymLink())
            continue;
        // A rename that fails is left out of the count, and the loop goes on with the next name.
        if (QFile::rename(alteDatei.filePath(), neueDatei.filePath()))
            ++umbenannt;
    }
    return umbenannt;
}

} // namespace Spielfeldnamen
