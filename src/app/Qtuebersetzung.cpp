// SPDX-License-Identifier: GPL-3.0-or-later
#include "Qtuebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace Qtuebersetzung {

bool Laden(QCoreApplication& anwendung) {
    auto uebersetzer = std::make_unique<QTranslator>();
    if (!uebersetzer->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(uebersetzer.get()))
        return false;
    // From here the application owns it, so that it lives as long as texts are asked for.
    uebersetzer.release()->setParent(&anwendung);
    return true;
}

} // namespace Qtuebersetzung
