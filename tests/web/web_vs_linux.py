#!/usr/bin/python3
"""The web page against the Linux program: the tests web_vs_linux_chromium
and web_vs_linux_firefox of the web build.

  web_vs_linux.py LINUX_PROGRAM SITE [--count N] [--seed S] [--jobs J] [--plant CASE]
                  [--engine chromium|firefox]
      Runs the generated replies through the Linux program and, in
      headless Chromium or Firefox ESR (driven through driver.mjs, its
      folder named by ZEMBRISK_WEB_DRIVER), through the page's run(): with
      the whole input at once and a line at a time. Standard output, standard error and exit
      status must be the same, byte for byte.

By hand, from the top of the repository after `cmake --workflow --preset web`:
  tests/web/web_vs_linux.py build/web/tests/web/linux/zembrisk build/web/site --count 3000
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import browser  # noqa: E402
import compare_platform  # noqa: E402


def main():
    parser = compare_platform.argument_parser(__doc__)
    parser.add_argument("linux_program")
    parser.add_argument("site")
    parser.add_argument("--engine", choices=["chromium", "firefox"], default="chromium",
                        help="the browser; firefox is driven through driver.mjs, whose "
                        "folder ZEMBRISK_WEB_DRIVER names")
    args = parser.parse_args()
    inputs = compare_platform.inputs(args, "web")
    expected = compare_platform.linux_runs([args.linux_program], inputs, args, "web")
    results = []
    with browser.serve(args.site) as server, \
            (browser.chromium() if args.engine == "chromium" else browser.browser("firefox")) \
            as driver:
        for mode in ("whole", "lines"):
            got = [compare_platform.Run(stdout, stderr, status) for status, stdout, stderr in
                   browser.run_cases(driver, server.url, inputs, mode)]
            results.append(compare_platform.compare("page (%s, %s)" % (args.engine, mode),
                                                    inputs, expected, got))
    return compare_platform.verdict(results)


if __name__ == "__main__":
    sys.exit(main())
