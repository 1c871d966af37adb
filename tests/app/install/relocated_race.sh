#!/usr/bin/env bash
# Installs the game into a temporary DESTDIR, moves the installed tree to another prefix and
# races there: the game must find its content beside itself (not in the build tree, whose path
# nothing installed may rely on), write its report, and keep its log file in the state folder.
#
#   relocated_race.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/paddock-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/paddock >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 5 "$work/install.log")"
mv "$work/stage/opt/paddock" "$work/moved" || fail "cannot move the installed tree"
prefix=$work/moved
for f in bin/paddock share/paddock/content/scenes/build.json share/paddock/content/scenes/speedway.json \
         share/applications/net.paddockgame.Paddock.desktop \
         share/metainfo/net.paddockgame.Paddock.metainfo.xml share/man/man6/paddock.6 \
         share/doc/paddock/LICENSE share/icons/hicolor/16x16/apps/net.paddockgame.Paddock.png \
         share/icons/hicolor/256x256/apps/net.paddockgame.Paddock.png; do
  [[ -f $prefix/$f ]] || fail "the install lacks $f"
done
grep -q "MIT License" "$prefix/share/doc/paddock/LICENSE" || fail "LICENSE is not the MIT licence"

# A fresh user: nothing of the developer's profile, log or content settings.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state ALSOFT_DRIVERS=null
unset PADDOCK_CONTENT DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
cd "$work" || fail "no work folder"
game=$prefix/bin/paddock

version=$("$game" --version) || fail "--version failed"
[[ $version =~ ^paddock\ [0-9]+\.[0-9]+\.[0-9]+ ]] || fail "--version printed '$version'"

"$game" --headless --scene speedway --race-type circuit --laps 1 --opponents 3 --autopilot \
  --until-finish --log-level=debug --report "$work/report.json" >"$work/out.txt" 2>"$work/err.txt"
status=$?
((status == 0)) || fail "the race exited with $status: $(tail -n 20 "$work/err.txt")"
report=$(tr -d ' \n' <"$work/report.json") || fail "no report written"
for want in '"scene":"speedway"' '"completed":true' '"outcome":"ended"' '"laps":1'; do
  [[ $report == *"$want"* ]] || fail "the report lacks $want: $report"
done

log=$XDG_STATE_HOME/paddock/paddock.log
[[ -f $log ]] || fail "no log file at $log"
grep -qF "[info] $version started: $game --headless" "$log" ||
  fail "the log does not name the version: $(head -n 3 "$log")"
grep -qF "[debug] Content from $prefix/share/paddock/content" "$log" ||
  fail "the game did not read the installed content: $(grep -F 'Content from' "$log")"
grep -q "\[info\] paddock finished with status 0" "$log" || fail "the log lacks the run's end"
[[ -f $XDG_DATA_HOME/paddock/profile.sqlite ]] || fail "no profile in XDG_DATA_HOME"

# Without its content the installed game says where it looked, and stops.
mv "$prefix/share/paddock/content" "$prefix/share/paddock/elsewhere"
"$game" --headless --frames 1 >"$work/out2.txt" 2>"$work/err2.txt"
status=$?
((status == 1)) || fail "a game without content exited with $status"
grep -qF "$prefix/bin/../share/paddock/content (installed with the game)" "$work/err2.txt" ||
  fail "the message does not name the place looked at: $(cat "$work/err2.txt")"
echo "installed, moved to $prefix and raced: $(grep -c . "$log") log lines"
