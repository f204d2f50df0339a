#!/usr/bin/env bash
# The module's window as a person sees it on a 1280 × 800 screen, at its
# designed size and maximised. orderhost hands over the sample order with no
# workbook linked and no rules stored; the test opens the offer in the
# "Öffnen" dialog, so the window shows its rules proposed from the headers.
# At each size it keeps a screenshot in WORK of every tab (sheet, rules, the
# result after "Prüfen"), of the rule editor box and of the open dialog
# (default-*.png, maximised-*.png; default-empty.png before the workbook) for
# a person to look at, and checks what the pictures and the window manager
# can tell: every window lies within the screen, the maximised window fills
# the work area, and "Übernehmen" at the bottom right ends inside the window.
# "Übernehmen" (F3) ends the run with the sample's order lines.
# Exit status: 0 passed, 1 failed, 77 skipped (no virtual display programs).
# Usage: window_shots_test.sh BUILD WORK
set -euo pipefail
build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)
test_name="window shots test"
source "$here/windowharness.sh"
samples=$(cd "$here/../../samples" && pwd)

if [ "${3:-}" != --on-display ]; then
  require_programs Xvfb openbox xdotool xwininfo xprop xwd xwdtopnm pnmtoplainpnm pnmtopng ppmhist sqlite3
  bash "$tools/demo/setup" "$build" "$work" --without-rules --without-link
  # The programs run from a folder of the test's own, so the window opens at
  # its designed size, not at one other runs stored beside the build's.
  mkdir -p "$work/programs/bin"
  for program in bin/orderhost bin/relayhost bin/sheetpull tools/rulesstore; do
    ln -f "$build/$program" "$work/programs/bin/" 2>/dev/null || cp "$build/$program" "$work/programs/bin/"
  done
  exec env -u DISPLAY "$tools/with-display" bash "$0" "$build" "$work" --on-display
fi

source "$tools/demo/xsteps"
programs=$work/programs

read -r screenWidth screenHeight < <(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
[ "$screenWidth" -eq 1280 ] && [ "$screenHeight" -eq 800 ] || fail "the screen is ${screenWidth}x$screenHeight, not 1280x800"

# frame WINDOW: "LEFT TOP RIGHT BOTTOM" of the window with the window
# manager's frame, in screen pixels (exclusive right and bottom).
frame() {
  local left top width height extents
  read -r left top width height < <(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  # Left, right, top, bottom; none for a window without a frame.
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  set -- ${extents:-0 0 0 0}
  echo $((left - $1)) $((top - $3)) $((left + width + $2)) $((top + height + $4))
}
# on_screen WINDOW WHAT: fails unless the whole of WINDOW lies on the screen.
on_screen() {
  local left top right bottom
  read -r left top right bottom < <(frame "$1")
  if [ "$left" -lt 0 ] || [ "$top" -lt 0 ] || [ "$right" -gt "$screenWidth" ] || [ "$bottom" -gt "$screenHeight" ]; then
    fail "$2 lies at ($left,$top)-($right,$bottom), beyond the ${screenWidth}x$screenHeight screen"
  fi
}
# The pointer where it hovers over nothing that changes under it: the grey
# text of the top panel.
park() {
  xdotool mousemove --sync $(xs_at "$form" 300 30)
}

start_host "$programs" "$work" 120000

# The caption is the order's address until a workbook is open.
form=$(xs_wait_window 'Weber Industriebedarf' "$host") || fail "the module's window did not show"
xs_activate "$form" || fail "the window did not get the keyboard focus"
on_screen "$form" "the window"
park
sleep 1  # nothing to wait for: the window paints its empty preview
xs_screenshot "$form" "$work/default-empty.png"

# open_dialog SIZE: opens the "Öffnen" dialog (the top panel's first
# control) and keeps it in $dialog.
open_dialog() {
  xs_click "$form" 40 20
  dialog=$(xs_wait_new_active "$form") || fail "no open dialog ($1)"
  on_screen "$dialog" "the open dialog ($1)"
  sleep 1  # the folder's files are listed by a thread of their own
  xs_screenshot "$dialog" "$work/$1-open.png"
}
open_dialog default
xs_type "$work/workbooks/Angebot_Weber.xls"
xs_keys Return
xs_wait_gone "$dialog" || fail "the open dialog stayed"
xs_wait_window 'Angebot_Weber\.xls' "$host" >/dev/null || fail "the caption did not name the workbook"
xs_wait_active "$form" || fail "the window did not get the focus back"

# shots SIZE: pictures of the tabs, the rule editor box and the open dialog
# (SIZE-*.png) with the checks they allow.
shots() {
  xs_rules_tab "$form" || fail "no links on the rules tab ($1)"
  read -r _ _ _ linksBottom < <(xs_colour_box "$form" 0 0 255)
  xs_screenshot "$form" "$work/$1-rules.png"

  # The rule editor box on the last source column of the first rule, the
  # white row below the links ("Ignorien" ends a scroll bar's width before
  # the grid's right edge), with a letter typed; Esc leaves the rule as it was.
  read -r rowX rowY < <(xs_until xs_colour_run "$form" 255 255 255 20 0 "$((linksBottom + 1))") || fail "no rule grid ($1)"
  read -r _ _ rowRight _ < <(xs_colour_box "$form" 255 255 255 "$rowX" "$rowY" 99999 "$rowY")
  xs_click "$form" $((rowRight - 50)) $((rowY + 9))
  xs_keys x
  local box
  box=$(xs_wait_new_active "$form") || fail "no editor box ($1)"
  on_screen "$box" "the editor box ($1)"
  xs_screenshot "$box" "$work/$1-editor.png"
  xs_keys Escape
  xs_wait_gone "$box" || fail "the editor box stayed ($1)"
  xs_wait_active "$form" || fail "the window did not get the focus back from the editor box ($1)"

  xs_sheet_tab "$form" || fail "the sheet tab shows no rule's tint ($1)"
  xs_screenshot "$form" "$work/$1-sheet.png"

  xs_result_tab "$form" || fail "F5 did not show the result ($1)"
  xs_wait_active "$form" || fail "the window lost the focus after F5, a message box? ($1)"
  xs_screenshot "$form" "$work/$1-result.png"

  # "Übernehmen": on the middle row of the bottom panel (34 pixels high) the
  # window's last pixel has the panel's colour, as its first has (the
  # progress bar is hidden), and the button's border lies left of it.
  local width height
  read -r width height < <(xwininfo -id "$form" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
  xs_pixels "$form" | awk -v y=$((height - 18)) -v last=$((width - 1)) '
    $2 != y { next }
    $1 == 0 { panel = $3 " " $4 " " $5 }
    $3 " " $4 " " $5 != panel { rightmost = $1 }
    # Reads to the end, so the pipe is never cut.
    END { exit !(rightmost >= last - 60 && rightmost < last) }' ||
    fail "\"Übernehmen\" is cut at the window's right edge ($1)"

  open_dialog "$1"
  xs_keys Escape
  xs_wait_gone "$dialog" || fail "the open dialog stayed ($1)"
  xs_wait_active "$form" || fail "the window did not get the focus back from the open dialog ($1)"
}
shots default

# Maximised as a person does it, by a double-click on the caption; where
# the window manager does not take it, the window is sized to the work area.
read -r _ workTop workWidth workHeight < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4)
read -r captionX captionY < <(xs_at "$form" 100 0)
xdotool mousemove --sync "$captionX" $((captionY - 8)) click --repeat 2 --delay 80 1
maximised() { xprop -id "$form" _NET_WM_STATE | grep MAXIMIZED_VERT | grep -q MAXIMIZED_HORZ; }
if ! xs_until maximised >/dev/null; then
  echo "window shots test: the window manager did not maximise the window; sized to the work area" >&2
  read -r fl fr ft fb < <(xprop -id "$form" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  xdotool windowmove --sync "$form" 0 "$workTop" windowsize --sync "$form" $((workWidth - fl - fr)) $((workHeight - ft - fb))
fi
filled() {
  local left top right bottom
  read -r left top right bottom < <(frame "$form")
  [ $((right - left)) -eq "$workWidth" ] && [ $((bottom - top)) -eq "$workHeight" ]
}
xs_until filled >/dev/null || fail "the maximised window does not fill the ${workWidth}x$workHeight work area: $(frame "$form")"
on_screen "$form" "the maximised window"
xs_wait_active "$form" || fail "the maximised window lost the focus"
shots maximised

xs_keys F3
status=0
wait "$host" || status=$?
[ "$status" -eq 0 ] || fail "orderhost ended with status $status"
sed -n '/^Order lines/,/^Note/p' "$work/host.log" | grep -v '^Note' >"$work/lines.txt"
diff -u "$samples/Angebot_Weber.expected" "$work/lines.txt" >&2 || fail "the order lines differ"
echo "window shots test: passed; screenshots in $work"
