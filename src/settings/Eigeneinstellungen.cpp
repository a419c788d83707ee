// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eigeneinstellungen.h"

#include "common/DateiSchreiber.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString EigeneEinstellungenPfad(const QString& ordner) {
    return QDir(ordner).filePath(QString::fromLatin1(EigeneEinstellungenDateiname));
}

QByteArray EigeneEinstellungenKodieren(const TEigeneEinstellungen& werte) {
    QByteArray text("[Ton]\n");
    text += werte.TonAn ? "An=true\n" : "An=false\n";
    return text;
}

TEigeneEinstellungen EigeneEinstellungenLesen(const QString& ordner) {
    TEigeneEinstellungen werte;
    const QString pfad = EigeneEinstellungenPfad(ordner);
    if (ordner.isEmpty() || !QFileInfo(pfad).isFile())
        return werte;
    const QSettings datei(pfad, QSettings::IniFormat);
    if (datei.status() != QSettings::NoError)
        return werte;
    // Only the two words count; anything else leaves the default.
    const QString an = datei.value(QStringLiteral("Ton/An")).toString();
    if (an == QLatin1String("false"))
        werte.TonAn = false;
    else if (an == QLatin1String("true"))
        werte.TonAn = true;
    return werte;
}

bool EigeneEinstellungenSpeichern(const QString& ordner, const TEigeneEinstellungen& werte) {
    if (ordner.isEmpty())
        return false;
    TDateiSchreiber schreiber;
    schreiber.Bytes(EigeneEinstellungenKodieren(werte));
    return schreiber.Speichern(EigeneEinstellungenPfad(ordner));
}
