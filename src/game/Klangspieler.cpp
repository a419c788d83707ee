// SPDX-License-Identifier: GPL-3.0-or-later
#include "Klangspieler.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

// Plays WAV files through one QSoundEffect per absolute path, kept in Effekte for later plays.
// Abspielen measures the file with WavDauer first, so an unreadable one never gets an effect. It
// then returns right after play(), or waits in a local event loop that the effect's signals or a
// timer end.
TKlangspieler::TKlangspieler() = default;

TKlangspieler::~TKlangspieler() = default;

void TKlangspieler::Abspielen(const QString& pfad, bool warten) {
    const QFileInfo info(pfad);
    if (!info.isFile() || info.size() == 0)
        return;
    const std::optional<int64_t> dauer = WavDauer(pfad);
    // Qt Multimedia plays WAV files only; anything else would not play anyway.
    if (!dauer)
        return;

    std::unique_ptr<QSoundEffect>& effekt = Effekte[info.absoluteFilePath()];
    if (!effekt) {
        effekt = std::make_unique<QSoundEffect>();
        effekt->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    effekt->play();
    if (!warten)
        return;

    QEventLoop schleife;
    QTimer grenze;
    grenze.setSingleShot(true);
    QObject::connect(&grenze, &QTimer::timeout, &schleife, &QEventLoop::quit);
    // The effect may still be loading after play(), so "not playing" means finished only once it
    // has been seen playing.
    bool begonnen = effekt->isPlaying();
    const auto pruefen = [&] {
        if (effekt->isPlaying())
            begonnen = true;
        if (effekt->status() == QSoundEffect::Error || (begonnen && !effekt->isPlaying()))
            schleife.quit();
    };
    QObject::connect(effekt.get(), &QSoundEffect::playingChanged, &schleife, pruefen);
    QObject::connect(effekt.get(), &QSoundEffect::statusChanged, &schleife, pruefen);
    // A sound of 2000 ms waits at most 2250 ms; the cap also keeps the value within int.
    grenze.start(static_cast<int>(std::min<int64_t>(*dauer, 60'000) + Spielraum));
    // An error raised before the connections were made sends no further signal, and the loop would
    // run until the timer.
    if (effekt->status() == QSoundEffect::Error)
        return;
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
}
