#!/usr/bin/env python3
"""The include check (scripts/check-includes.py) on small trees, with the checkout's library table."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "check-includes.py")
FIXTURE = os.path.join(SOURCE_DIR, "tests", "fixtures", "include-check")


def run_check(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


# (what it shows, the file checked, its third line, whether the check passes). Every tree also holds
# one file in each library folder and in tools/, so folders exist as in the checkout.
CASES = [
    ("the engine reaches its own subsystems", "engine/core/A.cpp", '#include "engine/model/B.h"', True),
    ("ar/engine is engine code", "engine/core/A.cpp", '#include "ar/engine/B.h"', True),
    ("the engine may not reach the platform", "engine/core/A.h", '#include "platform/replay/P.h"', False),
    ("nor the screens", "ar/engine/A.cpp", '#include "ui/V.h"', False),
    ("nor a tool", "engine/input/A.cpp", '#include "tools/walk-simulator/W.h"', False),
    ("angled includes count", "engine/core/A.cpp", "#  include <api/ZLVSite.h>", False),
    ("a path from the file's folder counts", "engine/core/A.cpp", '#include "../../api/Gone.h"', False),
    ("a file beside the including one is its own", "engine/core/A.cpp", '#include "Local.h"', True),
    ("a commented-out include is no include", "engine/core/A.cpp", '// #include "api/ZLVSite.h"', True),
    ("headers of dependencies are not ours", "engine/core/A.cpp", "#include <nlohmann/json.hpp>", True),
    ("the platform uses the engine", "platform/replay/A.cpp", '#include "engine/core/C.h"', True),
    ("but not the public interface", "platform/device/A.cpp", '#include "api/ZLVSite.h"', False),
    ("nor its own drawing services", "platform/replay/A.cpp", '#include "platform/ui/L.h"', False),
    ("which reach the platform", "platform/map/A.cpp", '#include "platform/replay/P.h"', True),
    ("but not the public interface", "platform/ui/A.cpp", '#include "api/ZLVSite.h"', False),
    ("the public interface reaches engine and platform", "ar/api/A.cpp", '#include "platform/ar/S.h"', True),
    ("but not the screens", "api/A.cpp", '#include "ar/view/V.h"', False),
    ("the screens reach everything", "ar/view/A.cpp", '#include "platform/map/M.h"', True),
    ("a folder of no library is out of reach", "api/A.cpp", '#include "ar/Shared.h"', False),
    ("programs are not checked", "tests/engine/ATest.cpp", '#include "ui/V.h"', True),
    ("nor tools", "tools/walk-simulator/A.h", '#include "engine/core/Local.h"', True),
    ("an example reaches the public interface", "examples/A.cpp", '#include "api/ZLVSite.h"', True),
    ("and the platform", "examples/sample/A.cpp", '#include "platform/replay/P.h"', True),
    ("and a tool's plain header", "examples/A.cpp", '#include "tools/walk-simulator/W.h"', True),
    ("but not the engine", "examples/sample/A.cpp", '#include "engine/core/Local.h"', False),
    ("nor augmented reality's engine side", "examples/A.h", '#include <ar/engine/B.h>', False),
]

TREE_FILES = ["engine/core/Local.h", "platform/replay/P.h", "platform/ui/L.h", "ui/V.h",
              "ar/view/V.h", "api/ZLVSite.h", "tools/walk-simulator/W.h"]


class CheckIncludesTest(unittest.TestCase):
    def test_each_library_reaches_only_what_it_links(self):
        for what, path, line, passes in CASES:
            with self.subTest(what, path=path, line=line), tempfile.TemporaryDirectory() as root:
                for tree_file in TREE_FILES + [path]:
                    os.makedirs(os.path.dirname(os.path.join(root, tree_file)), exist_ok=True)
                    with open(os.path.join(root, tree_file), "w", encoding="utf-8") as out:
                        out.write("#pragma once\n\n" + (line + "\n" if tree_file == path else ""))
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if passes else 1, result.stderr)
                if not passes:
                    # Names the file and the line, and nothing else.
                    self.assertIn(f"{path}:3: ", result.stderr)
                    self.assertEqual(result.stderr.count(": includes "), 1, result.stderr)

    def test_an_example_reaching_the_engine_through_headers_fails(self):
        # (what it shows, the files with their includes, the lines the check names or none when it passes)
        cases = [
            ("a tool's header that includes the engine",
             {"examples/A.cpp": ['#include "tools/walk-simulator/W.h"'],
              "tools/walk-simulator/W.h": ['#include "engine/core/Local.h"']},
             ["tools/walk-simulator/W.h:3: ", "reached from examples/A.cpp"]),
            ("two headers deep, through the example's own header",
             {"examples/sample/A.cpp": ['#include "examples/sample/A.h"'],
              "examples/sample/A.h": ['#include "tools/walk-simulator/W.h"'],
              "tools/walk-simulator/W.h": ['#include "engine/core/Local.h"']},
             ["tools/walk-simulator/W.h:3: ", "reached from examples/sample/A.cpp"]),
            ("a header beside the including one",
             {"examples/A.cpp": ['#include "B.h"'], "examples/B.h": ['#include "engine/core/Local.h"']},
             ["examples/B.h:3: "]),
            ("a public header that names the engine is not followed",
             {"examples/A.cpp": ['#include "api/ZLVSite.h"'], "api/ZLVSite.h": ['#include "engine/core/Local.h"']},
             None),
            ("a tool's header that no example includes",
             {"examples/A.cpp": ['#include "api/ZLVSite.h"'],
              "tools/walk-simulator/W.h": ['#include "engine/core/Local.h"']},
             None),
            ("headers that include each other end",
             {"examples/A.cpp": ['#include "tools/walk-simulator/W.h"'],
              "tools/walk-simulator/W.h": ['#include "tools/walk-simulator/X.h"'],
              "tools/walk-simulator/X.h": ['#include "tools/walk-simulator/W.h"']},
             None),
        ]
        for what, files, named in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for tree_file in TREE_FILES:
                    os.makedirs(os.path.dirname(os.path.join(root, tree_file)), exist_ok=True)
                    with open(os.path.join(root, tree_file), "w", encoding="utf-8") as out:
                        out.write("#pragma once\n")
                for path, lines in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                        out.write("#pragma once\n\n" + "\n".join(lines) + "\n")
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if named is None else 1, result.stderr)
                for text in named or []:
                    self.assertIn(text, result.stderr)
                if named:
                    self.assertEqual(result.stderr.count(": includes "), 1, result.stderr)

    def test_engine_code_including_the_public_interface_fails(self):
        result = run_check(FIXTURE)
        self.assertEqual(result.returncode, 1)
        self.assertIn('engine/Bad.cpp:3: includes "api/ZLVGraphManagerDelegate.h" (zelvor)', result.stderr)
        self.assertNotIn("engine/Bad.cpp:1:", result.stderr)


if __name__ == "__main__":
    unittest.main()
