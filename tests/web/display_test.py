"""What the page shows, check by check (each a ctest test):

  display_test.py screenshots SITE FOLDER
      Screenshots mid-dialogue and after a result show the text.
  display_test.py focus SITE FOLDER
      Keys after a click outside the screen reach it on index.html; beside
      a field of a host page the screen takes no keys until clicked or
      focus()ed; the cursor blinks only with the keys (and never for a
      reader who asked for less motion), hollow without them.
  display_test.py narrow SITE FOLDER
      On a phone's width the screen's 40 columns fit, on a laptop's its 80,
      and the page does not scroll sideways; a host page's style asks for
      40 columns with --zembrisk-columns.

Run with a python3 that has Selenium (Debian's python3-selenium) and Pillow
(python3-pil), with ZEMBRISK_PRINT_DIALOGUE naming the program that prints
the dialogue's texts and ZEMBRISK_WEB_DRIVER the folder of driver.mjs.
"""

import base64
import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import (CPS_PROMPT, CPS_ROW, PROMPT_ROW, RESULT_ROW, RESULT_VALUE,  # noqa: E402
                      SIZE_PROMPT, screen_row)
from page import STATUS, drawn, open_page, page_press, page_rows  # noqa: E402
from pixels import pixels, png_colours  # noqa: E402


def screenshots(site, folder):
    os.makedirs(folder, exist_ok=True)
    with browser.serve(site) as server, browser.chromium(800, 600) as driver:
        check(open_page(driver, server.url + "index.html"), "no first prompt")
        page_press(driver, ["900", "Enter"])
        check(wait_until(lambda: CPS_PROMPT in " ".join(page_rows(driver)[0])),
              "no second prompt")
        shots = [("mid_dialogue", driver.get_screenshot_as_png())]
        page_press(driver, ["12", "Enter"])
        # (At 40 columns the result line wraps: its rows are read as one.)
        check(wait_until(lambda: RESULT_VALUE in "".join(page_rows(driver)[0])), "no result")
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
    drawn(driver)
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
# window: width, height, device pixels per CSS pixel, mobile, and the
# columns the screen has there.
WINDOWS = [(390, 844, 3, True, 40), (320, 568, 2, True, 40), (1000, 800, 1, False, 80)]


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
        for width, height, scale, mobile, columns in WINDOWS:
            name = "%dx%d" % (width, height)
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
            if not check(open_page(driver, server.url + "index.html"),
                         "%s: no first prompt" % name):
                continue
            # The prompt ends at column 26: the digits fill the row.
            row = screen_row(SIZE_PROMPT, columns)
            page_press(driver, ["5" * (columns - 26)])
            wait_until(lambda: page_rows(driver)[1] == [row, columns])
            got = driver.execute_script(LAYOUT, row)
            check(got["width"] == width, "%s: the page is laid out %d pixels wide"
                  % (name, got["width"]))
            check(got["page"] <= got["width"] and got["scrolled"] == 0,
                  "%s: the page scrolls sideways: %r" % (name, got))
            check(got["row"].endswith("5" * (columns - 26)) and len(got["row"]) == columns and
                  0 <= got["left"] and got["right"] <= got["width"],
                  "%s: the %d columns do not fit in the window: %r" % (name, columns, got))
            check(got["keys"] >= 16, "%s: the keys' field has %gpx type, and a phone zooms "
                  "into it" % (name, got["keys"]))
            with open(os.path.join(folder, "window_%s.png" % name), "wb") as f:
                f.write(driver.get_screenshot_as_png())
        # A page that embeds the screen asks for 40 columns in its style.
        server.pages["forty.html"] = browser.host_page(
            '<div id="screen" style="--zembrisk-columns: 40"></div>',
            'window.session = mount(document.getElementById("screen"), { focus: true });')
        check(open_page(driver, server.url + "forty.html"), "forty.html: no first prompt")
        rows = page_rows(driver)[0]
        check(screen_row(SIZE_PROMPT, 40) == next(
            (i for i, r in enumerate(rows) if r.startswith(SIZE_PROMPT)), None) and
              max(len(r) for r in rows) <= 40,
              "a host's --zembrisk-columns: 40 does not give 40 columns: %r" % rows)


def main(argv):
    checks = {"screenshots": (screenshots, 2), "focus": (focus, 2), "narrow": (narrow, 2)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
