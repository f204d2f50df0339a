#!/usr/bin/env bash
# Runs `sheetpull --apply` on the samples without a display: the lines the
# demo expects, the report, JSON and CSV output, the exit statuses, and that
# nothing in the database folder, the program folder or the current folder
# changes. Skipped (77) without the sqlite3 program the demo setup needs.
# Usage: apply_test.sh SHEETPULL RULESSTORE SOURCE_DIR WORK_DIR
set -u
sheetpull=$1 rulesstore=$2 source=$3 work=$4
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing"; exit 77; }
samples=$source/samples
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work/cwd"
bash "$source/tools/demo/setup" "$(dirname "$sheetpull")" "$work/demo" >/dev/null || { echo "setup failed"; exit 1; }
db=$work/demo/database
out=$work/out err=$work/err

# What may not change: every file's bytes, size, mode and mtime below the
# database folder, the program folder's list and the current folder.
snapshot() {
  (cd "$db" && find . -printf '%p %s %m %T@\n' | sort && find . -type f -exec md5sum {} + | sort)
  ls -A "$(dirname "$sheetpull")" "$work/cwd"
}
before=$(snapshot)

# run ARGS...: no display, in a scratch folder; stdout in $out, stderr in $err.
run() {
  (cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$sheetpull" "$@") >"$out" 2>"$err"
  status=$?
}
expect_status() {  # CASE STATUS
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2; stderr: $(head -c 300 "$err")"
}

weber=$samples/Angebot_Weber.xls

run --apply "$weber" --articles "$db"
expect_status text 0
diff -u "$samples/Angebot_Weber.expected" <(sed -n '/^Order lines/,/^$/p' "$out" | sed '/^$/d') || fail "text: lines differ"
grep -q '^  1     | Angebot | 17    | ignoriert: Wort «Summe»' "$out" || fail "text: report row of the sum row"
grep -qx 'Zeilen: 10, Artikel gefunden: 7, nicht gefunden: 3, Quellzeilen ignoriert: 2' "$out" || fail "text: summary"

# JSON and CSV carry the same lines; the tax rate takes either decimal point.
for tax in 7.5 7,5; do
  run --apply "$weber" --tax "$tax" --json --articles "$db"
  expect_status "json --tax $tax" 0
  python3 - "$out" <<'PY' || fail "json --tax $tax: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["workbook"].endswith("Angebot_Weber.xls") and len(d["layout"]) == 32, d["layout"]
lines = d["lines"]
assert len(lines) == 10 and d["summary"] == {"lines": 10, "articlesFound": 7, "articlesNotFound": 3, "rowsIgnored": 2,
                                            "linesWithNonNumbers": 0, "numbersConverted": 0}, d["summary"]
assert lines[2]["Bezeichnung1"] == "Gewindestange M10" and lines[2]["SecondField"] == "in Längen zu 1 m geliefert"
assert lines[0]["ID_Artikel"] == "1001" and all(l["Steuer"] == "07,50" for l in lines)
assert d["report"][11] == {"rule": 1, "sheet": "Angebot", "rows": "17", "reason": "ignoriert: Wort «Summe»", "article": ""}
PY
done
run --apply "$weber" --articles "$db" --csv
expect_status csv 0
python3 - "$out" <<'PY' || fail "csv: content"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
assert len(rows) == 11 and rows[0][4] == "Bezeichnung1" and rows[0][-1] == "SecondField", rows[0]
assert rows[4][4] == "Dübel Ø 10 mm" and rows[4][3] == "Pak", rows[4]
PY
grep -q '^Zeilen: 10,' "$err" || fail "csv: the report is not on stderr"

# A CSV workbook, its rules in a store named by --rules; the folder's name
# needs JSON's escapes.
odd=$work/'q"uo\te'
mkdir -p "$odd"
printf 'Pos;Menge;Bezeichnung;Artnr\r\n1;2;Scheibe 8,4;SB-84\r\n2;3;Unbekannt;XX-1\r\n' >"$odd/liste.csv"
printf 'sheet | za | ze | colpos | colstock | colbz1 | colpartn\nliste | 2 | 3 | A | B | C | D\n' >"$work/liste.rules"
"$rulesstore" "$work/liste.txt" "$odd/liste.csv" --set "$work/liste.rules" >/dev/null || fail "rulesstore --set csv"
run --apply "$odd/liste.csv" --articles "$db" --rules "$work/liste.txt" --json
expect_status "csv workbook" 0
python3 - "$out" "$odd/liste.csv" <<'PY' || fail "csv workbook: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["workbook"] == sys.argv[2], d["workbook"]
assert [(l["TColumn-1"], l["Artikelnummer"], l["ID_Artikel"]) for l in d["lines"]] == [("*", "SB-84", "1002"), ("", "XX-1", "")]
assert [r["article"] for r in d["report"]] == ["Artikel gefunden über Artikelnummer", "Artikel nicht gefunden"]
PY

# A pairing set with rulesstore beside the store finds the article the
# lookup did not; removed, the article is not found again.
"$rulesstore" "$work/liste.txt" "$odd/liste.csv" --pair "XX-1=1001" >/dev/null || fail "rulesstore --pair"
pairs=$("$rulesstore" "$work/liste.txt" "$odd/liste.csv" --pairs)
key=$(sed -n '1s/^# layout \([0-9A-F]*\) .*/\1/p' <<<"$pairs")
[ -n "$key" ] && [ "$(tail -n +2 <<<"$pairs")" = "$(printf '# entry %s\nXX-1=1001' "$key")" ] || fail "rulesstore --pairs: $pairs"
run --apply "$odd/liste.csv" --articles "$db" --rules "$work/liste.txt" --json
python3 - "$out" <<'PY' || fail "pairing: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert [(l["TColumn-1"], l["ID_Artikel"]) for l in d["lines"]] == [("*", "1002"), ("*", "1001")], d["lines"]
assert [r["article"] for r in d["report"]] == ["Artikel gefunden über Artikelnummer", "Artikel gefunden über Zuordnung"]
PY
"$rulesstore" "$work/liste.txt" "$odd/liste.csv" --unpair "XX-1" >/dev/null || fail "rulesstore --unpair"
"$rulesstore" "$work/liste.txt" "$odd/liste.csv" --unpair "XX-1" >/dev/null 2>&1 && fail "rulesstore --unpair twice"
run --apply "$odd/liste.csv" --articles "$db" --rules "$work/liste.txt"
grep -q 'Artikel nicht gefunden' "$out" || fail "unpaired: still found"

# Quantities and prices the host cannot read as numbers are reported; with
# --numbers what is certain goes in the regional form.
printf 'Bezeichnung;Menge;Preis\r\nSchraube;ca. 5;12.50\r\nMutter;2 Stk;1,234.50\r\nScheibe;3;7 EUR\r\n' >"$work/preise.csv"
printf 'sheet | za | ze | colbz1 | colstock | coleb\npreise | 2 | 4 | A | B | C\n' >"$work/preise.rules"
"$rulesstore" "$work/preise.txt" "$work/preise.csv" --set "$work/preise.rules" >/dev/null || fail "rulesstore --set preise"
for numbers in plain --numbers; do
  run --apply "$work/preise.csv" --articles "$db" --rules "$work/preise.txt" --json $([ "$numbers" = plain ] || echo --numbers)
  expect_status "numbers $numbers" 0
  python3 - "$out" "$numbers" <<'PY' || fail "numbers $numbers: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
on = sys.argv[2] == "--numbers"
found = [(r["rows"], r["field"], r["value"], r["converted"]) for r in d["report"] if "field" in r]
assert found == [("2", "Menge", "ca. 5", ""), ("2", "Preis", "12.50", "12,50" if on else ""),
                 ("3", "Menge", "2 Stk", "2" if on else ""), ("3", "Preis", "1,234.50", "1234,50" if on else ""),
                 ("4", "Preis", "7 EUR", "7" if on else "")], found
assert [(l["Stueck"], l["Einzelbetrag"]) for l in d["lines"]] == (
    [("ca. 5", "12,50"), ("2", "1234,50"), ("3", "7")] if on else [("ca. 5", "12.50"), ("2 Stk", "1,234.50"), ("3", "7 EUR")])
assert d["summary"]["linesWithNonNumbers"] == (1 if on else 3) and d["summary"]["numbersConverted"] == (4 if on else 0)
PY
done
run --apply "$work/preise.csv" --articles "$db" --rules "$work/preise.txt" --numbers
grep -q '| Menge «ca. 5» ist keine Zahl ' "$out" && grep -q 'Preis «12.50» ist im Format mit Dezimalpunkt, übernommen als «12,50»' "$out" &&
  grep -qx 'Zeilen: 3, .*, Zeilen mit Werten, die keine Zahlen sind: 1, Zahlen umgewandelt: 4' "$out" || fail "numbers: text form"
run --apply "$work/preise.csv" --articles "$db" --rules "$work/preise.txt" --csv
grep -q 'Preis «1,234.50» ist im Format mit Dezimalpunkt und hat Tausendertrennzeichen' "$err" || fail "numbers: csv report"

# A layout without stored rules names its sheets.
run --apply "$samples/Angebot.xls" --articles "$db"
expect_status "unknown layout" 4
[ "$(cat "$err")" = "Für das Layout dieser Arbeitsmappe (Tabellen: Angebot, Konditionen) sind keine Regeln gespeichert." ] ||
  fail "unknown layout: message '$(cat "$err")'"
[ ! -s "$out" ] || fail "unknown layout: printed on stdout"

# With --propose a layout without stored rules takes the rules its headers
# give; a workbook without a table still has none.
run --apply "$samples/Angebot.xls" --articles "$db" --propose --json
expect_status "proposed" 0
python3 - "$out" <<'PY' || fail "proposed: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["rulesSource"] == "proposed" and d["changes"] == [], d["rulesSource"]
assert [(r["sheet"], r["za"], r["ze"], r["colbz1"], r["coleb"]) for r in d["rules"]] == [("Angebot", "5", "9", "D", "G")], d["rules"]
assert len(d["lines"]) == 5 and d["lines"][4]["Bezeichnung1"] == "Montageschiene 41×21", d["lines"]
PY
proposal=$source/tests/import/fixtures/proposal
run --apply "$proposal/no_table_letter.ods" --articles "$db" --propose
expect_status "no table" 4
[ "$(cat "$err")" = "In dieser Arbeitsmappe wurde keine Tabelle mit Spaltenköpfen gefunden." ] ||
  fail "no table: message '$(cat "$err")'"

# Rules stored for one offer follow its columns into the next; a layout that
# lost a column the rules read is refused with status 6 and no lines.
layouts=$work/layouts/Excel.txt
mkdir -p "$work/layouts"
printf 'sheet | za | ze | colpos | colpartn | colbz1 | colstock | coleb\nAngebot | 9 | 20 | A | B | C | D | E\n' >"$work/becker.rules"
"$rulesstore" "$layouts" "$proposal/becker_1.xls" --set "$work/becker.rules" >/dev/null || fail "rulesstore --set becker"
run --apply "$proposal/becker_3.xlsx" --articles "$db" --rules "$layouts" --json
expect_status "adapted" 0
python3 - "$out" <<'PY' || fail "adapted: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["rulesSource"] == "adapted", d["rulesSource"]
assert [(r["za"], r["ze"], r["coleb"]) for r in d["rules"]] == [("11", "40", "F")], d["rules"]
assert d["changes"] == ["Spalte «Preis» jetzt F statt E", "Kopfzeile jetzt Zeile 10 statt 8",
                        "Zeile bis jetzt 40 statt 20"], d["changes"]
assert d["report"][0] == {"rule": None, "sheet": "", "rows": "", "reason": "Regeln angepasst: Spalte «Preis» jetzt F statt E",
                          "article": ""}, d["report"][0]
assert len(d["lines"]) == 30 and d["lines"][29]["Einzelbetrag"] == "0,04", d["lines"][29]
PY
run --apply "$proposal/becker_3.xlsx" --articles "$db" --rules "$layouts"
grep -qx '  Kopfzeile jetzt Zeile 10 statt 8' "$out" && grep -qx 'Rules (adapted):' "$out" || fail "adapted: text form"
run --apply "$proposal/becker_4.xlsx" --articles "$db" --rules "$layouts" --propose
expect_status "refused" 6
[ "$(cat "$err")" = "Die gespeicherten Regeln passen nicht mehr zu dieser Arbeitsmappe: Die Spalte «Art.-Nr.» gibt es nicht mehr." ] ||
  fail "refused: message '$(cat "$err")'"
[ ! -s "$out" ] || fail "refused: printed on stdout"

# Pairings belong to the store entry a workbook's rules come from. Two
# suppliers under the sheet name "Tabelle1": Müller's rules are stored and
# two of his numbers paired; Schmidt's workbook, whose proposed rules have
# no entry yet, can be given no pairing and does not find his own WZ-1180
# through Müller's.
tabelle1=$work/tabelle1/Excel.txt
mkdir -p "$work/tabelle1"
mueller=$proposal/tabelle1_mueller.xlsx schmidt=$proposal/tabelle1_schmidt.xls
printf 'sheet | za | ze | colpartn | colbz1 | colstock | coleb\nTabelle1 | 2 | 6 | A | B | C | D\n' >"$work/mueller.rules"
"$rulesstore" "$tabelle1" "$mueller" --set "$work/mueller.rules" >/dev/null || fail "rulesstore --set mueller"
for pairing in MU-4711=1001 WZ-1180=1002; do
  "$rulesstore" "$tabelle1" "$mueller" --pair "$pairing" >/dev/null || fail "rulesstore --pair $pairing"
done
"$rulesstore" "$tabelle1" "$schmidt" --pair "WZ-1180=1003" >/dev/null 2>"$err" && fail "schmidt: paired without an entry"
grep -q 'no store entry' "$err" || fail "schmidt: no reason given: $(cat "$err")"
run --apply "$mueller" --articles "$db" --rules "$tabelle1" --json
expect_status "mueller paired" 0
python3 - "$out" <<'PY' || fail "mueller paired: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert [l["ID_Artikel"] for l in d["lines"]] == ["1001", "", "", "", ""], d["lines"]
assert d["report"][0]["article"] == "Artikel gefunden über Zuordnung", d["report"][0]
PY
run --apply "$schmidt" --articles "$db" --rules "$tabelle1" --propose --json
expect_status "schmidt proposed" 0
python3 - "$out" <<'PY' || fail "schmidt proposed: content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["rulesSource"] == "proposed" and len(d["lines"]) == 6, d["rulesSource"]
assert d["lines"][0]["Artikelnummer"] == "WZ-1180" and d["lines"][0]["ID_Artikel"] == "", d["lines"][0]
assert all(r["article"] != "Artikel gefunden über Zuordnung" for r in d["report"]), d["report"]
PY

# Rules of a store named by --rules that give no line: the report still prints.
store=$work/other/Excel.txt
mkdir -p "$work/other"
printf 'sheet | za | ze | colbz1 | colcond\nAngebot | 16 | 17 | E | Summe\nFehlt | 1 | 2 | A |\n' >"$work/other/rules.txt"
"$rulesstore" "$store" "$weber" --set "$work/other/rules.txt" >/dev/null || fail "rulesstore --set"
run --apply "$weber" --articles "$db" --rules "$store"
expect_status "no line" 5
grep -qx 'Order lines: 0' "$out" && grep -q 'Tabelle «Fehlt» gibt es nicht' "$out" || fail "no line: report missing"
[ "$(cat "$err")" = "Es wurden keine Positionen übernommen. Die Positionen des Auftrags bleiben unverändert." ] ||
  fail "no line: message '$(cat "$err")'"

# Failures with their status: what cannot be read, and bad command lines
# (the usage text on stderr, nothing on stdout).
while IFS='|' read -r expected name args; do
  eval "set -- $args"
  run "$@"
  expect_status "$name" "$expected"
  [ ! -s "$out" ] || fail "$name: printed on stdout"
  [ "$expected" -ne 1 ] || grep -q '^usage: sheetpull --apply' "$err" || fail "$name: no usage text"
done <<CASES
2|missing workbook|--apply "$work/none.xls" --articles "$db"
3|missing article table|--apply "$weber" --articles "$work/none"
4|missing rules file|--apply "$weber" --articles "$db" --rules "$work/none.txt"
1|no workbook|--apply
1|no articles|--apply "$weber"
1|unknown option|--apply "$weber" --articles "$db" --bogus
1|bad tax|--apply "$weber" --articles "$db" --tax 19%
1|tax out of range|--apply "$weber" --articles "$db" --tax 101
1|json and csv|--apply "$weber" --articles "$db" --json --csv
1|option twice|--apply "$weber" --articles "$db" --articles "$db"
1|numbers twice|--apply "$weber" --articles "$db" --numbers --numbers
CASES

run --help
expect_status help 0
grep -q '^  4  no rules are stored' "$out" && grep -q '^  6  the stored rules no longer fit' "$out" &&
  grep -q '^  --numbers ' "$out" ||
  fail "help: exit statuses missing"

[ "$(snapshot)" = "$before" ] || fail "a run changed the database, program or current folder"
[ "$failures" -eq 0 ] && echo "apply_test: all passed"
exit $((failures > 0))
