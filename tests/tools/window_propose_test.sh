#!/usr/bin/env bash
# Rules that find themselves, end to end through the real window: orderhost
# hands over the sample order whose note links the offer Angebot_Weber.xls,
# and the rules store is empty. The module reopens the offer and fills the
# rule grid with the rules proposed from its header row, which the preview
# tints; "Prüfen" (F5) shows its result tab, "Übernehmen" (F3) writes the
# order. The order lines orderhost printed must be the sample's expected
# ones, and the store must hold the proposed rules afterwards.
# On failure a screenshot stays in WORK (failure.png).
# Exit status: 0 passed, 1 failed, 77 skipped (no virtual display programs).
# Usage: window_propose_test.sh BUILD WORK
set -euo pipefail
build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)
test_name="window propose test"
source "$here/windowharness.sh"
samples=$(cd "$here/../../samples" && pwd)

if [ "${3:-}" != --on-display ]; then
  require_programs Xvfb openbox xdotool xwininfo xwd xwdtopnm pnmtoplainpnm pnmtopng sqlite3
  bash "$tools/demo/setup" "$build" "$work" --without-rules
  exec env -u DISPLAY "$tools/with-display" bash "$0" "$build" "$work" --on-display
fi

source "$tools/demo/xsteps"

start_host "$build" "$work"

# The caption names the workbook once the module has reopened it.
form=$(xs_wait_window 'Angebot_Weber\.xls' "$host") || fail "the module's window never showed the workbook"
xs_activate "$form" || fail "the window did not get the keyboard focus"
xdotool windowsize --sync "$form" 1000 700

# The first rule's tint (the light yellow of the preview's first rule
# colour) on the tab "Inhalt XLS-Datei", the first below the top panel.
tint="255 242 168"
xs_click "$form" 60 53
xs_until xs_colour_run "$form" $tint 40 >/dev/null || fail "the preview shows no rule's tint"

# "Prüfen" brings its result tab to the front, hiding the preview.
xs_keys F5
tinted() { xs_colour_run "$form" $tint 40 >/dev/null; }
gone() { ! tinted; }
xs_until gone >/dev/null || fail "F5 did not show the result"
xs_wait_active "$form" || fail "the window lost the focus after F5 (a message box?)"
xs_screenshot "$form" "$work/check.png"

xs_keys F3
status=0
wait "$host" || status=$?
[ "$status" -eq 0 ] || fail "orderhost ended with status $status"

sed -n '/^Order lines/,/^Note/p' "$work/host.log" | grep -v '^Note' >"$work/lines.txt"
diff -u "$samples/Angebot_Weber.expected" "$work/lines.txt" >&2 || fail "the order lines differ"
sed -n '/^--- rules store entry/,$p' "$work/host.log" | tail -n +2 >"$work/rules.txt"
diff -u "$here/window_propose/rules.expected" "$work/rules.txt" >&2 || fail "the stored rules differ"
echo "window propose test: passed"
