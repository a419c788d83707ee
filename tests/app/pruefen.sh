# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests that check a list of things and report each failure: `pruefen
# DESCRIPTION COMMAND...` runs the command and, when it fails, prints the description and sets
# `fehler` to 1. The test ends with `exit $fehler`.
fehler=0
pruefen() {
    local was=$1
    shift
    if ! "$@"; then
        echo "FEHLER: $was"
        fehler=1
    fi
}
