// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Element, head and body pictures: square, drawn on the magenta key colour (#FF00FF)
// with hard edges, so that nothing but the key colour is keyed out.

#include <QImage>
#include <QString>

namespace kunst {

// Motifs by file name without size and extension: "apfel", "kopfgruen", "koerperblau", ...
bool MotivBekannt(const QString& motiv);

// The motif as a 32-bit picture of `groesse` x `groesse` pixels.
QImage MotivMalen(const QString& motiv, int groesse);

} // namespace kunst
