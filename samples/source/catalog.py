"""The sample supplier lines and the host's article table, in one place, so
that the workbooks and the article table agree on what matches.

Each line: (position, quantity, unit, description, addition, article number,
price, discount, long text). An article number or description that the
article table holds is found by the import; the others stay unmatched.
"""

LINES_WEBER = [
    (1, 250, "Stk", "Sechskantschraube M8x40", "DIN 933, verzinkt", "SK-M8-40", 0.18, 5,
     "Festigkeitsklasse 8.8, galvanisch verzinkt"),
    (2, 250, "Stk", "Scheibe 8,4", "DIN 125, verzinkt", "SB-84", 0.03, 5, ""),
    (3, 12.5, "m", "Gewindestange M10", "Stahl 4.8", "GS-M10", 2.45, 0, "in Längen zu 1 m geliefert"),
    (4, 4, "Pak", "Dübel Ø 10 mm", "Nylon, 50 Stück", "DU-10", 6.9, 10, ""),
    (5, 1, "Stk", "Montageschiene 41×21", "Länge 2 m", "MS-4121", 18.75, 0, "feuerverzinkt, gelocht"),
    (6, 100, "Stk", "Hutmutter M8", "DIN 1587, Edelstahl A2", "HM-M8-A2", 0.42, 5, ""),
    (7, 2, "Rol", "Lochband 12 mm", "Rolle 10 m", "LB-12", 7.8, 0, ""),
    (8, 50, "Stk", "Rahmendübel 10x100", "mit Senkkopfschraube", "RD-10100", 0.95, 10, "für Mauerwerk und Beton"),
    (9, 1, "Stk", "Sonderanfertigung Winkel", "nach Zeichnung 4711", "", 48.0, 0,
     "Zeichnung liegt der Bestellung bei"),
    (10, 3, "Pak", "Holzschraube 5x60", "Torx, 200 Stück", "HS-560", 14.6, 0, ""),
]

LINES_KELLER = [
    ("Kabelkanal 40x60 grau", 20, "m", 4.35, "2027-01-15", "Lieferung an Baustelle Nord"),
    ("Installationsrohr M20", 150, "m", 0.62, "2027-01-15", ""),
    ("Abzweigdose AP 80 mm", 24, "Stk", 2.15, "2027-01-22", "IP55, grau"),
    ("Schalter Aus/Wechsel reinweiß", 12, "Stk", 3.9, "2027-01-22", ""),
    ("Steckdose Schuko reinweiß", 30, "Stk", 3.45, "2027-01-22", "mit erhöhtem Berührungsschutz"),
    ("Mantelleitung NYM-J 3x1,5", 2, "Rol", 64.0, "2027-01-29", "Ring zu 100 m"),
]

# Articles the workbooks refer to; the rest of the table is filler.
KNOWN_ARTICLES = [
    ("SK-M8-40", "Sechskantschraube M8x40 verzinkt", 0.21),
    ("SB-84", "Scheibe 8,4 verzinkt", 0.04),
    ("GS-M10", "Gewindestange M10 1 m", 2.6),
    ("DU-10", "Dübel 10 mm 50 Stück", 7.2),
    ("MS-4121", "Montageschiene 41x21 2 m", 19.9),
    ("RD-10100", "Rahmendübel 10x100", 1.05),
    ("HS-560", "Holzschraube 5x60 Torx 200 Stück", 15.1),
    ("KK-4060", "Kabelkanal 40x60 grau", 4.5),
    ("IR-M20", "Installationsrohr M20", 0.65),
    ("AD-80", "Abzweigdose AP 80 mm", 2.25),
    ("SW-RW", "Schalter Aus/Wechsel reinweiß", 4.1),
    ("NYM-315", "Mantelleitung NYM-J 3x1,5", 66.0),
]

FILLER_ITEMS = ["Schraube", "Mutter", "Scheibe", "Dübel", "Winkel", "Schelle", "Kabelbinder", "Klemme",
                "Leuchte", "Sicherung", "Verteiler", "Muffe"]
FILLER_SIZES = ["M4", "M5", "M6", "M10", "M12", "6 mm", "8 mm", "12 mm", "16 mm", "20 mm", "25 mm",
                "32 mm", "40 mm", "50 mm", "63 mm", "75 mm", "90 mm", "110 mm", "125 mm", "160 mm",
                "200 mm", "250 mm", "300 mm", "400 mm"]
FILLER_FINISH = ["verzinkt", "Edelstahl"]


def articles():
    """(ID, ARTN, BZK, VKEU) rows: the known articles, then about 580 more."""
    rows = []
    for number, (artn, bzk, price) in enumerate(KNOWN_ARTICLES, start=1001):
        rows.append((number, artn, bzk, price))
    number = 2001
    for item in FILLER_ITEMS:
        for size in FILLER_SIZES:
            for finish in FILLER_FINISH:
                code = f"{item[:3].upper()}-{size.replace(' ', '')}-{finish[:2].upper()}"
                price = round(0.05 + (number % 97) * 0.37, 2)
                rows.append((number, code, f"{item} {size} {finish}", price))
                number += 1
    return rows
