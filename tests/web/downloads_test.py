"""The release's downloads on the page, in Chromium or Firefox driven
through driver.mjs (a ctest test):

  downloads_test.py downloads SITE ENGINE
      With no downloads.json beside the page, no list. With one, each
      download a row in the list's order, linked beside the page (a file in
      a folder of the release too; nothing else becomes a link), its
      checksum whole in the page; the words for checking them, with the
      signature's step only when the list names the signature. On a phone
      the table fits the width, each file name breaks only between its
      words and each checksum shows shortened on one line; its Copy button,
      by mouse and by keyboard, copies it whole and says so. The audit
      finds nothing there.

Run as the other checks are (ZEMBRISK_PRINT_DIALOGUE, ZEMBRISK_WEB_DRIVER).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from page import open_page  # noqa: E402

VERSION = "1.10.4"
MACHINES = ["amd64", "arm64", "mips64el"]


def release_list():
    """A release's list as the release writes it, with its longest names,
    and entries that name no file of the folder, which must not become
    links."""
    names = []
    for machine in MACHINES:
        names += [("Debian %s" % machine, "zembrisk_%s_%s.deb" % (VERSION, machine)),
                  ("Linux %s, static" % machine,
                   "zembrisk-%s-linux-%s.tar.gz" % (VERSION, machine))]
    names += [("Windows x86, 32-bit", "zembrisk-%s-win32.zip" % VERSION),
              ("FreeDOS", "freedos/ZEMBRISK.ZIP"), ("Licence", "LICENSE.txt")]
    listed = [{"platform": platform, "file": file, "size": 1000 * 7 ** i,
               "sha256": "%02x" % i * 32} for i, (platform, file) in enumerate(names)]
    hostile = [{"platform": "Elsewhere", "file": "javascript:alert(1)", "size": 1,
                "sha256": "00" * 32},
               {"platform": "Above", "file": "../secret", "size": 1, "sha256": "00" * 32},
               {"platform": "Far", "file": "//example.com/x", "size": 1, "sha256": "00" * 32}]
    return listed[:2] + hostile + listed[2:]


def size_text(size):
    for unit, name in [(2 ** 20, "MiB"), (2 ** 10, "KiB")]:
        if size >= unit:
            return "%.1f %s" % (size / unit, name)
    return "{:,} bytes".format(size)


SIGNATURE = {"platform": "Signature of SHA256SUMS", "file": "SHA256SUMS.asc"}

ROWS = """
const list = document.getElementById('downloads');
if (list.hidden || list.querySelectorAll('tbody tr').length === 0) return null;
return Array.from(list.querySelectorAll('tbody tr'), (r) => [
    r.cells[0].textContent, r.cells[1].textContent, r.cells[2].textContent,
    r.querySelector('a')?.href, r.querySelector('code')?.textContent,
    r.querySelector('button')?.getAttribute('aria-label')]);"""

# The words for checking the downloads, as a reader sees them.
CHECKING = """
const words = Array.from(document.querySelectorAll('#downloads p'),
    (p) => p.innerText.replace(/\\s+/g, ' '));
return words.find((w) => w.includes('SHA256SUMS')) ?? '';"""

# How the table lies on the window: whether the page scrolls sideways, the
# file names' pieces broken across lines, and for each checksum whether it
# is whole, on how many lines.
LAYOUT = """
const lines = (node) => {
    const range = document.createRange();
    range.selectNodeContents(node);
    return new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top))).size;
};
const list = document.getElementById('downloads');
const broken = [];
for (const link of list.querySelectorAll('tbody a')) {
    for (const piece of link.childNodes) {
        if (piece.nodeType === Node.TEXT_NODE && lines(piece) > 1) broken.push(piece.data);
    }
}
// A checksum is whole when its box is as wide as its text laid out.
const whole = (code) => {
    const range = document.createRange();
    range.selectNodeContents(code);
    return code.getBoundingClientRect().width >= range.getBoundingClientRect().width - 0.5;
};
const codes = Array.from(list.querySelectorAll('tbody code'));
return { sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
         right: list.querySelector('table').getBoundingClientRect().right, width: innerWidth,
         broken, whole: codes.map(whole), lines: codes.map(lines) };"""

SAID = "return document.querySelector('#downloads .downloads-said').textContent;"
FIELD = "return document.querySelector('.zembrisk-keys').value;"


def rows_of(driver, url):
    driver.get(url)
    return wait_until(lambda: driver.execute_script(ROWS))


def layout(driver, width, height):
    driver.request("viewport", width=width, height=height)
    return wait_until(lambda: (g := driver.execute_script(LAYOUT)) and g)


def copies(driver, listed):
    """The first Copy button reached with Tab from the reply's field, then
    pressed with Enter; the second one clicked, then its copy pasted into
    the field."""
    first, second = listed[0], listed[1]
    for _ in range(20):
        driver.request("keys", keys=["Tab"])
        if driver.execute_script("return document.activeElement.textContent;") == "Copy":
            break
    check(driver.execute_script("return document.activeElement.getAttribute('aria-label');") ==
          "Copy the SHA-256 of " + first["file"],
          "Tab does not reach the first Copy button")
    if driver.engine == "chromium":
        # (Firefox takes a key from the driver to a button, but does not
        # press the button with it: a page of one button shows it.)
        driver.request("keys", keys=["Enter"])
        check(wait_until(lambda: driver.execute_script(SAID) ==
                         "Copied the SHA-256 of %s." % first["file"]),
              "Enter on the first Copy button: %r" % driver.execute_script(SAID))
    point = driver.execute_script("""
        const b = document.querySelectorAll('#downloads button')[1];
        b.scrollIntoView({ block: 'center' });
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];""")
    driver.request("click", x=point[0], y=point[1])
    check(wait_until(lambda: driver.execute_script(SAID) ==
                     "Copied the SHA-256 of %s." % second["file"]),
          "a click on the second Copy button: %r" % driver.execute_script(SAID))
    # The click gave the screen the keys back (page.js): the copy is pasted
    # into the reply.
    driver.request("keys", keys=["Ctrl-v"])
    check(wait_until(lambda: driver.execute_script(FIELD) == second["sha256"]),
          "the copy pasted is %r, not the checksum whole" % driver.execute_script(FIELD))


def downloads(site, engine):
    listed = release_list()
    shown = [e for e in listed if e["platform"] not in ("Elsewhere", "Above", "Far")]
    with browser.site_copy(site) as work, browser.serve(work) as server, \
            browser.browser(engine, 1280, 800) as driver:
        # Each list as written, never one from the browser's cache (a list
        # written again within a second has the same date).
        server.no_store = True
        url = server.url + "index.html"
        check(open_page(driver, url), "no first prompt")
        check(not wait_until(lambda: driver.execute_script(ROWS), 1) and driver.execute_script(
            "return document.getElementById('downloads').hidden;"),
            "a list of downloads shows with no downloads.json")
        with open(os.path.join(work, "downloads.json"), "w") as f:
            json.dump(listed + [SIGNATURE], f)
        rows = rows_of(driver, url)
        expected = [[e["platform"], e["file"], size_text(e["size"]), server.url + e["file"],
                     e["sha256"], "Copy the SHA-256 of " + e["file"]] for e in shown]
        check(rows == expected, "the downloads listed: %r" % (rows,))
        words = driver.execute_script(CHECKING)
        check("gpg --verify SHA256SUMS.asc, then sha256sum -c --ignore-missing SHA256SUMS"
              in words, "signed, the page says: %r" % words)
        wide = layout(driver, 1280, 800)
        check(all(wide["whole"]) and not wide["sideways"],
              "at 1280 px, the checksums are not whole: %r" % wide)
        phone = layout(driver, 360, 640)
        check(not phone["sideways"] and phone["right"] <= phone["width"],
              "at 360 px, the table does not fit the width: %r" % phone)
        check(phone["broken"] == [], "at 360 px, names break inside a word: %r" % phone["broken"])
        check(not any(phone["whole"]) and set(phone["lines"]) == {1},
              "at 360 px, the checksums are not shortened on one line: %r" % phone)
        violations = driver.request("audit")
        for v in violations:
            print("  %s (%s): %s" % (v["id"], v["impact"], ", ".join(v["nodes"][:5])))
        check(violations == [], "the audit at 360 px with the downloads: %d violation(s)"
              % len(violations))
        copies(driver, shown)
        with open(os.path.join(work, "downloads.json"), "w") as f:
            json.dump(listed, f)
        check(rows_of(driver, url) == expected, "unsigned, the downloads listed differ")
        words = driver.execute_script(CHECKING)
        check("sha256sum -c --ignore-missing SHA256SUMS" in words and "gpg" not in words
              and ".asc" not in words, "unsigned, the page says: %r" % words)


def main(argv):
    return run_checks(argv, {"downloads": (downloads, 2)}, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
