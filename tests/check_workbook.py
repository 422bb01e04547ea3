#!/usr/bin/env python3
"""Opens the Excel workbooks of korvanta-cli --xlsx with openpyxl and checks
them against the report and the JSON of the same project: one sheet per
report table named after its heading's number and title, unique, at most 31
characters, cut at a word boundary; the header row bold, frozen and
filtered; numbers as numeric cells that round to the report's text, with the
report's decimals as their format, a cell of several numbers ("+36,5 /
-5,0") over as many columns; each total row the sum of the values above it
and of the JSON; units typeset; the sheets Etaže, Zid (only with a basement
wall) and Projekt holding the values of the JSON; the file's title and
author. A temporary folder that does not exist is no failure.

check_workbook.py CLI WORK_DIR
"""
import json
import math
import os
import re
import sys

import openpyxl

from cli_check import CliCheck

cli, work = sys.argv[1:3]
check = CliCheck(cli, work)
fail, run = check.fail, check.run


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-12)


def report_tables(lines):
    """The tables of the marked-up report lines, each (the heading above it,
    its rows of cells)."""
    tables, current, heading = [], None, ""
    for line in lines:
        if line.startswith("|"):
            if current is None:
                current = []
                tables.append((heading, current))
            current.append(line[1:].split(";"))
        else:
            current = None
            if line.startswith("#"):
                heading = line[3:]
    return tables


def numbers_of(text, separator):
    """The numbers of a report cell, as texts with "." for the separator: one,
    or several joined by " / ", each optionally led by "+"; None for text."""
    parts = [p[1:] if p.startswith("+") else p for p in text.split(" / ")]
    plain = [p.replace(separator, ".", 1) for p in parts]
    if all(re.fullmatch(r"-?\d+(\.\d+)?", p) for p in plain):
        return plain
    return None


def rounds_to(value, text):
    """Whether the value prints as the text with the text's decimals."""
    decimals = len(text.split(".")[1]) if "." in text else 0
    return isinstance(value, (int, float)) and abs(value - float(text)) <= 0.5 * 10 ** -decimals * (1 + 1e-9)


def plain_heading(text):
    for token, char in (("{theta}", "θ"), ("{deg}", "°"), ("{2}", "²"), ("{3}", "³"), ("{Delta}", "Δ")):
        text = text.replace(token, char)
    return text.removeprefix("Prilog ")


with open(os.path.join(work, "basement.kvr"), "wb") as f:
    f.write(b"[Input]\r\nProjectName=Podrum \xe8 [1/2]\r\nHasBasement=1\r\nHb=3\r\nRoofType=1\r\nRoofAngle=10\r\n"
            b"[Layers0]\r\nCount=0\r\n[Layers1]\r\nCount=0\r\n[Layers2]\r\nCount=0\r\n")
cases = {"type 0": ["--type", "0"], "type 2": ["--type", "2"], "basement": ["basement.kvr"]}
for what, args in cases.items():
    for separator in (",", "."):
        book_path = os.path.join(work, "r.xlsx")
        run("--decimal-separator", separator, "--xlsx", book_path, "--json", "r.json", *args)
        lines = run("--decimal-separator", separator, "--lines", "-", *args).stdout.decode().splitlines()
        with open(os.path.join(work, "r.json"), encoding="utf-8") as f:
            doc = json.load(f)
        book = openpyxl.load_workbook(book_path)
        names = book.sheetnames
        tag = f"{what} ({separator})"
        if len(set(n.upper() for n in names)) != len(names) or any(len(n) > 31 for n in names):
            fail(f"{tag}: sheet names not unique or too long: {names}")

        # the report tables, in order, then the three sheets of their own
        tables = report_tables(lines)
        expected_tail = ["Etaže"] + (["Zid"] if doc["Hb"] > 0 else []) + \
            ["Slučajevi", "Kombinacije", "Rezultati", "Projekt"]
        if names[len(tables):] != expected_tail or len(names) != len(tables) + len(expected_tail):
            fail(f"{tag}: sheets {names} for {len(tables)} tables")
            continue
        numbers = 0
        totals = []  # (sheet name, report column, total, sum of the values above)
        for name, (heading, table) in zip(names, tables):
            sheet = book[name]
            # "5.2-1 Smjer θ = 0°": the heading's number, a count, and whole words of its title
            title = plain_heading(heading)
            number, _, rest = title.partition(" ")
            number = number.rstrip(".")
            m = re.fullmatch(r"([0-9A-Z][0-9.]*)(-\d+)?( (.*))?", name)
            if not m or m.group(1) != number or not (rest + " ").replace("/", "-").startswith((m.group(4) or "") + " ") \
                    or re.search(r"[ (,;=-]$", name):
                fail(f"{tag}: sheet {name!r} for the heading {title!r}")
            if sheet.freeze_panes != "A2":
                fail(f"{tag}/{name}: header not frozen ({sheet.freeze_panes})")
            if not sheet.auto_filter.ref or not sheet.auto_filter.ref.startswith("A1:"):
                fail(f"{tag}/{name}: no filter on the header ({sheet.auto_filter.ref})")
            for c, cell in enumerate(sheet[1]):
                if cell.value is not None and not cell.font.b:
                    fail(f"{tag}/{name}: header cell {c} not bold")
            # a column takes as many sheet columns as its cells hold numbers
            width = max(len(row) for row in table)
            spread = [max([len(numbers_of(row[c], separator) or [0]) for row in table[1:] if c < len(row)] + [1])
                      for c in range(width)]
            first = [sum(spread[:c]) for c in range(width)]
            for r, row in enumerate(table[1:], start=2):
                for c, text in enumerate(row):
                    cell = sheet.cell(r, first[c] + 1)
                    parts = numbers_of(text, separator)
                    if parts:
                        for i, plain in enumerate(parts):
                            cell = sheet.cell(r, first[c] + 1 + i)
                            decimals = len(plain.split(".")[1]) if "." in plain else 0
                            numbers += 1
                            if not rounds_to(cell.value, plain):
                                fail(f"{tag}/{name}!{cell.coordinate}: {cell.value!r} for {text!r}")
                            elif cell.number_format != ("0." + "0" * decimals if decimals else "0"):
                                fail(f"{tag}/{name}!{cell.coordinate}: format {cell.number_format} for {text!r}")
                    elif text and not isinstance(cell.value, str):
                        fail(f"{tag}/{name}!{cell.coordinate}: {cell.value!r} for the text {text!r}")
                    elif isinstance(cell.value, str) and ("{" in cell.value or cell.value in ("kN/m2", "st.C", "st.")):
                        fail(f"{tag}/{name}!{cell.coordinate}: not typeset: {cell.value!r}")
            if table[-1][0].startswith("UKUPNO"):
                last = len(table)
                for c, text in enumerate(table[-1]):
                    if numbers_of(text, separator):
                        total = sheet.cell(last, first[c] + 1).value
                        above = [sheet.cell(r, first[c] + 1).value for r in range(2, last)]
                        totals.append((name, c, total, math.fsum(v for v in above if isinstance(v, (int, float)))))
        if numbers < 50:
            fail(f"{tag}: only {numbers} numbers in the report tables")
        # every total the sum of its rows at full precision, and the JSON's
        for name, c, total, above in totals:
            if not math.isclose(total, above, rel_tol=1e-12, abs_tol=1e-9):
                fail(f"{tag}/{name}: total {total!r} of column {c}, the rows sum to {above!r}")
        json_totals = set(doc["gk"][:1] + doc["gk"][2:] + [doc["W"], doc["Fb"]])
        if doc["gk"][1] > 0:
            json_totals.add(doc["gk"][1])
        missing = [t for t in json_totals if not any(close(t, total) for _, _, total, _ in totals)]
        if len(totals) < 5 or missing:
            fail(f"{tag}: {len(totals)} totals, none equal to {missing} of the JSON")
        # the temperature range in two rows, each value a number
        summary = next(book[n] for n, (h, _) in zip(names, tables) if h.startswith("9."))
        rows = {row[0]: row for row in summary.iter_rows(values_only=True)}
        expansion, contraction = rows.get("Temperatura - širenje"), rows.get("Temperatura - skupljanje")
        if not (expansion and contraction and close(expansion[2], doc["dTNexp"]) and
                close(contraction[2], doc["dTNcon"])):
            fail(f"{tag}: the temperature rows {expansion} {contraction}")
        # the file's properties
        version = run("--version").stdout.decode().split()[-1]
        if book.properties.title != doc["Input"]["ProjectName"] or \
                book.properties.creator != "Korvanta Analyzer " + version:
            fail(f"{tag}: title {book.properties.title!r}, author {book.properties.creator!r}")

        # Etaže: the levels from the top, as the JSON has them
        levels = list(book["Etaže"].iter_rows(values_only=True))
        header = levels[0]
        if header[:5] != ("Razina", "z [m]", "W [kN]", "Fi [kN]", "Vi [kN]") or len(header) != 5 + doc["nDir"]:
            fail(f"{tag}/Etaže: header {header}")
        # after the levels, a blank row and a note for each warning on these values
        level_codes = {"wind-height", "wind-hd", "wind-cscd", "seismic-period", "seismic-height"}
        notes = ["Upozorenje: " + w["text"] for w in doc["Warnings"] if w["code"] in level_codes]
        tail = [row[0] for row in levels[1 + doc["nLevels"]:] if row[0] is not None]
        if len(levels) - 1 != doc["nLevels"] + (len(notes) + 1 if notes else 0) or tail != notes:
            fail(f"{tag}/Etaže: {len(levels) - 1} rows for {doc['nLevels']} levels, notes {tail} for {notes}")
        levels = levels[:1 + doc["nLevels"]]
        for row, (i, level) in zip(levels[1:], reversed(list(enumerate(doc["Levels"])))):
            wind = [w["FwLevel"][i] for w in doc["Wind"]]
            values = [level["z"], level["W"], level["F"], level["V"], *wind]
            if row[0] != level["Caption"] or not all(close(a, b) for a, b in zip(row[1:], values)):
                fail(f"{tag}/Etaže: {row} for {level}")
        if "Zid" in names:
            rows = list(book["Zid"].iter_rows(values_only=True))
            keys = ["zWall", "ehG", "uW", "ehQ", "ehAE", "MWallULS", "MWallAE"]
            if len(rows) != 102 or any("[" not in h for h in rows[0]):
                fail(f"{tag}/Zid: {len(rows)} rows, header {rows[0]}")
            for i, row in enumerate(rows[1:]):
                if not all(close(v, doc[k][i]) for v, k in zip(row, keys)):
                    fail(f"{tag}/Zid row {i}: {row}")
                    break
        # Slučajevi: a row per case and level, as the JSON's LoadCases
        rows = list(book["Slučajevi"].iter_rows(min_row=2, values_only=True))
        expected = [(c, j, lv) for c in doc["LoadCases"] for j, lv in enumerate(c["Levels"] or [None])]
        if len(rows) != len(expected):
            fail(f"{tag}/Slučajevi: {len(rows)} rows for {len(expected)}")
        for row, (case, j, level) in zip(rows, expected):
            if row[0] != case["Code"] or row[2] != case["Kind"] or (level is not None and (
                    row[3] != j or not all(close(row[k], level[key]) for k, key in
                                           zip((5, 6, 7, 8), ("Fx", "Fy", "Fz", "Mz"))))):
                fail(f"{tag}/Slučajevi: {row} for {case['Code']} level {j}")
                break
        # Kombinacije: the factors of the JSON, by case code, zero where not named
        rows = list(book["Kombinacije"].iter_rows(values_only=True))
        codes = [c["Code"] for c in doc["LoadCases"]]
        if list(rows[0][3:]) != codes or len(rows) - 1 != len(doc["Combinations"]):
            fail(f"{tag}/Kombinacije: header {rows[0]}, {len(rows) - 1} rows")
        for row, comb in zip(rows[1:], doc["Combinations"]):
            factors = [comb["Factors"].get(code, 0) for code in codes]
            if row[0] != comb["Code"] or not all(close(a, b) for a, b in zip(row[3:], factors)):
                fail(f"{tag}/Kombinacije: {row} for {comb}")
                break
        # Rezultati: the scalar results, with the JSON's values where it has them
        results = {row[1]: row[3] for row in book["Rezultati"].iter_rows(min_row=2, values_only=True)}
        for symbol, key in (("qp", "qp"), ("T1", "T1"), ("Fb", "Fb"), ("NEd", "NEd"), ("Gk", "Gk")):
            if symbol not in results or not close(results[symbol], doc[key]):
                fail(f"{tag}/Rezultati: {symbol} = {results.get(symbol)}, JSON {doc[key]}")
        project = dict(book["Projekt"].iter_rows(min_row=2, values_only=True))
        if project.get("Program", "").split(" ")[:2] != ["Korvanta", "Analyzer"] or \
                doc["Input"]["ProjectName"] not in project.values():
            fail(f"{tag}/Projekt: {project}")

# the library's working files go beside the workbook: a temporary folder
# that does not exist is no failure
book_path = os.path.join(work, "t.xlsx")
env = dict(os.environ, TMPDIR=os.path.join(work, "no-such-folder"))
check.run("--xlsx", book_path, env=env)
if not os.path.exists(book_path):
    fail("no workbook with TMPDIR a folder that does not exist")

# "-" is refused, and a failed write leaves no file
run("--xlsx", "-", status=2)
run("--xlsx", os.path.join(work, "none", "r.xlsx"), status=2)
if os.path.exists(os.path.join(work, "none")):
    fail("a folder was made for a failed workbook")

check.finish()
print("workbooks checked")
