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

source "$here/measure.sh"
# report NAME COMMAND...: the best wall time and the largest peak memory.
report() {
  local name=$1 figures
  shift
  if ! figures=$(measure "$@"); then
    echo "  $name failed"
    return
  fi
  echo "$figures" | awk -v n="$name" '{printf "  %-10s %7.2f s  peak %7.1f MB\n", n, $1, $2 / 1024}'
}

python=/usr/bin/python3
for file in bench.xlsx bench.ods bench.csv; do
  echo "== $file: $(stat -c %s "$file") bytes"
  case $file in
    *.xlsx) echo "  sheet XML: $(unzip -p "$file" xl/worksheets/sheet1.xml | wc -c) bytes" ;;
    *.ods) echo "  content XML: $(unzip -p "$file" content.xml | wc -c) bytes" ;;
  esac
  report xlsdump "$build/tools/xlsdump" "$file"
  report SheetJS node --max-old-space-size=8000 "$here/sheetjs_peer.js" "$file"
  case $file in
    *.xlsx)
      $python -c 'import openpyxl' 2>/dev/null && report openpyxl $python "$here/openpyxl_peer.py" "$file"
      command -v xlsx2csv >/dev/null && report xlsx2csv xlsx2csv "$file" ;;
    *.csv) report python-csv $python "$here/csv_peer.py" "$file" ;;
  esac
  report LibreOffice soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir ../out "$file"
  report gnumeric ssconvert "$file" ../out/gnumeric.txt
done
