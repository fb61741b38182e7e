#!/usr/bin/python3
"""The web page against the Linux program, outside ctest (about a minute).

  web_vs_linux.py LINUX_PROGRAM SITE [--count N] [--seed S]
      Generates N pairs of replies with the generator the comparisons share
      (edge cases of both formats and of the estimate, then random ones),
      adds the 59-hour edge and replies of thousands of digits, and runs each through the Linux
      program and, in headless Chromium, through the page's run(): with
      the whole input at once and a line at a time. Standard output,
      standard error and exit status must be the same.

Run from the top of the repository after `cmake --workflow --preset web`:
  tests/web/web_vs_linux.py build/web/tests/web/linux/zembrisk build/web/site --count 3000
"""

import argparse
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import browser  # noqa: E402
import generated_replies  # noqa: E402


def extra_replies(rng):
    """What the DOS comparison's edge cases leave out: the 59-hour edge of
    the units (212,400 seconds), and replies of thousands of digits: exact
    ties at the edges of the extended range, long fractions, long runs of
    zeros."""
    replies = []
    for seconds in ["212399", "212399.99", "212400", "212400.01", "212401", "3539.99",
                    "3540.01", "59.99999", "60.00001"]:
        for cps, scale in [("1", 1), ("60", 60), ("0.5", 0.5)]:
            size = repr(float(seconds) * scale)
            replies.append("%s %s\n" % (size, cps))
    corpus = os.path.join(HERE, "..", "..", "fuzz", "corpus", "fuzz_reply")
    with open(os.path.join(corpus, "longest_midpoint")) as f:
        tie = f.read().strip()
    replies += [tie + " 1\n", "1 " + tie + "\n", tie + "1 1\n", tie[:-1] + " 1\n"]
    for _ in range(40):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1000, 6000)))
        point = rng.randrange(len(digits))
        replies.append("%s.%s %s\n" % (digits[:point], digits[point:], rng.choice(
            ["1", "12", "0.5", "3e-30"])))
    replies.append("1" + "0" * 5000 + "e-5000 60\n")
    replies.append("0." + "0" * 4000 + "1e4000 1\n")
    return replies


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("linux_program")
    parser.add_argument("site")
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--engine", choices=["chromium", "firefox"], default="chromium",
                        help="the browser; firefox is driven through driver.mjs, whose "
                        "folder ZEMBRISK_WEB_DRIVER names")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    replies = [r + "\r\n" for r in generated_replies.edge_replies()]
    replies += extra_replies(rng)
    while len(replies) < args.count:
        replies.append("%s %s\r\n" % (generated_replies.random_number(rng),
                                      generated_replies.random_number(rng)))
    # One reply on each line, as a user types them, for the line-at-a-time runs.
    inputs = [r.replace(" ", "\n", 1).encode("latin-1") if i % 2 else r.encode("latin-1")
              for i, r in enumerate(replies)]
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    linux = []
    for text in inputs:
        done = subprocess.run([args.linux_program], input=text, capture_output=True, env=env,
                              check=False, timeout=60)
        linux.append((done.returncode, done.stdout, done.stderr))
    failed = 0
    with browser.serve(args.site) as server, \
            (browser.chromium() if args.engine == "chromium" else browser.browser("firefox")) \
            as driver:
        for mode in ("whole", "lines"):
            page = browser.run_cases(driver, server.url, inputs, mode)
            differ = 0
            for text, want, got in zip(inputs, linux, page):
                if want != got:
                    differ += 1
                    if differ <= 10:
                        print("differs (%s): %r: page %r, Linux %r" % (
                            mode, text[:80], got, want))
            print("%s: %d cases, %d identical in the page and on Linux, %d differ" % (
                mode, len(inputs), len(inputs) - differ, differ))
            failed += differ
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
