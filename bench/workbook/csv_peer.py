"""Peer for the CSV benchmark: Python's csv module reads the file (";"
separated, UTF-8) and writes every field to stdout, tab-separated."""
import csv
import sys

with open(sys.argv[1], encoding="utf-8", newline="") as fh:
    out = sys.stdout
    for row in csv.reader(fh, delimiter=";"):
        out.write("\t".join(row))
        out.write("\n")
