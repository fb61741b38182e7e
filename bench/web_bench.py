#!/usr/bin/env python3
"""Figures of the web page, in headless Chromium and Firefox ESR, both
driven through tests/web/driver.mjs (its folder named by
ZEMBRISK_WEB_DRIVER, as the web build installs it):

  bench/web_bench.py SITE [--loads N] [--runs N] [--engine chromium|firefox]...
                      [--against OTHER_SITE]

- what the page needs for its first prompt: index.html alone (it carries
  its script and the module), gzipped at level 9;
- the first prompt: from the start of navigation (performance.timeOrigin)
  until the animation frame after "Enter File Size in Bytes:" is in the
  page, over N loads, each a first visit (no service worker, the server's
  answers marked no-store), alternating with loads of a static page that
  shows the same text the same way: the page itself as it stands at its
  first prompt, saved without its scripts (its heading, its sentence, the
  screen's rows, the screen's style sheet written into the page's own),
  timed the same way in the same browser; the medians and their ratio;
  with --against, the page of another build (say, of the commit before a
  change) too, in the same rotation, and the ratio of the two pages;
- the run of the 11,515-digit exact tie (fuzz/corpus/fuzz_reply/
  longest_midpoint) through run() of zembrisk.js, as a page that embeds
  Zembrisk calls it (instantiation included, the module fetched once),
  and of "900 12" for comparison, over N runs each.

Run from the top of the repository after `cmake --workflow --preset web`.
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402

PROMPT = "Enter File Size in Bytes:"

# Runs in every page before its own scripts: notes when the prompt is drawn.
WATCH_PROMPT = """
new MutationObserver((changes, observer) => {
    const screen = document.querySelector('.zembrisk-screen');
    if (screen && screen.textContent.includes('%s')) {
        observer.disconnect();
        requestAnimationFrame(() => { window.zembrisk_prompt_at = performance.now(); });
    }
}).observe(document, { subtree: true, childList: true, characterData: true });
""" % PROMPT

# The page as it stands: its scripts, its policy (whose hashes would not
# match) and its links dropped, the screen's adopted style sheets written
# into a style element, so that it shows the same without running anything.
SNAPSHOT = """
const page = document.documentElement.cloneNode(true);
for (const e of page.querySelectorAll('script, link, meta[http-equiv]')) {
    e.remove();
}
const sheets = [...document.adoptedStyleSheets].map(
    (sheet) => [...sheet.cssRules].map((rule) => rule.cssText).join('\\n'));
const style = document.createElement('style');
style.textContent = sheets.join('\\n');
page.querySelector('head').append(style);
return '<!DOCTYPE html>\\n' + page.outerHTML;
"""

TIME_RUNS = """
const [url, reply, runs, done] = arguments;
import(url).then(async ({ run }) => {
    const times = [];
    let last = null;
    for (let i = 0; i < runs; ++i) {
        const start = performance.now();
        last = await run(reply);
        times.push(performance.now() - start);
    }
    done([times, last.stdout.split('\\n').slice(-2)[0], last.status]);
});
"""


def first_visit_copy(site, work):
    """The site's files in `work` but its service worker: each load of the
    copy is a first visit, with no worker to register."""
    for name in os.listdir(site):
        if name != "service-worker.js":
            shutil.copy(os.path.join(site, name), work)


def prompt_time(driver, url):
    driver.get(url)
    for _ in range(2000):
        at = driver.execute_script("return window.zembrisk_prompt_at ?? null;")
        if at is not None:
            return at
    raise RuntimeError("%s showed no first prompt" % url)


# The other build's site, beside the first in the folder served.
AGAINST = "against"


def measure(engine, work, loads, runs, against):
    with browser.serve(work) as server, browser.browser(engine, 1280, 800) as driver:
        server.no_store = True
        driver.request("before_scripts", source=WATCH_PROMPT)
        page_url = server.url + "index.html"
        prompt_time(driver, page_url)
        with open(os.path.join(work, "static.html"), "w", encoding="utf-8") as f:
            f.write(driver.execute_script(SNAPSHOT))
        page, static, other = [], [], []
        for _ in range(loads):
            page.append(prompt_time(driver, page_url))
            if against:
                other.append(prompt_time(driver, server.url + AGAINST + "/index.html"))
            static.append(prompt_time(driver, server.url + "static.html"))
        driver.get(server.url + browser.HOST)
        url = server.url + browser.SCRIPT
        corpus = os.path.join(HERE, "..", "fuzz", "corpus", "fuzz_reply", "longest_midpoint")
        with open(corpus) as f:
            tie = f.read().strip()
        timed = {}
        for name, reply in [("900 12", "900 12\n"), ("11,515-digit tie", tie + " 1\n")]:
            timed[name] = driver.execute_async_script(TIME_RUNS, url, reply, runs)
        return driver.version, page, static, other, timed


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--loads", type=int, default=31)
    parser.add_argument("--runs", type=int, default=51)
    parser.add_argument("--engine", action="append", choices=["chromium", "firefox"])
    parser.add_argument("--against", metavar="OTHER_SITE",
                        help="another build's site, whose page is timed in the same rotation")
    args = parser.parse_args()

    with open(os.path.join(args.site, "index.html"), "rb") as f:
        page = f.read()
    packed = len(gzip.compress(page, 9))
    print("what the first prompt needs: index.html, %d bytes, %d gzipped at level 9 (%.1f KiB)"
          % (len(page), packed, packed / 1024))

    work = tempfile.mkdtemp(prefix="zembrisk_bench_")
    try:
        first_visit_copy(args.site, work)
        if args.against:
            os.mkdir(os.path.join(work, AGAINST))
            first_visit_copy(args.against, os.path.join(work, AGAINST))
            with open(os.path.join(args.against, "index.html"), "rb") as f:
                packed = len(gzip.compress(f.read(), 9))
            print("the other build's index.html: %d bytes gzipped at level 9 (%.1f KiB)"
                  % (packed, packed / 1024))
        for engine in args.engine or ["chromium", "firefox"]:
            version, page, static, other, timed = measure(engine, work, args.loads, args.runs,
                                                          args.against)
            print("%s (%s), first prompt from the start of navigation, %d loads each, "
                  "alternating, no-store:" % (engine, version, len(page)))
            print("  the page:        median %.1f ms (min %.1f, max %.1f)"
                  % (statistics.median(page), min(page), max(page)))
            print("  the static page: median %.1f ms (min %.1f, max %.1f)"
                  % (statistics.median(static), min(static), max(static)))
            print("  ratio of the medians: %.2f"
                  % (statistics.median(page) / statistics.median(static)))
            if other:
                print("  the other build's page: median %.1f ms (min %.1f, max %.1f); "
                      "this page / that: %.2f"
                      % (statistics.median(other), min(other), max(other),
                         statistics.median(page) / statistics.median(other)))
            for name, (spans, line, status) in timed.items():
                print("  run(%s), %d runs: median %.2f ms (min %.2f): status %d, %s" % (
                    name, len(spans), statistics.median(spans), min(spans), status, line))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
