// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testhilfen.h"
#include "game/Klangspieler.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A PCM WAV file: mono, 16 bits, 8000 samples per second (16000 bytes per second), with an
// optional chunk before "fmt " and the data chunk claiming `behauptet` bytes of which `vorhanden`
// follow.
QByteArray Wav(int32_t behauptet, int32_t vorhanden, bool zusatzchunk = false) {
    TBytes b;
    b.Text("RIFF").I32(36 + vorhanden).Text("WAVE");
    if (zusatzchunk)
        b.Text("LIST").I32(3).Roh({1, 2, 3, 0}); // odd length, padded
    b.Text("fmt ").I32(16).U8(1).U8(0).U8(1).U8(0).I32(8000).I32(16000).U8(2).U8(0).U8(16).U8(0);
    b.Text("data").I32(behauptet);
    QByteArray daten = b;
    daten.append(QByteArray(vorhanden, '\0'));
    return daten;
}

TEST(Klang, wav_length_comes_from_the_header_as_far_as_the_file_holds_data) {
    QTemporaryDir ordner;
    struct TFall {
        const char* Name;
        QByteArray Inhalt;
        std::optional<int64_t> Dauer;
    };
    const TFall faelle[] = {
        {"half a second", Wav(8000, 8000), 500},
        {"after another chunk", Wav(1600, 1600, true), 100},
        {"data chunk longer than the file", Wav(1'000'000'000, 3200), 200},
        {"no RIFF", QByteArray("RIFX") + Wav(8000, 8000).mid(4), std::nullopt},
        {"header cut short", Wav(8000, 8000).left(30), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const TFall& fall : faelle) {
        const QString pfad = QDir(ordner.path()).filePath(QString::fromLatin1(fall.Name) + ".wav");
        DateiAnlegen(pfad, fall.Inhalt);
        EXPECT_EQ(WavDauer(pfad), fall.Dauer) << fall.Name;
    }
    EXPECT_EQ(WavDauer(QDir(ordner.path()).filePath("fehlt.wav")), std::nullopt);
}

// The player returns from a waiting play once the sound has ended or the bound from its length
// has passed, also without an audio device; missing, empty and unreadable files play nothing.
TEST(Klang, player_returns_from_waiting_plays_and_skips_missing_files) {
    QTemporaryDir ordner;
    const QString kurz = QDir(ordner.path()).filePath("kurz.wav");
    DateiAnlegen(kurz, Wav(800, 800));
    const QString leer = QDir(ordner.path()).filePath("leer.wav");
    DateiAnlegen(leer, QByteArray());
    TKlangspieler spieler;
    spieler.Abspielen(QDir(ordner.path()).filePath("fehlt.wav"), true);
    spieler.Abspielen(leer, true);
    spieler.Abspielen(ordner.path(), true);
    EXPECT_EQ(spieler.Effektanzahl(), 0u);
    spieler.Abspielen(kurz, false);
    spieler.Abspielen(kurz, true);
    spieler.Abspielen(kurz, true);
    EXPECT_EQ(spieler.Effektanzahl(), 1u);
}

} // namespace
