#!/usr/bin/python3
"""Figures of the web page, in headless Chromium (run with Debian's
/usr/bin/python3, which has python3-selenium):

  bench/web_bench.py SITE [--loads N] [--runs N]

- the page's weight: every file the page loads, each gzipped at level 9;
- the first prompt: from the start of navigation until the screen shows
  "Enter File Size in Bytes:" (the next animation frame after the text is
  in the page), over N loads from a local server with the cache off;
- the run of the 11,515-digit exact tie (fuzz/corpus/fuzz_reply/
  longest_midpoint) through run(), instantiation included, and of
  "900 12" for comparison, over N runs each.

Run from the top of the repository after `cmake --workflow --preset web`.
"""

import argparse
import gzip
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402

# Runs in every page before its own scripts: notes when the prompt is drawn.
WATCH_PROMPT = """
new MutationObserver((changes, observer) => {
    const screen = document.querySelector('.zembrisk-screen');
    if (screen && screen.textContent.includes('Enter File Size in Bytes:')) {
        observer.disconnect();
        requestAnimationFrame(() => { window.zembrisk_prompt_at = performance.now(); });
    }
}).observe(document, { subtree: true, childList: true, characterData: true });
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


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--loads", type=int, default=31)
    parser.add_argument("--runs", type=int, default=51)
    args = parser.parse_args()

    with browser.serve(args.site) as server, browser.chromium() as driver:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_PROMPT})
        times = []
        parsed = []
        for _ in range(args.loads):
            driver.get(server.url + "index.html")
            times.append(browser_wait(driver))
            parsed.append(driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd;"))
        loaded = sorted({p.split("?")[0].lstrip("/") for p in server.requests})
        url = server.url + browser.script_url(driver).lstrip("./")
        corpus = os.path.join(HERE, "..", "fuzz", "corpus", "fuzz_reply", "longest_midpoint")
        with open(corpus) as f:
            tie = f.read().strip()
        runs = {}
        for name, reply in [("900 12", "900 12\n"), ("11,515-digit tie", tie + " 1\n")]:
            runs[name] = driver.execute_async_script(TIME_RUNS, url, reply, args.runs)

    weight = 0
    print("page weight (gzip -9):")
    for name in loaded:
        with open(os.path.join(args.site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        weight += packed
        print("  %-16s %6d bytes, %6d gzipped" % (name, len(data), packed))
    print("  all %d files: %d bytes gzipped (%.1f KiB)" % (len(loaded), weight, weight / 1024))
    print("first prompt after navigation, %d loads: median %.1f ms (min %.1f, max %.1f)" % (
        len(times), statistics.median(times), min(times), max(times)))
    print("  (the page itself parsed and its script run: median %.1f ms)" % (
        statistics.median(parsed)))
    for name, (spans, line, status) in runs.items():
        print("run(%s), %d runs: median %.2f ms (min %.2f): status %d, %s" % (
            name, len(spans), statistics.median(spans), min(spans), status, line))
    return 0


def browser_wait(driver):
    for _ in range(500):
        at = driver.execute_script("return window.zembrisk_prompt_at ?? null;")
        if at is not None:
            return at
    raise RuntimeError("the page showed no first prompt")


if __name__ == "__main__":
    sys.exit(main())
