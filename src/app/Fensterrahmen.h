// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window frame helpers live with the dialogs' base in common/, which places dialogs by them.
#include "common/Fensterrahmen.h"
