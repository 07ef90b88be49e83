#!/usr/bin/env python3
"""Runs scripts/check-includes on small source trees made for each case."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parent.parent / "check-includes"

TABLE = """\
platform:
base: platform  # files sync through the platform
dsp: base
app: *
tests-only base/testing: base
"""

# Headers every tree has, so that each include below names a real file.
HEADERS = ["platform/sync.h", "base/file.h", "base/testing/temp.h", "dsp/buffer.h", "app/main.h"]


def make_tree(root, files, table=TABLE):
    (root / "cmake").mkdir()
    (root / "cmake" / "layers.txt").write_text(table)
    for path, text in {**{header: "#pragma once\n" for header in HEADERS}, **files}.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)


def run_checker(files, table=TABLE):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        make_tree(root, files, table)
        result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def includes(*paths):
    return "#pragma once\n\n" + "".join(f'#include "{path}"\n' for path in paths)


class CheckIncludesTest(unittest.TestCase):
    def test_one_include_per_tree(self):
        # (what, file, its text, exit code, texts the output holds)
        cases = [
            ("a folder below", "dsp/fft.cpp", includes("dsp/buffer.h", "base/file.h"), 0, []),
            ("the platform from base, as the table allows", "base/atomic.cpp", includes("platform/sync.h"), 0, []),
            ("everything above with *", "app/run.cpp", includes("dsp/buffer.h", "platform/sync.h"), 0, []),
            ("a file beside it", "dsp/fft.cpp", '#include "buffer.h"\n', 0, []),
            ("an upward include", "base/atomic.cpp", includes("base/file.h", "dsp/buffer.h"), 1,
             ['base/atomic.cpp:4: "dsp/buffer.h" is in dsp; base may use platform '
              "(files sync through the platform)"]),
            ("a skipped layer the table forbids", "dsp/fft.cpp", includes("platform/sync.h"), 1,
             ['dsp/fft.cpp:3: "platform/sync.h" is in platform; dsp may use base']),
            ("an upward include by a relative path", "base/atomic.cpp", '#include "../dsp/buffer.h"\n', 1,
             ['base/atomic.cpp:1: "../dsp/buffer.h" is in dsp']),
            ("a path in no folder", "dsp/fft.cpp", '#include "vendor/fft.h"\n', 1,
             ['dsp/fft.cpp:1: "vendor/fft.h" is in no folder']),
            ("test support from a product folder", "app/run.cpp", includes("base/testing/temp.h"), 1,
             ['app/run.cpp:3: "base/testing/temp.h" is the test support base/testing']),
            ("test support from a benchmark", "bench/dsp/fft_bench.cpp", includes("dsp/buffer.h", "base/testing/temp.h"), 0, []),
            ("a benchmark beyond its folder", "bench/base/file_bench.cpp", includes("dsp/buffer.h"), 1,
             ['bench/base/file_bench.cpp:3: "dsp/buffer.h" is in dsp; bench/base may use base and what it '
              "may use, platform, and the test support base/testing"]),
            ("a benchmark of no folder", "bench/misc/x_bench.cpp", includes("base/file.h"), 1,
             ["bench/misc/x_bench.cpp:1: benchmarks live in bench/<folder>/"]),
            ("tests, which are not checked", "base/tests/file_test.cpp", includes("app/main.h"), 0, []),
            ("a folder without a row", "tools/gen.cpp", includes("base/file.h"), 1,
             ["tools/gen.cpp:1: tools/ holds sources but has no row"]),
        ]
        for what, path, text, code, expected in cases:
            with self.subTest(what):
                returncode, output = run_checker({path: text})
                self.assertEqual(returncode, code, output)
                for line in expected:
                    self.assertIn(line, output)

    def test_every_offending_line_is_reported(self):
        files = {
            "base/atomic.cpp": includes("dsp/buffer.h", "base/file.h", "app/main.h"),
            "platform/sync.cpp": includes("platform/sync.h", "base/file.h"),
        }
        returncode, output = run_checker(files)
        self.assertEqual(returncode, 1, output)
        self.assertIn('base/atomic.cpp:3: "dsp/buffer.h" is in dsp', output)
        self.assertIn('base/atomic.cpp:5: "app/main.h" is in app', output)
        self.assertIn('platform/sync.cpp:4: "base/file.h" is in base; platform may use no other folder', output)
        self.assertIn("3 lines break the layers", output)

    def test_a_table_out_of_order_is_refused(self):
        cases = [
            ("a folder listed below", "base: dsp\ndsp:\n", "base may use only folders listed above it, and dsp is not one"),
            ("test support used by a product folder", "base:\ntests-only base/testing: base\ndsp: base/testing\n",
             "dsp may use only folders listed above it, and base/testing is not one"),
            ("a row twice", "base:\nbase:\n", "base has a row already"),
            ("not a row", "base platform\n", "not a row"),
        ]
        for what, table, message in cases:
            with self.subTest(what):
                returncode, output = run_checker({}, table)
                self.assertEqual(returncode, 2, output)
                self.assertIn(message, output)


if __name__ == "__main__":
    unittest.main()
