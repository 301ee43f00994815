#!/usr/bin/env bash
# Installs the build into a temporary folder with DESTDIR and checks what a desktop gets: the
# game, the desktop entry and the metainfo (both as the validators accept them), the icons at
# every size, the license, a launcher that starts the game in the player's data folder, and an
# uninstall that leaves the tree as it was.
# Usage: install_test.sh <build folder> <application id>
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

install_into() { # destdir prefix
    DESTDIR=$1 cmake --install "$build" --prefix "$2" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; exit 1; }
}

root=$work/root
install_into "$root" /usr
usr=$root/usr

# Every file in place.
for file in bin/kimallus libexec/kimallus/kimallus-launcher; do
    [[ -x $usr/$file ]] || fail "$file is not installed as a program"
done
for file in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    share/doc/kimallus/LICENSE share/man/man6/kimallus.6; do
    [[ -f $usr/$file ]] || fail "$file is not installed"
done
grep -q "GNU GENERAL PUBLIC LICENSE" "$usr/share/doc/kimallus/LICENSE" ||
    fail "the license is not the GPL"

# The icons: one per size, each a PNG of exactly that size.
png_size() { # width x height from the PNG header
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((bytes[2] << 8) + bytes[3]))x$(((bytes[6] << 8) + bytes[7]))"
}
for size in 16 24 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [[ ! -f $icon ]]; then
        fail "no ${size}x${size} icon"
    elif [[ $(png_size "$icon") != "${size}x${size}" ]]; then
        fail "the ${size}x${size} icon is $(png_size "$icon")"
    fi
done
# Each size is its own drawing: no two icons are the same file.
if [[ $(cat "$usr"/share/icons/hicolor/*/apps/"$id".png | wc -c) -eq 0 ]] ||
    [[ $(md5sum "$usr"/share/icons/hicolor/*/apps/"$id".png | cut -d' ' -f1 | sort -u | wc -l) -ne 7 ]]; then
    fail "the icons are not seven different pictures"
fi

# The validators accept the desktop entry and the metainfo, and the metainfo fits the tree.
desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
# SingleMainWindow (version 1.5 of the desktop-entry standard) is there exactly where this
# system's validator accepts it; GNOME's older key is there always.
probe=$work/probe.desktop
printf '[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\nSingleMainWindow=true\n' >"$probe"
if desktop-file-validate "$probe" >/dev/null 2>&1; then
    grep -qx 'SingleMainWindow=true' "$desktop" || fail "the desktop entry lacks SingleMainWindow=true"
else
    ! grep -q '^SingleMainWindow=' "$desktop" ||
        fail "the desktop entry has SingleMainWindow, which this system's validator rejects"
fi
grep -qx 'X-GNOME-SingleWindow=true' "$desktop" || fail "the desktop entry lacks X-GNOME-SingleWindow=true"
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli rejects the installed tree"

# The desktop entry's Exec and Icon resolve to installed files.
entry_value() { sed -n "s/^$1=//p" "$2" | head -n 1; }
exec_path=$(entry_value Exec "$desktop")
[[ $exec_path == /usr/* && -x $root$exec_path ]] || fail "Exec=$exec_path is not an installed program"
[[ $(entry_value Icon "$desktop") == "$id" ]] || fail "Icon= is not $id"
[[ $(entry_value StartupWMClass "$desktop") == Kimallus ]] || fail "StartupWMClass is not Kimallus"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not launch $id.desktop"

# Another prefix, chosen only at install time: Exec follows it.
install_into "$work/opt" /opt/kimallus
other=$(entry_value Exec "$work/opt/opt/kimallus/share/applications/$id.desktop")
[[ $other == /opt/kimallus/* && -x $work/opt$other ]] ||
    fail "installed under /opt/kimallus, Exec=$other"

# Uninstalled as the README says, the tree is as it was before, even after two installs: the
# installed files and the folders that the install made go, and nothing else. Folders that were
# there stay, and so does another program's file in a folder that the game shares.
pristine=$work/pristine
mkdir -p "$pristine/usr/share/applications" "$pristine/usr/share/man/man1" \
    "$pristine/usr/share/icons/hicolor/48x48/apps" "$pristine/usr/libexec"
touch "$pristine/usr/share/applications/other.desktop" \
    "$pristine/usr/share/icons/hicolor/48x48/apps/other.png"
tree() { (cd "$pristine" && find . -printf '%p %y %m\n' | sort); }
before=$(tree)
install_into "$pristine" /usr
install_into "$pristine" /usr
[[ -d $pristine/usr/libexec/kimallus && -d $pristine/usr/share/icons/hicolor/16x16/apps ]] ||
    fail "the install made no folders of its own"
# The README's two commands, each path under DESTDIR.
sed "s|^|$pristine|" "$build/install_manifest.txt" | xargs -d '\n' rm -f --
sed "s|^|$pristine|" "$build/install_folders.txt" |
    xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --
after=$(tree)
[[ $before == "$after" ]] ||
    fail "the uninstall did not give back the tree as it was:
$(diff <(echo "$before") <(echo "$after"))"

# The launcher starts the game in $XDG_DATA_HOME/kimallus, made when missing. A stand-in game
# says where it was started.
cat >"$usr/bin/kimallus" <<'GAME'
#!/bin/sh
pwd >"$KIMALLUS_TEST_REPORT"
GAME
chmod +x "$usr/bin/kimallus"
launch() { # expected folder, then environment settings
    local expected=$1
    shift
    rm -f "$work/report"
    (cd "$work" && env -u XDG_DATA_HOME KIMALLUS_TEST_REPORT="$work/report" HOME="$work/home" "$@" \
        "$root$exec_path") || fail "the launcher failed with $*"
    [[ -d $expected ]] || fail "the launcher did not make $expected ($*)"
    [[ -f $work/report && $(cat "$work/report") == "$expected" ]] ||
        fail "the game started in $(cat "$work/report" 2>/dev/null) instead of $expected ($*)"
}
mode() { stat -c %a "$1"; }
launch "$work/data/kimallus" XDG_DATA_HOME="$work/data"
# The folders it makes are the player's alone, whatever the umask.
umask 022
launch "$work/home/.local/share/kimallus"
for folder in .local .local/share .local/share/kimallus; do
    [[ $(mode "$work/home/$folder") == 700 ]] ||
        fail "the launcher made ~/$folder with mode $(mode "$work/home/$folder"), not 700"
done
# A folder that is already there keeps its mode.
chmod 755 "$work/home/.local/share"
launch "$work/home/.local/share/kimallus"
[[ $(mode "$work/home/.local/share") == 755 ]] || fail "the launcher changed ~/.local/share's mode"
rm -rf "$work/home"
launch "$work/home/.local/share/kimallus" XDG_DATA_HOME=relative/data

if [[ $failures -gt 0 ]]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "installed tree OK"
