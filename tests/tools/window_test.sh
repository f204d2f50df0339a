#!/usr/bin/env bash
# The module's window end to end, as a person works in it: orderhost hands
# over the sample order (no workbook linked in its note, no stored rules);
# on a virtual display, through real input events, the test opens the
# workbook in the "Öffnen" dialog by typing its name, marks A6:J17 on the
# sheet tab (rows with the mouse, columns with Shift+Right), deletes the rule proposed from the sheet's
# headers with "Zeile löschen" (confirming the question), inserts the range as a rule with
# "Zell-Bereich einfügen", types the source columns through the rule editor
# box and presses F3. It compares the order lines orderhost printed, the
# rules store's entry and the note with the expected ones beside this script.
# On failure a screenshot stays in WORK (failure.png, or rules.png, the window
# before F3, when the failure shows only after it closed).
# Exit status: 0 passed, 1 failed, 77 skipped (no virtual display programs).
# Usage: window_test.sh BUILD WORK
set -euo pipefail
build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)
test_name="window test"
source "$here/windowharness.sh"

if [ "${3:-}" != --on-display ]; then
  require_programs Xvfb openbox xdotool xwininfo xwd xwdtopnm pnmtoplainpnm pnmtopng sqlite3
  bash "$tools/demo/setup" "$build" "$work" --without-rules --without-link
  # Always a display of its own, never the desktop of the person running it.
  exec env -u DISPLAY "$tools/with-display" bash "$0" "$build" "$work" --on-display
fi

source "$tools/demo/xsteps"
workbook=$work/workbooks/Angebot_Weber.xls

start_host "$build" "$work"

# The caption is the order's address until a workbook is open.
form=$(xs_wait_window 'Weber Industriebedarf' "$host") || fail "the module's window did not show"
xs_activate "$form" || fail "the window did not get the keyboard focus"
# Room for rows 6 to 17 of the sheet without scrolling.
xdotool windowsize --sync "$form" 1000 700

# "Öffnen" is the top panel's first control.
xs_click "$form" 40 20
dialog=$(xs_wait_new_active "$form") || fail "no open dialog"
xs_type "$workbook"
xs_keys Return
xs_wait_gone "$dialog" || fail "the open dialog stayed"
xs_wait_window 'Angebot_Weber\.xls' "$host" >/dev/null || fail "the caption did not name the workbook"
xs_wait_active "$form" || fail "the window did not get the focus back"

# The tab "Inhalt XLS-Datei" is the first below the top panel (41 pixels).
xs_click "$form" 60 53
# The sheet grid: its silver header's top left corner, then its first cell,
# the first white area below and right of it. Rows are 21 pixels high;
# columns are as wide as their texts, at least 40 pixels, so only column A's
# place is known.
read -r gridX gridY < <(xs_until xs_colour_run "$form" 192 192 192 40) || fail "no sheet grid"
read -r cellX cellY < <(xs_until xs_colour_run "$form" 255 255 255 20 "$gridX" "$gridY") || fail "no cells in the sheet grid"
rowCentre() {  # ROW (Excel's row number): a point in column A
  echo $((cellX + 20)) $((cellY + 21 * ($1 - 1) + 10))
}
xs_drag "$form" $(rowCentre 6) $(rowCentre 17)
xs_keys shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right

# Back to the rules. Nothing is stored for the workbook, so it opened with
# the rule proposed from its headers; the person deletes it and inserts the
# marked range instead. The help label's links are underlined in the link
# colour, "Zeile löschen" first and "Zell-Bereich einfügen" last on their
# line.
xs_click "$form" 185 53
read -r _ _ _ linksBottom < <(xs_until xs_colour_box "$form" 0 0 255) || fail "no links on the rules tab"
read -r linkLeft _ linkRight _ < <(xs_colour_box "$form" 0 0 255 0 "$linksBottom" 99999 "$linksBottom")
xs_click "$form" $((linkLeft + 10)) $((linksBottom - 6))
# It is the only rule: the window asks first, "Ja" has the focus.
question=$(xs_wait_new_active "$form") || fail "no question before the only rule goes"
xs_keys Return
xs_wait_gone "$question" || fail "the question stayed"
xs_wait_active "$form" || fail "the window did not get the focus back"
xs_click "$form" $((linkRight - 10)) $((linksBottom - 6))

# The rule grid's first row (the white area below its header) now holds the
# range. Its last visible column, "Ignorien", ends where the row's cells
# end, a scroll bar's width before the grid's right edge.
read -r rowX rowY < <(xs_until xs_colour_run "$form" 255 255 255 20 0 "$((linksBottom + 1))") || fail "no rule grid"
read -r _ _ gridRight _ < <(xs_colour_box "$form" 255 255 255 "$rowX" "$rowY" 99999 "$rowY")
xs_click "$form" $((gridRight - 50)) $((rowY + 9))

# One source per column, typed as a person does: the first key opens the
# rule editor box with that character, Return confirms it; Left goes on to
# the column before (Ignorien, Rabatt, Preis, Langtext, Artn, Bez2, Bez1,
# Einh, Menge, Pos; "-" leaves Rabatt and Bez2 empty). Column names are matched without
# regard to case.
typeRule() {  # TEXT
  xs_keys "${1:0:1}"
  local box
  box=$(xs_wait_new_active "$form") || fail "no editor box for $1"
  if [ ${#1} -gt 1 ]; then xs_type "${1:1}"; fi
  xs_keys Return
  xs_wait_gone "$box" || fail "the editor box stayed"
  xs_wait_active "$form" || fail "the window did not get the focus back"
}
for source in summe - g j d - e c b a; do
  [ "$source" = - ] || typeRule "$source"
  [ "$source" = a ] || xs_keys Left
done
xs_screenshot "$form" "$work/rules.png"

xs_keys F3
status=0
wait "$host" || status=$?
[ "$status" -eq 0 ] || fail "orderhost ended with status $status"

sed -n '/^Order lines/,/^Note/p' "$work/host.log" | grep -v '^Note' >"$work/lines.txt"
diff -u "$here/window/lines.expected" "$work/lines.txt" >&2 || fail "the order lines differ"
sed -n '/^--- rules store entry/,$p' "$work/host.log" | tail -n +2 >"$work/rules.txt"
diff -u "$here/window/rules.expected" "$work/rules.txt" >&2 || fail "the stored rules differ"
# The note keeps its text and gains the workbook's link.
awk '/^Note:/ { on = 1; next } on && /^  / { print; next } { on = 0 }' "$work/host.log" | sed "s|$work|WORK|" >"$work/note.txt"
diff -u "$here/window/note.expected" "$work/note.txt" >&2 || fail "the note differs"
echo "window test: passed"
