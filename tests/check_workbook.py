#!/usr/bin/env python3
"""Opens the Excel workbooks of korvanta-cli --xlsx with openpyxl and checks
them against the report and the JSON of the same project: one sheet per
report table with a unique name of at most 31 characters, the header row
bold and frozen, numbers as numeric cells with the report's decimals as
their format, and the sheets Etaže, Zid (only with a basement wall) and
Projekt holding the values of the JSON.

check_workbook.py CLI WORK_DIR
"""
import json
import math
import os
import sys

import openpyxl

from cli_check import CliCheck

cli, work = sys.argv[1:3]
check = CliCheck(cli, work)
fail, run = check.fail, check.run


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-12)


def report_tables(lines):
    """The tables of the marked-up report lines, each a list of rows of cells."""
    tables, current = [], None
    for line in lines:
        if line.startswith("|"):
            if current is None:
                current = []
                tables.append(current)
            current.append(line[1:].split(";"))
        else:
            current = None
    return tables


with open(os.path.join(work, "basement.kvr"), "wb") as f:
    f.write(b"[Input]\r\nProjectName=Podrum \xe8 [1/2]\r\nHasBasement=1\r\nHb=3\r\nRoofType=1\r\nRoofAngle=10\r\n")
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
        expected_tail = ["Etaže"] + (["Zid"] if doc["Hb"] > 0 else []) + ["Projekt"]
        if names[len(tables):] != expected_tail or len(names) != len(tables) + len(expected_tail):
            fail(f"{tag}: sheets {names} for {len(tables)} tables")
            continue
        numbers = 0
        for name, table in zip(names, tables):
            sheet = book[name]
            if sheet.freeze_panes != "A2":
                fail(f"{tag}/{name}: header not frozen ({sheet.freeze_panes})")
            for c, cell in enumerate(sheet[1]):
                if cell.value is not None and not cell.font.b:
                    fail(f"{tag}/{name}: header cell {c} not bold")
            for r, row in enumerate(table[1:], start=2):
                for c, text in enumerate(row, start=1):
                    cell = sheet.cell(r, c)
                    plain = text.replace(separator, ".", 1)
                    is_number = plain.lstrip("-").replace(".", "", 1).isdigit() and not plain.endswith(".")
                    if is_number:
                        decimals = len(plain.split(".")[1]) if "." in plain else 0
                        numbers += 1
                        if not isinstance(cell.value, (int, float)) or not close(cell.value, float(plain)):
                            fail(f"{tag}/{name}!{cell.coordinate}: {cell.value!r} for {text!r}")
                        elif cell.number_format != ("0." + "0" * decimals if decimals else "0"):
                            fail(f"{tag}/{name}!{cell.coordinate}: format {cell.number_format} for {text!r}")
                    elif text and not isinstance(cell.value, str):
                        fail(f"{tag}/{name}!{cell.coordinate}: {cell.value!r} for the text {text!r}")
                    elif isinstance(cell.value, str) and "{" in cell.value:
                        fail(f"{tag}/{name}!{cell.coordinate}: not typeset: {cell.value!r}")
        if numbers < 50:
            fail(f"{tag}: only {numbers} numbers in the report tables")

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
        project = dict(book["Projekt"].iter_rows(min_row=2, values_only=True))
        if project.get("Program", "").split(" ")[:2] != ["Korvanta", "Analyzer"] or \
                doc["Input"]["ProjectName"] not in project.values():
            fail(f"{tag}/Projekt: {project}")

# "-" is refused, and a failed write leaves no file
run("--xlsx", "-", status=2)
run("--xlsx", os.path.join(work, "none", "r.xlsx"), status=2)
if os.path.exists(os.path.join(work, "none")):
    fail("a folder was made for a failed workbook")

check.finish()
print("workbooks checked")
