// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

// The Qt application a fuzz target runs in, made once from LLVMFuzzerInitialize: a GUI one on
// the offscreen platform where pictures or fonts are read, else a core one. Qt's messages are
// silenced: damaged input makes the readers and decoders talk.
inline void QtStarten(char* programm, bool grafisch) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt takes the arguments it knows out of argv; libFuzzer's own stay untouched.
    static int argc = 1;
    static char* argv[] = {programm, nullptr};
    if (grafisch)
        static QGuiApplication anwendung(argc, argv);
    else
        static QCoreApplication anwendung(argc, argv);
}

// Writes the input to the file a reader is to open.
inline void EingabeSchreiben(const QString& pfad, const uint8_t* daten, size_t groesse) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    datei.write(reinterpret_cast<const char*>(daten), static_cast<qint64>(groesse));
}
