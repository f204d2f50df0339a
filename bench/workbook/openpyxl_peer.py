"""Peer for the .xlsx benchmark: openpyxl in read-only mode reads every
sheet and writes the text of every cell to stdout, tab-separated."""
import sys

import openpyxl

workbook = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
out = sys.stdout
for sheet in workbook.worksheets:
    for row in sheet.iter_rows(values_only=True):
        out.write("\t".join("" if value is None else str(value) for value in row))
        out.write("\n")
