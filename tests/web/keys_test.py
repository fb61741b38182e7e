"""The screen's keys, its reading and its session in headless Chromium,
check by check (each a ctest test):

  keys_test.py keys SITE LINUX_PROGRAM COLUMNS
      Replies edited within (Left, Right, Home, End, Delete, Escape) read as
      the screen shows them; Ctrl-C breaks the run as a terminal shows it, and
      copies instead when text is selected; control characters, wide
      characters and combining marks in a paste shown as on the Linux program's
      tmux terminal of COLUMNS (80, or 40 as the page in a narrow window) by
      25; the reply kept in its field.
  keys_test.py typeahead SITE LINUX_PROGRAM
      Keys typed while the module loads slowly: kept, and shown after the
      prompts that read them.
  keys_test.py session SITE
      close(), removing the screen, an AbortSignal; the errors of a wrong
      element, input, signal or options, and of a fetch that the page's
      policy refuses.
  keys_test.py reading SITE
      Rows copied and read without padding; the cursor on its cell, as
      high as a row, with larger line height and letter spacing too.

Run with Debian's /usr/bin/python3 (python3-selenium).
"""

import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import PROMPT_ROW, SIZE_PROMPT, screen_row  # noqa: E402
from page import STATUS, drawn, open_page, page_press, page_rows, set_window  # noqa: E402
from terminal import tmux_terminal  # noqa: E402


def page_keys(driver, keys):
    for key in keys:
        if key == "Ctrl-C":
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("c").key_up(
                Keys.CONTROL).perform()
        else:
            page_press(driver, [key])


def screen_of(driver):
    rows, cursor = page_rows(driver)
    return rows, tuple(cursor)


def same_screen(driver, expected, what):
    """The page's rows and cursor are the terminal's, within ten seconds."""
    wait_until(lambda: screen_of(driver) == expected)
    got = screen_of(driver)
    if not check(got == expected, "%s: the page's screen differs from the terminal's" % what):
        for row, (want, have) in enumerate(zip(expected[0], got[0])):
            if want != have:
                print("  row %d: terminal %r, page %r" % (row + 1, want, have))
        print("  cursor: terminal %r, page %r" % (expected[1], got[1]))


LEFT, RIGHT, HOME, END, DELETE, ESCAPE = (Keys.LEFT, Keys.RIGHT, Keys.HOME, Keys.END,
                                          Keys.DELETE, Keys.ESCAPE)

# Keys edited on the page, and what a terminal gets typed straight: the
# screens must be the same once the reply is handed over.
EDITED = [
    (["9000", LEFT, LEFT, "5", "Enter", "12", "Enter"], ["90500", "Enter", "12", "Enter"]),
    (["12345", HOME, DELETE, END, "Backspace", "Enter", "7", "Enter"],
     ["234", "Enter", "7", "Enter"]),
    (["900", ESCAPE, "625", "Enter", "1", HOME, "4", RIGHT, "0", "Enter"],
     ["625", "Enter", "410", "Enter"]),
]

# Pasted, or typed, on both: the screens must be the same after every step.
DIALOGUES = {
    "a pasted backspace character": [[("paste", "9\b00 12")], ["Enter"]],
    "a pasted delete character": [[("paste", "9\x7f00 12")], ["Enter"]],
    "a pasted escape sequence and Backspace over it": [[("paste", "9\x1b[C")],
                                                       ["Backspace"] * 3, ["00 12", "Enter"]],
    "sixty-five wide characters": [[("paste", "\u4e2d" * 65)], ["Enter"]],
    "wide characters across the row's end": [[("paste", "1" * 53 + "\u6587\u5b57")]],
    # (Not Backspace over a mark: the terminal's echo blanks the character
    # it is drawn on, which the program still reads; the page's leaves it.)
    "combining marks": [[("paste", "e\u0301\u0301x a\u0308")], ["Enter"]],
    "Ctrl-C in a reply": [["123"], ["Ctrl-C"]],
    "Ctrl-C at the second prompt": [["900", "Enter"], ["Ctrl-C"]],
}


def keys(site, linux_program, columns):
    columns = int(columns)
    prompt_row = screen_row(SIZE_PROMPT, columns)
    tmux = tmux_terminal(linux_program, columns)
    try:
        with browser.serve(site) as server, browser.chromium() as driver:
            set_window(driver, columns)
            url = server.url + "index.html"
            for number, (edited, straight) in enumerate(EDITED):
                name = "edited reply %d" % (number + 1)
                check(tmux.start(name), "%s: the terminal shows no first prompt" % name)
                tmux.press(straight)
                expected = tmux.screen()
                check(open_page(driver, url), "%s: no first prompt" % name)
                page_keys(driver, edited)
                same_screen(driver, expected, name)
            check(open_page(driver, url), "no first prompt")
            page_keys(driver, ["9000", LEFT, LEFT, "5"])
            field = "const k = document.querySelector('.zembrisk-keys');" \
                " return [k.value, k.selectionStart];"
            check(wait_until(lambda: screen_of(driver) == (
                  screen_of(driver)[0][:prompt_row] + [SIZE_PROMPT + " 90500"] +
                  screen_of(driver)[0][prompt_row + 1:], (prompt_row, 29))),
                  "9000 Left Left 5: the screen shows %r" % (screen_of(driver),))
            check(driver.execute_script(field) == ["90500", 3],
                  "the reply's field holds %r, not the reply" % driver.execute_script(field))
            # With the reply selected, Ctrl-C copies and the run goes on.
            driver.execute_script("document.querySelector('.zembrisk-keys').select();")
            page_keys(driver, ["Ctrl-C"])
            drawn(driver)
            check(driver.execute_script(STATUS) == "" and
                  "^C" not in " ".join(screen_of(driver)[0]),
                  "Ctrl-C with a selection broke the run")

            for name, steps in DIALOGUES.items():
                check(tmux.start(name), "%s: the terminal shows no first prompt" % name)
                check(open_page(driver, url), "%s: the page shows no first prompt" % name)
                width = driver.execute_script(
                    "return document.querySelector('.zembrisk-screen').offsetWidth;")
                for i, step in enumerate(steps):
                    tmux.press(step)
                    expected = tmux.screen()
                    page_keys(driver, step)
                    same_screen(driver, expected, "%s, step %d" % (name, i + 1))
                check(driver.execute_script(
                    "return document.querySelector('.zembrisk-screen').offsetWidth;") == width,
                    "%s: the screen grew wider" % name)
                if "Ctrl-C" in steps[-1]:
                    status = tmux.status()
                    check(status == "130", "%s: the terminal's status is %r" % (name, status))
                    check(wait_until(lambda: "exit status %s." % status in
                                     driver.execute_script(STATUS)),
                          "%s: the page's status is %r" % (name, driver.execute_script(STATUS)))
    finally:
        tmux.close()


def loading(driver, url):
    """Opens the page without waiting for its load (which a module that has
    not come holds back): back once the screen is there."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    # The service worker of the last visit would give the module at once.
    origin = "/".join(url.split("/")[:3])
    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
        "origin": origin, "storageTypes": "service_workers,cache_storage"})
    driver.execute_script("location.href = arguments[0];", url)
    wait_until(lambda: driver.execute_script(
        "return document.querySelector('.zembrisk') !== null;"))


ABORT_WHILE_LOADING = """
const done = arguments[arguments.length - 1];
import('./' + arguments[0]).then(({ run }) => {
    const stop = new AbortController();
    const state = () => document.querySelector('.zembrisk').dataset.state;
    run('900 12\\n', { signal: stop.signal }).then(
        () => done(['ran', state()]), (e) => done([e.name, state()]));
    setTimeout(() => stop.abort(), 50);
});
"""


def typeahead(site, linux_program):
    tmux = tmux_terminal(linux_program)
    # The module comes late, as on a slow connection, to a page that embeds
    # the screen (Zembrisk's own pages carry the module in them).
    with browser.serve(site) as server, browser.chromium() as driver:
        server.delays["zembrisk.wasm"] = 2.0
        try:
            # Whole replies typed ahead are read, and shown after the
            # prompts that read them, as on a terminal where they are typed
            # at those prompts (the module's start clears the screen they
            # were typed on).
            for name, keys_typed in [("replies typed ahead", ["900", "Enter", "12", "Enter"])]:
                tmux.start(name)
                tmux.press(keys_typed)
                check(wait_until(lambda: "Transfer" in " ".join(tmux.rows()), 10),
                      "%s: no result on the terminal" % name)
                expected = tmux.screen()
                loading(driver, server.url + browser.HOST)
                check(driver.execute_script(
                    "return document.querySelector('.zembrisk').dataset.state;") == "loading",
                    "%s: the screen does not say it is loading" % name)
                page_keys(driver, keys_typed)
                same_screen(driver, expected, name)
            # A reply begun before the program started is shown after its
            # prompt, where the program reads it.
            loading(driver, server.url + browser.HOST)
            page_keys(driver, ["900 1"])
            check(wait_until(lambda: screen_of(driver)[0][PROMPT_ROW] ==
                             SIZE_PROMPT + " 900 1", 10),
                  "a reply typed while loading is not shown after the prompt: %r"
                  % screen_of(driver)[0][PROMPT_ROW])
            page_keys(driver, ["2", "Enter"])
            check(wait_until(lambda: "1.250000 minutes" in " ".join(screen_of(driver)[0])),
                  "the reply typed while loading did not give the result of 900 and 12: %r"
                  % screen_of(driver)[0])
            # A run aborted while its module is on the way ends at once.
            loading(driver, server.url + browser.HOST)
            got = driver.execute_async_script(ABORT_WHILE_LOADING, browser.SCRIPT)
            check(got[0].startswith("AbortError") and got[1] == "loading",
                  "a run aborted while the module loads: %r" % got)
        finally:
            tmux.close()


SESSION = """
const done = arguments[arguments.length - 1];
const { mount, run } = await import('./zembrisk.js');
const settled = (promise, ms = 3000) => Promise.race([
    promise.then((v) => ['resolved', String(v)], (e) => ['rejected', e.name + ': ' + e.message]),
    new Promise((resolve) => setTimeout(() => resolve(['pending']), ms))]);
const thrown = (f) => {
    try { f(); return 'nothing'; } catch (e) { return e.name + ': ' + e.message; }
};
const shown = (host) => new Promise((resolve) => {
    const look = () => host.textContent.includes('Enter File Size') ? resolve()
        : setTimeout(look, 20);
    look();
});
const out = {};
try {
const a = document.body.appendChild(document.createElement('div'));
const first = mount(a);
await shown(a);
first.close();
out.closed = await settled(first.ended);
out.closed_gone = a.querySelector('.zembrisk') === null;
const b = document.body.appendChild(document.createElement('div'));
const second = mount(b);
await shown(b);
b.remove();
out.removed = await settled(second.ended);
const never = new AbortController();
const pending = run(() => new Promise(() => {}), { signal: never.signal });
setTimeout(() => never.abort(), 100);
out.aborted = await settled(pending);
out.before = await settled(run('900 12\\n', { signal: AbortSignal.abort() }));
out.whole = await settled(run('900 12\\n', { signal: new AbortController().signal }));
out.null_element = thrown(() => mount(null));
out.selector = thrown(() => mount('#a'));
out.input = await settled(run(42));
out.signal = await settled(run('900 12\\n', { signal: 'x' }));
out.options = await settled(run('900 12\\n', null));
out.mount_options = thrown(() => mount(document.createElement('div'), 5));
} catch (e) {
    out.failed = String(e);
}
done(out);
"""

BLOCKED = """
const done = arguments[arguments.length - 1];
const { run } = await import('./zembrisk.js');
run('900 12\\n').then(() => done('ran'), (e) => done(e.message));
"""


def session(site):
    with browser.serve(site) as server, browser.chromium() as driver:
        server.pages["host.html"] = browser.host_page("")
        # A host whose policy lets the script and the module run but names no
        # connect-src, so that the fetch falls under default-src 'none'.
        server.pages["strict.html"] = browser.host_page(
            '<div id="screen"></div>', 'mount(document.getElementById("screen"));',
            head="<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                 "script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'\">\n")
        driver.get(server.url + "host.html")
        got = driver.execute_async_script("(async () => {" + SESSION + "})();")
        if not check("failed" not in got, "the session's script failed: %r" % got):
            return
        check(got["closed"] == ["resolved", "130"] and got["closed_gone"],
              "close(): %r, screen gone %r" % (got["closed"], got["closed_gone"]))
        check(got["removed"] == ["resolved", "130"],
              "removing the screen: ended is %r" % got["removed"])
        check(got["aborted"][0] == "rejected" and "AbortError" in got["aborted"][1],
              "an abort while the input never comes: %r" % got["aborted"])
        check(got["before"][0] == "rejected" and "AbortError" in got["before"][1],
              "a signal aborted before the run: %r" % got["before"])
        check(got["whole"] == ["resolved", "[object Object]"],
              "a run with a signal never aborted: %r" % got["whole"])
        check("mount() takes an element" in got["null_element"] and
              "null" in got["null_element"], "mount(null): %r" % got["null_element"])
        check('document.querySelector("#a")' in got["selector"],
              "mount(\"#a\"): %r" % got["selector"])
        check(got["input"][0] == "rejected" and "run() takes a string" in got["input"][1],
              "run(42): %r" % got["input"])
        check(got["signal"] == ["rejected", "TypeError: zembrisk: run() takes an AbortSignal as "
                                "signal, not string"], "run(input, { signal: 'x' }): %r"
              % got["signal"])
        check(got["options"] == ["rejected", "TypeError: zembrisk: run() takes its options as an "
                                 "object, not null"], "run(input, null): %r" % got["options"])
        check(got["mount_options"] == "TypeError: zembrisk: mount() takes its options as an "
              "object, not number", "mount(element, 5): %r" % got["mount_options"])
        driver.get(server.url + "strict.html")
        status = wait_until(lambda: driver.execute_script(STATUS))
        check("connect-src" in status,
              "a fetch refused by the host's policy does not name connect-src: %r" % status)
        message = driver.execute_async_script("(async () => {" + BLOCKED + "})();")
        check("connect-src" in message,
              "run() refused by the host's policy does not name connect-src: %r" % message)


# WCAG's text spacing, as a reader's style sheet sets it on everything.
TEXT_SPACING = """
// (A sheet made in the page, as the page's policy refuses a <style>.)
const sheet = new CSSStyleSheet();
sheet.replaceSync('* { line-height: 1.5 !important; letter-spacing: 0.12em !important;' +
    ' word-spacing: 0.16em !important; }');
document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
"""

# The cursor's box and that of the character typed before it, found in
# the screen's text after the prompt.
CURSOR_CELL = """
const screen = document.querySelector('.zembrisk-screen');
const cursor = screen.querySelector('.zembrisk-cursor').getBoundingClientRect();
const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
const range = document.createRange();
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const at = node.data.indexOf('Bytes: 9');
    if (at >= 0) {
        range.setStart(node, at + 7);
        range.setEnd(node, at + 8);
    }
}
const cell = range.getBoundingClientRect();
return [cursor.top, cursor.left, cell.top, cell.right, cursor.bottom, cell.bottom,
        parseFloat(getComputedStyle(screen).lineHeight)];
"""

SELECTED = """
const screen = document.querySelector('.zembrisk-screen');
getSelection().selectAllChildren(screen);
const all = getSelection().toString();
getSelection().removeAllRanges();
// The cursor's blank cell, drawn past a row's end, is not the row's.
const read = screen.cloneNode(true);
read.querySelector('.zembrisk-blank')?.remove();
return [all, read.textContent];
"""


def reading(site):
    with browser.serve(site) as server, browser.chromium() as driver:
        for spaced in (False, True):
            what = "with text spacing" if spaced else "plain"
            check(open_page(driver, server.url + "index.html"), "%s: no first prompt" % what)
            if spaced:
                driver.execute_script(TEXT_SPACING)
            page_keys(driver, ["9"])
            wait_until(lambda: screen_of(driver)[1] == (PROMPT_ROW, 27))
            top, left, cell_top, cell_right, bottom, cell_bottom, line = \
                driver.execute_script(CURSOR_CELL)
            spacing = driver.execute_script(
                "return getComputedStyle(document.querySelector('.zembrisk-screen'))"
                ".letterSpacing;")
            check(spaced == (spacing != "normal"), "%s: letter spacing %s" % (what, spacing))
            # The cursor is its cell: right after the 9, and as high as a
            # row, the letters of its row in its middle (a font's letters
            # may reach beyond a row).
            check(abs(left - cell_right) < 1 and abs(bottom - top - line) < 1 and
                  abs((top + bottom) - (cell_top + cell_bottom)) < 2,
                  "%s: the cursor is at (%g, %g) to %g, its cell at (%g, %g) to %g, rows %gpx"
                  % (what, top, left, bottom, cell_top, cell_right, cell_bottom, line))
        page_keys(driver, ["00 12", "Enter"])
        check(wait_until(lambda: "1.250000 minutes" in " ".join(screen_of(driver)[0])),
              "no result")
        copied, read = driver.execute_script(SELECTED)
        result = "Transfer will take approximately 1.250000 minutes."
        unpadded = all(line == line.rstrip() for line in copied.split("\n"))
        check(result + "\n" in copied and unpadded,
              "the screen copied has padding: %r" % copied)
        check(all(line == line.rstrip() for line in read.split("\n")),
              "the screen read has padding: %r" % read)


def main(argv):
    checks = {"keys": (keys, 3), "typeahead": (typeahead, 2), "session": (session, 1),
              "reading": (reading, 1)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
