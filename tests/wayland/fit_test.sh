#!/usr/bin/env bash
# The game's windows on a small Wayland screen: sway on its headless back end with a 1920x1080
# output at scale 3, so 640x360 in the windows' pixels, where the main, help and list windows are
# too tall at their designed sizes. The probe (tests/app/fit_probe.cpp) shows all four windows
# and checks that each is no larger than the screen's free area and that its OK shows whole in
# it; this script then checks in sway's window tree that each window, its title bar included,
# lies on the output.
# sway refuses to run as root: as root the test makes an unprivileged user (kimallus-test) and
# runs the compositor and the probe as that user, from copies in its own work folder.
# Usage: fit_test.sh <app_fit_probe>
set -euo pipefail

titles=("Kimallus - suorastaan villi raha-arpa" "Peliohjeet" "Isot voitot:" "Annapa nimesi, sillä...")

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# wait_for <milliseconds> <command...>: runs the command every 50 ms until it succeeds.
wait_for() {
    local deadline=$(($(now_ms) + $1))
    shift
    until "$@"; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.05
    done
}

# --- Inside: runs as the unprivileged user, with a clean environment. -----------------------
if [[ ${1:-} == --inside ]]; then
    work=$2
    export XDG_RUNTIME_DIR=$work/run
    cd "$work"
    sway_pid=
    probe_pid=
    cleanup() {
        [[ -n $probe_pid ]] && kill "$probe_pid" 2>/dev/null
        [[ -n $sway_pid ]] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
        true
    }
    trap cleanup EXIT

    cat >sway.conf <<'CONF'
output HEADLESS-1 resolution 1920x1080 scale 3
for_window [app_id="io.github.kimallus.Kimallus"] floating enable
CONF
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c sway.conf >sway.log 2>&1 &
    sway_pid=$!
    sockets_ready() {
        compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null &&
            compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null
    }
    if ! wait_for 20000 sockets_ready; then
        echo "sway did not start:" >&2
        cat sway.log >&2
        exit 1
    fi
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n 1)")
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
    export WAYLAND_DISPLAY SWAYSOCK
    wait_for 10000 swaymsg -t get_version >/dev/null

    QT_QPA_PLATFORM=wayland "$work/bin/app_fit_probe" --hold >probe.out 2>probe.err &
    probe_pid=$!
    ready() { grep -qx ready probe.out || ! kill -0 "$probe_pid" 2>/dev/null; }
    if ! wait_for 60000 ready || ! grep -qx ready probe.out; then
        echo "FAIL: the probe did not show its windows" >&2
        cat probe.err >&2
        exit 1
    fi
    failed=0
    if grep -q '^FAIL' probe.err; then
        grep '^FAIL' probe.err >&2
        failed=1
    fi
    output=$(swaymsg -t get_outputs | jq -c '.[0].rect')
    echo "output: $output"
    # window <title>: the window's container (content and border) and its title bar, which sway
    # draws above it, as {x, y, width, height} of the two together.
    window() {
        swaymsg -t get_tree | jq -c --arg name "$1" '
            first(.. | objects | select(.name? == $name and .pid? != null))
            | .rect as $r | .deco_rect as $d
            | { x: $r.x, y: ([$r.y, $d.y] | min), width: $r.width,
                height: ($r.y + $r.height - ([$r.y, $d.y] | min)) }'
    }
    on_output() {
        jq -e --argjson out "$output" '
            .x >= $out.x and .y >= $out.y
            and .x + .width <= $out.x + $out.width and .y + .height <= $out.y + $out.height
        ' <<<"$(window "$1")" >/dev/null
    }
    for title in "${titles[@]}"; do
        if wait_for 10000 on_output "$title"; then
            echo "\"$title\", title bar included, at $(window "$title")"
        else
            echo "FAIL: \"$title\", title bar included, at $(window "$title") does not lie on" \
                "the output $output" >&2
            failed=1
        fi
    done
    exit "$failed"
fi

# --- Outside: prepares the folder and the user, then runs the inside. ------------------------
for command in sway swaymsg jq; do
    command -v "$command" >/dev/null || {
        echo "$command is missing (scripts/setup installs it)" >&2
        exit 1
    }
done
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -m 755 "$work/bin"
# Copies that the unprivileged user may run wherever the build and source folders are.
install -m 755 "$probe" "$work/bin/app_fit_probe"
install -m 755 "$0" "$work/bin/fit_test.sh"
mkdir -m 700 "$work/run"

environment=(PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$work")
[[ -n ${ASAN_OPTIONS:-} ]] && environment+=(ASAN_OPTIONS="$ASAN_OPTIONS")
[[ -n ${UBSAN_OPTIONS:-} ]] && environment+=(UBSAN_OPTIONS="$UBSAN_OPTIONS")
if [[ $(id -u) -eq 0 ]]; then
    user=kimallus-test
    if ! id "$user" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    fi
    chown "$user:" "$work" "$work/run"
    runuser -u "$user" -- env -i "${environment[@]}" bash "$work/bin/fit_test.sh" --inside "$work"
else
    env -i "${environment[@]}" bash "$work/bin/fit_test.sh" --inside "$work"
fi
