// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzz target without libFuzzer: runs the target once on every file of the folders and files
// given, as libFuzzer replays a corpus. The ordinary build makes each target with it, so that the
// targets keep building and their seeds (and the inputs of findings kept among them) run as tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <cstdio>

// Optional, as for libFuzzer: a target without it has none.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse);

int main(int argc, char* argv[]) {
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    QStringList dateien;
    for (int i = 1; i < argc; ++i) {
        const QString pfad = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(pfad).isDir()) {
            const QDir ordner(pfad);
            for (const QString& name : ordner.entryList(QDir::Files, QDir::Name))
                dateien.append(ordner.filePath(name));
        } else {
            dateien.append(pfad);
        }
    }
    if (dateien.isEmpty()) {
        std::fprintf(stderr, "Keine Eingaben gefunden\n");
        return 1;
    }
    for (const QString& pfad : dateien) {
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Nicht lesbar: %s\n", qPrintable(pfad));
            return 1;
        }
        const QByteArray daten = datei.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(daten.constData()),
                               static_cast<size_t>(daten.size()));
    }
    std::printf("%lld Eingaben\n", static_cast<long long>(dateien.size()));
    return 0;
}
