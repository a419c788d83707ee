# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that need a real window manager.

# Checks that the tools are there, makes the temporary folder `ordner` and, at the script's exit,
# ends the programs the script started (their ids in `pids`) and removes the folder.
testordner_anlegen() { # TOOL...
    local werkzeug
    for werkzeug in "$@"; do
        command -v "$werkzeug" >/dev/null || { echo "fehlt: $werkzeug (scripts/abhaengigkeiten.sh --tests)"; exit 1; }
    done
    ordner=$(mktemp -d)
    pids=()
    trap testordner_raeumen EXIT
}
testordner_raeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$ordner"
}

# Starts Xvfb (1024 x 768, or the size given) on a display it picks itself and openbox on it, and
# exports DISPLAY. Adds both to the caller's array `pids`.
# Usage: fenstermanager_starten ARBEITSORDNER [BREITExHOEHE]
fenstermanager_starten() {
    local arbeit=$1 versuch
    rm -f "$arbeit/anzeige"
    Xvfb -displayfd 3 -screen 0 "${2:-1024x768}x24" -nolisten tcp 3>"$arbeit/anzeige" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do [ -s "$arbeit/anzeige" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$arbeit/anzeige")"
    for _ in $(seq 600); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
    # The window manager is up once it has announced itself on the root window; a start that
    # does not get there on a loaded machine is tried again.
    for versuch in 1 2 3 4 5; do
        HOME="$arbeit" openbox --config-file /dev/null >"$arbeit/openbox.log" 2>&1 &
        local wm=$!
        pids+=($wm)
        for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.05; done
        kill "$wm" 2>/dev/null || true
        wait "$wm" 2>/dev/null || true
    done
    echo "openbox meldet sich nicht:"
    cat "$arbeit/openbox.log"
    return 1
}

# The outer frame of a client window as "WxH+X+Y": the window manager's frame is its parent.
aussen() {
    local eltern
    eltern=$(xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    xwininfo -id "$eltern" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
        END {printf "%sx%s+%s+%s\n", w, h, x, y}'
}

# Waits until the window's outer frame stands still for half a second (a window places itself
# once its frame is known), at most about TENTHS tenths of a second; prints the frame as `aussen`
# does.
stillstehen() { # WINDOW [TENTHS]
    local vorher="" jetzt gleich=0
    for _ in $(seq "${2:-100}"); do
        sleep 0.1
        jetzt=$(aussen "$1")
        if [ "$jetzt" = "$vorher" ]; then
            gleich=$((gleich + 1))
            [ "$gleich" -ge 5 ] && break
        else
            gleich=0
        fi
        vorher=$jetzt
    done
    echo "$jetzt"
}

# Waits until the program PID shows a visible window of exactly the title; prints its id.
fenster_warten() { # PID TITLE [TWENTIETHS]
    local id
    for _ in $(seq "${3:-600}"); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
