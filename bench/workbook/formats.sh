#!/usr/bin/env bash
# The .xlsx/.ods/.csv benchmark: the 65,000 x 20 sheet of gen_workbook.js,
# saved by LibreOffice as .xlsx (shared strings, deflated), .ods and a UTF-8
# CSV (";"), loaded with every cell's text taken: by xlsdump (whole process,
# all output written) and by the independent readers that are installed:
# SheetJS (sheetjs_peer.js), openpyxl read-only (openpyxl_peer.py), xlsx2csv,
# Python's csv module (csv_peer.py), LibreOffice and gnumeric converting to
# CSV. Prints the best of RUNS wall times and the peak memory of each, and
# the size of the uncompressed sheet XML.
# Usage: bench/workbook/formats.sh BUILD_DIR [WORK_DIR] [RUNS]
#   BUILD_DIR  a release build holding tools/xlsdump
# Needs tools/packages/workbook.dev and the npm package xlsx (NODE_PATH,
# default /work/scratch-workbook/node_modules).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=${2:-$build/workbook-bench}
runs=${3:-3}
export NODE_PATH=${NODE_PATH:-/work/scratch-workbook/node_modules}
mkdir -p "$work/formats" "$work/out"
cd "$work"
if [ ! -s bench.xlsx ]; then
  node --max-old-space-size=8000 "$here/gen_workbook.js" sheetjs.xls bench.xlsx
fi
cd formats
[ -s bench.xlsx ] || soffice --headless --convert-to 'xlsx:Calc MS Excel 2007 XML' ../bench.xlsx >/dev/null 2>&1
[ -s bench.ods ] || soffice --headless --convert-to ods ../bench.xlsx >/dev/null 2>&1
[ -s bench.csv ] || soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' ../bench.xlsx >/dev/null 2>&1

# measure NAME COMMAND...: the best wall time (s) and largest peak RSS of RUNS runs.
measure() {
  local name=$1 best=999999 peak=0 t m figures
  shift
  figures=$(mktemp)
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$figures" "$@" >/dev/null 2>&1 || { echo "  $name failed"; rm -f "$figures"; return; }
    read -r t m <"$figures"
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
    peak=$(( m > peak ? m : peak ))
  done
  rm -f "$figures"
  printf '  %-10s %7.2f s  peak %7.1f MB\n' "$name" "$best" "$(echo "$peak" | awk '{print $1 / 1024}')"
}

python=/usr/bin/python3
for file in bench.xlsx bench.ods bench.csv; do
  echo "== $file: $(stat -c %s "$file") bytes"
  case $file in
    *.xlsx) echo "  sheet XML: $(unzip -p "$file" xl/worksheets/sheet1.xml | wc -c) bytes" ;;
    *.ods) echo "  content XML: $(unzip -p "$file" content.xml | wc -c) bytes" ;;
  esac
  measure xlsdump "$build/tools/xlsdump" "$file"
  measure SheetJS node --max-old-space-size=8000 "$here/sheetjs_peer.js" "$file"
  case $file in
    *.xlsx)
      $python -c 'import openpyxl' 2>/dev/null && measure openpyxl $python "$here/openpyxl_peer.py" "$file"
      command -v xlsx2csv >/dev/null && measure xlsx2csv xlsx2csv "$file" ;;
    *.csv) measure python-csv $python "$here/csv_peer.py" "$file" ;;
  esac
  measure LibreOffice soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir ../out "$file"
  measure gnumeric ssconvert "$file" ../out/gnumeric.txt
done
