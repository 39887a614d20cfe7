#!/usr/bin/env python3
"""The include checker (tools/check_layers.py) on small trees.

Each case plants one file in an otherwise empty tree that holds the real
tools/layers.txt, runs the checker and compares what it says.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CHECKER = ROOT / "tools" / "check_layers.py"

SUITES = """mt_add_test(tst_pure LINK mtcore SOURCES tst_pure.cpp)
mt_add_test(tst_widget LINK mtgui SOURCES tst_widget.cpp Fixture.h)
mt_add_test(tst_whole LINK mtapp SOURCES tst_whole.cpp)
mt_add_test(tst_loader LINK mtapp NO_SOUND_LIBRARY SOURCES tst_loader.cpp)
"""

# (planted file, included folder, the fault it reports or None when clean)
CASES = [
    ("src/console/Group.h", "base", None),
    ("src/console/Group.h", "controls", None),
    ("src/console/Group.h", "audio", "'audio' of mtsound, which mtgui may not use"),
    ("src/controls/Cell.cpp", "audio", "'audio' of mtsound, which mtgui may not use"),
    ("src/app/Root.cpp", "audio", "'audio' of mtsound, which mtapp may not use"),
    ("src/app/Root.cpp", "options", None),
    ("src/audio/Mixer.cpp", "sound", None),
    ("src/route/Rules.cpp", "console", "'console' of mtgui, which mtcore may not use"),
    ("src/route/Rules.cpp", "settings", "'route' includes 'settings', a layer above it"),
    ("src/route/Rules.cpp", "nowhere", "includes from unknown folder 'nowhere'"),
    ("src/unlisted/File.h", None, "src/unlisted: folder not listed in tools/layers.txt"),
    ("tools/faredata/Render.cpp", "display", None),
    ("tools/faredata/Render.cpp", "panel", "'panel' of mtgui, which mtcore may not use"),
    ("tools/panelart/art.cpp", "controls", "'controls' of mtgui, which mtcore may not use"),
    ("bench/board/bench_board.cpp", "audio", None),
    ("tests/area/tst_pure.cpp", "route", None),
    ("tests/area/tst_pure.cpp", "controls", "'controls' of mtgui, which mtcore may not use"),
    ("tests/area/Fixture.h", "controls", None),
    ("tests/area/tst_whole.cpp", "audio", None),
    ("tests/area/tst_loader.cpp", "audio", "'audio' of mtsound, which mtapp may not use"),
    ("tests/area/tst_pure.cpp", "..", "includes from unknown folder '..'"),
    ("tests/area/Helper.h", "base", "includes from src/ but links no library"),
    ("tests/support/Golden.cpp", "base", None),
    ("tests/support/RouteFixture.h", "app", None),
]


def run(tree):
    return subprocess.run([sys.executable, str(CHECKER), str(tree)],
                          capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def tree(self):
        root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        (root / "tools").mkdir()
        shutil.copy(ROOT / "tools" / "layers.txt", root / "tools")
        (root / "src" / "base").mkdir(parents=True)
        (root / "tests" / "area").mkdir(parents=True)
        (root / "tests" / "area" / "CMakeLists.txt").write_text(SUITES)
        return root

    def test_clean_tree_passes(self):
        result = run(self.tree())
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_planted_includes(self):
        for planted, folder, fault in CASES:
            with self.subTest(planted=planted, folder=folder):
                root = self.tree()
                path = root / planted
                path.parent.mkdir(parents=True, exist_ok=True)
                text = "#pragma once\n"
                if folder:
                    text += f'#include "{folder}/Header.h"\n'
                path.write_text(text)
                result = run(root)
                if fault is None:
                    self.assertEqual((result.returncode, result.stdout), (0, ""))
                    continue
                self.assertEqual(result.returncode, 1, result.stdout)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 1, result.stdout)
                where = planted.rsplit("/", 1)[0] if folder is None else f"{planted}:2"
                self.assertTrue(lines[0].startswith(f"{where}: "), lines[0])
                self.assertIn(fault, lines[0])

if __name__ == "__main__":
    unittest.main()
