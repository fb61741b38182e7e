#!/usr/bin/env python3
"""Figures of the web page, in headless Chromium and Firefox ESR, both
driven through tests/web/driver.mjs (its folder named by
ZEMBRISK_WEB_DRIVER, as the web build installs it):

  bench/web_bench.py SITE [--loads N] [--runs N] [--engine chromium|firefox]...
                      [--against OTHER_SITE]

- what the page needs for its first prompt: index.html alone (it carries
  its script and the module), gzipped at level 9;
- the first prompt: from the start of navigation (performance.timeOrigin)
  until "Enter File Size in Bytes:" is first in the document, outside
  scripts and styles (a script run before the page's own notes the time at
  each change to the document, then looks for the text), over N loads,
  each a first visit (no service worker, the server's answers marked
  no-store), alternating with loads of a static page that shows the same
  text the same way: the page itself as it stands at its first prompt,
  saved without its scripts, timed the same way in the same browser; the
  medians and their ratio; Firefox with privacy.reduceTimerPrecision off,
  so that its clock is not rounded to a millisecond; with --against, the
  page of another build (say, of the commit before a change) too, in the
  same rotation, and the ratio of the two pages;
- beside it, the result of a reply typed the moment the prompt is there
  ("900 12" and Enter, put into the page's field as typing would): the
  time from the start of navigation until the result line is in the
  document, and from the prompt to it;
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
RESULT = "Transfer will take approximately 1.250000 minutes."

# Runs in every page before its own scripts: at each change to the
# document, the time first, then a look for the prompt's text outside
# scripts and styles; once it is there, the reply goes into the page's
# field as typing puts it there (the page's script takes the field's text
# as typed, before it runs or after), and the time of the result is taken
# the same way.
WATCH_PROMPT = """
const shows = (text) => {
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_TEXT, (node) =>
        node.parentElement?.closest('script, style') ? NodeFilter.FILTER_REJECT
                                                     : NodeFilter.FILTER_ACCEPT);
    let all = '';
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        all += node.data;
    }
    return all.includes(text);
};
new MutationObserver((changes, observer) => {
    const now = performance.now();
    if (window.zembrisk_prompt_at === undefined && shows('%s')) {
        window.zembrisk_prompt_at = now;
        const keys = document.querySelector('.zembrisk-keys');
        if (keys) {
            keys.value += '900 12\\n';
            keys.dispatchEvent(new InputEvent('input',
                { inputType: 'insertText', data: '900 12', bubbles: true }));
        }
    }
    if (window.zembrisk_prompt_at !== undefined && shows('%s')) {
        window.zembrisk_result_at = now;
        observer.disconnect();
    }
}).observe(document, { subtree: true, childList: true, characterData: true });
""" % (PROMPT, RESULT)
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


def prompt_time(driver, url, result=False):
    """The time of the first prompt on `url`, and with `result` that of the
    result of the reply typed then."""
    driver.get(url)
    for _ in range(2000):
        at = driver.execute_script(
            "return [window.zembrisk_prompt_at ?? null, window.zembrisk_result_at ?? null];")
        if at[0] is not None and (not result or at[1] is not None):
            return at if result else at[0]
    raise RuntimeError("%s showed no %s" % (url, "result" if result else "first prompt"))


# The other build's site, beside the first in the folder served.
AGAINST = "against"


def measure(engine, work, loads, runs, against):
    prefs = {"privacy.reduceTimerPrecision": False} if engine == "firefox" else {}
    with browser.serve(work) as server, \
            browser.browser(engine, 1280, 800, prefs=prefs) as driver:
        server.no_store = True
        page_url = server.url + "index.html"
        # The static page: the page at its first prompt, no reply typed.
        driver.get(page_url)
        with open(os.path.join(work, "static.html"), "w", encoding="utf-8") as f:
            f.write(driver.execute_script(SNAPSHOT))
        driver.request("before_scripts", source=WATCH_PROMPT)
        prompt_time(driver, page_url, result=True)
        page, static, other, results = [], [], [], []
        for _ in range(loads):
            prompt, result = prompt_time(driver, page_url, result=True)
            page.append(prompt)
            results.append((result, result - prompt))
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
        return driver.version, page, static, other, results, timed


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
            version, page, static, other, results, timed = measure(
                engine, work, args.loads, args.runs, args.against)
            print("%s (%s), first prompt from the start of navigation, %d loads each, "
                  "alternating, no-store:" % (engine, version, len(page)))
            print("  the page:        median %.1f ms (min %.1f, max %.1f)"
                  % (statistics.median(page), min(page), max(page)))
            print("  the static page: median %.1f ms (min %.1f, max %.1f)"
                  % (statistics.median(static), min(static), max(static)))
            print("  ratio of the medians: %.2f"
                  % (statistics.median(page) / statistics.median(static)))
            print("  the result of a reply typed at the prompt: median %.1f ms from the start "
                  "of navigation, %.1f ms after the prompt"
                  % (statistics.median(r for r, _ in results),
                     statistics.median(d for _, d in results)))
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
