// SPDX-License-Identifier: GPL-3.0-or-later
#include "Katalogtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <limits>

namespace {

// A key as JSON reads it, from its bytes with their quotes: escapes (`\u0064`, and those Qt takes
// beyond JSON's own) decoded by Qt's own reader, so that the walk below finds the keys QJsonDocument
// finds.
QString Schluesseltext(const QByteArray& roh) {
    // Printable ASCII without a backslash reads the same in JSON and Latin-1, so cutting off the
    // quotes is enough; other keys go through the reader.
    const bool schlicht = std::all_of(roh.begin(), roh.end(), [](char z) {
        return z != '\\' && static_cast<unsigned char>(z) >= 0x20 && static_cast<unsigned char>(z) < 0x80;
    });
    if (schlicht)
        return QString::fromLatin1(roh.mid(1, roh.size() - 2));
    // A QJsonDocument holds a list or object at its top, so the key is wrapped in a list and taken
    // out again as its first item.
    return QJsonDocument::fromJson("[" + roh + "]").array().at(0).toString();
}

// Walks valid JSON (QJsonDocument has checked it) and notes where things stand.
class TJsonGang {
public:
    explicit TJsonGang(const QByteArray& text) : T(text) {}

    void Leer() {
        while (P < T.size() && (T[P] == ' ' || T[P] == '\t' || T[P] == '\n' || T[P] == '\r'))
            ++P;
    }
    bool Zeichenkette() {
        if (P >= T.size() || T[P] != '"')
            return false;
        for (++P; P < T.size();) {
            const char z = T[P++];
            // The byte after a backslash is skipped, so the escaped quote in `"a\"b"` does not end
            // the string.
            if (z == '\\')
                ++P;
            else if (z == '"')
                return true;
        }
        return false;
    }
    // Any value; `schluessel` gets the keys of an object with the bytes of their values.
    bool Wert(TKatalogtext::TEintrag* eintrag = nullptr) {
        Leer();
        if (P >= T.size())
            return false;
        const char z = T[P];
        if (z == '"')
            return Zeichenkette();
        if (z == '{' || z == '[') {
            const char zu = z == '{' ? '}' : ']';
            ++P;
            Leer();
            if (P < T.size() && T[P] == zu) {
                ++P;
                return true;
            }
            for (;;) {
                QString schluessel;
                qsizetype schluesselEnde = 0;
                if (z == '{') {
                    Leer();
                    const qsizetype a = P;
                    if (!Zeichenkette())
                        return false;
                    schluessel = Schluesseltext(T.mid(a, P - a));
                    schluesselEnde = P;
                    Leer();
                    if (P >= T.size() || T[P++] != ':')
                        return false;
                }
                Leer();
                const qsizetype anfang = P;
                // Nested values are walked without `eintrag`, so just the keys of the outermost
                // object are noted.
                if (!Wert())
                    return false;
                if (eintrag && z == '{') {
                    if (eintrag->Stellen.empty())
                        eintrag->Trenner = T.mid(schluesselEnde, anfang - schluesselEnde);
                    // Assignment lets the last of two equal keys win, as in the parsed
                    // QJsonObject. The range runs from the value's first byte to just past its
                    // last, without the blanks around it.
                    eintrag->Stellen[schluessel] = {anfang, P};
                }
                Leer();
                if (P >= T.size())
                    return false;
                if (T[P] == ',') {
                    ++P;
                    continue;
                }
                if (T[P] == zu) {
                    ++P;
                    return true;
                }
                return false;
            }
        }
        // Numbers, true, false and null have no closing mark and run up to the next separator: in
        // `12, 3` the value ends before the comma.
        while (P < T.size() && QByteArrayView(",]} \t\r\n").indexOf(T[P]) < 0)
            ++P;
        return true;
    }

    // Held by reference: the text must outlive the walk and stay unchanged during it.
    const QByteArray& T;
    qsizetype P = 0;
};

QByteArray Jsonwert(const QJsonValue& wert) {
    // A lone value is written as a list of one and freed of its brackets: the text ab gives
    // `["ab"]`, then `"ab"`.
    const QByteArray liste = QJsonDocument(QJsonArray{wert}).toJson(QJsonDocument::Compact);
    return liste.mid(1, liste.size() - 2);
}

// The blanks at the start of the line that holds byte `stelle`.
QByteArray Einzug(const QByteArray& text, qsizetype stelle) {
    // On the first line lastIndexOf finds nothing and gives -1, which puts the line's start at 0.
    const qsizetype zeile = text.lastIndexOf('\n', stelle) + 1;
    qsizetype ende = zeile;
    while (ende < text.size() && (text[ende] == ' ' || text[ende] == '\t'))
        ++ende;
    return text.mid(zeile, ende - zeile);
}

} // namespace

QByteArray TKatalogtext::Neu(const QString& basis) {
    return "{\n    \"basis\": " + Jsonwert(basis) + ",\n    \"spielfelder\": [\n    ]\n}\n";
}

bool TKatalogtext::Lesen(const QByteArray& text, QString& fehler) {
    QJsonParseError lesefehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(text, &lesefehler);
    if (!dokument.isObject()) {
        fehler = QStringLiteral("Die Katalogquelle ist kein JSON-Objekt: ") + lesefehler.errorString();
        return false;
    }
    // A source without the key passes; Anhaengen makes the list when it is first needed.
    if (dokument.object().contains(QStringLiteral("spielfelder")) &&
        !dokument.object().value(QStringLiteral("spielfelder")).isArray()) {
        fehler = QStringLiteral("In der Katalogquelle ist \"spielfelder\" keine Liste.");
        return false;
    }
    // Reached after both checks, so a refused text leaves the earlier content and entries in
    // place.
    Inhalt = text;
    Neuaufbau();
    return true;
}

// Finds all offsets anew from Inhalt, since an edit shifts the bytes behind it. Parsed values come
// from QJsonDocument and positions from the walk; the two are matched by their order in the list.
// ListeAnfang stays -1 when there is no list.
void TKatalogtext::Neuaufbau() {
    Liste.clear();
    ListeAnfang = ListeEnde = -1;
    const QJsonArray werte =
        QJsonDocument::fromJson(Inhalt).object().value(QStringLiteral("spielfelder")).toArray();
    TJsonGang gang(Inhalt);
    gang.Leer();
    if (gang.P >= Inhalt.size() || Inhalt[gang.P] != '{')
        return;
    ++gang.P;
    for (;;) {
        gang.Leer();
        const qsizetype a = gang.P;
        if (!gang.Zeichenkette())
            return;
        const QString schluessel = Schluesseltext(Inhalt.mid(a, gang.P - a));
        gang.Leer();
        if (gang.P >= Inhalt.size() || Inhalt[gang.P++] != ':')
            return;
        gang.Leer();
        if (schluessel == QLatin1String("spielfelder") && gang.P < Inhalt.size() && Inhalt[gang.P] == '[') {
            // A key given twice: JSON's reader takes the last, and so does the editor.
            Liste.clear();
            ListeAnfang = gang.P;
            ++gang.P;
            gang.Leer();
            if (gang.P < Inhalt.size() && Inhalt[gang.P] == ']') {
                ListeEnde = ++gang.P;
            } else {
                for (;;) {
                    gang.Leer();
                    TEintrag eintrag;
                    eintrag.Anfang = gang.P;
                    if (!gang.Wert(&eintrag))
                        return;
                    eintrag.Ende = gang.P;
                    // Before push_back the list's size is this entry's index. An entry that is no
                    // object gets empty Werte but keeps its range.
                    eintrag.Werte = werte.at(static_cast<qsizetype>(Liste.size())).toObject();
                    Liste.push_back(std::move(eintrag));
                    gang.Leer();
                    if (gang.P >= Inhalt.size())
                        return;
                    if (Inhalt[gang.P] == ',') {
                        ++gang.P;
                        continue;
                    }
                    ListeEnde = ++gang.P;
                    break;
                }
            }
        } else if (!gang.Wert()) {
            return;
        }
        gang.Leer();
        if (gang.P >= Inhalt.size() || Inhalt[gang.P] != ',')
            return;
        ++gang.P;
    }
}

void TKatalogtext::Setzen(size_t eintrag, const QString& schluessel, const QJsonValue& wert) {
    if (eintrag >= Liste.size())
        return;
    const TEintrag& e = Liste[eintrag];
    // An entry that is no object (a number, a list) has no place for a key: it stays as it is.
    if (Inhalt.at(e.Anfang) != '{')
        return;
    const auto stelle = e.Stellen.find(schluessel);
    if (stelle != e.Stellen.end()) {
        Inhalt.replace(stelle->second.first, stelle->second.second - stelle->second.first, Jsonwert(wert));
    } else {
        // After the last value, with the blanks that stand before the entry's first key.
        qsizetype letzte = e.Anfang + 1;
        // The map is ordered by key, not by position, so the values standing last and first in the
        // text have to be searched for.
        for (const auto& [k, s] : e.Stellen)
            letzte = std::max(letzte, s.second);
        qsizetype erster = e.Ende;
        for (const auto& [k, s] : e.Stellen)
            erster = std::min(erster, s.first);
        // Going back from the first value, the nearest quote closes its key and the next one opens
        // it. In `{ "name": "x" }` the value starts at 10, the quotes are at 7 and 2, and the one
        // blank between brace and key is reused.
        const qsizetype schluesselAnfang = Inhalt.lastIndexOf('"', Inhalt.lastIndexOf('"', erster - 1) - 1);
        const QByteArray zwischen = e.Stellen.empty() ? QByteArray(" ") : Inhalt.mid(e.Anfang + 1, schluesselAnfang - e.Anfang - 1);
        // With the value of `{ "name": "x" }` ending at 13, a new key k of 1 gives `{ "name": "x",
        // "k": 1 }`. An entry without keys gets no comma.
        Inhalt.insert(letzte, (e.Stellen.empty() ? QByteArray() : QByteArray(",")) + zwischen + Jsonwert(schluessel) +
                                  e.Trenner + Jsonwert(wert));
    }
    // Comes last: `e` refers into Liste, which is cleared here.
    Neuaufbau();
}

void TKatalogtext::Anhaengen(const std::vector<std::pair<QString, QJsonValue>>& felder) {
    if (ListeAnfang < 0) {
        // No list yet: one before the object's closing brace.
        const qsizetype zu = Inhalt.lastIndexOf('}');
        if (zu < 0)
            return;
        QByteArray vorher = Inhalt.left(zu);
        while (!vorher.isEmpty() && QByteArrayView(" \t\r\n").indexOf(vorher.back()) >= 0)
            vorher.chop(1);
        // In valid JSON the text before the closing brace ends in `{` just when the object is
        // empty, and then no comma may follow.
        const bool leer = vorher.endsWith('{');
        Inhalt = vorher + (leer ? "" : ",") + "\n    \"spielfelder\": [\n    ]\n" + Inhalt.mid(zu);
        Neuaufbau();
        if (ListeAnfang < 0)
            return;
    }
    QByteArray trenner = ": ";
    QByteArray innen = " ";
    QByteArray schluss = "";
    QByteArray davor;
    qsizetype stelle = 0;
    if (!Liste.empty()) {
        const TEintrag& letzter = Liste.back();
        trenner = letzter.Trenner;
        qsizetype erster = letzter.Ende;
        qsizetype letzte = letzter.Anfang + 1;
        for (const auto& [k, s] : letzter.Stellen) {
            erster = std::min(erster, s.first);
            letzte = std::max(letzte, s.second);
        }
        if (!letzter.Stellen.empty()) {
            const qsizetype schluesselAnfang = Inhalt.lastIndexOf('"', Inhalt.lastIndexOf('"', erster - 1) - 1);
            innen = Inhalt.mid(letzter.Anfang + 1, schluesselAnfang - letzter.Anfang - 1);
            // What lies between the last value and the closing brace, such as a line break with
            // its indent, closes the new entry too.
            schluss = Inhalt.mid(letzte, letzter.Ende - 1 - letzte);
        }
        // What stands between the entry before and the last one, or between '[' and it.
        const qsizetype vorAnfang = Liste.size() >= 2 ? Liste[Liste.size() - 2].Ende : ListeAnfang + 1;
        davor = Inhalt.mid(vorAnfang, letzter.Anfang - vorAnfang);
        // Between two entries stands a comma, often with a line break and indent; the part up to
        // the comma is cut, as the insert below brings its own.
        const qsizetype komma = davor.indexOf(',');
        if (komma >= 0)
            davor = davor.mid(komma + 1);
        stelle = letzter.Ende;
    }
    // The keys in the order the last entry has them; others after them.
    std::vector<std::pair<QString, QJsonValue>> reihe = felder;
    if (!Liste.empty()) {
        const auto& stellen = Liste.back().Stellen;
        const auto rang = [&](const QString& k) {
            const auto s = stellen.find(k);
            // Keys the last entry lacks rank behind the others, and stable_sort keeps their given
            // order: if it has name before url, then url, neu, name become name, url, neu.
            return s == stellen.end() ? std::numeric_limits<qsizetype>::max() : s->second.first;
        };
        std::stable_sort(reihe.begin(), reihe.end(), [&](const auto& a, const auto& b) { return rang(a.first) < rang(b.first); });
    }
    const auto& felderGeordnet = reihe;
    QByteArray eintrag = "{" + (innen == " " ? QByteArray() : innen);
    for (size_t i = 0; i < felderGeordnet.size(); ++i) {
        // Longer blanks, such as a line break with its indent, are repeated before each further
        // key, so one key per line stays so; a single space or none gives `, `.
        if (i > 0)
            eintrag += "," + (innen == " " || innen.isEmpty() ? QByteArray(" ") : innen);
        eintrag += Jsonwert(felderGeordnet[i].first) + trenner + Jsonwert(felderGeordnet[i].second);
    }
    eintrag += schluss + "}";
    if (!Liste.empty()) {
        // Inserting right behind the last entry leaves the blanks before `]` as they are, now
        // after the new entry.
        Inhalt.insert(stelle, "," + davor + eintrag);
    } else {
        // An empty list: the entry on a line of its own, one step further in than the list's line.
        const QByteArray einzug = Einzug(Inhalt, ListeAnfang);
        // The range covers both brackets, so they are written anew: a list line indented by 4 puts
        // the entry at 8 and the closing bracket at 4.
        Inhalt.replace(ListeAnfang, ListeEnde - ListeAnfang, "[\n" + einzug + "    " + eintrag + "\n" + einzug + "]");
    }
    Neuaufbau();
}
