#!/usr/bin/env bash
# Runs xlsdump on the workbook fixtures and checks output, error text and
# exit status. Usage: xlsdump_test.sh XLSDUMP FIXTURE_FOLDER EXPECTED_FOLDER
set -u
xlsdump=$1 fixtures=$2 expected=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# run FILE...: runs xlsdump, leaving stdout in $out, stderr in $err, status in $status
# $SP_EMULATOR, when set, runs the program (Wine for a Windows build).
run() { ${SP_EMULATOR:+"$SP_EMULATOR"} "$xlsdump" "$@" >"$out" 2>"$err"; status=$?; }

for name in lo97_content sheetjs_biff2 lo97_dates1904 sheetjs_units; do
  run "$fixtures/$name.xls"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  diff -u "$expected/$name.txt" "$out" || fail "$name: output differs"
done

check_failure() {  # FILE MESSAGE
  run "$1"
  [ "$status" -eq 1 ] || fail "$1: exit status $status, expected 1"
  [ ! -s "$out" ] || fail "$1: printed on standard output"
  [ "$(cat "$err")" = "$2" ] || fail "$1: error text '$(cat "$err")', expected '$2'"
}
check_failure "$fixtures/lo97_encrypted.xls" "Could not read the password protected file"
check_failure "$fixtures/does-not-exist.xls" "File is not exists."
check_failure "$xlsdump" "Das Dateiformat von $xlsdump wird nicht unterstützt."

# The other formats of the same document print the same.
for name in lo_content.xlsx lo_content.ods; do
  run "$fixtures/$name"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  diff -u "$expected/lo97_content.txt" "$out" || fail "$name: output differs"
done
run "$fixtures/lo_content_utf8.csv"
[ "$status" -eq 0 ] && grep -q '^# sheet 0 "lo_content_utf8" 40x256$' "$out" || fail "csv: status $status or output"
# --formatted: each number as its format shows it, in all three formats;
# without it, the plain texts.
for name in lo97_formatted.xls lo_formatted.xlsx lo_formatted.ods; do
  run --formatted "$fixtures/$name"
  [ "$status" -eq 0 ] || fail "$name --formatted: exit status $status"
  diff -u "$expected/lo97_formatted.txt" "$out" || fail "$name --formatted: output differs"
done
# The three formats of the content document agree formatted as well.
run --formatted "$fixtures/lo97_content.xls"
formatted_xls=$(cat "$out")
grep -q '^B5	12,50 mm$' "$out" && grep -q '^D4	08:30$' "$out" || fail "lo97_content.xls --formatted: texts"
for name in lo_content.xlsx lo_content.ods; do
  run --formatted "$fixtures/$name"
  [ "$(cat "$out")" = "$formatted_xls" ] || fail "$name --formatted differs from the .xls"
done
run "$fixtures/lo97_formatted.xls"
grep -q '^A1	471$' "$out" && grep -q '^A3	0,125$' "$out" || fail "lo97_formatted.xls: plain texts"
run --help
[ "$status" -eq 0 ] && grep -q '^usage: xlsdump \[--formatted\] FILE' "$out" || fail "--help"
run
[ "$status" -eq 2 ] || fail "no argument: status $status"
run --formatted
[ "$status" -eq 2 ] || fail "--formatted without a file: status $status"

[ "$failures" -eq 0 ] && echo "xlsdump: all checks passed"
exit $((failures > 0))
