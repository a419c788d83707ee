// SPDX-License-Identifier: GPL-3.0-or-later
#include "Katalog.h"

#include "common/Downloadliste.h"

#include <QUrl>
#include <algorithm>

// Turns catalogue bytes into entries and a name index, and builds a catalogue's address from a
// server name. The constructor parses once through Lesen; Adresse then answers from the index
// alone. When a name occurs twice, try_emplace keeps the first entry's address. Schreiben puts out
// the fields in the order Lesen takes them, so both must change together.
TKatalog::TKatalog(QByteArray daten) : Groesse(daten.size()), Inhalt(Lesen(daten)) {
    for (const TKatalogeintrag& eintrag : Inhalt.Eintraege)
        Adressen.try_emplace(eintrag.Name, eintrag.Adresse);
}

TKataloglesung TKatalog::Lesen(const QByteArray& daten) {
    TKataloglesung lesung;
    const TListenstand stand = ListeLesen(daten, Kennung, MaxEintraege, [&lesung](TStromLeser& leser) {
        TKatalogeintrag eintrag;
        eintrag.Nummer = leser.Int32();
        eintrag.Name = leser.StreamStringLesen();
        eintrag.Adresse = leser.StreamStringLesen();
        // Judged only after all three fields are read, so a rejected entry still leaves the reader
        // behind it.
        if (NameBrauchbar(eintrag.Name))
            lesung.Eintraege.push_back(std::move(eintrag));
    });
    // A list that breaks off sets both flags.
    lesung.Gueltig = stand != TListenstand::Unbrauchbar;
    lesung.Abgebrochen = stand == TListenstand::Abgebrochen;
    return lesung;
}

QByteArray TKatalog::Schreiben(const std::vector<TKatalogeintrag>& eintraege) {
    return ListeSchreiben(Kennung, eintraege, [](TDateiSchreiber& schreiber, const TKatalogeintrag& eintrag) {
        schreiber.Int32(eintrag.Nummer);
        schreiber.StringSchreiben(eintrag.Name);
        schreiber.StringSchreiben(eintrag.Adresse);
    });
}

bool TKatalog::NameBrauchbar(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20.
        const auto b = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || b < 0x20 || b == 0x7F;
    });
}

std::string TKatalog::Adresse(const std::string& name) const {
    const auto treffer = Adressen.find(name);
    return treffer == Adressen.end() ? std::string() : treffer->second;
}

QString Katalogadresse(const QString& server) {
    // These characters would start a path, user info, query or fragment; a port, as in
    // "host:8080", passes.
    if (server.isEmpty() || server.contains(QLatin1Char('/')) || server.contains(QLatin1Char('@')) ||
        server.contains(QLatin1Char('?')) || server.contains(QLatin1Char('#')))
        return {};
    QUrl adresse(QStringLiteral("http://") + server, QUrl::StrictMode);
    if (!adresse.isValid() || adresse.host().isEmpty())
        return {};
    adresse.setPath(QString::fromLatin1(TKatalog::Pfad.data(), static_cast<qsizetype>(TKatalog::Pfad.size())));
    return adresse.toString(QUrl::FullyEncoded);
}
