#!/usr/bin/env bash
# Regenerates the sample supplier workbooks and the article table source with
# independent programs: LibreOffice (soffice), gnumeric (ssconvert) and
# SheetJS (the npm package "xlsx"). Our own code writes none of them; the
# scripts in source/ only write the input documents.
# Excel.txt, the stored rules, is written by the project's own rulesstore
# tool from Angebot_Weber.rules and Angebot_Weber_csv.rules.
# Usage: make_samples.sh [NODE_MODULES [BUILD]]  (a folder holding the xlsx
# package; the build folder with tools/rulesstore, default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
node_modules=${1:-/work/scratch-workbook/node_modules}
build=${2:-$here/../build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/source/make_workbooks.py" "$work" "$here/artikel.csv"
cd "$work"
soffice --headless --convert-to 'xls:MS Excel 97' weber.fods >/dev/null 2>&1
cp weber.xls "$here/Angebot_Weber.xls"
soffice --headless --convert-to 'xlsx:Calc MS Excel 2007 XML' weber.fods >/dev/null 2>&1
cp weber.xlsx "$here/Angebot_Weber.xlsx"
cp weber.csv "$here/Angebot_Weber.csv"
soffice --headless --convert-to ods keller.fods >/dev/null 2>&1
ssconvert --export-type=Gnumeric_Excel:excel_biff8 keller.ods "$here/Bestellung_Keller.xls" 2>/dev/null
NODE_PATH="$node_modules" node "$here/make_samples.js"
rm -f "$here/Excel.txt"
"$build/tools/rulesstore" "$here/Excel.txt" "$here/Angebot_Weber.xls" --set "$here/Angebot_Weber.rules" >/dev/null
"$build/tools/rulesstore" "$here/Excel.txt" "$here/Angebot_Weber.csv" --set "$here/Angebot_Weber_csv.rules" >/dev/null
rm -f "$here/Excel.txt.lock"  # the store's lock file, left for the next writer
echo "samples written to $here"
