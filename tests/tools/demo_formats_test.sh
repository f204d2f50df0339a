#!/usr/bin/env bash
# The sample import end to end with the offer as .xlsx and as .csv instead of
# .xls: orderhost hands over the order whose note links the file, the module
# opens it with the rules stored for its layout (the .xlsx shares the .xls
# layout, the .csv has its own), "Übernehmen" is pressed through the X server,
# and the same ten order lines must arrive (tools/demo/drive checks them).
# Then the .xls once more with the relay killed before "Übernehmen": a new
# relay starts, both programs reconnect, and the lines still arrive.
# Exit status: 0 passed, 1 failed, 77 skipped (no virtual display programs).
# Usage: demo_formats_test.sh BUILD WORK
set -euo pipefail
build=$1
work=$2
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
for program in Xvfb openbox xdotool xwininfo xwd xwdtopnm pnmtoplainpnm pnmtopng sqlite3; do
  if ! command -v "$program" >/dev/null; then
    echo "demo formats test: $program is not installed (tools/bootstrap installs it); skipped"
    exit 77
  fi
done
for run in Angebot_Weber.xlsx Angebot_Weber.csv "Angebot_Weber.xls --kill-relay"; do
  read -r workbook option <<<"$run"
  demo=$work/$workbook
  bash "$tools/demo/setup" "$build" "$demo" --workbook="$workbook"
  if ! env -u DISPLAY "$tools/with-display" bash "$tools/demo/drive" "$build" "$demo" $option >"$demo.log" 2>&1; then
    cat "$demo.log" >&2
    echo "demo formats test: $run failed" >&2
    exit 1
  fi
  echo "demo formats test: $run gave the expected lines"
done
