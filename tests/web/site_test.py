"""The web page as Zembrisk's site, check by check (each a ctest test), in
Chromium or Firefox driven through driver.mjs:

  site_test.py audit SITE ENGINE COLUMNS
      The accessibility audit (axe-core) finds nothing at load, mid-dialogue
      and after a result, in a window where the screen has COLUMNS (80 or
      40).
  site_test.py question SITE ENGINE
      The focused field describes itself with the question (in Chromium's
      accessibility tree, as a screen reader gets it): the first, then the
      second; once the run has ended the field is out of reach, and Run
      again gives it back.
  site_test.py host_keys SITE ENGINE
      A screen mounted far down a host page takes no key until picked:
      Space and End scroll the host page; a click on the screen gives it
      the keys.
  site_test.py room SITE FOLDER
      At a laptop's, a large display's and a phone's sizes, upright and on
      its side, zoomed in: 80 columns where they are legible, 40 where not;
      the screen across the window at a whole-pixel type that fills its
      room (or, in a window too short for the rows at the legible size,
      at that size) and grows with the window and the zoom (at 200% at
      least 1.25 times the device pixels of 100%); on the phones 12px or
      more with every row in view; the same with a reader's text spacing;
      on a phone on its side the focused Run again in view after a result.
  site_test.py forced_colours SITE FOLDER
      With forced colours, light and dark: the cursor still shows, within
      its cell (no wider than a letter, nothing drawn on the row above),
      and the screen has an edge.
  site_test.py installable SITE
      Chromium finds the page installable, and once visited it opens with
      the server gone and the network off.

Run as the other checks are (ZEMBRISK_PRINT_DIALOGUE, ZEMBRISK_WEB_DRIVER).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import CPS_PROMPT, CPS_ROW, RESULT_VALUE, SIZE_PROMPT  # noqa: E402
from page import STATUS, drawn, set_window  # noqa: E402
from pixels import pixels  # noqa: E402

ROWS = """
    const screen = document.querySelector('.zembrisk-screen');
    return screen ? screen.textContent.split('\\n') : [];"""


def row(driver, at):
    rows = driver.execute_script(ROWS)
    return rows[at] if at < len(rows) else ""


def first_prompt(driver, url, seconds=10.0):
    try:
        driver.get(url)
    except RuntimeError as e:
        print("  %s: %s" % (url, str(e).splitlines()[0]))
        return False
    return wait_until(lambda: SIZE_PROMPT in " ".join(driver.execute_script(ROWS)), seconds)


def report(violations, moment):
    for v in violations:
        print("  %s: %s (%s): %s" % (moment, v["id"], v["impact"], ", ".join(v["nodes"][:5])))
    return check(violations == [], "audit %s: %d violation(s)" % (moment, len(violations)))


def audit(site, engine, columns):
    with browser.serve(site) as server, browser.browser(engine, 1280, 800) as driver:
        set_window(driver, int(columns))
        check(first_prompt(driver, server.url + "index.html"), "no first prompt")
        check(driver.execute_script(
            "return document.querySelector('.zembrisk-screen').dataset.columns;") == columns,
            "the screen has not %s columns" % columns)
        report(driver.request("audit"), "at load")
        driver.request("keys", keys=["900", "Enter"])
        check(wait_until(lambda: CPS_PROMPT in " ".join(driver.execute_script(ROWS))),
              "no second prompt")
        report(driver.request("audit"), "mid-dialogue")
        driver.request("keys", keys=["12", "Enter"])
        # (At 40 columns the result line wraps: its rows are read as one.)
        check(wait_until(lambda: RESULT_VALUE in "".join(driver.execute_script(ROWS)) and
                         driver.execute_script(STATUS)), "no result")
        report(driver.request("audit"), "after a result")


QUESTION = """
    const keys = document.querySelector('.zembrisk-keys');
    const question = document.getElementById(keys.getAttribute('aria-describedby'));
    return { question: question ? question.textContent : null,
             focused: document.activeElement === keys, disabled: keys.disabled,
             tab_order: keys.tabIndex >= 0 && !keys.disabled };"""


def described(driver, engine):
    """The field's description: in Chromium as its accessibility tree gives
    it to a screen reader, in Firefox from the element it names."""
    if engine != "chromium":
        return driver.execute_script(QUESTION)["question"]
    nodes = driver.request("cdp", method="Accessibility.getFullAXTree")["nodes"]
    fields = [n for n in nodes if n.get("name", {}).get("value") == "Reply to Zembrisk"]
    return fields[0].get("description", {}).get("value") if fields else None


def question(site, engine):
    with browser.serve(site) as server, browser.browser(engine, 1280, 800) as driver:
        check(first_prompt(driver, server.url + "index.html"), "no first prompt")
        for step, keys, prompt in [("at load", [], SIZE_PROMPT),
                                   ("mid-dialogue", ["900", "Enter"], CPS_PROMPT)]:
            driver.request("keys", keys=keys)
            said = wait_until(lambda: described(driver, engine) == prompt and
                              driver.execute_script(QUESTION)["focused"])
            check(said, "%s: the focused field is described as %r, not %r"
                  % (step, described(driver, engine), prompt))
        driver.request("keys", keys=["12", "Enter"])
        check(wait_until(lambda: driver.execute_script(STATUS)), "no result")
        got = driver.execute_script(QUESTION)
        check(got["disabled"] and not got["focused"] and not got["tab_order"],
              "after the run, the field is in reach: %r" % got)
        # (A script's click: Firefox under WebDriver BiDi does not press a
        # button on an Enter it is sent.)
        driver.execute_script("document.activeElement.click();")
        got = wait_until(lambda: (g := driver.execute_script(QUESTION)) and g["focused"] and g)
        check(got and not got["disabled"] and got["question"] == SIZE_PROMPT,
              "Run again does not give the field back: %r" % got)


FAR_DOWN = browser.host_page(
    '<main><h1>A host page</h1><p style="height: 3000px">Far above the screen.</p>\n'
    '<div id="screen"></div><p style="height: 3000px">Below it.</p></main>',
    'window.session = mount(document.getElementById("screen"));')


def host_keys(site, engine):
    with browser.serve(site) as server, browser.browser(engine, 1000, 800) as driver:
        server.pages["host.html"] = FAR_DOWN
        check(first_prompt(driver, server.url + "host.html"), "no first prompt")
        check(driver.execute_script("return document.activeElement === document.body;"),
              "the screen took the keys at load")
        driver.request("keys", keys=[" "])
        check(wait_until(lambda: driver.execute_script("return scrollY;") > 0, 3),
              "Space did not scroll the host page")
        driver.request("keys", keys=["End"])
        check(wait_until(lambda: driver.execute_script(
            "return scrollY + innerHeight >= document.documentElement.scrollHeight - 1;"),
            3), "End did not take the host page to its end")
        column = driver.execute_script(
            "return +document.querySelector('.zembrisk').dataset.column;")
        check(column == len(SIZE_PROMPT) + 1,
              "keys for the host page reached the screen (cursor at column %r)" % column)
        point = driver.execute_script("""
            const screen = document.querySelector('.zembrisk-screen');
            screen.scrollIntoView({ block: 'center' });
            const r = screen.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""")
        driver.request("click", x=point[0], y=point[1])
        driver.request("keys", keys=["900", "Enter"])
        check(wait_until(lambda: CPS_PROMPT in row(driver, CPS_ROW)),
              "keys typed after a click on the screen did not reach it")


GEOMETRY = """
    const screen = document.querySelector('.zembrisk-screen');
    const r = screen.getBoundingClientRect();
    const main = document.getElementById('zembrisk');
    return { size: parseFloat(getComputedStyle(screen).fontSize),
             legible: parseFloat(getComputedStyle(main).fontSize),
             columns: +screen.dataset.columns,
             left: r.left, right: r.right, top: r.top, bottom: r.bottom,
             width: document.documentElement.clientWidth, height: innerHeight,
             room: main.clientWidth,
             sideways: document.documentElement.scrollWidth >
                       document.documentElement.clientWidth };"""

TEXT_SPACING = """
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
                      'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }');
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];"""

# Width, height and zoom (device pixels per CSS pixel), and the columns
# each gets: a laptop, a large display, phones upright and on their side,
# a laptop at 200% and 400%.
WINDOWS = [(1280, 800, 1, 80), (1920, 1080, 1, 80), (2560, 1440, 1, 80), (390, 844, 3, 40),
           (360, 640, 3, 40), (320, 568, 2, 40), (844, 390, 3, 40), (640, 400, 2, 40),
           (320, 200, 4, 40)]
# The phones whose every row must show at 12px or more.
PHONES = [(390, 844, 3), (360, 640, 3)]
LAPTOP, ZOOMED, ZOOMED_MORE = (1280, 800, 1), (640, 400, 2), (320, 200, 4)

# The status line's room below the screen.
BELOW = 64


def placed(name, g):
    """The screen in the window at a whole pixel size: never sideways, and
    every row in view unless the window is too short for the rows at the
    legible size, where the page scrolls. True if every row is in view."""
    check(g["left"] >= 0 and g["right"] <= g["width"] and not g["sideways"],
          "%s: the screen does not fit the window's width: %r" % (name, g))
    rows = g["top"] >= 0 and g["bottom"] <= g["height"]
    # Rows out of view only at the legible size, or at the largest type
    # the width takes where that is less (a window zoomed to 400%).
    widest = (g["right"] - g["left"]) * (g["size"] + 1) / g["size"] > g["room"]
    check(rows or g["size"] >= g["legible"] or widest,
          "%s: rows out of the window at %rpx, below the legible %rpx: %r"
          % (name, g["size"], g["legible"], g))
    check(g["size"] == int(g["size"]), "%s: the type is %rpx" % (name, g["size"]))
    return rows


def ran_to_the_end(driver, name):
    """A dialogue to its result: Run again has the keys, in view."""
    driver.request("keys", keys=["900 12", "Enter"])
    again = wait_until(lambda: driver.execute_script("""
        const b = document.querySelector('.zembrisk-status button');
        const r = b.getBoundingClientRect();
        return document.activeElement === b && [r.top, r.bottom, innerHeight];"""))
    check(again and again[0] >= 0 and again[1] <= again[2],
          "%s: the focused Run again is not in view after a result: %r" % (name, again))


def room(site, folder):
    os.makedirs(folder, exist_ok=True)
    sizes = {}
    with browser.serve(site) as server, browser.browser("chromium", 1280, 800) as driver:
        for width, height, zoom, columns in WINDOWS:
            name = "%dx%d@%d" % (width, height, zoom)
            driver.request("viewport", width=width, height=height, scale=zoom)
            check(first_prompt(driver, server.url + "index.html"), name + ": no first prompt")
            g = driver.execute_script(GEOMETRY)
            sizes[(width, height, zoom)] = g["size"]
            check(g["columns"] == columns, "%s: %d columns" % (name, g["columns"]))
            rows = placed(name, g)
            # Filling the room: a pixel more would not fit the main area's
            # width, or the window's height with the status line below; or
            # the window is too short for the rows at the legible size.
            grown = (g["size"] + 1) / g["size"]
            fills = ((g["right"] - g["left"]) * grown > g["room"] or
                     g["bottom"] * grown > g["height"] - BELOW or
                     (g["size"] == g["legible"] and g["bottom"] > g["height"] - BELOW))
            check(fills, "%s: the screen does not fill its room at %rpx: %r"
                  % (name, g["size"], g))
            if (width, height, zoom) in PHONES:
                check(rows and g["size"] >= 12, "%s: %rpx type, every row in view: %r"
                      % (name, g["size"], rows))
            driver.request("screenshot", path=os.path.join(folder, "room-%s.png" % name))
            if zoom == 1 or (width, height) == (844, 390):
                # A reader's text spacing, as a user's style sheet gives it.
                driver.execute_script(TEXT_SPACING)
                drawn(driver)
                g = driver.execute_script(GEOMETRY)
                placed(name + " with text spacing", g)
                driver.request("screenshot",
                               path=os.path.join(folder, "room-%s-spaced.png" % name))
            if (width, height) == (844, 390):
                ran_to_the_end(driver, name)
    check(sizes[(2560, 1440, 1)] > sizes[(1920, 1080, 1)] > sizes[LAPTOP] >= 16,
          "the type does not grow with the window: %r" % sizes)
    # Zoomed to 200%, the type in device pixels at least 1.25 times; and
    # zooming further never makes it smaller.
    check(sizes[ZOOMED] * ZOOMED[2] >= 1.25 * sizes[LAPTOP] * LAPTOP[2],
          "200%%: %rpx against %rpx at 100%%" % (sizes[ZOOMED], sizes[LAPTOP]))
    check(sizes[ZOOMED_MORE] * ZOOMED_MORE[2] >= sizes[ZOOMED] * ZOOMED[2],
          "400%%: %r device px against %r at 200%%"
          % (sizes[ZOOMED_MORE] * ZOOMED_MORE[2], sizes[ZOOMED] * ZOOMED[2]))


CURSOR_CELL = """
    const cursor = document.querySelector('.zembrisk-cursor');
    const screen = document.querySelector('.zembrisk-screen');
    const c = cursor.getBoundingClientRect(), s = screen.getBoundingClientRect();
    // A cell of the prompt's row: the letter before the cursor's blank.
    const text = cursor.previousSibling;
    const range = document.createRange();
    range.setStart(text, text.length - 2);
    range.setEnd(text, text.length - 1);
    const cell = range.getBoundingClientRect();
    return { cursor: [c.left, c.top, c.right, c.bottom],
             screen: [s.left, s.top, s.right, s.bottom],
             cell: cell.width, line: parseFloat(getComputedStyle(screen).lineHeight) };"""


def lit(image, box, background):
    """How many pixels inside `box` (CSS pixels at scale 1) differ from
    `background`."""
    left, top, right, bottom = (int(round(v)) for v in box)
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if image.getpixel((x, y)) != background)


def forced_colours(site, folder):
    os.makedirs(folder, exist_ok=True)
    with browser.serve(site) as server, browser.browser("chromium", 1000, 800) as driver:
        for scheme in ("light", "dark"):
            driver.request("media", features=[
                {"name": "forced-colors", "value": "active"},
                {"name": "prefers-color-scheme", "value": scheme},
                {"name": "prefers-reduced-motion", "value": "reduce"}])
            for keys in ("with", "without"):
                check(first_prompt(driver, server.url + "index.html"),
                      "%s: no first prompt" % scheme)
                if keys == "without":
                    driver.execute_script("document.activeElement.blur();")
                    drawn(driver)
                path = os.path.join(folder, "forced-%s-%s-keys.png" % (scheme, keys))
                driver.request("screenshot", path=path)
                boxes = driver.execute_script(CURSOR_CELL)
                with open(path, "rb") as f:
                    image = pixels(f.read())
                s = boxes["screen"]
                # The canvas: a blank cell of the screen, in the row above
                # the prompt.
                c = boxes["cursor"]
                height = c[3] - c[1]
                inside = image.getpixel((int(c[0] + 1), int(c[1] - height / 2)))
                cells = lit(image, c, inside)
                check(cells >= (c[2] - c[0]),
                      "%s, %s the keys: the cursor does not show (%d pixels lit)"
                      % (scheme, keys, cells))
                # What draws the cursor stays in its cell: as wide as a
                # letter, a row high, nothing lit in the row above.
                check(abs((c[2] - c[0]) - boxes["cell"]) < 0.5 and
                      abs((c[3] - c[1]) - boxes["line"]) < 0.5,
                      "%s, %s the keys: the cursor is %gx%g, a cell %gx%g"
                      % (scheme, keys, c[2] - c[0], c[3] - c[1], boxes["cell"], boxes["line"]))
                above = lit(image, (c[0], c[1] - 3, c[2], c[1]), inside)
                check(above == 0, "%s, %s the keys: the cursor reaches the row above "
                      "(%d pixels lit)" % (scheme, keys, above))
                if scheme == "light" and keys == "with":
                    page = image.getpixel((int(s[0]) + 8, int(s[1]) - 4))
                    edge = sum(1 for x in range(int(s[0]) + 8, int(s[2]) - 8)
                               if image.getpixel((x, int(s[1]))) != page)
                    check(edge > (s[2] - s[0]) * 0.9,
                          "light: the screen has no edge (%d pixels of its top)" % edge)


def installable(site):
    with browser.browser("chromium", 1000, 800) as driver:
        with browser.serve(site) as server:
            # Nothing in the browser's own cache: offline, only the worker
            # can give the page.
            server.no_store = True
            url = server.url + "index.html"
            check(first_prompt(driver, url), "no first prompt")
            check(driver.execute_async_script("""
                const done = arguments[0];
                setTimeout(() => done(false), 10000);
                navigator.serviceWorker?.ready.then(() => done(true), () => done(false));"""),
                  "the service worker never became ready")
            errors = driver.request("cdp", method="Page.getInstallabilityErrors")
            check(errors.get("installabilityErrors") == [],
                  "Chromium finds the page not installable: %r" % errors)
        # The server is gone and the network off: the page comes from the
        # worker's cache.
        driver.request("cdp", method="Network.enable")
        driver.request("cdp", method="Network.emulateNetworkConditions",
                       params={"offline": True, "latency": 0, "downloadThroughput": -1,
                               "uploadThroughput": -1})
        check(first_prompt(driver, url), "offline, a reload shows no first prompt")


def main(argv):
    checks = {"audit": (audit, 3), "question": (question, 2), "host_keys": (host_keys, 2),
              "room": (room, 2), "forced_colours": (forced_colours, 2),
              "installable": (installable, 1)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
