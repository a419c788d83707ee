// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eigeneinstellungen.h"

#include "common/DateiSchreiber.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

// Turns a player's sound switch and five own keys into INI text and back, and decides which keys
// may be chosen. The names below serve as the file's entries and as the start of a check message,
// and their order matches the indexes of the key array. Loaded keys must pass the same check that
// yields the player's messages, and reading and saving build their path in one place.
const std::array<const char*, EigeneTastenzahl> EigeneTastennamen = {"Links", "Rechts", "Oben", "Unten", "Pause"};

namespace {

struct TBefehl {
    char Taste;
    const char* Name;
};

// The letters the main window answers to at any time, also during a game.
constexpr TBefehl Befehle[] = {
    {'M', "Ton aus und an"},
    {'P', "Pause"},
};

// The letters that open or start something only between games, when no key steers.
constexpr TBefehl Zwischenbefehle[] = {
    {'S', "Spiel starten"},       {'A', "Spielfeldauswahl"},    {'I', "Interneteinstellung"},
    {'B', "Bestenlisteauswahl"},  {'L', "Bestenliste löschen"}, {'H', "Hilfe"},
    {'T', "Tasten wählen"},
};

template <size_t N> QString Befehlsname(const TBefehl (&befehle)[N], char taste) {
    for (const TBefehl& befehl : befehle)
        if (befehl.Taste == taste)
            return QString::fromUtf8(befehl.Name);
    return QString();
}

// Plain ranges, independent of the locale: small letters, umlauts and 0 all fail.
bool Erlaubt(char taste) {
    return (taste >= 'A' && taste <= 'Z') || (taste >= '0' && taste <= '9');
}

} // namespace

QString TasteVergeben(char taste) {
    return Befehlsname(Befehle, taste);
}

QString TasteZwischenSpielen(char taste) {
    return Befehlsname(Zwischenbefehle, taste);
}

QString EigeneTastenPruefen(const TEigeneTasten& tasten) {
    for (size_t i = 0; i < tasten.size(); ++i) {
        const char taste = tasten[i];
        // Unset keys are skipped before the count below, otherwise two of them would count as a
        // key chosen twice.
        if (taste == 0)
            continue;
        if (!Erlaubt(taste))
            return QStringLiteral("%1: nur ein Buchstabe oder eine Ziffer.").arg(QString::fromUtf8(EigeneTastennamen[i]));
        // Only the commands valid at any time block a key: 'M' is refused, while 'S' passes
        // although it starts a game between games.
        const QString befehl = TasteVergeben(taste);
        if (!befehl.isEmpty())
            return QStringLiteral("%1 gehört schon zu „%2“.").arg(QChar(taste), befehl);
        // The count includes the key itself, so 1 means unique.
        if (std::count(tasten.begin(), tasten.end(), taste) > 1)
            return QStringLiteral("%1 ist zweimal gewählt.").arg(QChar(taste));
    }
    return QString();
}

QString EigeneEinstellungenPfad(const QString& ordner) {
    return QDir(ordner).filePath(QString::fromLatin1(EigeneEinstellungenDateiname));
}

QByteArray EigeneEinstellungenKodieren(const TEigeneEinstellungen& werte) {
    QByteArray text("[Ton]\n");
    text += werte.TonAn ? "An=true\n" : "An=false\n";
    text += "\n[Tasten]\n";
    for (size_t i = 0; i < werte.Tasten.size(); ++i) {
        text += EigeneTastennamen[i];
        text += '=';
        // An unset key leaves "Links=" with nothing behind it, which reads back as empty text and
        // so as 0 again.
        if (Erlaubt(werte.Tasten[i]))
            text += werte.Tasten[i];
        text += '\n';
    }
    return text;
}

TEigeneEinstellungen EigeneEinstellungenLesen(const QString& ordner) {
    TEigeneEinstellungen werte;
    const QString pfad = EigeneEinstellungenPfad(ordner);
    // With an empty folder the path would be relative and point into the current directory.
    if (ordner.isEmpty() || !QFileInfo(pfad).isFile())
        return werte;
    const QSettings datei(pfad, QSettings::IniFormat);
    if (datei.status() != QSettings::NoError)
        return werte;
    // Only the two words count; anything else leaves the default.
    const QString an = datei.value(QStringLiteral("Ton/An")).toString();
    if (an == QLatin1String("false"))
        werte.TonAn = false;
    // Collected apart from the result, so that one bad key leaves all five unset and no partial
    // choice gets through.
    TEigeneTasten tasten{};
    for (size_t i = 0; i < tasten.size(); ++i) {
        const QString taste =
            datei.value(QStringLiteral("Tasten/") + QString::fromLatin1(EigeneTastennamen[i])).toString();
        // The sound read above survives this return: "An=false" with "Links=AB" gives sound off
        // and no own keys.
        if (taste.size() > 1)
            return werte;
        // A character outside ASCII becomes '?', which the check refuses, instead of being cut
        // down to some other char.
        if (taste.size() == 1)
            tasten[i] = taste.at(0).unicode() < 128 ? static_cast<char>(taste.at(0).unicode()) : '?';
    }
    if (EigeneTastenPruefen(tasten).isEmpty())
        werte.Tasten = tasten;
    return werte;
}

bool EigeneEinstellungenSpeichern(const QString& ordner, const TEigeneEinstellungen& werte) {
    if (ordner.isEmpty())
        return false;
    TDateiSchreiber schreiber;
    schreiber.Bytes(EigeneEinstellungenKodieren(werte));
    return schreiber.Speichern(EigeneEinstellungenPfad(ordner));
}
