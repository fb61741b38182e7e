"""Keys typed and text pasted on the page against the same on the Linux
program's tmux terminal, check by check (each a ctest test):

  typing_vs_linux.py sessions SITE LINUX_PROGRAM ENGINE COUNT SEED
      COUNT random sessions (from SEED) of keys typed and text pasted into
      the page (in "chromium" or "firefox") and into the Linux program on an
      80x25 tmux terminal, a step at a time, each line handed over once the
      program waits for it: the screens must be the same when the run
      ends, and every character the page draws must stand on its cells,
      left to right as it was typed.
  typing_vs_linux.py drawing SITE LINUX_PROGRAM ENGINE
      Replies edited with the page's own keys, which a terminal lacks
      (Left, Right, Home, Delete), drawn as the same replies typed straight
      on the terminal, cell for cell: marks, wide characters, tabs,
      right-to-left letters and direction marks; typed Ctrl-U, Ctrl-W,
      Ctrl-J and Ctrl-M act as on the terminal.

Run with Debian's /usr/bin/python3, with ZEMBRISK_PRINT_DIALOGUE naming the
program that prints the dialogue's texts and ZEMBRISK_WEB_DRIVER the folder
of driver.mjs.
"""

import ctypes
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import PROMPT_ROW, SIZE_PROMPT  # noqa: E402
from page import STATUS, page_press, page_rows  # noqa: E402
from terminal import tmux_terminal  # noqa: E402

COLUMNS, ROWS = 80, 25

# --- The terminal -----------------------------------------------------------

TMUX_KEYS = {"Enter": "Enter", "Backspace": "BSpace", "Ctrl-c": "C-c", "Ctrl-d": "C-d",
             "Ctrl-j": "C-j", "Ctrl-m": "C-m", "Ctrl-u": "C-u", "Ctrl-w": "C-w"}
# The keys that hand a line (or the end of the input) to the program.
HANDING = {"Enter", "Ctrl-d", "Ctrl-j", "Ctrl-m"}


class terminal(tmux_terminal):
    """The Linux program on a tmux terminal of UTF-8 (whatever the locale),
    one session at a time. The shell running it outlives a break, and when
    the program has ended it sets the pane's title: tmux has shown all the
    program wrote once the title is there."""

    def __init__(self, program):
        super().__init__(program)
        # The server stays between sessions: one that exits with its last
        # session would refuse the next one while it goes.
        with open(os.path.join(self.work, "tmux.conf"), "a") as f:
            f.write("set -s exit-empty off\n")

    def tmux(self, *words):
        return super().tmux("-u", *words)

    def start(self, name):
        self.name = name
        self.tmux("new-session", "-d", "-s", name, "-x", str(COLUMNS), "-y", str(ROWS),
                  "sh", "-c", 'trap : INT; "$0"; printf "\\033]2;ended\\033\\\\"; '
                  'exec sleep 600', self.program)
        shell = int(self.tmux("display-message", "-p", "-t", name, "#{pane_pid}"))
        children = "/proc/%d/task/%d/children" % (shell, shell)
        self.pid = wait_until(lambda: int((open(children).read().split() or [0])[0]))
        if not self.pid or not wait_until(
                lambda: SIZE_PROMPT in self.rows()[PROMPT_ROW] and self.waiting()):
            return False
        self.reads = self.read_count()
        return True

    def read_count(self):
        """How many reads the program has made, or None once it has ended."""
        try:
            with open("/proc/%d/io" % self.pid) as f:
                fields = dict(line.split(": ") for line in f.read().splitlines())
            with open("/proc/%d/stat" % self.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except (FileNotFoundError, ProcessLookupError):
            return None
        return None if state in "ZX" else int(fields["syscr"])

    def waiting(self):
        """The program sleeps (in a read, as it does nothing else that
        waits), or has ended."""
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] in "SZX"
        except (FileNotFoundError, ProcessLookupError):
            return True

    def ended(self):
        return self.tmux("display-message", "-p", "-t", self.name, "#{pane_title}").strip() \
            == "ended"

    def rows(self):
        # Only blanks end a row: a no-break space there is the row's.
        lines = self.tmux("capture-pane", "-p", "-t", self.name).split("\n")[:ROWS]
        return [line.rstrip(" ") for line in lines] + [""] * (ROWS - len(lines))

    def screen_now(self):
        return self.rows(), self.cursor()

    def final_screen(self):
        """The rows and the cursor once the run has ended."""
        wait_until(self.ended)
        return self.screen_now()

    def send(self, step):
        """The keys of one step, in one command of tmux's; then, when they
        hand lines over, until the program has read each or has ended."""
        words = []
        handed = 0
        for key in step:
            text = key[1] if isinstance(key, tuple) else None
            if text is None and key in TMUX_KEYS:
                words += ["send-keys", "-t", self.name, TMUX_KEYS[key], ";"]
                handed += key in HANDING
            else:
                text = key if text is None else text
                # (A word that ends in ";" ends a command of tmux's, unless
                # the ";" is escaped.)
                literal = text[:-1] + "\\;" if text.endswith(";") else text
                words += ["send-keys", "-t", self.name, "-l", "--", literal, ";"]
                handed += text.endswith(("\n", "\r"))
        self.tmux(*words[:-1])
        if "Ctrl-c" in step:
            wait_until(lambda: self.read_count() is None)
        elif handed:
            target = self.reads + handed

            def read_all():
                count = self.read_count()
                return count is None or (count >= target and self.waiting())
            wait_until(read_all)
            self.reads = self.read_count() or target

    def stop(self):
        self.tmux("kill-session", "-t", self.name)


# --- The page ---------------------------------------------------------------

def open_screen(driver, url):
    """The page, once its first prompt shows and its field has the keys."""
    driver.get(url)
    return wait_until(lambda: SIZE_PROMPT in page_rows(driver)[0][PROMPT_ROW] and
                      driver.execute_script("return document.activeElement.className;") ==
                      "zembrisk-keys")


# Resolves once the screen has drawn a frame after the keys given it (each
# is taken as it comes): true, or, with `arguments[0]`, once the run has
# ended too (false if it has not within ten seconds).
DRAWN = """
const [ended, done] = arguments;
const frame = document.querySelector('.zembrisk');
const until = performance.now() + 10000;
const drawn = () => requestAnimationFrame(() => requestAnimationFrame(() => done(true)));
const look = () => !ended || frame.dataset.state === 'ended' ? drawn()
    : performance.now() > until ? done(false) : setTimeout(look, 10);
look();
"""

# Where each character of the screen stands: for each row, its code points
# with their boxes' left and vertical middle, from the screen's content box;
# and the screen's width in columns' space, and the cursor's box.
LAYOUT = """
const screen = document.querySelector('.zembrisk-screen');
const style = getComputedStyle(screen);
const box = screen.getBoundingClientRect();
const left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
const top = box.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
const width = screen.clientWidth - parseFloat(style.paddingLeft) -
    parseFloat(style.paddingRight);
const rows = [[]];
const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
const range = document.createRange();
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (let i = 0; i < node.length;) {
        const c = String.fromCodePoint(node.data.codePointAt(i));
        if (c === '\\n') {
            rows.push([]);
        } else {
            // A character in a cell of its own stands where its cell does,
            // whatever its glyph (a right-to-left one starts at its right).
            const cell = node.parentNode.classList.contains('zembrisk-cell');
            range.setStart(node, i);
            range.setEnd(node, i + c.length);
            const r = cell ? node.parentNode.getBoundingClientRect()
                : range.getBoundingClientRect();
            rows[rows.length - 1].push([c, r.left - left, (r.top + r.bottom) / 2 - top]);
        }
        i += c.length;
    }
}
const cursor = screen.querySelector('.zembrisk-cursor').getBoundingClientRect();
return { rows, width, line: parseFloat(style.lineHeight),
         cursor: [cursor.left - left, (cursor.top + cursor.bottom) / 2 - top] };
"""

libc = ctypes.CDLL("libc.so.6")
libc.setlocale.restype = ctypes.c_char_p
libc.setlocale(0, b"C.UTF-8")
libc.wcwidth.argtypes = [ctypes.c_wchar]


def layout_faults(driver, cursor):
    """What stands off its cells on the page's screen: each character of
    width one or two (the C library's count, the terminal's) must start at
    its column, on its row; the cursor on its cell (the last column's past
    the row's end, a wide character's first on its second half)."""
    got = driver.execute_script(LAYOUT)
    cell, line = got["width"] / COLUMNS, got["line"]
    faults = []
    starts = []
    for row, characters in enumerate(got["rows"]):
        column = 0
        starts.append({})
        for c, x, middle in characters:
            width = libc.wcwidth(c)
            if width <= 0:
                continue
            if abs(x - column * cell) > 1 or not row * line < middle < (row + 1) * line:
                faults.append("row %d: %r at column %.2f, row %.2f, not column %d" % (
                    row + 1, c, x / cell, middle / line + 1, column))
            starts[row].update({column + i: column for i in range(width)})
            column += width
    row, column = cursor
    column = starts[row].get(min(column, COLUMNS - 1), min(column, COLUMNS - 1))
    x, middle = got["cursor"]
    if abs(x - column * cell) > 1 or not row * line < middle < (row + 1) * line:
        faults.append("the cursor at column %.2f, row %.2f, not column %d, row %d" % (
            x / cell, middle / line + 1, column, row + 1))
    return faults


def page_screen(driver):
    rows, cursor = page_rows(driver)
    return rows, tuple(cursor)


def differ(expected, got):
    lines = ["  row %d: terminal %r, page %r" % (row + 1, want, have)
             for row, (want, have) in enumerate(zip(expected[0], got[0])) if want != have]
    return lines + ["  cursor: terminal %r, page %r" % (expected[1], got[1])]


# --- Sessions ---------------------------------------------------------------

# What a session is made of. A line is plain (ASCII, control characters
# echoed as ^ and a letter, tabs) or rich (wide characters, marks, a
# right-to-left letter, a direction mark, characters the terminal does not
# show). Control characters that the terminal's line discipline acts on
# otherwise than the page's, or that stop its program, are left out: Ctrl-Z
# (the page's end of the input, as at a DOS prompt; a stop signal there),
# Ctrl-\, Ctrl-S and Ctrl-Q, Ctrl-V, Ctrl-R, Ctrl-O, Ctrl-@. So are the
# zero-width joiner (tmux joins what follows it only when both come in one
# write) and a paste of CR LF (one line end on the page, two there).
PLAIN = "0123456789.e-+ _abxyz,;"
CONTROLS = "\x01\x02\x05\x07\x08\x0b\x0c\x0e\x10\x14\x18\x19\x1b\x1d\x1e\x1f"
RICH = ["\u00e9", "\u4e2d", "\u6587", "\uac00", "\u05d0", "\u05d1", "\u0301", "\u0308",
        "\u202e", "\u200f", "\u0085", "\U0001fae8", "\U0001f600", "\uff21", "\u00a0"]
ERASING = ["Backspace", ("paste", "\x7f"), "Ctrl-u", "Ctrl-w", ("paste", "\x15"),
           ("paste", "\x17")]


def text_of(rng, rich, length, pasted):
    """Characters to type (no control characters: a key sends none, and Tab
    leaves the page's field, as a page's keys must be able to) or paste."""
    pool = list(PLAIN) * 4 + (list(CONTROLS) + ["\t"] if pasted else []) + \
        (RICH * 3 if rich else [])
    return "".join(rng.choice(pool) for _ in range(length))


def new_line(rng):
    """The keys of one line: typed text, pastes and erasing keys, then the
    key that hands it over. Where the terminal's echo shows something other
    than what its program reads, the page shows what the program reads, so
    no key erases a line after a rich character or a tab in it: the line
    discipline backs up one cell for each code point, a mark's or a wide
    character's alike, and for a tab the columns it counts, which go past
    the last one."""
    rich = rng.random() < 0.4
    keys = []
    erasable = not rich
    for _ in range(rng.randint(0, 6)):
        choice = rng.random()
        if choice < 0.35:
            keys.append(text_of(rng, rich, rng.randint(1, 6), False))
        elif choice < 0.7:
            text = text_of(rng, rich, rng.choice([1, 3, 8, 20, 60, 120]), True)
            keys.append(("paste", text))
            erasable = erasable and "\t" not in text
        elif erasable:
            keys += [rng.choice(ERASING)] * rng.choice([1, 1, 2, 5])
    keys.append(rng.choice(["Enter"] * 6 + ["Ctrl-j", "Ctrl-m", ("paste", "\n"),
                                            ("paste", "\r"), "Ctrl-d"]))
    return keys


def new_session(rng):
    """Steps of keys, each one ending with the key that hands a line over
    (the last one may instead break the run with Ctrl-C)."""
    steps = []
    for _ in range(rng.randint(1, 4)):
        line = new_line(rng)
        # Typed keys and pastes, before the line's last key: a step of
        # their own when the line is long, as a person pauses.
        if len(line) > 3 and rng.random() < 0.5:
            steps.append(line[:-2])
            line = line[-2:]
        steps.append(line)
    if rng.random() < 0.15:
        steps[-1] = steps[-1][:-1] + ["Ctrl-c"]
    return steps


# Keys that end a run, one step at a time, where the session did not.
ENDINGS = [["Enter"], ["Ctrl-d"], ["Ctrl-d"], ["Ctrl-c"]]


def play(tmux, driver, steps, page_steps=None):
    """The steps on the terminal and on the page (its own, when given, one
    for each), and then the endings, until the run ends; the steps played,
    or None when the page's run did not end."""
    played = []
    for step, page_step in zip(steps + ENDINGS, (page_steps or steps) + ENDINGS):
        if tmux.ended() or tmux.read_count() is None:
            break
        if step[-1:] == ["Ctrl-c"] and len(step) > 1:
            # A break drops what the line discipline has not yet echoed of
            # the keys before it: given after them, once the terminal shows
            # them as the page does (or it will not).
            tmux.send(step[:-1])
            page_press(driver, page_step[:-1])
            driver.execute_async_script(DRAWN, False)
            wait_until(lambda: tmux.screen_now() == page_screen(driver), 3)
            played.append(page_step[:-1])
            step, page_step = step[-1:], page_step[-1:]
        tmux.send(step)
        page_press(driver, page_step)
        played.append(page_step)
    return played if driver.execute_async_script(DRAWN, True) else None


def start_both(tmux, driver, url, name):
    return check(tmux.start(name), "%s: the terminal shows no first prompt" % name) and \
        check(open_screen(driver, url), "%s: the page shows no first prompt" % name)


def sessions(site, linux_program, engine, count, seed):
    rng = random.Random(int(seed))
    tmux = terminal(linux_program)
    mismatches = 0
    began = time.monotonic()
    try:
        with browser.serve(site) as server, browser.browser(engine) as driver:
            url = server.url + "index.html"
            for number in range(int(count)):
                name = "session%d" % number
                steps = new_session(rng)
                if not start_both(tmux, driver, url, name):
                    mismatches += 1
                    tmux.stop()
                    continue
                played = play(tmux, driver, steps)
                expected = tmux.final_screen()
                tmux_ended = tmux.ended()
                tmux.stop()
                got = page_screen(driver)
                faults = layout_faults(driver, got[1])
                if played is None or got != expected or faults:
                    mismatches += 1
                    check(False, "%s (seed %s): the page differs from the terminal after %r%s"
                          % (name, seed, played or steps,
                             "" if played else " (the page's run has not ended)"))
                    for line in (differ(expected, got) if got != expected else []) + faults:
                        print(line)
                    print("  the terminal's run %s; the page's is %r: %r" % (
                        "has ended" if tmux_ended else "has not ended", driver.execute_script(
                            "return document.querySelector('.zembrisk').dataset.state;"),
                        driver.execute_script(STATUS)))
                    print("\n".join("  | " + row for row in got[0]))
    finally:
        tmux.close()
    print("%d sessions in %s, %d differ, %.0f s"
          % (int(count), engine, mismatches, time.monotonic() - began))


# --- Replies edited with the page's own keys --------------------------------

LEFT, RIGHT, HOME, DELETE = "ArrowLeft", "ArrowRight", "Home", "Delete"

# Keys on the page, and keys on the terminal that give the same reply typed
# straight; where given, where the page's cursor then stands (on the cell
# that Delete takes). Each run is then ended alike on both, and the screens
# must be the same, cell for cell.
EDITED = [
    # A mark is one character with its letter; the row never widens.
    (["1", ("paste", "e\u0301"), "1" * 52, HOME], ["1", ("paste", "e\u0301"), "1" * 52],
     (PROMPT_ROW, 26)),
    ([("paste", "a\u0301"), LEFT, "3"], [("paste", "3a\u0301")], (PROMPT_ROW, 27)),
    ([("paste", "1\u6587" + "5"), HOME], [("paste", "1\u6587" + "5")], (PROMPT_ROW, 26)),
    (["12345678", HOME, ("paste", "\t")], [("paste", "\t12345678")], (PROMPT_ROW, 32)),
    ([("paste", "1" * 52 + "\u4e2d"), HOME, "x"], [("paste", "x" + "1" * 52 + "\u4e2d")],
     (PROMPT_ROW, 27)),
    ([("paste", "1" * 54 + "23"), LEFT, LEFT], [("paste", "1" * 54 + "23")],
     (PROMPT_ROW + 1, 0)),
    ([("paste", "1" * 54 + "23"), LEFT, LEFT, DELETE], [("paste", "1" * 54 + "3")],
     (PROMPT_ROW + 1, 0)),
    (["1" * 50, ("paste", "\t\t9"), "Backspace", "Backspace", "Backspace", "5"],
     ["1" * 50 + "5"], (PROMPT_ROW, 77)),
    # Right-to-left letters and direction marks, in the order typed.
    ([("paste", "\u05d012"), LEFT, LEFT], [("paste", "\u05d012")], (PROMPT_ROW, 27)),
    ([("paste", "\u202e12")], [("paste", "\u202e12")], (PROMPT_ROW, 28)),
    ([("paste", "x\u202e12\u05d0\u05d1 34"), HOME, RIGHT],
     [("paste", "x\u202e12\u05d0\u05d1 34")], (PROMPT_ROW, 27)),
]

# Typed control keys, step by step on both: they act as on the terminal.
TYPED_CONTROLS = [["12", "Ctrl-u", "9.5", "Ctrl-w", "Ctrl-j"], ["1", "2", "Ctrl-m"]]


def compare(tmux, driver, what):
    expected = tmux.final_screen()
    got = page_screen(driver)
    if not check(got == expected, "%s: the page's screen differs from the terminal's" % what):
        print("\n".join(differ(expected, got)))


def drawing(site, linux_program, engine):
    tmux = terminal(linux_program)
    try:
        with browser.serve(site) as server, browser.browser(engine) as driver:
            url = server.url + "index.html"
            width = "return document.querySelector('.zembrisk-screen').offsetWidth;"
            for number, (edited, straight, cursor) in enumerate(EDITED):
                what = "edited reply %d (%r)" % (number + 1, edited)
                if not start_both(tmux, driver, url, "edited%d" % number):
                    tmux.stop()
                    continue
                wide = driver.execute_script(width)
                page_press(driver, edited)
                driver.execute_async_script(DRAWN, False)
                got = page_screen(driver)
                check(got[1] == cursor, "%s: the cursor is at %r, not %r" % (what, got[1], cursor))
                faults = layout_faults(driver, got[1])
                if not check(faults == [], "%s: characters stand off their cells" % what):
                    print("\n".join(faults))
                check(driver.execute_script(width) == wide, "%s: the screen grew wider" % what)
                if not check(play(tmux, driver, [straight], [[]]) is not None,
                             "%s: the page's run did not end" % what):
                    tmux.stop()
                    continue
                # The rows down to the reply's last, as the edit left them,
                # are the terminal's at the end: the program writes below.
                shown = max(row for row, text in enumerate(got[0]) if text) + 1
                final = tmux.final_screen()
                if not check(got[0][:shown] == final[0][:shown], "%s: the edited reply is "
                             "drawn otherwise than typed straight" % what):
                    print("\n".join(differ((final[0][:shown], final[1]), got)))
                compare(tmux, driver, what)
                tmux.stop()
            what = "typed control keys %r" % TYPED_CONTROLS
            if start_both(tmux, driver, url, "controls"):
                check(play(tmux, driver, TYPED_CONTROLS) is not None,
                      "%s: the page's run did not end" % what)
                compare(tmux, driver, what)
            tmux.stop()
    finally:
        tmux.close()


def main(argv):
    checks = {"sessions": (sessions, 5), "drawing": (drawing, 3)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
