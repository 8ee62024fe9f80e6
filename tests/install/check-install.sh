#!/usr/bin/env bash
# `cmake --install` into empty prefixes, then the installed files and programs as a desktop session meets them.
#   check-install.sh CMAKE BUILD_FOLDER
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Polls for a condition, as a bound against a hang only.
within() {
    local tries=600
    until "$@"; do
        tries=$((tries - 1))
        [[ $tries -gt 0 ]] || return 1
        sleep 0.1
    done
}

# A prefix with a blank and a quote in it, as a home folder's name may have.
prefix="$work/pre fix's"
mkdir "$work/cwd"
(cd "$work/cwd" && "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log") \
    || fail "cmake --install: $(cat "$work/install.log")"
[[ -z $(ls -A "$work/cwd") ]] || fail "the install left files in the working folder: $(ls -A "$work/cwd")"

for file in bin/plenko bin/plenko-finder-sync share/applications/io.fennimark.Plenko.desktop \
    share/icons/hicolor/scalable/apps/io.fennimark.Plenko.svg \
    share/icons/hicolor/scalable/emblems/emblem-plenko-not_started.svg \
    share/icons/hicolor/scalable/emblems/emblem-plenko-in_progress.svg \
    share/icons/hicolor/scalable/emblems/emblem-plenko-waiting.svg \
    share/icons/hicolor/scalable/emblems/emblem-plenko-complete.svg \
    share/kio/servicemenus/plenko-add-to-board.desktop "share/nautilus/scripts/Add to Plenko Board" \
    share/nemo/actions/plenko-add-to-board.nemo_action etc/xdg/autostart/plenko-finder-sync.desktop; do
    [[ -f "$prefix/$file" ]] || fail "not installed: $file"
done
for file in bin/plenko bin/plenko-finder-sync share/kio/servicemenus/plenko-add-to-board.desktop \
    "share/nautilus/scripts/Add to Plenko Board"; do
    [[ -x "$prefix/$file" ]] || fail "not executable: $file"
done

application="$prefix/share/applications/io.fennimark.Plenko.desktop"
autostart="$prefix/etc/xdg/autostart/plenko-finder-sync.desktop"
servicemenu="$prefix/share/kio/servicemenus/plenko-add-to-board.desktop"
nemoaction="$prefix/share/nemo/actions/plenko-add-to-board.nemo_action"
for entry in "$application" "$autostart"; do
    problems=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $problems"
    [[ -z $problems ]] || fail "desktop-file-validate $entry: $problems"
done
# Claiming folders would make Plenko the program that opens every folder.
if grep -q '^MimeType=' "$application"; then fail "the application's entry claims a type"; fi
grep -qxF "Exec=\"$prefix/bin/plenko\"" "$application" || fail "the entry's Exec: $(grep ^Exec= "$application")"
grep -qxF "Exec=\"$prefix/bin/plenko\" --add %F" "$application" || fail "the action's Exec"
grep -qxF 'Name=Add to Plenko Board' "$application" || fail "the action's name"
grep -qxF "Exec=\"$prefix/bin/plenko-finder-sync\"" "$autostart" || fail "the autostart Exec: $(grep ^Exec= "$autostart")"
grep -qxF 'MimeType=inode/directory;' "$servicemenu" || fail "the service menu is not for folders"
grep -qxF "Exec=\"$prefix/bin/plenko\" --add %F" "$servicemenu" || fail "the service menu's Exec"
grep -qxF '[Nemo Action]' "$nemoaction" || fail "the Nemo action's group"
for line in 'Name=Add to Plenko Board' 'Selection=notnone' 'Extensions=dir;' 'Quote=double'; do
    grep -qxF "$line" "$nemoaction" || fail "the Nemo action has no $line"
done

# A session of its own: home, XDG folders, no display.
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config" XDG_CACHE_HOME="$HOME/cache" \
    XDG_STATE_HOME="$HOME/state" XDG_RUNTIME_DIR="$HOME/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen PLENKO_TEST_EVENTS=1 DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent
unset PLENKO_APP_GROUP XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID PLENKO_FINDER_SYNC_RECORD

# The installed application starts from its prefix and finds the rest of its installation there.
(cd / && exec "$prefix/bin/plenko" >"$work/events" 2>"$work/errors") &
pids+=($!)
within grep -qx 'startup ready' "$work/events" || fail "no start-up: $(cat "$work/events" "$work/errors")"
grep -qxF "badge service $prefix/bin/plenko-finder-sync" "$work/events" || fail "badge service: $(cat "$work/events")"
grep -qxF "application icon $prefix/share/icons/hicolor/scalable/apps/io.fennimark.Plenko.svg" "$work/events" \
    || fail "icon: $(cat "$work/events")"

# GNOME Files' script, as it runs it: in the folder shown, with the selected names.
mkdir -p "$work/shown/Thesis"
(cd "$work/shown" && "$prefix/share/nautilus/scripts/Add to Plenko Board" Thesis) || fail "the script's launch failed"
database=$(ls "$XDG_DATA_HOME"/*/Plenko.sqlite)
cards() { [[ $(sqlite3 "$database" 'SELECT display_name FROM cards') == "$1" ]]; }
within cards Thesis || fail "no card from the script: $(sqlite3 "$database" 'SELECT display_name FROM cards')"

# The Nemo action, as Nemo runs it: the key file's value, each selected path in double quotes in place of %F, the
# line split as a shell splits it (no shell runs, and nothing here has a sign a shell would expand).
mkdir "$work/shown/Nemo pick"
exec=$(sed -n 's/^Exec=//p' "$nemoaction")
exec=${exec//\\\\/\\}
eval "words=(${exec//%F/\"$work/shown/Nemo pick\"})"
(cd / && "${words[@]}") || fail "the Nemo action's launch failed: ${words[*]}"
picked() { [[ $(sqlite3 "$database" "SELECT count(*) FROM cards WHERE display_name = 'Nemo pick'") == 1 ]]; }
within picked || fail "no card from the Nemo action: $(sqlite3 "$database" 'SELECT display_name FROM cards')"

# The installed badge process runs once per user.
"$prefix/bin/plenko-finder-sync" 2>"$work/badges.errors" &
badges=$!
pids+=("$badges")
within test -e "$XDG_RUNTIME_DIR/plenko-notifications/finder-sync.lock" || fail "the badge process took no lock"
sleep 0.5
kill -0 "$badges" 2>/dev/null || fail "the badge process ended: $(cat "$work/badges.errors")"
timeout 20 "$prefix/bin/plenko-finder-sync" || fail "a second badge process did not leave at once"
kill -TERM "$badges"
wait "$badges" || fail "the badge process did not end cleanly"
kill -TERM "${pids[0]}"
wait "${pids[0]}" || fail "plenko did not end cleanly"
pids=()

# One user's install into ~/.local: the autostart entry goes where the session reads the user's entries, and a
# later install keeps what the user made of it.
export HOME="$work/user"
export XDG_CONFIG_HOME="$HOME/.config"
"$cmake" --install "$build" --prefix "$HOME/.local" >"$work/install-user.log" || fail "install into ~/.local"
entry="$XDG_CONFIG_HOME/autostart/plenko-finder-sync.desktop"
grep -qxF "Exec=\"$HOME/.local/bin/plenko-finder-sync\"" "$entry" || fail "the user's autostart entry"
[[ ! -e "$HOME/.local/etc" ]] || fail "an autostart entry nobody reads"
[[ -x "$HOME/.local/share/nautilus/scripts/Add to Plenko Board" ]] || fail "the user's script"
[[ -f "$HOME/.local/share/nemo/actions/plenko-add-to-board.nemo_action" ]] || fail "the user's Nemo action"
echo 'Hidden=true' >>"$entry"
"$cmake" --install "$build" --prefix "$HOME/.local" >"$work/install-again.log" || fail "the second install"
grep -qx 'Hidden=true' "$entry" || fail "the second install overwrote the user's choice"
echo "installed layout: all checks passed"
