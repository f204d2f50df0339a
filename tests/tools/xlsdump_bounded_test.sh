#!/usr/bin/env bash
# Runs xlsdump on every workbook of the given folders (fixtures, fuzz corpora
# and their past findings) within 1 GiB of address space: each must end with
# its data (status 0) or an error text (status 1, nothing on standard output),
# never with a signal or out of memory. The 30 s limit detects a hang; it does
# not time the reader. Usage: xlsdump_bounded_test.sh XLSDUMP FOLDER...
# $SP_EMULATOR, when set, runs the program (Wine for a Windows build).
set -u
xlsdump=$1
shift
failures=0 files=0
err=$(mktemp) out=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for folder in "$@"; do
  for file in "$folder"/*; do
    [ -f "$file" ] || continue
    files=$((files + 1))
    if [ -n "${SP_EMULATOR:-}" ]; then
      # Wine itself reserves far more address space than the limit; there
      # only the end (data or error text, no crash, no hang) is checked.
      timeout 30 "$SP_EMULATOR" "$xlsdump" "$file" >"$out" 2>"$err"
    else
      (ulimit -v 1048576 && exec timeout 30 "$xlsdump" "$file") >"$out" 2>"$err"
    fi
    status=$?
    case $status in
      0) ;;
      1) if [ ! -s "$err" ] || [ -s "$out" ]; then
           echo "FAIL: $file: status 1 without an error text alone"; failures=$((failures + 1))
         fi ;;
      *) echo "FAIL: $file: status $status: $(head -c 300 "$err")"; failures=$((failures + 1)) ;;
    esac
  done
done
echo "xlsdump within 1 GiB: $files files, $failures failures"
[ "$files" -gt 0 ] && [ "$failures" -eq 0 ]
