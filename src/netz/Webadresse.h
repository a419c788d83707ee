// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Web addresses as the game fetches and opens them.

// Whether the game fetches from or opens this address: http or https with a host.
bool Webadresse(const QUrl& url);

// An address as people write it, read the way browsers read it: blanks and control characters
// around it dropped, tabs and line breaks inside it removed, and spaces, non-ASCII letters and the
// other characters a URL does not carry percent-encoded as UTF-8 when it is sent
// ("http://h/Zolk Sätze/a b.dat" goes out as "http://h/Zolk%20S%C3%A4tze/a%20b.dat"). Existing
// %XX escapes stay as they are. An empty QUrl when the result is no web address.
QUrl WebadresseLesen(const QString& text);

// Whether an address holds characters a browser sends percent-encoded (spaces, non-ASCII
// letters, control characters, quotes and the like): such addresses work with the game but are
// easily mistyped and may be stored differently on the server.
bool WebadresseKodiert(const QString& text);
