#!/usr/bin/env bash
# Runs one command inside a private X session: a real X server (Xvfb) on a display number that
# the server picks itself (so tests may run side by side), a window manager, and a session bus of
# its own. The command's exit status is the script's; everything started here ends with it.
#
# Usage: x11_session.sh [--screen WxH] [--wm openbox|none] [--load N] -- command [args...]
#   --screen  the screen's size (default 1280x1024)
#   --wm      the window manager (default openbox; none for a bare server)
#   --load    N busy processes beside the command, for what can depend on timing (default 0)
# The command sees DISPLAY, KIMALLUS_X_PID (the X server's process), KIMALLUS_WM_PID (empty
# without a window manager) and XDG_RUNTIME_DIR (a private 0700 folder). QT_QPA_PLATFORM is set
# to xcb, and the Qt accessibility variables and any Wayland display are cleared, so that the
# real X server is what the game talks to.
# A test that cannot run here (no Xvfb) exits 77, which CTest counts as skipped when the test sets
# SKIP_RETURN_CODE 77.
set -euo pipefail

screen=1280x1024
wm=openbox
load=0
while [[ $# -gt 0 ]]; do
    case $1 in
    --screen) screen=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "x11_session.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ $# -gt 0 ]] || { echo "x11_session.sh: no command" >&2; exit 2; }

for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "x11_session.sh: $tool is missing (scripts/setup installs it); skipped" >&2; exit 77; }
done
if [[ $wm != none ]] && ! command -v "$wm" >/dev/null; then
    echo "x11_session.sh: the window manager $wm is missing (scripts/setup installs it); skipped" >&2
    exit 77
fi

# Inside the session bus: start the server, the window manager and the load, then the command.
if [[ ${KIMALLUS_X11_SESSION_INSIDE:-} != 1 ]]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/kimallus-x11.XXXXXX")
    chmod 0700 "$work"
    trap 'rm -rf "$work"' EXIT
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
        -u QT_ACCESSIBILITY -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_SCALE_FACTOR \
        KIMALLUS_X11_SESSION_INSIDE=1 KIMALLUS_X11_WORK="$work" XDG_RUNTIME_DIR="$work" \
        QT_QPA_PLATFORM=xcb \
        dbus-run-session -- "$0" --screen "$screen" --wm "$wm" --load "$load" -- "$@" || status=$?
    exit "$status"
fi

work=$KIMALLUS_X11_WORK
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb writes the display number it took to the descriptor given with -displayfd once it
# listens, so there is no race for a free number and no wait by polling.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 "${screen}x24" -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
number=
read -r -t 30 -u "$display_fd" number || true
exec {display_fd}<&-
if [[ -z $number ]]; then
    echo "x11_session.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$number
export KIMALLUS_X_PID=${pids[0]}

KIMALLUS_WM_PID=
if [[ $wm != none ]]; then
    case $wm in
    openbox) "$wm" --sm-disable >"$work/wm.log" 2>&1 & ;;
    *) "$wm" >"$work/wm.log" 2>&1 & ;;
    esac
    KIMALLUS_WM_PID=$!
    pids+=("$KIMALLUS_WM_PID")
    # A window manager has started when it owns the screen's manager selection.
    deadline=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        ((SECONDS < deadline)) || { echo "x11_session.sh: $wm did not start" >&2; cat "$work/wm.log" >&2; exit 1; }
        sleep 0.05
    done
fi
export KIMALLUS_WM_PID

for ((i = 0; i < load; i++)); do
    (while :; do :; done) &
    pids+=($!)
done

"$@"
