"""The web page in headless Chromium, check by check (each a ctest test):

  page_test.py keystrokes SITE LINUX_PROGRAM ENGINE
      A few dialogues typed key by key into the page (in "chromium" or
      "firefox") and into the Linux program on an 80x25 tmux terminal: the
      rows and the cursor must agree.
  page_test.py loading SITE ONE_FILE_PAGE
      The site from a server that sends the module as
      application/octet-stream, each file of the first prompt asked for
      once, those at most 24 KiB
      gzipped, the screen a named region, the one-file page
      from file://, a request to another address refused, nothing stored.
  page_test.py editing SITE
      Replies edited with characters beyond the first 65,536: Backspace
      takes the whole character away, and the program gets the rest; Enter
      and Backspace inside an input method's composition are its own;
      Ctrl-D as "D" (Caps Lock) ends the input.
  page_test.py retry SITE
      A module that could not be loaded is asked for again by Run again.
  page_test.py memory SITE
      A pasted reply of ten million digits: the module's memory does not
      grow and the script's heap returns near where it began.
  page_test.py screenshots SITE FOLDER
      Screenshots mid-dialogue and after a result show the text.
  page_test.py focus SITE FOLDER
      Keys after a click outside the screen reach it on index.html; beside
      a field of a host page the screen takes no keys until clicked or
      focus()ed; the cursor blinks only with the keys (and never for a
      reader who asked for less motion), hollow without them.
  page_test.py narrow SITE FOLDER
      On a phone's width the 80 columns fit and the page does not scroll
      sideways.
  page_test.py embedding SITE README
      The README's embedding example, run as written, and a screen mounted
      in a shadow tree, styled there.

Run with a python3 that has Selenium (Debian's python3-selenium), with
ZEMBRISK_PRINT_DIALOGUE naming the program that prints the dialogue's
texts and ZEMBRISK_WEB_DRIVER the folder of driver.mjs.
"""

import base64
import collections
import gzip
import os
import re
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import (CPS_PROMPT, CPS_ROW, PROMPT_ROW, RESULT, RESULT_ROW,  # noqa: E402
                      RESULT_VALUE, SIZE_PROMPT)
from page import STATUS, open_page, page_press, page_rows  # noqa: E402
from pixels import pixels, png_colours  # noqa: E402
from terminal import tmux_terminal  # noqa: E402

# --- A dialogue is a list of steps, each a list of keys: text, "Enter",
# "Backspace", "Ctrl-D", or ("paste", text).

DIALOGUES = {
    "typed_replies_after_an_empty_line": [["Enter"], ["900", "Enter"], ["12", "Enter"]],
    # The first prompt ends at column 26: sixty digits wrap onto the next
    # row, and eight Backspaces go back across it.
    "backspace_across_a_wrapped_row": [["9" * 60], ["Backspace"] * 8, ["00", "Enter"],
                                       ["1e6", "Backspace", "3", "Enter"]],
    # A reply of 1,300 digits wraps over 17 rows and scrolls the banner away.
    "long_reply_scrolls_the_screen": [["1" * 1300, "Enter"], ["7", "Enter"]],
    "pasted_line": [[("paste", "900 12")], ["Enter"]],
    # Both replies come in one burst, the second typed ahead of its prompt:
    # it is echoed before the program has written that prompt.
    "second_reply_typed_ahead": [[("paste", "900\n12\n")]],
    # A tab moves to the next stop of eight columns, at most to the last
    # column, and Backspace takes it back to the stop before.
    "tabs_in_pasted_replies": [[("paste", "900\t1")], ["Backspace"], ["Backspace"],
                               [("paste", "5" * 45 + "\tx")], ["Backspace", "Backspace"],
                               [("paste", "\t"), "Enter"], [("paste", "12\t"), "Enter"]],
    "end_of_input_at_the_first_prompt": [["Ctrl-D"]],
    "end_of_input_after_the_first_reply": [["625", "Enter"], ["Ctrl-D"]],
}


def keystrokes(site, linux_program, engine):
    terminal = tmux_terminal(linux_program)
    try:
        with browser.serve(site) as server, \
                (browser.chromium() if engine == "chromium" else browser.browser(engine)) \
                as driver:
            for name, steps in DIALOGUES.items():
                if not check(terminal.start(name), "%s: the terminal shows no first prompt"
                             % name):
                    continue
                check(open_page(driver, server.url + "index.html"),
                      "%s: the page shows no first prompt" % name)
                check(driver.execute_script(
                    "return document.activeElement.className") == "zembrisk-keys",
                    "%s: the keys do not go to the screen at load" % name)
                for i, step in enumerate(steps):
                    terminal.press(step)
                    expected = terminal.screen()
                    page_press(driver, step)

                    def page_screen():
                        rows, cursor = page_rows(driver)
                        return rows, tuple(cursor)
                    # The terminal's screen is known by now: the page has
                    # ten seconds to show the same.
                    wait_until(lambda: page_screen() == expected)
                    got = page_screen()
                    if not check(got == expected, "%s, step %d: the page's screen differs "
                                 "from the terminal's" % (name, i + 1)):
                        for row, (want, have) in enumerate(zip(expected[0], got[0])):
                            if want != have:
                                print("  row %d: terminal %r, page %r" % (row + 1, want, have))
                        print("  cursor: terminal %r, page %r" % (expected[1], got[1]))
                        break
    finally:
        terminal.close()


def loading(site, one_file):
    with browser.serve(site) as server, browser.serve(site) as other, \
            browser.chromium() as driver:
        check(open_page(driver, server.url + "index.html"), "served: no first prompt")
        # The page is all its first prompt needs: it carries the script and
        # the module (zembrisk.js and zembrisk.wasm are for other pages).
        # It and its list of downloads come once; the icon may come twice,
        # for the tab and for the manifest.
        served = [p.split("?")[0] for p in server.requests]
        check(not {"/zembrisk.js", "/zembrisk.wasm"} & set(served),
              "served: the page asked for the files that embedders use: %r" % served)
        counted = collections.Counter(served)
        check(counted["/index.html"] == 1 and counted["/downloads.json"] <= 1,
              "served: the page asked for itself or its list twice: %r" % served)
        check(set(served) <= {"/" + name for name in os.listdir(site)} | {"/", "/downloads.json"},
              "served: the page asked for files it does not have: %r" % served)
        # The list is asked for once the page has loaded: the first prompt
        # does not wait for it.
        begun = wait_until(lambda: driver.execute_script("""
            const [list] = performance.getEntriesByName(new URL('downloads.json', location).href);
            const [page] = performance.getEntriesByType('navigation');
            return list && page.loadEventStart > 0 ? [list.startTime, page.loadEventStart] : null;
            """))
        check(begun and begun[0] >= begun[1], "served: the list of downloads was asked for "
              "(at %r ms) before the page's load event (at %r ms)" % tuple(begun or (None, None)))
        with open(os.path.join(site, "index.html"), "rb") as f:
            weight = len(gzip.compress(f.read(), 9))
        check(weight <= 24 * 1024, "served: the page weighs %d bytes gzipped" % weight)
        refused = driver.execute_async_script("""
            const done = arguments[1];
            fetch(arguments[0]).then(() => done('fetched'), (e) => done('refused'));""",
                                              other.url + "zembrisk.js")
        check(refused == "refused" and other.requests == [],
              "served: a request to another address was not refused (%s, %r)"
              % (refused, other.requests))
        stored = driver.execute_script(
            "return [document.cookie, localStorage.length, sessionStorage.length];")
        check(stored == ["", 0, 0], "served: the page stored something: %r" % stored)
        styled = driver.execute_script("""
            const s = getComputedStyle(document.querySelector('.zembrisk-screen'));
            return [s.color, s.backgroundColor];""")
        check(styled == ["rgb(170, 170, 170)", "rgb(0, 0, 0)"],
              "served: the screen is not light grey on black: %r" % styled)
        screen = driver.find_element("css selector", ".zembrisk-screen")
        check((screen.aria_role, screen.accessible_name) == ("region", "Zembrisk screen"),
              "served: the screen is not a named region for a screen reader: %r"
              % ((screen.aria_role, screen.accessible_name),))
        said = "return document.querySelector('[aria-live]').textContent;"
        check("Enter File Size in Bytes:" in driver.execute_script(said),
              "served: the first prompt was not announced")
        page_press(driver, ["900", "Enter"])
        check(wait_until(lambda: driver.execute_script(said).endswith(
            CPS_PROMPT)), "served: the second prompt was not announced")
        page_press(driver, ["12", "Enter"])
        check("exit status 0" in wait_until(lambda: driver.execute_script(STATUS)),
              "served: no exit status after the run")
        check(RESULT_VALUE in " ".join(page_rows(driver)[0]) and
              RESULT_VALUE in driver.execute_script(said),
              "served: the result was not shown and announced")
        # Once loaded, the page needs its server no more.
        server.shutdown()
        server.server_close()
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        check(wait_until(lambda: SIZE_PROMPT in page_rows(driver)[0][PROMPT_ROW] and
                         RESULT_VALUE not in " ".join(page_rows(driver)[0])),
              "served: the button does not run the program again, offline")
        page_press(driver, [("ctrl", "z")])
        check(wait_until(lambda: "Domain" in " ".join(page_rows(driver)[0])),
              "served: Ctrl-Z on an empty line does not end the input")
        # The errors expected: the refused request, and the list of
        # downloads that the site alone does not have.
        errors = [e for e in browser_errors(driver)
                  if not e.startswith(server.url + "downloads.json - ")]
        check(errors and all("Content Security Policy" in e and other.url in e for e in errors),
              "served: the console has errors: %r" % errors)

        driver.get("file://" + os.path.abspath(one_file))
        check(wait_until(lambda: SIZE_PROMPT in page_rows(driver)[0][PROMPT_ROW]),
              "file://: the one-file page shows no first prompt")
        page_press(driver, ["900 12", "Enter"])
        check(wait_until(lambda: RESULT_VALUE in " ".join(page_rows(driver)[0])),
              "file://: no result")
        errors = browser_errors(driver)
        check(errors == [], "file://: the console has errors: %r" % errors)


# Each case: what is typed, as ("insert", text) put in by the page's text
# field as a keyboard or an input method does, ("compose", key, text) an
# input method's composition in which `key` goes to the input method and
# `text` is what it gives, ("ctrl", letter), or keys; then the result.
EDITS = [
    ([("insert", "\U0001F600"), "Backspace", "900 12", "Enter"], RESULT_VALUE),
    ([("insert", "9\U0001F600\U0001F600"), "Backspace", "Backspace", "00 12", "Enter"],
     RESULT_VALUE),
    ([("insert", "6\u00e9"), "Backspace", "25 1", "Enter"], "10.416667 minutes"),
    # Enter ends the composition, and Backspace edits it: neither reaches
    # the line (which would hand over "9", or make "900" of "9000").
    ([("insert", "9"), ("compose", "Enter", "00"), " 12", "Enter"], RESULT_VALUE),
    (["900", ("compose", "Backspace", ""), " 12", "Enter"], RESULT_VALUE),
    # Ctrl-D with Caps Lock or Shift: the end of the input all the same.
    ([("ctrl", "D")], "Domain"),
]

COMPOSE = """
const [key, text] = arguments;
const keys = document.activeElement;
keys.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true }));
keys.value = 'x';
keys.dispatchEvent(new InputEvent('input',
    { inputType: 'insertCompositionText', data: 'x', isComposing: true, bubbles: true }));
keys.dispatchEvent(new KeyboardEvent('keydown',
    { key, isComposing: true, bubbles: true, cancelable: true }));
keys.value = text;
keys.dispatchEvent(new InputEvent('input',
    { inputType: 'insertCompositionText', data: text, isComposing: true, bubbles: true }));
keys.dispatchEvent(new CompositionEvent('compositionend', { data: text, bubbles: true }));
"""


def editing(site):
    with browser.serve(site) as server, browser.chromium() as driver:
        for keys, result in EDITS:
            if not check(open_page(driver, server.url + "index.html"), "no first prompt"):
                return
            for key in keys:
                if isinstance(key, tuple) and key[0] == "compose":
                    driver.execute_script(COMPOSE, key[1], key[2])
                elif isinstance(key, tuple) and key[0] == "insert":
                    driver.execute_script("""
                        const keys = document.activeElement;
                        keys.value = arguments[0];
                        keys.dispatchEvent(new InputEvent('input',
                            { inputType: 'insertText', data: arguments[0], bubbles: true }));
                        """, key[1])
                else:
                    page_press(driver, [key])
            shown = wait_until(lambda: result in " ".join(page_rows(driver)[0]))
            check(shown, "%r: the result is not %r: %r" % (keys, result, page_rows(driver)[0]))


def retry(site):
    with browser.site_copy(site) as work:
        module = os.path.join(work, "zembrisk.wasm")
        os.rename(module, module + ".away")
        with browser.serve(work) as server, browser.chromium() as driver:
            driver.get(server.url + browser.HOST)
            check("could not run" in wait_until(lambda: driver.execute_script(STATUS)),
                  "a missing module is not reported")
            os.rename(module + ".away", module)
            driver.switch_to.active_element.send_keys(Keys.ENTER)
            check(wait_until(lambda: SIZE_PROMPT in page_rows(driver)[0][PROMPT_ROW]),
                  "Run again does not ask for the module again: %r"
                  % driver.execute_script(STATUS))


def browser_errors(driver):
    return [e["message"] for e in driver.get_log("browser")
            if e["level"] == "SEVERE" and "favicon" not in e["message"]]


def memory(site):
    digits = 10_000_000
    with browser.serve(site) as server, browser.chromium() as driver:
        check(open_page(driver, server.url + "index.html"), "no first prompt")
        heap = "gc(); gc(); return performance.memory.usedJSHeapSize;"
        size = "return document.querySelector('.zembrisk').zembrisk_memory.buffer.byteLength;"
        before = (driver.execute_script(heap), driver.execute_script(size))
        driver.execute_script("""
            const data = new DataTransfer();
            data.setData('text/plain', '900.' + '0'.repeat(arguments[0] - 3) + ' 12');
            document.activeElement.dispatchEvent(new ClipboardEvent('paste',
                { clipboardData: data, bubbles: true, cancelable: true }));
            """, digits)
        page_press(driver, ["Enter"])
        check(wait_until(lambda: RESULT_VALUE in " ".join(page_rows(driver)[0]), 60),
              "no result for the ten-million-digit reply")
        after = (driver.execute_script(heap), driver.execute_script(size))
        print("script heap %d -> %d bytes, module memory %d -> %d bytes"
              % (before[0], after[0], before[1], after[1]))
        check(after[1] == before[1], "the module's memory grew")
        check(after[0] < before[0] + 2_000_000, "the script's heap kept %d bytes"
              % (after[0] - before[0]))


def screenshots(site, folder):
    os.makedirs(folder, exist_ok=True)
    with browser.serve(site) as server, browser.chromium(800, 600) as driver:
        check(open_page(driver, server.url + "index.html"), "no first prompt")
        page_press(driver, ["900", "Enter"])
        check(wait_until(lambda: CPS_PROMPT in page_rows(driver)[0][CPS_ROW]),
              "no second prompt")
        shots = [("mid_dialogue", driver.get_screenshot_as_png())]
        page_press(driver, ["12", "Enter"])
        check(wait_until(lambda: RESULT_VALUE in page_rows(driver)[0][RESULT_ROW]), "no result")
        shots.append(("after_the_result", driver.get_screenshot_as_png()))
        for name, png in shots:
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(png)
            colours, grey = png_colours(png)
            # Text anti-aliased on black shows many shades, and the glyphs'
            # cores are the screen's light grey.
            check(colours > 8 and grey > 100,
                  "%s: the screenshot shows no text (%d colours, %d grey pixels)"
                  % (name, colours, grey))


def cursor_shape(driver):
    """Where the cursor's cell is lit, from a picture of the cell four
    times enlarged: its top edge, its middle, its bottom edge, its left
    edge (the middle row). A blinking cursor may be off in the picture."""
    x, y, width, height = driver.execute_script("""
        const r = document.querySelector('.zembrisk-cursor').getBoundingClientRect();
        return [r.x + scrollX, r.y + scrollY, r.width, r.height];""")
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
        "x": x, "y": y, "width": width, "height": height, "scale": 4}})
    image = pixels(base64.b64decode(shot["data"]))
    lit = lambda x, y: min(image.getpixel((x, y))) >= 0x80  # noqa: E731
    columns, rows = image.size
    middle_row, middle_column = rows // 2, columns // 2
    return {"top": any(lit(middle_column, y) for y in range(min(6, rows))),
            "middle": lit(middle_column, middle_row),
            "bottom": any(lit(middle_column, y) for y in range(max(0, rows - 6), rows)),
            "left": any(lit(x, middle_row) for x in range(min(6, columns)))}


UNDERLINE = {"top": False, "middle": False, "bottom": True, "left": False}
HOLLOW = {"top": True, "middle": False, "bottom": True, "left": True}
CURSOR_STYLE = "return getComputedStyle(document.querySelector('.zembrisk-cursor')).animationName;"


def click_at(driver, x, y):
    """A real click at a point of the window."""
    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(x, y)
    actions.pointer_action.click()
    actions.perform()


def typed(driver, text):
    """Keys as a keyboard sends them: to whatever has the focus."""
    ActionChains(driver).send_keys(text).perform()


def focus(site, folder):
    os.makedirs(folder, exist_ok=True)
    with browser.site_copy(site) as work:
        # Two addresses: the host page's is not the one whose service worker
        # keeps the page.
        with browser.serve(work) as server, browser.serve(work) as host, \
                browser.chromium(1000, 800) as driver:
            # A page with a screen beside a field of its own, which has the keys.
            host.pages["host.html"] = browser.host_page(
                '<p><input id="elsewhere"></p>\n<div id="screen"></div>',
                'document.getElementById("elsewhere").focus();\n'
                'window.session = mount(document.getElementById("screen"));')
            focus_on_the_page(driver, server.url + "index.html", folder)
            focus_beside_a_host_field(driver, host.url + "host.html", work)


def focus_on_the_page(driver, url, folder):
    check(open_page(driver, url), "index.html: no first prompt")
    check(driver.execute_script(CURSOR_STYLE) == "zembrisk-blink",
          "index.html: the cursor does not blink with the keys on the screen")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
    check(driver.execute_script(CURSOR_STYLE) == "none",
          "index.html: the cursor blinks although the reader asked for less motion")
    shape = cursor_shape(driver)
    check(shape == UNDERLINE, "index.html: the steady cursor is not an underline: %r" % shape)
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
    driver.execute_script("document.activeElement.blur();")
    check(driver.execute_script(CURSOR_STYLE) == "none",
          "index.html: the cursor blinks without the keys")
    shape = cursor_shape(driver)
    check(shape == HOLLOW, "index.html: the cursor without the keys is not hollow: %r" % shape)
    with open(os.path.join(folder, "unfocused_cursor.png"), "wb") as f:
        f.write(driver.get_screenshot_as_png())
    # A click on the white of the page, outside the screen, and keys.
    x, y, outside = driver.execute_script("""
        const [x, y] = [innerWidth - 20, innerHeight - 20];
        return [x, y, document.elementFromPoint(x, y).closest('.zembrisk') === null];""")
    check(outside, "index.html: the point clicked is on the screen")
    click_at(driver, x, y)
    typed(driver, "900" + Keys.ENTER)
    check(wait_until(lambda: CPS_PROMPT in page_rows(driver)[0][CPS_ROW]),
          "index.html: keys typed after a click outside the screen did not reach it")
    check(driver.execute_script(CURSOR_STYLE) == "zembrisk-blink",
          "index.html: the cursor does not blink again with the keys")
    typed(driver, "12" + Keys.ENTER)
    check(wait_until(lambda: RESULT_VALUE in page_rows(driver)[0][RESULT_ROW]),
          "index.html: no result")
    # After the run, a click on the status line gives the keys to Run again.
    status = driver.find_element("css selector", ".zembrisk-status span")
    click_at(driver, status.rect["x"] + 5, status.rect["y"] + status.rect["height"] / 2)
    typed(driver, Keys.ENTER)
    check(wait_until(lambda: SIZE_PROMPT in page_rows(driver)[0][PROMPT_ROW] and
                     RESULT_VALUE not in " ".join(page_rows(driver)[0])),
          "index.html: Enter after a click on the status line does not run again")


def focus_beside_a_host_field(driver, url, work):
    # A run that ends at once, the module missing: its Run again button
    # does not take the keys from the host's field.
    module = os.path.join(work, "zembrisk.wasm")
    os.rename(module, module + ".away")
    driver.get(url)
    check("could not run" in wait_until(lambda: driver.execute_script(STATUS)),
          "host: a missing module is not reported")
    check(driver.execute_script("return document.activeElement.id;") == "elsewhere",
          "host: the end of a run took the keys from the host's field")
    os.rename(module + ".away", module)
    check(open_page(driver, url), "host: no first prompt")
    check(driver.execute_script("return document.activeElement.id;") == "elsewhere",
          "host: the screen took the keys from the host's field at load")
    field = driver.find_element("id", "elsewhere")
    typed(driver, "abc")
    time.sleep(0.3)
    check(field.get_attribute("value") == "abc" and
          "abc" not in " ".join(page_rows(driver)[0]),
          "host: the screen took keys meant for the host's field")
    shape = cursor_shape(driver)
    check(driver.execute_script(CURSOR_STYLE) == "none" and shape == HOLLOW,
          "host: the cursor is not a steady hollow one while the field has the keys: %r"
          % shape)
    driver.find_element("css selector", ".zembrisk-screen").click()
    typed(driver, "900" + Keys.ENTER)
    check(wait_until(lambda: CPS_PROMPT in page_rows(driver)[0][CPS_ROW]),
          "host: keys typed after a click on the screen did not reach it")
    field.click()
    check(driver.execute_script(
        "return typeof session.focus === 'function' && (session.focus(), true);"),
        "host: the session has no focus()")
    typed(driver, "12" + Keys.ENTER)
    check(wait_until(lambda: RESULT_VALUE in page_rows(driver)[0][RESULT_ROW]),
          "host: keys typed after session.focus() did not reach the screen")
    check(field.get_attribute("value") == "abc", "host: the field's text changed")


# Phones (the layout as the page's viewport meta sets it) and a desktop
# window: width, height, device pixels per CSS pixel, mobile.
WINDOWS = [(390, 844, 3, True), (320, 568, 2, True), (1000, 800, 1, False)]

LAYOUT = """
const screen = document.querySelector('.zembrisk-screen');
// The row's characters, across the text and the cursor's span.
const row = document.createRange();
const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
let line = 0;
let last = null;
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    last = node;
    for (let i = 0; i < node.length && line <= arguments[0]; ++i) {
        if (line === arguments[0] && row.startContainer === document) row.setStart(node, i);
        if (node.data[i] === '\\n' && line++ === arguments[0]) row.setEnd(node, i);
    }
}
if (line <= arguments[0]) row.setEnd(last, last.length);
const box = row.getBoundingClientRect();
scrollTo(innerWidth, 0);
return { width: innerWidth, page: document.documentElement.scrollWidth, scrolled: scrollX,
         row: row.toString(), left: box.left, right: box.right,
         size: getComputedStyle(screen).fontSize,
         keys: parseFloat(getComputedStyle(document.querySelector('.zembrisk-keys')).fontSize) };
"""


def narrow(site, folder):
    os.makedirs(folder, exist_ok=True)
    with browser.serve(site) as server, browser.chromium() as driver:
        for width, height, scale, mobile in WINDOWS:
            name = "%dx%d" % (width, height)
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
            if not check(open_page(driver, server.url + "index.html"),
                         "%s: no first prompt" % name):
                continue
            # The prompt ends at column 26: 54 digits fill the row.
            page_press(driver, ["5" * 54])
            wait_until(lambda: page_rows(driver)[1] == [PROMPT_ROW, 80])
            got = driver.execute_script(LAYOUT, PROMPT_ROW)
            check(got["width"] == width, "%s: the page is laid out %d pixels wide"
                  % (name, got["width"]))
            check(got["page"] <= got["width"] and got["scrolled"] == 0,
                  "%s: the page scrolls sideways: %r" % (name, got))
            check(got["row"].endswith("5" * 54) and len(got["row"]) == 80 and
                  0 <= got["left"] and got["right"] <= got["width"],
                  "%s: the 80 columns do not fit in the window: %r" % (name, got))
            check(got["keys"] >= 16, "%s: the keys' field has %gpx type, and a phone zooms "
                  "into it" % (name, got["keys"]))
            with open(os.path.join(folder, "window_%s.png" % name), "wb") as f:
                f.write(driver.get_screenshot_as_png())


def embedding(site, readme):
    with open(readme) as f:
        text = f.read()
    found = re.search(r"^#+ The web page\n.*?```html\n(.*?)```", text, re.S | re.M)
    if not check(found, "the README's web page section has no html example"):
        return
    example = found.group(1)
    with browser.serve(site) as server, browser.chromium() as driver:
        server.pages["host.html"] = browser.host_page(example)
        # A host that keeps the screen in a shadow tree, as a custom element does.
        server.pages["shadow.html"] = browser.host_page(
            '<div id="host"></div>',
            'const root = document.getElementById("host").attachShadow({ mode: "open" });\n'
            'mount(root.appendChild(document.createElement("div")));')
        driver.get(server.url + "host.html")
        shown = wait_until(lambda: driver.execute_script(
            "return document.querySelector('pre')?.textContent ?? ''"))
        check(RESULT in shown,
              "the README's example shows %r" % shown)
        check(driver.execute_script("return !!document.querySelector('.zembrisk')"),
              "the README's example mounts no screen")
        driver.get(server.url + "shadow.html")
        styled = wait_until(lambda: driver.execute_script("""
            const screen = document.getElementById('host').shadowRoot
                ?.querySelector('.zembrisk-screen');
            if (!screen?.textContent.includes(arguments[0])) return null;
            const s = getComputedStyle(screen);
            return [s.color, s.backgroundColor];""", SIZE_PROMPT))
        check(styled == ["rgb(170, 170, 170)", "rgb(0, 0, 0)"],
              "a screen in a shadow tree is not light grey on black: %r" % styled)


def main(argv):
    checks = {"keystrokes": (keystrokes, 3), "loading": (loading, 2), "editing": (editing, 1),
              "retry": (retry, 1), "memory": (memory, 1), "screenshots": (screenshots, 2),
              "focus": (focus, 2), "narrow": (narrow, 2),
              "embedding": (embedding, 2)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
