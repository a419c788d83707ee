# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts and tests that install Debian packages. `apt_holen ARG...` runs apt-get
# (as root, or through sudo) and waits for the package manager's lock instead of failing at once
# with "Could not get lock": a fresh desktop often runs its automatic updates at the first boot.
# It waits ZOLK_APT_WARTEZEIT seconds at most (default 300), then fails with apt-get's message.
apt_holen() {
    local sudo="" frist=$((SECONDS + ${ZOLK_APT_WARTEZEIT:-300})) meldungen rc gesagt=0
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    meldungen=$(mktemp)
    while :; do
        rc=0
        # dpkg's lock is waited for by apt itself; the lock of the package lists (apt-get update)
        # is not, so a refusal for a lock is tried again here while time is left.
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$((frist > SECONDS ? frist - SECONDS : 0)) \
            "$@" 2>"$meldungen" || rc=$?
        if [ "$rc" -ne 0 ] && grep -qE 'Could not get lock|Unable to (lock|acquire)' "$meldungen" &&
            [ "$SECONDS" -lt "$frist" ]; then
            [ "$gesagt" -eq 1 ] || echo "Warte auf die Paketverwaltung (ein anderes apt läuft) ..." >&2
            gesagt=1
            sleep 3
            continue
        fi
        cat "$meldungen" >&2
        rm -f "$meldungen"
        return "$rc"
    done
}

# Installs those of the named packages that are missing; nothing when all are there. The names
# it installed are left in `neu_installiert`.
neu_installiert=()
pakete_installieren() { # PACKAGE...
    local fehlend=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
    done
    [ ${#fehlend[@]} -gt 0 ] || return 0
    echo "Installiere: ${fehlend[*]}"
    apt_holen update -qq
    apt_holen install -y -qq --no-install-recommends "${fehlend[@]}" >/dev/null
    neu_installiert+=("${fehlend[@]}")
}

# Stops and disables the system service of each named package that pakete_installieren has just
# installed (Debian starts and enables a server's service at its install), under systemd and
# under SysV init alike.
dienste_stilllegen() { # PACKAGE...
    local dienst sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for dienst in "$@"; do
        [[ " ${neu_installiert[*]} " == *" $dienst "* ]] || continue
        # invoke-rc.d stops it through systemd or its init script, whichever runs the machine.
        command -v invoke-rc.d >/dev/null && { $sudo invoke-rc.d "$dienst" stop >/dev/null 2>&1 || true; }
        command -v systemctl >/dev/null && { $sudo systemctl disable "$dienst" >/dev/null 2>&1 || true; }
        command -v update-rc.d >/dev/null && { $sudo update-rc.d "$dienst" disable >/dev/null 2>&1 || true; }
        echo "Systemdienst $dienst gestoppt und abgeschaltet (die Tests starten ihren eigenen)"
    done
}
