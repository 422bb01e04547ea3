"""The storey load cases of --loads read back with Python's csv module:
for varied projects, every row equals the load case of the JSON written by
the same run, with "." as the decimal point whatever the separator, and
each case's storey forces add up to the totals of the report (Fw, Fb, Gk).

check_loads_csv.py CLI WORK_DIR
"""
import csv
import io
import json
import math
import sys

from cli_check import CliCheck


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-9)


check = CliCheck(sys.argv[1], sys.argv[2])
HEADER = ["level", "z [m]", "case", "Fx [kN]", "Fy [kN]", "Fz [kN]", "Mz [kNm]"]
projects = [
    ["--type", "0"],
    ["--type", "1", "--set", "nFloors=12", "--decimal-separator", ","],
    ["--type", "2", "--set", "RoofType=1", "--set", "RoofAngle=15"],
    ["--type", "0", "--set", "HasBasement=0", "--set", "Altitude=1400"],
]
for n, args in enumerate(projects):
    tag = " ".join(args)
    r = check.run(*args, "--json", f"r{n}.json", "--loads", "-")
    with open(f"{check.work}/r{n}.json", encoding="utf-8") as f:
        doc = json.load(f)
    rows = list(csv.reader(io.StringIO(r.stdout.decode("utf-8"))))
    if rows[0] != HEADER:
        check.fail(f"{tag}: header {rows[0]}")
        continue
    expected = []
    for case in doc["LoadCases"]:
        for level, values in enumerate(case["Levels"]):
            z = 0 if level == 0 else doc["Storeys"][level - 1]["z"]
            expected.append([level, z, case["Code"], values["Fx"], values["Fy"], values["Fz"], values["Mz"]])
    if len(rows) - 1 != len(expected):
        check.fail(f"{tag}: {len(rows) - 1} rows for {len(expected)}")
        continue
    for row, want in zip(rows[1:], expected):
        if "," in "".join(row[3:]) or int(row[0]) != want[0] or row[2] != want[2] or not all(
            close(float(a), b) for a, b in zip([row[1], *row[3:]], [want[1], *want[3:]])
        ):
            check.fail(f"{tag}: row {row} for {want}")
            break
    # the storey forces of each case add up to the report's totals
    sums = {}
    for row in rows[1:]:
        s = sums.setdefault(row[2], [0.0, 0.0, 0.0, 0.0])
        for k in range(4):
            s[k] += float(row[3 + k])
    if not close(sums["G"][2], doc["Gk"]):
        check.fail(f"{tag}: G sums to {sums['G'][2]}, Gk {doc['Gk']}")
    for code in ("Ex+e", "Ey-e"):
        along = sums[code][0] if code[1] == "x" else sums[code][1]
        if not math.isclose(along, doc["Fb"], rel_tol=1e-9):
            check.fail(f"{tag}: {code} sums to {along}, Fb {doc['Fb']}")
    for wind in doc["Wind"]:
        code = f"W{wind['Theta']}+e"
        along = sums[code][0] if wind["Theta"] == 90 else abs(sums[code][1])
        if not math.isclose(along, wind["Fw"], rel_tol=1e-9):
            check.fail(f"{tag}: {code} sums to {along}, Fw {wind['Fw']}")
        if not math.isclose(sums[code][3], wind["Fw"] * wind["b"] / 10, rel_tol=1e-9):
            check.fail(f"{tag}: {code} torsion {sums[code][3]}")
check.finish()
