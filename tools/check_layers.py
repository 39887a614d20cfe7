#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a folder above its own.

The order of the folders is tools/layers.txt. Every folder under src/ must be
listed there; a quoted include "folder/File.h" is allowed when folder is the
file's own folder or one listed before it.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
order = []
for line in (root / "tools" / "layers.txt").read_text(encoding="utf-8").splitlines():
    line = line.split("#", 1)[0].strip()
    if line:
        order.append(line.split()[0])
rank = {name: i for i, name in enumerate(order)}

include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
faults = []
src = root / "src"
for folder in sorted(p for p in src.iterdir() if p.is_dir()):
    if folder.name not in rank:
        faults.append(f"src/{folder.name}: folder not listed in tools/layers.txt")
        continue
    for path in sorted(folder.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = include.match(text)
            if not m:
                continue
            target = m.group(1)
            rel = path.relative_to(root)
            if target not in rank:
                faults.append(f"{rel}:{number}: includes from unknown folder '{target}'")
            elif rank[target] > rank[folder.name]:
                faults.append(f"{rel}:{number}: '{folder.name}' includes '{target}', "
                              f"a layer above it")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
