#!/usr/bin/env python3
"""Writes the rulesstore_fuzz seeds into rulesstore/ beside this script,
following docs/formats/map-csv.md (store form) and grid-stream.md: stores
whose entries hold rule grids of the import's columns, a key used twice, a
store cut inside its last entry, one with LF line ends and the one-entry
example of map-csv.md."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rulesstore")

RULE_FIELDS = ["TColumn-1", "sheet", "za", "ze", "colpos", "colstock", "colunit", "colbz1", "colbz2", "colpartn",
               "collong", "coleb", "colrab", "coltax", "colcond", "ID_Artikel", "intern"]


def quote(text):
    return '"' + text.replace('"', '""') + '"'


def grid_escape(text):
    return text.replace("%", "%%").replace("\0", "%0").replace("\r", "%c").replace("\n", "%n")


def grid_stream(rows):
    lines = ['"@@DATADEF START@@"'] + [quote(name) for name in RULE_FIELDS] + ['"SecondField"', '"@@DATADEF END@@"']
    lines.append("".join(quote(name) + "," for name in RULE_FIELDS) + '"SecondField",')
    for row in rows:
        cells = list(row) + [""] * (len(RULE_FIELDS) - len(row))
        lines.append(",".join(quote(grid_escape(c)) for c in cells) + "," + quote("") + ",")
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def pack(data):
    """Six bits to a character, least significant bit of the first byte first."""
    bits = int.from_bytes(data, "little")
    groups = (4 * len(data) + 2) // 3
    return "".join(chr(32 + ((bits >> (6 * g)) & 63)) for g in range(groups))


def store(entries, eol="\r\n"):
    lines = ['"@@FILE VERSION@@","251"', '"@@TABLEDEF START@@"',
             '"DATA=Blob,0,""DATA"","""",10,Data,"""""',
             '"HASH=String,50,""HASH"","""",50,Data,"""""',
             '"@@INDEXDEF START@@"', '"@@INDEXDEF END@@"', '"@@TABLEDEF END@@"', '"DATA","HASH",']
    lines += [quote(pack(rows)) + "," + quote(key) + "," for key, rows in entries]
    return (eol.join(lines) + eol).encode("cp1252")


PRICES = grid_stream([
    ["d", "Tabelle1", "2", "40", "A", "B", "C", "D", "E,F", "G", "H", "I", "J", "K", "Summe,Übertrag", "", "A=Pos"],
    ["t", "Tabelle2", "5", "", "", "C", "", "D+E", "", "A", "", "F", "", "", "", "4711", ""],
])
ORDER = grid_stream([["*", "Bestellung", "1", "", "B", "C", "", "A", "", "", "", "D", "", "", "", "", ""]])
KEY_A = "AEDFFAC8FC6CE601E2CC335177E04CB3"
KEY_B = "D41D8CD98F00B204E9800998ECF8427E"

SEEDS = {
    "two_layouts.txt": store([(KEY_A, PRICES), (KEY_B, ORDER)]),
    "key_twice.txt": store([(KEY_B, ORDER), (KEY_A, PRICES), (KEY_B, PRICES)]),
    "cut_in_entry.txt": store([(KEY_A, PRICES), (KEY_B, ORDER)])[:-40],
    "lf_line_ends.txt": store([(KEY_A, ORDER)], eol="\n"),
    "one_entry_abc.txt": store([(KEY_B, b"abc")]),
}

for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as fh:
        fh.write(data)
