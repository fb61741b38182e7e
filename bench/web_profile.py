#!/usr/bin/env python3
"""Where Firefox spends the web page's start-up, from its own profiler:

  bench/web_profile.py SITE [--loads N]

Starts headless firefox-esr on a fresh profile with its profiler on
(MOZ_PROFILER_STARTUP, written out when the browser quits), loads
SITE/index.html N times as a first visit (answers marked no-store, no
service worker) and prints the medians of the profiler's markers for the
page's inline script (its compilation, instantiation and run, in ms, named
by the line the script starts on) and of the time from the page's window
being made to the first animation-frame callbacks after it.

The page is served without its Content-Security-Policy meta element, and
with a small script put first into its head that, once the first prompt
is drawn, goes on to the next load (and closes the window after the last,
which makes Firefox quit and write the profile); the policy would refuse
that script. No WebDriver is involved.

Run from the top of the repository after `cmake --workflow --preset web`.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

import web_bench
import browser  # on the path that web_bench puts it on

PREFS = """user_pref("dom.allow_scripts_to_close_windows", true);
user_pref("privacy.reduceTimerPrecision", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
"""

NEXT = """<script>
new MutationObserver((changes, observer) => {
    const screen = document.querySelector('.zembrisk-screen');
    if (screen && screen.textContent.includes('%s')) {
        observer.disconnect();
        const next = Number(new URLSearchParams(location.search).get('i')) + 1;
        setTimeout(() => next < %d ? location.assign('?i=' + next) : window.close(), 100);
    }
}).observe(document, { subtree: true, childList: true, characterData: true });
</script>"""

MARKERS = ("ScriptCompileMainThread", "ScriptInstantiation", "ScriptExecution")


def profile(site, loads, work):
    """Firefox's profile of `loads` first visits of the page."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", page)
    copy = os.path.join(work, "site")
    os.mkdir(copy)
    web_bench.first_visit_copy(site, copy)
    folder = os.path.join(work, "profile")
    os.mkdir(folder)
    with open(os.path.join(folder, "user.js"), "w") as f:
        f.write(PREFS)
    written = os.path.join(work, "profile.json")
    env = dict(os.environ, MOZ_PROFILER_STARTUP="1", MOZ_PROFILER_STARTUP_INTERVAL="0.2",
               MOZ_PROFILER_STARTUP_FILTERS="GeckoMain", MOZ_PROFILER_SHUTDOWN=written)
    with browser.serve(copy) as server:
        server.no_store = True
        server.pages["index.html"] = page.replace(
            "<head>", "<head>" + NEXT % (web_bench.PROMPT, loads), 1)
        subprocess.run(["firefox-esr", "--headless", "--no-remote", "--profile", folder,
                        "--window-size=1280,800", server.url + "index.html?i=0"],
                       env=env, timeout=300, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(written):
        sys.exit("Firefox wrote no profile: did every load show the first prompt?")
    with open(written) as f:
        return json.load(f), page.split("<head>")[0].count("\n") + 1


def loads_of(profile, ours):
    """Each load of the page: {marker: ms}, from every content process;
    `ours` is the line of the script put into the page here."""
    found = []
    for process in profile["processes"]:
        thread = process["threads"][0]
        strings = thread["stringTable"]
        marks = sorted((m for m in thread["markers"]["data"] if m[1] is not None),
                       key=lambda m: m[1])
        load = None
        for name, start, end, *rest in marks:
            name = strings[name]
            data = rest[-1] if rest and isinstance(rest[-1], dict) else {}
            if name == "DOMEvent" and data.get("eventType") == "DOMWindowCreated":
                load = {"window": start}
                found.append(load)
            elif load is None:
                continue
            elif name in MARKERS and end is not None:
                line = re.search(r"inline at line (\d+) of .*/index\.html", str(data.get("name")))
                if line and int(line.group(1)) != ours:
                    key = "%s %s" % (name.replace("MainThread", ""), line.group(1))
                    load[key] = load.get(key, 0) + end - start
            elif name == "requestAnimationFrame callbacks" and "frame" not in load:
                load["frame"] = start - load["window"]
    # A window made for the blank document before each page has no script.
    return [{k: v for k, v in load.items() if k != "window"}
            for load in found if "frame" in load and len(load) > 2]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--loads", type=int, default=11)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="zembrisk_profile_") as work:
        loads = loads_of(*profile(args.site, args.loads, work))
    if not loads:
        sys.exit("the profile holds no load of the page")
    names = sorted({k for load in loads for k in load}, key=lambda k: (k == "frame", k))
    print("%d loads of index.html in Firefox, its profiler's markers in ms (the profiler "
          "itself slows the browser):" % len(loads))
    for name in names:
        times = [load[name] for load in loads if name in load]
        print("  %-26s median %6.2f  (min %.2f, max %.2f)" % (
            "window made to frame" if name == "frame" else name,
            statistics.median(times), min(times), max(times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
