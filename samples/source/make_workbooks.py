#!/usr/bin/env python3
"""Writes the flat OpenDocument spreadsheets from which LibreOffice and
gnumeric make two of the sample supplier workbooks (see ../make_samples.sh),
and the article table source artikel.csv.

weber.fods: one sheet "Angebot" with a title block, a header row, ten lines
(prices in euro, a length with a unit format, discounts in percent, long
texts) and a sum row below an empty row.
keller.fods: one sheet "Bestellung" in another layout: description first,
delivery dates, no article numbers (the import finds articles by name).
weber.csv: the Weber sheet as a CSV file (";", Windows-1252, numbers as shown).
"""
import csv
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "workbook", "fixtures", "source"))
from make_fods import HEAD, TAIL, date, empty, f, formula, row, s, table  # noqa: E402

from catalog import LINES_KELLER, LINES_WEBER, articles  # noqa: E402

EURO_STYLES = """<office:automatic-styles>
 <number:currency-style style:name="Neuro">
  <number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol>€</number:currency-symbol>
 </number:currency-style>
 <style:style style:name="ceEuro" style:family="table-cell" style:data-style-name="Neuro"/>
</office:automatic-styles>
"""


def weber():
    rows = [
        row(s("Angebot Nr. 2026-1187")),
        row(s("Weber Industriebedarf KG, Mühlenstraße 4, 79098 Freiburg")),
        row(s("Datum"), date("2026-12-10")),
        row(),
        row(s("Pos."), s("Menge"), s("Einheit"), s("Art.-Nr."), s("Bezeichnung"), s("Zusatz"),
            s("Einzelpreis"), s("Rabatt %"), s("Gesamt"), s("Langtext")),
    ]
    first = len(rows) + 1
    for pos, qty, unit, text, extra, artn, price, discount, long_text in LINES_WEBER:
        r = len(rows) + 1
        rows.append(row(f(pos), f(qty), s(unit), s(artn) if artn else empty(), s(text), s(extra),
                        f(price, "ceEuro"), f(discount),
                        formula(f"[.B{r}]*[.G{r}]*(1-[.H{r}]/100)", "float",
                                round(qty * price * (1 - discount / 100), 4)),
                        s(long_text) if long_text else empty()))
    last = len(rows)
    total = sum(qty * price * (1 - discount / 100) for _, qty, _, _, _, _, price, discount, _ in LINES_WEBER)
    rows.append(row())
    rows.append(row(empty(4), s("Summe"), empty(3), formula(f"SUM([.I{first}:.I{last}])", "float", round(total, 4))))
    return HEAD.replace("<office:body>", EURO_STYLES + "<office:body>") + table("Angebot", rows) + TAIL


def german_number(value):
    """A number as a German spreadsheet program shows it without a format."""
    text = repr(round(value, 4))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", ",")


def weber_csv(path):
    """The Weber sheet as a German spreadsheet program saves it as CSV: ";"
    between fields, Windows-1252, the numbers and the date as shown."""
    rows = [["Angebot Nr. 2026-1187"], ["Weber Industriebedarf KG, Mühlenstraße 4, 79098 Freiburg"],
            ["Datum", "10.12.2026"], [],
            ["Pos.", "Menge", "Einheit", "Art.-Nr.", "Bezeichnung", "Zusatz", "Einzelpreis", "Rabatt %", "Gesamt",
             "Langtext"]]
    total = 0
    for pos, qty, unit, text, extra, artn, price, discount, long_text in LINES_WEBER:
        line_total = qty * price * (1 - discount / 100)
        total += line_total
        rows.append([german_number(pos), german_number(qty), unit, artn, text, extra, german_number(price),
                     german_number(discount), german_number(line_total), long_text])
    rows.append([])
    rows.append(["", "", "", "", "Summe", "", "", "", german_number(total)])
    with open(path, "w", encoding="cp1252", newline="") as fh:
        csv.writer(fh, delimiter=";", lineterminator="\r\n").writerows(rows)


def keller():
    rows = [row(s("Bezeichnung"), s("Menge"), s("ME"), s("Preis €"), s("Liefertermin"), s("Bemerkung"))]
    for text, qty, unit, price, when, remark in LINES_KELLER:
        rows.append(row(s(text), f(qty), s(unit), f(price), date(when), s(remark) if remark else empty()))
    return HEAD + table("Bestellung", rows) + TAIL


if __name__ == "__main__":
    out = sys.argv[1]
    with open(os.path.join(out, "weber.fods"), "w", encoding="utf-8") as fh:
        fh.write(weber())
    with open(os.path.join(out, "keller.fods"), "w", encoding="utf-8") as fh:
        fh.write(keller())
    weber_csv(os.path.join(out, "weber.csv"))
    with open(sys.argv[2], "w", encoding="utf-8", newline="") as fh:
        writer = csv.writer(fh, delimiter=";", lineterminator="\n")
        writer.writerow(["ID", "ARTN", "BZK", "VKEU"])
        for number, artn, bzk, price in articles():
            writer.writerow([number, artn, bzk, f"{price:.2f}"])
