// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ziffernschrift.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

bool TZiffernschrift::Setzbar(const QString& text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return Index(c) >= 0; });
}

int TZiffernschrift::Index(QChar zeichen) {
    const char16_t c = zeichen.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    for (int i = 10; i < Anzahl; ++i)
        if (Zeichen[i] == c)
            return i;
    return -1;
}

const TZiffernschrift* TZiffernschrift::Fuer(const QFont& schrift) {
    struct TEintrag {
        QFont Schrift;
        std::unique_ptr<TZiffernschrift> Satz; // empty: the font does not take part
    };
    // Raw fonts belong to the thread that made them; so do the sets. Kept to the end of the
    // program, so that no font outlives the application's font cache in a destructor at exit.
    thread_local auto* const gemacht = new std::vector<TEintrag>;
    std::vector<TEintrag>& saetze = *gemacht;
    for (const TEintrag& e : saetze)
        if (e.Schrift == schrift)
            return e.Satz.get();
    constexpr size_t Hoechstens = 16;
    if (saetze.size() >= Hoechstens)
        saetze.erase(saetze.begin());
    std::unique_ptr<TZiffernschrift> satz(new TZiffernschrift);
    if (!satz->Bauen(schrift))
        satz.reset();
    saetze.push_back({schrift, std::move(satz)});
    return saetze.back().Satz.get();
}

bool TZiffernschrift::Bauen(const QFont& schrift) {
    Glyphen = QRawFont::fromFont(schrift);
    if (!Glyphen.isValid())
        return false;
    const QFontMetrics masse(schrift);
    Oberlaenge = masse.ascent();
    Zeilenhoehe = masse.height();
    for (int i = 0; i < Anzahl; ++i) {
        const QList<quint32> glyph = Glyphen.glyphIndexesForString(QString(QChar(Zeichen[i])));
        if (glyph.size() != 1 || glyph[0] == 0)
            return false;
        const QList<QPointF> vorschub = Glyphen.advancesForGlyphIndexes(glyph);
        const double schritte = vorschub.value(0).x() * 64.0;
        if (vorschub.size() != 1 || vorschub[0].y() != 0.0 || !(schritte >= 0.0 && schritte < 64.0 * 1024.0) ||
            schritte != std::floor(schritte))
            return false;
        Glyph[i] = glyph[0];
        Vorschub[i] = static_cast<int64_t>(schritte);
    }
    // Every ordered pair side by side: the painter's width and pixels against the set's.
    QString paare;
    for (int a = 0; a < Anzahl; ++a)
        for (int b = 0; b < Anzahl; ++b) {
            const QString paar = QString(QChar(Zeichen[a])) + QChar(Zeichen[b]);
            if (masse.horizontalAdvance(paar) != Breite(paar))
                return false;
            paare += paar;
        }
    const int breite = Breite(paare);
    if (masse.horizontalAdvance(paare) != breite)
        return false;
    const int rand = Zeilenhoehe;
    QImage gemalt(breite + 2 * rand, Zeilenhoehe + 2 * rand, QImage::Format_RGB32);
    gemalt.fill(Qt::white);
    QImage gesetzt = gemalt.copy();
    {
        QPainter maler(&gemalt);
        maler.setFont(schrift);
        maler.setPen(Qt::black);
        maler.drawText(rand, rand + Oberlaenge, paare);
    }
    Zeichnen(gesetzt, rand, rand, paare, qRgb(0, 0, 0));
    return gemalt == gesetzt;
}

int TZiffernschrift::Breite(const QString& text) const {
    int64_t schritte = 0;
    for (const QChar c : text)
        schritte += Vorschub[static_cast<size_t>(Index(c))];
    // Rounded to the nearest pixel, halves up, as the metrics round a text's width.
    return static_cast<int>(std::min<int64_t>((schritte + 32) / 64, INT32_MAX));
}

void TZiffernschrift::Zeichnen(QImage& ziel, int x, int y, const QString& text, QRgb farbe) const {
    QList<quint32> glyphen;
    QList<QPointF> orte;
    glyphen.reserve(text.size());
    orte.reserve(text.size());
    int64_t schritte = 0;
    for (const QChar c : text) {
        const auto i = static_cast<size_t>(Index(c));
        glyphen.push_back(Glyph[i]);
        orte.push_back(QPointF(static_cast<double>(schritte) / 64.0, 0.0));
        schritte += Vorschub[i];
    }
    QGlyphRun lauf;
    lauf.setRawFont(Glyphen);
    lauf.setGlyphIndexes(glyphen);
    lauf.setPositions(orte);
    QPainter maler(&ziel);
    maler.setPen(QColor::fromRgb(farbe));
    maler.drawGlyphRun(QPointF(x, static_cast<double>(y) + Oberlaenge), lauf);
}
