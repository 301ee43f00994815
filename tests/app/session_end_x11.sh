#!/usr/bin/env bash
# The real game on X11 (run inside tests/support/x11_session.sh), ended in the ways a session
# ends, after a win: the win must be in the score file afterwards.
#   signals:  SIGTERM (to a game started without standard input), SIGHUP and SIGINT each close a
#             game after a named win: the game ends with status 0 and its close writes the table
#             (the file is removed before the signal, so that only the close can bring it back);
#             SIGKILL right after the redeem leaves the win on the disk under the name its place
#             held, and right after the name's OK with the name; two games in one folder, each
#             winning and ending by SIGTERM, leave both wins in the file, each once, each with
#             its name.
#   display:  the X server is killed under a game right after the name's OK: the file holds the
#             named win.
#   session:  a session manager asks the game to save as the session ends, after a named win: the
#             named win is in the file (removed before, so that only this save can bring it back);
#             then the session ends, and the game ends with status 0 without a box, also when the
#             close's save fails (the file made read-only).
# Every ticket of these games is the winning one: their clock is frozen on a winning second.
# Usage: session_end_x11.sh signals|display|session <game> <winning_time> <fixed_time.so>
#        <score_records> <session_manager>
set -euo pipefail

mode=$1
game=$2
fixed_time=$4
records=$5
session_manager=${6:-}
read -r second win < <("$3")

# The windows' titles, as regular expressions in ASCII (xdotool matches in the C locale).
main_title="^Kimallus - suorastaan villi raha-arpa$"
box_title="^Kimallus$"
name_title="^Annapa nimesi, sill"
list_title="^Isot voitot:$"

work=$(mktemp -d)
game_pids=()
cleanup() {
    for pid in "${game_pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# wait_for <seconds> <command...>: runs the command every 50 ms until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
running() { [[ -e /proc/$1 && $(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) != Z ]]; }
not_running() { ! running "$1"; }

# start_game <folder> [closed]: starts a game there, with its standard input closed when asked
# (as some launchers start programs); sets pid.
start_game() {
    mkdir -p "$1"
    if [[ ${2:-} == closed ]]; then
        (cd "$1" && exec env LD_PRELOAD="$fixed_time" KIMALLUS_FIXED_TIME="$second" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$game" <&-) \
            2>>"$work/games.stderr" &
    else
        (cd "$1" && exec env LD_PRELOAD="$fixed_time" KIMALLUS_FIXED_TIME="$second" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$game") \
            2>>"$work/games.stderr" &
    fi
    pid=$!
    game_pids+=("$pid")
}

# window <pid> <title>: the id of the game's visible window whose title matches, waiting for it.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
shown() { [[ -n $(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null) ]]; }
gone() { ! shown "$@"; }
# keys <window> <keys...>: activates the window and types the keys into it.
keys() {
    local id=$1
    shift
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    wait_for 10 focused_is "$id" || return 1
    xdotool key --delay 50 "$@"
}
focused_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# redeem <pid>: buys the (winning) ticket and redeems it; returns once the win's message is up.
redeem() {
    local main
    main=$(window "$1" "$main_title") || { fail "the main window of $1 did not appear"; return 1; }
    # Lunasta has the focus: Shift+Tab goes back to the ticket and then to "Uusi arpa, kerpele!",
    # which Space presses; Tab comes back over the ticket to Lunasta.
    keys "$main" shift+Tab shift+Tab space Tab Tab space || { fail "the main window took no keys"; return 1; }
    wait_for 20 shown "$1" "$box_title" || { fail "the win message did not appear"; return 1; }
}
# name <pid> <name>: closes the win message, types the name and presses OK; returns once the
# name window has gone.
name() {
    xdotool key Return
    local entry
    entry=$(window "$1" "$name_title") || { fail "the name window did not appear"; return 1; }
    keys "$entry" ctrl+a || { fail "the name window took no keys"; return 1; }
    xdotool type --delay 50 "$2"
    # Shift+Tab goes from the name box back to OK, which Space presses.
    xdotool key --delay 50 shift+Tab space
    wait_for 20 gone "$1" "$name_title" || { fail "OK did not close the name window"; return 1; }
}
# end_game <pid> <what>: the game ends within 10 s with status 0.
end_game() {
    if ! wait_for 10 not_running "$1"; then
        fail "$2: the game still runs 10 s after"
        kill -9 "$1"
    fi
    local status=0
    wait "$1" || status=$?
    ((status == 0)) || fail "$2: the game ended with status $status"
}
# has_entry <folder> <sum> <name>: the score file there holds the entry exactly once.
entries() { "$records" "$1/HELMALA.SCR" 2>/dev/null | awk -F'\t' -v sum="$2" -v name="$3" \
    '$1 == sum && $2 == name' | wc -l; }
has_entry() { [[ $(entries "$@") == 1 ]]; }
show_file() { echo "the file in $1:" >&2; "$records" "$1/HELMALA.SCR" >&2 || echo "(none)" >&2; }

case $mode in
signals)
    for signal in TERM HUP INT; do
        folder=$work/$signal
        # The first game starts without standard input, so the pipe of its signals may get
        # descriptor 0.
        start_game "$folder" "$([[ $signal == TERM ]] && echo closed)"
        redeem "$pid" && name "$pid" "Nimi $signal" || { show_file "$folder"; continue; }
        wait_for 20 shown "$pid" "$list_title" || fail "SIG$signal: the list did not appear"
        rm -f "$folder/HELMALA.SCR"
        kill -"$signal" "$pid"
        end_game "$pid" "SIG$signal"
        has_entry "$folder" "$win" "Nimi $signal" ||
            { fail "SIG$signal: the close did not save the named win"; show_file "$folder"; }
    done

    # SIGKILL right after the redeem: the win under the name its place held, which the place
    # below it holds too.
    folder=$work/kill-redeem
    start_game "$folder"
    if redeem "$pid"; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
        first=$("$records" "$folder/HELMALA.SCR" 2>/dev/null | sed -n 1p || true)
        second_place=$("$records" "$folder/HELMALA.SCR" 2>/dev/null | sed -n 2p || true)
        [[ ${first%%$'\t'*} == "$win" && ${first##*$'\t'} == "${second_place##*$'\t'}" ]] ||
            { fail "SIGKILL after the redeem: the win is not on the disk"; show_file "$folder"; }
    fi

    # SIGKILL right after the name's OK: the win with its name.
    folder=$work/kill-name
    start_game "$folder"
    if redeem "$pid" && name "$pid" "Nimetty"; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
        has_entry "$folder" "$win" "Nimetty" ||
            { fail "SIGKILL after the name: the name is not on the disk"; show_file "$folder"; }
    fi

    # Two games in one folder, both started before either wins.
    folder=$work/two
    start_game "$folder"
    first_pid=$pid
    start_game "$folder"
    second_pid=$pid
    window "$first_pid" "$main_title" >/dev/null && window "$second_pid" "$main_title" >/dev/null
    if redeem "$first_pid" && name "$first_pid" "Anna" && redeem "$second_pid" &&
        name "$second_pid" "Bert"; then
        kill -TERM "$first_pid" "$second_pid"
        end_game "$first_pid" "the first of two games"
        end_game "$second_pid" "the second of two games"
        [[ $(entries "$folder" "$win" Anna) == 1 && $(entries "$folder" "$win" Bert) == 1 &&
            $("$records" "$folder/HELMALA.SCR" | awk -F'\t' -v sum="$win" '$1 == sum' | wc -l) == 2 ]] ||
            { fail "two games: not both wins once each"; show_file "$folder"; }
    fi
    ;;
display)
    folder=$work/display
    start_game "$folder"
    if redeem "$pid" && name "$pid" "Nimi"; then
        kill -KILL "$KIMALLUS_X_PID"
        wait_for 10 not_running "$pid" || { fail "the game runs on without its display"; kill -9 "$pid"; }
        wait "$pid" 2>/dev/null || true
        has_entry "$folder" "$win" "Nimi" ||
            { fail "the display gone: the named win is not on the disk"; show_file "$folder"; }
    fi
    ;;
session)
    folder=$work/session
    mkdir -p "$folder"
    coproc manager {
        cd "$folder" && exec env LD_PRELOAD="$fixed_time" KIMALLUS_FIXED_TIME="$second" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "$session_manager" "$game" 2>>"$work/games.stderr"
    }
    # answer <word>: the session manager's next line, within 20 s, starts with the word.
    answer() {
        local line=
        reply=
        read -r -t 20 -u "${manager[0]}" line || true
        [[ $line == "$1"* ]] && reply=${line#"$1"} && reply=${reply# }
    }
    answer pid || fail "the session manager did not start the game"
    pid=$reply
    game_pids+=("$pid")
    answer registered || fail "the game did not register with the session manager"
    if redeem "$pid" && name "$pid" "Nimi"; then
        wait_for 20 shown "$pid" "$list_title" || fail "the list did not appear"
        rm -f "$folder/HELMALA.SCR"
        echo save >&"${manager[1]}"
        answer saved || fail "the game did not report its save"
        has_entry "$folder" "$win" "Nimi" ||
            { fail "the session's save did not write the named win"; show_file "$folder"; }
        chmod a-w "$folder/HELMALA.SCR"
        echo die >&"${manager[1]}"
        answer exit || fail "the game did not end with the session"
        [[ $reply == 0 ]] || fail "the game ended with status $reply at the session's end"
    fi
    ;;
*)
    echo "session_end_x11.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac

if ((failures > 0)); then
    echo "games' standard error:" >&2
    cat "$work/games.stderr" >&2 || true
    exit 1
fi
echo "ok"
