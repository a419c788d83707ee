# Sourced by the tests that need a real window manager: starts Xvfb (1024 x 768) on a display it
# picks itself and openbox on it, and exports DISPLAY. Adds both to the caller's array `pids`.
# Usage: fenstermanager_starten ARBEITSORDNER
fenstermanager_starten() {
    local arbeit=$1 versuch
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$arbeit/anzeige" >/dev/null 2>&1 &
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
