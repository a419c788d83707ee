// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// Texts in files are 8-bit strings in the Windows-1252 code page (umlauts are one byte).
// These two functions are the only place where such bytes meet Qt's Unicode strings.
QString AnsiZuText(const std::string& ansi);
std::string TextZuAnsi(const QString& text);
