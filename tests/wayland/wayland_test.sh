#!/usr/bin/env bash
# Runs the real game on Qt's native Wayland platform under a real compositor: sway on its
# headless back end (no display, no input devices, the pixman renderer), started here.
#  1. Closes by the compositor: each of 30 games ends within 3 s of its close, with status 0, the
#     table saved and no temporary file left.
#  2. Six wins: after the win message is closed, the name-entry window keeps the keyboard, so
#     that a name with a space, typed by wtype through the compositor's virtual keyboard, goes into
#     the table. sway is told to give the focus to every window that asks to be activated, as some
#     desktops do, so a stray activation of the main window takes the keyboard away. In the first,
#     a click on the main window (the seat's pointer) brings it forward, and it keeps the keyboard.
#  3. The compositor ends under a game right after a win has been given its name: the named win
#     is in the file.
# sway refuses to run as root: as root the test makes an unprivileged user (kimallus-test) and
# runs the compositor and the games as that user; otherwise as the caller.
# Usage: wayland_test.sh <game> <winning_time> <fixed_time.so>
set -euo pipefail

main_title="Kimallus - suorastaan villi raha-arpa"
name_title="Annapa nimesi, sillä..."
list_title="Isot voitot:"
box_title="Kimallus"
closes=30
wins=5

fail_count=0
fail() {
    echo "FAIL: $*" >&2
    fail_count=$((fail_count + 1))
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for <milliseconds> <command...>: runs the command every 50 ms until it succeeds; fails
# when the time runs out first.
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
    second=$3
    win=$4
    export XDG_RUNTIME_DIR=$work/run
    cd "$work"

    sway_pid=
    game_pid=
    keyboard_pid=
    cleanup() {
        [[ -n $game_pid ]] && kill -9 "$game_pid" 2>/dev/null
        [[ -n $keyboard_pid ]] && kill "$keyboard_pid" 2>/dev/null
        [[ -n $sway_pid ]] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
        true
    }
    trap cleanup EXIT
    trap 'echo "wayland_test.sh: a command failed at line $LINENO" >&2' ERR

    cat >sway.conf <<'EOF'
output HEADLESS-1 resolution 1920x1080
focus_on_window_activation focus
for_window [app_id="io.github.kimallus.Kimallus"] floating enable
EOF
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
    # The headless seat has no keyboard of its own: each wtype adds one and takes it away again,
    # and a key pressed while the game's keyboard is being set up is lost. One idle wtype keeps a
    # keyboard on the seat throughout.
    wtype -s 3600000 &
    keyboard_pid=$!

    # has_window <pid> <title>: the game's window is mapped.
    has_window() {
        swaymsg -t get_tree | jq -e --argjson pid "$1" --arg name "$2" \
            'any(.. | objects; .pid? == $pid and .name? == $name)' >/dev/null
    }
    focused_title() {
        swaymsg -t get_tree | jq -r 'first(.. | objects | select(.focused? == true) | .name)'
    }
    is_focused() { [[ $(focused_title) == "$1" ]]; }
    # keeps_focus <title> <milliseconds>: the window has the focus all that time.
    keeps_focus() {
        local until=$(($(now_ms) + $2))
        while (($(now_ms) < until)); do
            is_focused "$1" || return 1
            sleep 0.05
        done
    }
    running() { [[ -e /proc/$1 && $(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) != Z ]]; }
    not_running() { ! running "$1"; }

    start_game() { # folder, then environment settings for the game
        local folder=$1
        shift
        mkdir -p "$folder"
        (cd "$folder" && exec env "$@" QT_QPA_PLATFORM=wayland "$work/bin/kimallus") \
            2>"$folder.stderr" &
        game_pid=$!
    }
    # end_game <close time> <what>: the game ends within 3 s with status 0; sets took to the
    # milliseconds from the close to its end.
    end_game() {
        local started=$1
        if ! wait_for 3000 not_running "$game_pid"; then
            fail "$2: the game still runs 3 s after its close"
            kill -9 "$game_pid"
        fi
        local status=0
        wait "$game_pid" || status=$?
        game_pid=
        took=$(($(now_ms) - started))
        ((status == 0)) || fail "$2: the game ended with status $status"
    }

    # 1. Closes by the compositor.
    slowest=0
    for run in $(seq "$closes"); do
        folder=$work/closes/$run
        start_game "$folder"
        if ! wait_for 30000 has_window "$game_pid" "$main_title"; then
            fail "close $run: the main window did not appear"
            cat "$folder.stderr" >&2
            kill -9 "$game_pid"
            wait "$game_pid" 2>/dev/null || true
            game_pid=
            continue
        fi
        started=$(now_ms)
        swaymsg "[pid=$game_pid] kill" >/dev/null
        end_game "$started" "close $run"
        ((took > slowest)) && slowest=$took
        [[ $(stat -c %s "$folder/HELMALA.SCR" 2>/dev/null) == 230 ]] ||
            fail "close $run: the table was not saved"
        leftovers=$(find "$folder" -mindepth 1 ! -name HELMALA.SCR)
        [[ -z $leftovers ]] || fail "close $run: left behind: $leftovers"
        [[ ! -s $folder.stderr ]] || { fail "close $run: the game wrote:" && cat "$folder.stderr" >&2; }
    done
    echo "$closes closes by the compositor; the slowest game ended $slowest ms after its close"

    # 2. The keyboard after a win. Every ticket of this game is the winning one.
    folder=$work/win
    start_game "$folder" LD_PRELOAD="$work/bin/fixed_time.so" KIMALLUS_FIXED_TIME="$second" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    step() { # <what> <milliseconds> <condition...>
        local what=$1 ms=$2
        shift 2
        if ! wait_for "$ms" "$@"; then
            fail "$what (the focus is on \"$(focused_title)\")"
            cat "$folder.stderr" >&2
            exit 1
        fi
    }
    not_shown() { ! has_window "$@"; }
    # Whether the stray activation comes before or after the new window is a race, so the round
    # is run several times.
    step "the main window did not appear" 30000 has_window "$game_pid" "$main_title"
    # window_rect <pid> <title>: "x y width height" of the window on the output.
    window_rect() {
        swaymsg -t get_tree | jq -r --argjson pid "$1" --arg name "$2" \
            'first(.. | objects | select(.pid? == $pid and .name? == $name) | .rect
                   | "\(.x) \(.y) \(.width) \(.height)")'
    }
    # win_and_name <round> [click]: buys the winning ticket, redeems it, closes the win message
    # and types a name into the name-entry window. With click, the player first clicks the main
    # window once the name window has had the keyboard for a moment: the main window must come
    # forward and keep the keyboard, and the player then goes back to the name window.
    win_and_name() {
        local round=$1
        swaymsg "[pid=$game_pid title=\"^Kimallus - \"] focus" >/dev/null
        step "round $round: the main window did not get the keyboard" 30000 is_focused "$main_title"
        # Lunasta has the focus: Shift+Tab goes back to the ticket and then to "Uusi arpa,
        # kerpele!", which Space presses; Tab comes back over the ticket to Lunasta.
        wtype -M shift -k Tab -k Tab -m shift -k space -k Tab -k Tab -k space
        step "round $round: the win message did not appear" 10000 is_focused "$box_title"
        wtype -k Return
        step "round $round: the name-entry window did not appear" 10000 \
            has_window "$game_pid" "$name_title"
        # The window must have the keyboard, and keep it while the player starts to type.
        step "round $round: the name-entry window did not keep the keyboard" 10000 \
            keeps_focus "$name_title" 1000
        if [[ ${2:-} == click ]]; then
            local mx my mw mh nx ny nw nh x y
            read -r mx my mw mh < <(window_rect "$game_pid" "$main_title")
            read -r nx ny nw nh < <(window_rect "$game_pid" "$name_title")
            # A corner of the main window that the name window does not cover.
            for corner in "$((mx + 6)) $((my + 6))" "$((mx + mw - 6)) $((my + 6))" \
                "$((mx + 6)) $((my + mh - 6))" "$((mx + mw - 6)) $((my + mh - 6))"; do
                read -r x y <<<"$corner"
                ((x < nx || x >= nx + nw || y < ny || y >= ny + nh)) && break
            done
            swaymsg seat - cursor set "$x" "$y" >/dev/null
            swaymsg seat - cursor press button1 >/dev/null
            swaymsg seat - cursor release button1 >/dev/null
            step "round $round: a click did not bring the main window forward" 10000 \
                is_focused "$main_title"
            step "round $round: the name-entry window took the keyboard back from the click" \
                10000 keeps_focus "$main_title" 1500
            swaymsg "[pid=$game_pid title=\"^Annapa \"] focus" >/dev/null
            step "round $round: the name-entry window did not get the keyboard back" 10000 \
                is_focused "$name_title"
        fi
        wtype "Anna Ää $round"
        # Shift+Tab goes from the name box back to OK, which Space presses.
        wtype -M shift -k Tab -m shift -k space
        step "round $round: OK did not close the name-entry window" 10000 \
            not_shown "$game_pid" "$name_title"
    }
    # A round before the others, whose entry ends below the five.
    win_and_name 0 click
    for round in $(seq "$wins"); do
        win_and_name "$round"
    done
    started=$(now_ms)
    swaymsg "[pid=$game_pid title=\"^Kimallus - \"] kill" >/dev/null
    end_game "$started" "the game after the wins"
    # Every win goes above the equal ones: the last name stands first.
    record_size=$((20 + ${#win} + 2))
    for round in $(seq "$wins"); do
        offset=$(((wins - round) * record_size))
        expected=$(printf 'Anna \xc4\xe4 %s\0' "$round" | od -An -tx1)
        name=$(dd if="$folder/HELMALA.SCR" bs=1 skip="$offset" count=10 2>/dev/null | od -An -tx1)
        sum=$(dd if="$folder/HELMALA.SCR" bs=1 skip=$((offset + 20)) count=$((record_size - 20)) \
            2>/dev/null)
        [[ $name == "$expected" && $sum == " $win " ]] ||
            fail "place $((wins - round + 1)) is not \"Anna Ää $round\" with ${win}mk"
    done
    ((fail_count == 0)) || od -c "$folder/HELMALA.SCR" | head -n 12 >&2

    # 3. The compositor ends after a named win. No file at the start: the win goes to place 0.
    folder=$work/compositor
    start_game "$folder" LD_PRELOAD="$work/bin/fixed_time.so" KIMALLUS_FIXED_TIME="$second" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    step "the last game's main window did not appear" 30000 has_window "$game_pid" "$main_title"
    swaymsg "[pid=$game_pid title=\"^Kimallus - \"] focus" >/dev/null
    step "the last game's main window did not get the keyboard" 30000 is_focused "$main_title"
    wtype -M shift -k Tab -k Tab -m shift -k space -k Tab -k Tab -k space
    step "the last game's win message did not appear" 10000 is_focused "$box_title"
    wtype -k Return
    step "the last game's name-entry window did not keep the keyboard" 10000 \
        keeps_focus "$name_title" 1000
    wtype "Viimeinen"
    wtype -M shift -k Tab -m shift -k space
    step "OK did not close the last game's name-entry window" 10000 \
        not_shown "$game_pid" "$name_title"
    kill "$keyboard_pid" 2>/dev/null || true
    keyboard_pid=
    kill "$sway_pid"
    wait "$sway_pid" 2>/dev/null || true
    sway_pid=
    if ! wait_for 10000 not_running "$game_pid"; then
        fail "the game runs on 10 s after its compositor ended"
        kill -9 "$game_pid"
    fi
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    name=$(dd if="$folder/HELMALA.SCR" bs=1 count=10 2>/dev/null | od -An -tx1)
    sum=$(dd if="$folder/HELMALA.SCR" bs=1 skip=20 count=$((${#win} + 2)) 2>/dev/null)
    [[ $name == "$(printf 'Viimeinen\0' | od -An -tx1)" && $sum == " $win " ]] ||
        fail "the compositor ended: the named win is not in the file"

    if ((fail_count > 0)); then
        exit 1
    fi
    exit 0
fi

# --- Outside: prepares the folder and the user, then runs the inside. ------------------------
for command in sway swaymsg wtype jq; do
    command -v "$command" >/dev/null || {
        echo "$command is missing (scripts/setup installs it)" >&2
        exit 1
    }
done
game=$1
winning_time=$2
fixed_time=$3
read -r second win < <("$winning_time")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -m 755 "$work/bin"
# Copies that the unprivileged user may run wherever the build folder and this script are (a
# checkout under /root is closed to that user): the game, its clock and this script itself.
install -m 755 "$game" "$work/bin/kimallus"
install -m 644 "$fixed_time" "$work/bin/fixed_time.so"
install -m 755 "$0" "$work/bin/wayland_test.sh"
mkdir -m 700 "$work/run"
mkdir -m 755 "$work/closes" "$work/win" "$work/compositor"

environment=(PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$work")
[[ -n ${ASAN_OPTIONS:-} ]] && environment+=(ASAN_OPTIONS="$ASAN_OPTIONS")
[[ -n ${UBSAN_OPTIONS:-} ]] && environment+=(UBSAN_OPTIONS="$UBSAN_OPTIONS")
if [[ $(id -u) -eq 0 ]]; then
    user=kimallus-test
    if ! id "$user" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    fi
    chown -R "$user:" "$work"
    chown -R root: "$work/bin"
    runuser -u "$user" -- env -i "${environment[@]}" bash "$work/bin/wayland_test.sh" --inside \
        "$work" "$second" "$win"
else
    env -i "${environment[@]}" bash "$work/bin/wayland_test.sh" --inside "$work" "$second" "$win"
fi
