#!/usr/bin/env python3
"""Checks the --json and --jsonl results of korvanta-cli against the schema
shipped with the program, for the three typical buildings and projects that
vary what the record holds (roof shapes, storeys, a basement, notes outside
the limits of the simplified rules, a Windows-1250 file), and a batch with
every kind of line. Beyond the schema: the arrays hold the entries in use,
the texts are typeset, and "Input" names every field the project file has.

check_results_schema.py CLI SCHEMA DATA_DIR WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

import jsonschema

from cli_check import CliCheck

cli, schema_path, data, work = sys.argv[1:5]
check = CliCheck(cli, work)
fail = check.fail
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft7Validator.check_schema(schema)
results_validator = jsonschema.Draft7Validator(schema)
line_validator = jsonschema.Draft7Validator(
    {"$ref": "#/definitions/JsonlLine", "definitions": schema["definitions"]})


def run(*args, status=0):
    return check.run(*args, status=status).stdout.decode("utf-8")  # raises on invalid UTF-8


def project(name, entries):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(("[Input]\r\n" + "".join(f"{k}={v}\r\n" for k, v in entries.items())
                 + "".join(f"[Layers{k}]\r\nCount=0\r\n" for k in range(3))).encode("cp1250"))
    return path


def check_document(doc, what):
    for error in results_validator.iter_errors(doc):
        fail(f"{what}: {'/'.join(map(str, error.absolute_path))}: {error.message[:200]}")
    if not isinstance(doc, dict) or "Wind" not in doc:
        return
    if len(doc["Wind"]) != doc["nDir"] or len(doc["Levels"]) != doc["nLevels"]:
        fail(f"{what}: arrays longer than their counts")
    for w in doc["Wind"]:
        if len(w["WallZones"]) != w["nWall"] or len(w["RoofZones"]) != w["nRoof"] or \
                len(w["FwLevel"]) != doc["nLevels"]:
            fail(f"{what}: zones or FwLevel of {w['Theta']} not as counted")
    if (len(doc["zWall"]) == 101) != (doc["Hb"] > 0):
        fail(f"{what}: wall stations with Hb = {doc['Hb']}")
    texts = json.dumps({k: v for k, v in doc.items() if k != "Input"}, ensure_ascii=False)
    if "{" in texts.replace("{\"", "").replace("{}", ""):
        fail(f"{what}: a symbol token left in a text")


cases = {
    "type 0": ["--type", "0"],
    "type 1": ["--type", "1"],
    "type 2": ["--type", "2"],
    "monopitch": [project("mono.kvr", {"RoofType": 1, "RoofAngle": 10, "nFloors": 2})],
    "one storey, basement": [project("basement.kvr", {"nFloors": 1, "HasBasement": 1, "Hb": 3, "hw": 1.5})],
    "40 storeys": ["--type", "1", project("tall.kvr", {"nFloors": 40, "BuildType": 1})],
    "outside the limits": [os.path.join(data, "tower.kvr")],
    "Windows-1250": [os.path.join(data, "windows1250.kvr")],
}
basement_seen = monopitch_seen = False
version = run("--version").split()[-1]
codes_seen = set()
for what, args in cases.items():
    for separator in (",", "."):
        doc = json.loads(run("--decimal-separator", separator, "--json", "-", *args))
        check_document(doc, f"{what} ({separator})")
    if doc.get("ProgramVersion") != version:
        fail(f"{what}: ProgramVersion {doc.get('ProgramVersion')!r}, --version says {version}")
    codes_seen |= {w["code"] for w in doc.get("Warnings", [])}
    basement_seen |= doc.get("Hb", 0) > 0
    monopitch_seen |= doc.get("nDir") == 3
    # the input echoed is the project file's: saved and computed again, the same results
    saved = os.path.join(work, "again.kvr")
    run("--save", saved, *args)
    again = json.loads(run("--decimal-separator", ".", "--json", "-", saved))
    # a file written by hand lacks keys, which are named; the one saved lacks none
    doc["Warnings"] = [w for w in doc["Warnings"] if w["code"] != "missing-keys"]
    if again != doc:
        fail(f"{what}: the saved project gives other results")
    with open(saved, "rb") as f:
        text = f.read().decode("cp1250", errors="replace")
    keys = [line.split("=", 1)[0] for line in text.split("[Input]")[1].split("[Layers0]")[0].split("\r\n") if "=" in line]
    if keys != [k for k in doc["Input"] if k != "Layers"]:
        fail(f"{what}: Input keys {list(doc['Input'])[:5]}... differ from the project file's {keys[:5]}...")
if not basement_seen or not monopitch_seen:
    fail("the cases do not cover a basement wall and a monopitch roof")
# the schema lists every note code, and the tower gives each of them
listed = set(schema["definitions"]["Warning"]["properties"]["code"]["enum"])
if codes_seen != listed:
    fail(f"note codes seen {sorted(codes_seen)}, listed {sorted(listed)}")

# A batch: ok, invalid and unreadable lines, one file named in another encoding.
bad = project("bad.kvr", {"qBeh": 0.5})
odd = os.path.join(work.encode(), b"ku\xe6a.kvr")
shutil.copy(os.path.join(data, "windows1250.kvr"), odd.decode(errors="surrogateescape"))
alike = os.path.join(work.encode(), b"ku\xe7a.kvr")  # reads as the one before it, and does not exist
r = subprocess.run([cli, "--jsonl", "-", "-j", "2", os.path.join(data, "tower.kvr"), bad, odd, alike, "none.kvr"],
                   capture_output=True, cwd=work)
if r.returncode != 2:
    fail(f"--jsonl: exit {r.returncode}")
lines = r.stdout.decode("utf-8").splitlines()
statuses = []
for i, line in enumerate(lines):
    item = json.loads(line)
    statuses.append(item["status"])
    for error in line_validator.iter_errors(item):
        fail(f"--jsonl line {i}: {'/'.join(map(str, error.absolute_path))}: {error.message[:200]}")
    if item["status"] == "ok":
        check_document(item["results"], f"--jsonl line {i}")
if statuses != ["ok", "invalid", "ok", "unreadable", "unreadable"]:
    fail(f"--jsonl statuses {statuses}")
# Names that are not UTF-8 read alike in "file"; "file_bytes" gives each as it was.
items = [json.loads(line) for line in lines]
if items[2]["file"] != items[3]["file"] or "\ufffd" not in items[2]["file"]:
    fail(f"--jsonl: \"file\" of the names that are not UTF-8: {items[2]['file']!r}, {items[3]['file']!r}")
names = [bytes.fromhex(item["file_bytes"]) if "file_bytes" in item else None for item in items]
if names != [None, None, odd, alike, None]:
    fail(f"--jsonl: \"file_bytes\" {[item.get('file_bytes') for item in items]}")

check.finish()
print(f"{len(cases) * 2} documents and {len(lines)} lines valid")
