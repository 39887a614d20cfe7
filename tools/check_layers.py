#!/usr/bin/env python3
"""Fails when a file includes a header it may not.

tools/layers.txt holds the rules. Under src/, every folder must be listed
there, and a quoted include "folder/File.h" is allowed when folder is the
file's own folder or one listed before it, and belongs to the file's own
library or to one that library uses. tools/, bench/ and tests/ may include
the folders of the libraries they link: the `links` lines, and for a test
suite the LINK of its mt_add_test() in tests/*/CMakeLists.txt.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
SUITE = re.compile(r"mt_add_test\(([^)]*)\)", re.S)
OUTSIDE = ("tools", "bench", "tests")
SOURCES = (".h", ".cpp")


def read_rules(root):
    """The folders in order with their libraries, the uses and the links."""
    library, uses, links = {}, {}, {}
    for line in (root / "tools" / "layers.txt").read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "uses":
            uses[words[1].rstrip(":")] = set(words[2:])
        elif words[0] == "links":
            links[words[1].rstrip("/")] = set(words[2:])
        else:
            library[words[0]] = words[1] if len(words) > 1 else None
    return library, uses, links


def reachable(libraries, uses):
    """The libraries given and every library they use, directly or not."""
    seen, todo = set(), list(libraries)
    while todo:
        lib = todo.pop()
        if lib not in seen:
            seen.add(lib)
            todo.extend(uses.get(lib, ()))
    return seen


def suite_links(root):
    """Each test suite's source files, relative to root, with its LINK."""
    found = {}
    for cmake in sorted((root / "tests").glob("*/CMakeLists.txt")):
        for call in SUITE.finditer(cmake.read_text(encoding="utf-8")):
            words = call.group(1).split()
            if "LINK" not in words[:-1]:
                continue
            libs = {words[words.index("LINK") + 1]}
            if "mtapp" in libs and "NO_SOUND_LIBRARY" not in words:
                libs.add("mtsound")  # as tests/CMakeLists.txt links them
            for word in words:
                if word.endswith(SOURCES):
                    path = (cmake.parent / word).resolve().relative_to(root)
                    found.setdefault(path.as_posix(), set()).update(libs)
    return found


def includes(path):
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = INCLUDE.match(text)
        if m:
            yield number, m.group(1)


def check(root):
    library, uses, links = read_rules(root)
    rank = {name: i for i, name in enumerate(library)}
    faults = []

    def allowed(rel, number, target, libs):
        if target not in library:
            faults.append(f"{rel}:{number}: includes from unknown folder '{target}'")
            return False
        if library[target] not in reachable(libs, uses):
            faults.append(f"{rel}:{number}: includes '{target}' of {library[target]}, "
                          f"which {' '.join(sorted(libs))} may not use")
            return False
        return True

    src = root / "src"
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in rank:
            faults.append(f"src/{folder.name}: folder not listed in tools/layers.txt")
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCES:
                continue
            rel = path.relative_to(root).as_posix()
            for number, target in includes(path):
                if not allowed(rel, number, target, {library[folder.name]}):
                    continue
                if rank[target] > rank[folder.name]:
                    faults.append(f"{rel}:{number}: '{folder.name}' includes '{target}', "
                                  f"a layer above it")

    suites = suite_links(root)
    for top in OUTSIDE:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCES:
                continue
            rel = path.relative_to(root).as_posix()
            libs = suites.get(rel)
            if libs is None:
                owner = max((p for p in links if rel == p or rel.startswith(p + "/")),
                            key=len, default=None)
                libs = links.get(owner)
            lines = list(includes(path))
            if libs is None:
                if lines:
                    faults.append(f"{rel}:{lines[0][0]}: includes from src/ but links no "
                                  f"library (tools/layers.txt, or LINK in its mt_add_test)")
                continue
            for number, target in lines:
                allowed(rel, number, target, libs)
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
