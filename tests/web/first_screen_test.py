"""The program's first screen, which the build writes into the page, check
by check (each a ctest test), in Chromium or Firefox driven through
driver.mjs:

  first_screen_test.py written SITE ENGINE
      In a laptop's window (80 columns) and a phone's (40): before the
      script, the page shows the written screen of the width the live one
      will have, its field focused; the live screen at the program's first
      read is the written one, cell for cell, the cursor on the same cell,
      the field described by the same question.
  first_screen_test.py typed_ahead SITE ENGINE
      Keys typed into the written screen before the script has come (the
      page held before it): kept, shown after the prompt once the program
      runs, and read whole; an Enter among them too.
  first_screen_test.py slow SITE ENGINE
      On a 400 ms, 20 kB/s connection, a reply typed as soon as the written
      first screen shows and takes keys, before the script, is read whole,
      5 times of 5.
  first_screen_test.py no_start SITE ENGINE
      A module that cannot start (the page's policy without
      'wasm-unsafe-eval'): the written prompt is taken down, the status
      line says why, and the field is out of reach.

Run as the other checks are (ZEMBRISK_PRINT_DIALOGUE, ZEMBRISK_WEB_DRIVER).
"""

import html.parser
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import RESULT_VALUE, SIZE_PROMPT  # noqa: E402
from page import STATUS, page_rows  # noqa: E402

# A laptop's window and a phone's, and the columns each is to get.
WINDOWS = [((1280, 800, 1), 80), ((390, 844, 3), 40)]


class _Written(html.parser.HTMLParser):
    """The screens of a page as the build wrote them: for each column count,
    its data (row, column) and its nodes, each [class or None, text]."""

    def __init__(self):
        super().__init__()
        self.screens = {}
        self.question = None
        self.inside = None
        self.span = None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "pre" and "zembrisk-screen" in attributes.get("class", ""):
            self.inside = {"row": int(attributes["data-row"]),
                           "column": int(attributes["data-column"]), "nodes": []}
            self.screens[int(attributes["data-columns"])] = self.inside
        elif tag == "span" and self.inside is not None:
            self.span = attributes.get("class")
            self.inside["nodes"].append([self.span, ""])
        elif tag == "span" and attributes.get("id") == "zembrisk-question":
            self.question = ""

    def handle_endtag(self, tag):
        if tag == "pre":
            self.inside = None
        elif tag == "span" and self.span is not None:
            self.span = None
            self.inside["nodes"].append([None, ""])

    def handle_data(self, data):
        if self.inside is not None:
            nodes = self.inside["nodes"]
            if not nodes:
                # The parser drops the line end after <pre>: so does this.
                data = data[1:] if data.startswith("\n") else data
                nodes.append([None, ""])
            nodes[-1][1] += data
        elif self.question == "":
            self.question = data


def written_screens(site):
    parser = _Written()
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        parser.feed(f.read())
    for screen in parser.screens.values():
        screen["nodes"] = merged(screen["nodes"])
    return parser.screens, parser.question


def merged(nodes):
    """The nodes with the texts that follow each other as one, and none
    empty: the same screen however its text is split."""
    out = []
    for kind, text in nodes:
        if text == "":
            continue
        if out and kind is None and out[-1][0] is None:
            out[-1][1] += text
        else:
            out.append([kind, text])
    return out


LIVE = """
const frame = document.querySelector('.zembrisk');
const screens = [...frame.querySelectorAll('.zembrisk-screen')];
const shown = screens.find((s) => getComputedStyle(s).display !== 'none');
const nodes = [...shown.childNodes].map((n) =>
    [n.nodeType === 1 ? n.className : null, n.textContent]).filter((n) => n[1] !== '');
const keys = frame.querySelector('.zembrisk-keys');
const question = document.getElementById(keys.getAttribute('aria-describedby'));
return { state: frame.dataset.state, columns: +shown.dataset.columns, screens: screens.length,
         row: +(frame.dataset.row ?? shown.dataset.row),
         column: +(frame.dataset.column ?? shown.dataset.column), nodes,
         focused: document.activeElement === keys, question: question?.textContent ?? null,
         disabled: keys.disabled };"""


def held(driver, server):
    """Opens the page, held before its script until the Event returned is
    set; back once the written screen is there."""
    gate = threading.Event()
    server.stalls["index.html"] = (b"<script>", gate)
    driver.get("about:blank")
    driver.request("get", url=server.url + "index.html", wait="none")
    wait_until(lambda: (s := live(driver)) and s["state"] == "written")
    return gate


def live(driver):
    """The screen the page shows, or None while there is none yet."""
    try:
        shown = driver.execute_script(LIVE)
    except RuntimeError:
        return None
    shown["nodes"] = merged(shown["nodes"])
    return shown


def written(site, engine):
    screens, question = written_screens(site)
    check(sorted(screens) == [40, 80], "the page carries screens of %r columns" % sorted(screens))
    with browser.serve(site) as server, browser.browser(engine) as driver:
        server.no_store = True
        for (width, height, scale), columns in WINDOWS:
            name = "%dx%d" % (width, height)
            want = screens[columns]
            driver.request("viewport", width=width, height=height, scale=scale)
            # The page held before its script: what the HTML alone shows.
            gate = held(driver, server)
            before = wait_until(lambda: (s := live(driver)) and s["focused"] and s)
            gate.set()
            check(before and before["state"] == "written" and before["columns"] == columns,
                  "%s: before the script, the page shows %r" % (name, before))
            check(before and before["nodes"] == want["nodes"] and
                  before["question"] == question == SIZE_PROMPT,
                  "%s: before the script, the screen is not the one written: %r"
                  % (name, before))
            after = wait_until(lambda: (s := live(driver)) and s["state"] == "running" and s)
            check(after and after["columns"] == columns and after["screens"] == 1,
                  "%s: the live screen has %r columns (%r screens)"
                  % (name, after and after["columns"], after and after["screens"]))
            same = after and (after["nodes"], after["row"], after["column"]) == (
                want["nodes"], want["row"], want["column"])
            if not check(same, "%s: the live screen at the first read is not the written one"
                         % name):
                print("  written: %r\n  live:    %r" % (want, after))
            check(after and after["focused"] and after["question"] == SIZE_PROMPT,
                  "%s: the field's focus or question after the start: %r" % (name, after))


def wait_for_result(driver):
    return wait_until(lambda: RESULT_VALUE in " ".join(page_rows(driver)[0]), 30)


def typed_ahead(site, engine):
    with browser.serve(site) as server, browser.browser(engine) as driver:
        server.no_store = True
        for keys in (["900 1"], ["900", "Enter", "1"]):
            gate = held(driver, server)
            check(wait_until(lambda: (s := live(driver)) and s["focused"]),
                  "%r: the written field does not take the keys" % keys)
            driver.request("keys", keys=keys)
            kept = driver.execute_script("return document.querySelector('.zembrisk-keys').value;")
            check(kept == "".join("\n" if k == "Enter" else k for k in keys),
                  "%r: the written field holds %r" % (keys, kept))
            gate.set()
            rows = wait_until(lambda: (s := live(driver)) and s["state"] == "running" and
                              page_rows(driver)[0])
            # Shown after the prompt that reads it, as typed there.
            shown = [r for r in rows or [] if r.startswith(SIZE_PROMPT)]
            check(shown == [SIZE_PROMPT + " 900" + (" 1" if len(keys) == 1 else "")],
                  "%r: the type-ahead is shown as %r" % (keys, rows))
            driver.request("keys", keys=["2", "Enter"])
            check(wait_for_result(driver), "%r, then 2: no result of 900 and 12: %r"
                  % (keys, page_rows(driver)[0]))


def slow(site, engine):
    with browser.serve(site) as server, browser.browser(engine) as driver:
        server.slow = (0.4, 20_000)
        server.no_store = True
        read, before_script = 0, 0
        for _ in range(5):
            driver.get("about:blank")
            driver.request("get", url=server.url + "index.html", wait="none")
            # The written screen, before the script has run: a screen that
            # takes keys only once the script has come would pass unseen.
            if not check(wait_until(lambda: (s := live(driver)) and s["state"] == "written" and
                                    s["focused"] and
                                    SIZE_PROMPT in " ".join(n[1] for n in s["nodes"]), 30),
                         "no written first screen that takes keys before the script"):
                continue
            driver.request("keys", keys=["900 12", "Enter"])
            before_script += (live(driver) or {}).get("state") == "written"
            read += bool(wait_for_result(driver))
        print("read whole %d of 5 times, %d of them typed before the script ran"
              % (read, before_script))
        check(read == 5, "keys typed while loading read whole %d of 5 times" % read)


def no_start(site, engine):
    with browser.site_copy(site) as work:
        page = os.path.join(work, "index.html")
        with open(page, encoding="utf-8") as f:
            text = f.read()
        with open(page, "w", encoding="utf-8") as f:
            f.write(text.replace(" 'wasm-unsafe-eval'", "", 1))
        with browser.serve(work) as server, browser.browser(engine) as driver:
            driver.get(server.url + "index.html")
            status = wait_until(lambda: driver.execute_script(STATUS))
            check("could not run" in status, "no reason on the status line: %r" % status)
            s = live(driver)
            check(s is not None and SIZE_PROMPT not in " ".join(page_rows(driver)[0]),
                  "the written prompt stays: %r" % (page_rows(driver)[0],))
            check(s is not None and s["disabled"] and not s["focused"],
                  "the field is still in reach: %r" % (s,))


def main(argv):
    checks = {"written": (written, 2), "typed_ahead": (typed_ahead, 2), "slow": (slow, 2),
              "no_start": (no_start, 2)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
