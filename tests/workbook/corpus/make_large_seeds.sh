#!/usr/bin/env bash
# Writes the seeds above 64 KiB of msexcel_fuzz and compound_fuzz with
# independent programs, so that the fuzzers start from files whose workbook
# stream is read in more than one block, whose FAT chains run over several
# FAT sectors and whose shared-string table runs over many CONTINUE records:
# LibreOffice (BIFF8), gnumeric ssconvert (BIFF7) and SheetJS (BIFF8, its own
# container writer). Each is the smallest of its kind whose workbook stream passes 64 KiB.
# Usage: make_large_seeds.sh [NODE_MODULES]   (a folder holding the xlsx package)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
node_modules=${1:-/work/scratch-workbook/node_modules}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A file above 72 KiB: its workbook stream alone then passes 64 KiB.
limit=73728

# The document: N distinct strings beside numbers on one sheet.
fods() {
  PYTHONPATH="$here/../fixtures/source" /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
import make_fods as m
count, out = int(sys.argv[1]), sys.argv[2]
rows = [m.row(m.f(i), m.s(f"Eintrag {i:05d} Größe" if i % 3 else f"Запись {i:05d} Ω")) for i in range(count)]
open(out, "w", encoding="utf-8").write(m.HEAD + m.table("Viele Texte", rows) + m.TAIL)
PY
}

# Grows the string count until the written file passes the limit.
smallest_above() {  # name, writer command (reads $work/doc.fods, writes $work/out.xls)
  local name=$1 count=850
  shift
  while :; do
    fods "$count" "$work/doc.fods"
    rm -f "$work/out.xls"
    "$@"
    if [ "$(stat -c %s "$work/out.xls")" -gt "$limit" ]; then break; fi
    count=$((count + 50))
  done
  echo "$name: $count strings, $(stat -c %s "$work/out.xls") bytes"
  cp "$work/out.xls" "$here/msexcel/$name"
  cp "$work/out.xls" "$here/compound/$name"
}

lo_biff8() {
  (cd "$work" && soffice --headless --convert-to 'xls:MS Excel 97' doc.fods >/dev/null 2>&1 && mv doc.xls out.xls)
}
gnumeric_biff7() {
  (cd "$work" && soffice --headless --convert-to ods doc.fods >/dev/null 2>&1 &&
    ssconvert --export-type=Gnumeric_Excel:excel_biff7 doc.ods out.xls 2>/dev/null)
}
sheetjs_biff8() {
  (cd "$work" && NODE_PATH="$node_modules" node -e '
    const XLSX = require("xlsx");
    const wb = XLSX.readFile("doc.fods");
    XLSX.writeFile(wb, "out.xls", { bookType: "biff8" });')
}

smallest_above lo97_large.xls lo_biff8
smallest_above gnumeric_biff7_large.xls gnumeric_biff7
smallest_above sheetjs_biff8_large.xls sheetjs_biff8
