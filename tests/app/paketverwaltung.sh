#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `apt_holen` of scripts/paketverwaltung.sh against an apt-get that finds the package manager's
# lock held: it must try again until the lock is free and then pass apt-get's own result and
# arguments through (with dpkg's lock wait), give up with apt-get's message once its wait time is
# over, and not try again after other failures. The apt-get here is a stand-in first in PATH that
# answers like the real one; nothing is installed. Runs as root only (sudo would reset PATH).
# Usage: paketverwaltung.sh
set -uo pipefail
[ "$(id -u)" -eq 0 ] || { echo "übersprungen: braucht root"; exit 77; }
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
source "$(dirname "$0")/../../scripts/paketverwaltung.sh"
source "$(dirname "$0")/pruefen.sh"

# The stand-in: refuses with the lock message while its counter is above 0, then answers with
# the exit code in $ordner/ende and records its arguments.
mkdir "$ordner/bin"
cat >"$ordner/bin/apt-get" <<'ATTRAPPE'
#!/usr/bin/env bash
zaehler=$(cat "$ORDNER/gesperrt")
echo "$*" >>"$ORDNER/aufrufe"
if [ "$zaehler" -gt 0 ]; then
    echo $((zaehler - 1)) >"$ORDNER/gesperrt"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4711 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
[ "$(cat "$ORDNER/ende")" -eq 0 ] || echo "E: Unable to locate package gibtsnicht" >&2
exit "$(cat "$ORDNER/ende")"
ATTRAPPE
chmod +x "$ordner/bin/apt-get"
export ORDNER=$ordner PATH="$ordner/bin:$PATH"

lauf() { # LOCKED_TIMES EXIT_CODE WAIT_SECONDS -> sets rc, aufrufe, meldung
    echo "$1" >"$ordner/gesperrt"
    echo "$2" >"$ordner/ende"
    : >"$ordner/aufrufe"
    rc=0
    meldung=$(ZOLK_APT_WARTEZEIT=$3 apt_holen install -y gibtsnicht 2>&1) || rc=$?
    aufrufe=$(wc -l <"$ordner/aufrufe")
}

# The lock is held for two tries, then free: the third try's success counts.
lauf 2 0 60
pruefen "nach dem Warten erfolgreich (rc $rc)" test "$rc" -eq 0
pruefen "drei Versuche ($aufrufe)" test "$aufrufe" -eq 3
pruefen "sagt, dass es wartet" grep -q "Warte auf die Paketverwaltung" <<<"$meldung"
pruefen "Argumente durchgereicht" grep -qx -- "-o DPkg::Lock::Timeout=[0-9]* install -y gibtsnicht" \
    <"$ordner/aufrufe"

# Another failure is not tried again and keeps apt-get's code and message.
lauf 0 100 60
pruefen "anderer Fehler: Code 100 ($rc)" test "$rc" -eq 100
pruefen "anderer Fehler: ein Versuch ($aufrufe)" test "$aufrufe" -eq 1
pruefen "anderer Fehler: Meldung" grep -q "Unable to locate package" <<<"$meldung"

# A lock that stays held: after the wait time it gives up with the lock message.
lauf 1000 0 4
pruefen "Sperre bleibt: Fehler ($rc)" test "$rc" -eq 100
pruefen "Sperre bleibt: Meldung" grep -q "Could not get lock" <<<"$meldung"
pruefen "Sperre bleibt: mehr als ein Versuch, nicht unendlich ($aufrufe)" test "$aufrufe" -ge 2 -a "$aufrufe" -le 5
# A server's system service is stopped and disabled only where the script installed its package:
# nginx is new here, tinyproxy was there before and stays as the machine's owner left it.
for befehl in invoke-rc.d systemctl update-rc.d; do
    printf '#!/usr/bin/env bash\necho "%s $*" >>"$ORDNER/dienste"\n' "$befehl" >"$ordner/bin/$befehl"
    chmod +x "$ordner/bin/$befehl"
done
cat >"$ordner/bin/dpkg-query" <<'ATTRAPPE'
#!/usr/bin/env bash
[ "${!#}" = tinyproxy ] && printf 'install ok installed'
exit 0
ATTRAPPE
chmod +x "$ordner/bin/dpkg-query"
echo 0 >"$ordner/gesperrt"
echo 0 >"$ordner/ende"
: >"$ordner/dienste"
pakete_installieren nginx tinyproxy >/dev/null 2>&1
dienste_stilllegen nginx tinyproxy >/dev/null
pruefen "nur nginx neu installiert (${neu_installiert[*]})" test "${neu_installiert[*]}" = nginx
pruefen "nginx gestoppt" grep -qx "invoke-rc.d nginx stop" "$ordner/dienste"
pruefen "nginx abgeschaltet" grep -qx "systemctl disable nginx" "$ordner/dienste"
pruefen "nginx auch für SysV-Init abgeschaltet" grep -qx "update-rc.d nginx disable" "$ordner/dienste"
pruefen "tinyproxy nicht angefasst" bash -c "! grep -q tinyproxy '$ordner/dienste'"

[ "$fehler" -eq 0 ] && echo "apt_holen wartet auf die Sperre und gibt danach auf; nur selbst installierte Dienste werden abgeschaltet"
exit $fehler
