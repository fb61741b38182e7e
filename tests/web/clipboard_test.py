"""Copying from the screen and pasting into it with the browser's own
clipboard and keys, in Chromium or Firefox driven through driver.mjs (a
ctest test):

  clipboard_test.py clipboard SITE ENGINE
      Text of the screen selected with the mouse takes the focus from the
      reply's field; after Ctrl-C copies it, the field has the keys again
      (its cursor as at load), and typed keys reach it; Ctrl-V pastes what
      was copied into the reply, as the tests' own pastes do (page.py); a
      key typed with text selected, and no copy, reaches the field too.

Run as the other checks are (ZEMBRISK_PRINT_DIALOGUE, ZEMBRISK_WEB_DRIVER).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import CPS_PROMPT, CPS_ROW, RESULT_VALUE, dialogue  # noqa: E402
from page import open_page, page_rows  # noqa: E402

TITLE = dialogue("title").strip()

# The box of the title's text on the screen, in the window.
TITLE_BOX = """
const screen = document.querySelector('.zembrisk-screen');
const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const at = node.data.indexOf(arguments[0]);
    if (at >= 0) {
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + arguments[0].length);
        const r = range.getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
    }
}
return null;"""

# Where the keys go, and how the cursor looks.
KEYS = """
const frame = document.querySelector('.zembrisk');
return { field: document.activeElement === frame.querySelector('.zembrisk-keys'),
         selected: String(getSelection()),
         cursor: getComputedStyle(frame.querySelector('.zembrisk-cursor')).animationName };"""


def select_title(driver):
    """The title selected by a drag of the mouse across it; what is selected
    then, and where the keys go."""
    left, top, right, bottom = driver.execute_script(TITLE_BOX, TITLE)
    middle = (top + bottom) / 2
    driver.request("drag", **{"from": [left + 1, middle], "to": [right - 1, middle]})
    return driver.execute_script(KEYS)


def clipboard(site, engine):
    with browser.serve(site) as server, browser.browser(engine, 1280, 800) as driver:
        check(open_page(driver, server.url + "index.html"), "no first prompt")
        at_load = wait_until(lambda: (k := driver.execute_script(KEYS))["field"] and k)
        check(at_load, "the field does not have the keys at load")
        chosen = select_title(driver)
        check(chosen["selected"] == TITLE and not chosen["field"],
              "a drag across the title: %r" % chosen)
        driver.request("keys", keys=["Ctrl-c"])
        back = wait_until(lambda: (k := driver.execute_script(KEYS))["field"] and k)
        check(back and back["cursor"] == (at_load or {}).get("cursor"),
              "after a copy the field has not the keys, its cursor as at load: %r" % back)
        driver.request("keys", keys=["900", "Enter"])
        check(wait_until(lambda: CPS_PROMPT in page_rows(driver)[0][CPS_ROW]),
              "keys typed after a copy did not reach the field: %r" % page_rows(driver)[0])
        driver.request("keys", keys=["Ctrl-v"])
        pasted = CPS_PROMPT + " " + TITLE
        check(wait_until(lambda: page_rows(driver)[0][CPS_ROW] == pasted),
              "Ctrl-V did not paste the title into the reply: %r" % page_rows(driver)[0][CPS_ROW])
        driver.request("keys", keys=["Escape"])
        # Drawn before the drag: a screen drawn again takes the selection's
        # text from under it.
        check(wait_until(lambda: page_rows(driver)[0][CPS_ROW] == CPS_PROMPT),
              "Escape did not clear the pasted reply")
        chosen = select_title(driver)
        check(chosen["selected"] == TITLE and not chosen["field"],
              "a second drag across the title: %r" % chosen)
        driver.request("keys", keys=["1"])
        check(wait_until(lambda: page_rows(driver)[0][CPS_ROW] == CPS_PROMPT + " 1"),
              "a key typed with the title selected did not reach the field: %r"
              % page_rows(driver)[0][CPS_ROW])
        driver.request("keys", keys=["2", "Enter"])
        check(wait_until(lambda: RESULT_VALUE in " ".join(page_rows(driver)[0])),
              "900 and 12 typed around a copy and a paste gave no result: %r"
              % page_rows(driver)[0])


def main(argv):
    return run_checks(argv, {"clipboard": (clipboard, 2)}, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
