#!/usr/bin/env python3
"""The comparison harness on runs made up here: what it feeds each
platform, how it writes Linux's runs for a platform, and that one differing
byte, anywhere, fails a comparison."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_platform  # noqa: E402
from compare_platform import Run  # noqa: E402
from generated_replies import generated_replies  # noqa: E402


def quietly(function, *args):
    """What `function` gives, and what it printed."""
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        result = function(*args)
    return result, printed.getvalue()


class generated(unittest.TestCase):
    def test_every_line_ends_as_the_platform_ends_it(self):
        for platform in compare_platform.PLATFORMS:
            end = compare_platform.PLATFORMS[platform].input_line_end.encode()
            for data in generated_replies(900, 1, end.decode()):
                self.assertTrue(data.endswith(end), data[-20:])
                self.assertEqual(data.count(b"\n"), data.count(end), data[:40])

    def test_one_line_and_two_lines_alternate(self):
        inputs = generated_replies(800, 1, "\r\n")
        self.assertEqual([data.count(b"\r\n") for data in inputs[:4]], [1, 2, 1, 2])
        self.assertTrue(all(data.count(b"\r\n") == 1 + i % 2 for i, data in enumerate(inputs)))

    def test_the_seed_decides_the_random_replies(self):
        self.assertEqual(generated_replies(3000, 7, "\n"), generated_replies(3000, 7, "\n"))
        self.assertNotEqual(generated_replies(3000, 7, "\n"), generated_replies(3000, 8, "\n"))
        # The edge cases come first whatever the seed.
        self.assertEqual(generated_replies(600, 7, "\n"), generated_replies(600, 8, "\n"))

    def test_the_longest_tie_is_among_the_first_thousand(self):
        # 11,515 significant digits.
        self.assertGreater(max(len(data) for data in generated_replies(1000, 1, "\n")), 11515)


class written_on(unittest.TestCase):
    linux = Run(b"Size?\nCPS?\n", b"fault\n", 3)

    def test_dos_and_windows_end_lines_of_output_and_errors_with_a_carriage_return(self):
        for platform in ("dos", "windows"):
            self.assertEqual(compare_platform.as_written_on(platform, self.linux),
                             Run(b"Size?\r\nCPS?\r\n", b"fault\r\n", 3), platform)

    def test_the_page_writes_what_linux_writes(self):
        self.assertEqual(compare_platform.as_written_on("web", self.linux), self.linux)


class comparison(unittest.TestCase):
    inputs = [b"900 12\n", b"1\n2\n", b"abc\n"]
    expected = [Run(b"1.25 minutes\n", b"", 0), Run(b"0.5 seconds\n", b"", 0),
                Run(b"", b"Domain\n", 3)]

    def test_the_same_runs_pass(self):
        same, said = quietly(compare_platform.compare, "here", self.inputs, self.expected,
                             list(self.expected))
        self.assertTrue(same)
        self.assertIn("here: 3 cases: 3 identical to Linux", said)

    def test_one_byte_of_any_field_fails(self):
        for number, field, value in [(0, "stdout", b"1.25 minutes\r\n"),
                                     (2, "stderr", b"Domain\n\n"), (1, "status", 1)]:
            got = list(self.expected)
            got[number] = got[number]._replace(**{field: value})
            same, said = quietly(compare_platform.compare, "here", self.inputs, self.expected,
                                 got)
            self.assertFalse(same, field)
            self.assertIn("here differs on case %d" % number, said)
            self.assertIn("  %s " % field, said)
            self.assertIn("2 identical to Linux (output, errors, status), 1 differ", said)

    def test_runs_missing_fail(self):
        same, said = quietly(compare_platform.compare, "here", self.inputs, self.expected,
                             self.expected[:2])
        self.assertFalse(same)
        self.assertIn("3 cases, but 2 runs came back", said)

    def test_a_planted_byte_is_found(self):
        planted = compare_platform.plant(self.expected, 1)
        self.assertNotEqual(planted[1].stdout, self.expected[1].stdout)
        self.assertEqual(len(planted[1].stdout), len(self.expected[1].stdout))
        self.assertFalse(quietly(compare_platform.compare, "here", self.inputs, self.expected,
                                 planted)[0])


if __name__ == "__main__":
    unittest.main()
