// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of the download server's picture lists: signs, posters and lit banners with a
// short German text, painted at the size of the rectangle they fill on the playfield.

#include <QImage>
#include <QString>

namespace kunst {

// Signs by file name without extension: "schild_winterfest", "plakat_leuchtturm", ...
bool SchildBekannt(const QString& name);

// The sign as an opaque picture of `breite` x `hoehe` pixels.
QImage SchildMalen(const QString& name, int breite, int hoehe);

} // namespace kunst
