"""What is typed into the page, check by check (each a ctest test):

  typing_test.py keystrokes SITE LINUX_PROGRAM ENGINE COLUMNS
      A few dialogues typed key by key into the page (in "chromium" or
      "firefox", in a window where its screen has COLUMNS, 80 or 40) and
      into the Linux program on a tmux terminal of COLUMNS by 25: the rows
      and the cursor must agree.
  typing_test.py editing SITE
      Replies edited with characters beyond the first 65,536: Backspace
      takes the whole character away, and the program gets the rest; Enter
      and Backspace inside an input method's composition are its own;
      Ctrl-D as "D" (Caps Lock) ends the input.
  typing_test.py memory SITE
      A pasted reply of ten million digits: the module's memory does not
      grow and the script's heap returns near where it began.

Run with a python3 that has Selenium (Debian's python3-selenium) and Pillow
(python3-pil), with ZEMBRISK_PRINT_DIALOGUE naming the program that prints
the dialogue's texts and ZEMBRISK_WEB_DRIVER the folder of driver.mjs.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import RESULT_VALUE  # noqa: E402
from page import PASTE_TEXT, open_page, page_press, page_rows, set_window  # noqa: E402
from terminal import tmux_terminal  # noqa: E402

# A dialogue is a list of steps, each a list of keys: text, "Enter",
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
    # A tab moves to the next stop of eight columns, and Backspace takes it
    # back to the stop before. (Not one that the last column stops: the
    # terminal's Backspace takes back the columns it would have gone, past
    # where it began; the page's goes back there, as line.test.mjs holds.)
    "tabs_in_pasted_replies": [[("paste", "900\t1")], ["Backspace"], ["Backspace"],
                               [("paste", "5" * 42 + "\tx")], ["Backspace", "Backspace"],
                               [("paste", "\t"), "Enter"], [("paste", "12\t"), "Enter"]],
    "end_of_input_at_the_first_prompt": [["Ctrl-D"]],
    "end_of_input_after_the_first_reply": [["625", "Enter"], ["Ctrl-D"]],
}


def keystrokes(site, linux_program, engine, columns):
    terminal = tmux_terminal(linux_program, int(columns))
    try:
        with browser.serve(site) as server, \
                (browser.chromium() if engine == "chromium" else browser.browser(engine)) \
                as driver:
            set_window(driver, int(columns))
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


def memory(site):
    digits = 10_000_000
    with browser.serve(site) as server, browser.chromium() as driver:
        check(open_page(driver, server.url + "index.html"), "no first prompt")
        heap = "gc(); gc(); return performance.memory.usedJSHeapSize;"
        size = "return document.querySelector('.zembrisk').zembrisk_memory.buffer.byteLength;"
        before = (driver.execute_script(heap), driver.execute_script(size))
        driver.execute_script(
            PASTE_TEXT + "paste('900.' + '0'.repeat(arguments[0] - 3) + ' 12');", digits)
        page_press(driver, ["Enter"])
        check(wait_until(lambda: RESULT_VALUE in " ".join(page_rows(driver)[0]), 60),
              "no result for the ten-million-digit reply")
        after = (driver.execute_script(heap), driver.execute_script(size))
        print("script heap %d -> %d bytes, module memory %d -> %d bytes"
              % (before[0], after[0], before[1], after[1]))
        check(after[1] == before[1], "the module's memory grew")
        check(after[0] < before[0] + 2_000_000, "the script's heap kept %d bytes"
              % (after[0] - before[0]))


def main(argv):
    checks = {"keystrokes": (keystrokes, 4), "editing": (editing, 1), "memory": (memory, 1)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
