"""The site offline, once visited, in Chromium or Firefox driven through
driver.mjs (a ctest test):

  offline_test.py offline SITE ENGINE
      A release folder is visited until its service worker serves the
      page; then the server is gone (and in Chromium the network off too).
      The page, by each of its addresses, still opens with its first
      prompt, its list of downloads a note that it needs a connection, and
      nothing in the console; every other address of the site (a download,
      a file in a folder of the release, the licence, the checksums, a
      missing file) fails as an address with no server does, never giving
      the page.

Run as the other checks are (ZEMBRISK_PRINT_DIALOGUE, ZEMBRISK_WEB_DRIVER).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import SIZE_PROMPT  # noqa: E402
from page import open_page  # noqa: E402

DOWNLOAD = "zembrisk_1.10.4_amd64.deb"
IN_A_FOLDER = "freedos/ZEMBRISK.ZIP"
PAGES = ["index.html", "", "index.html?source=app"]
OTHERS = [DOWNLOAD, IN_A_FOLDER, "LICENSE.txt", "SHA256SUMS", "missing.html"]

SERVED = """
const done = arguments[0];
navigator.serviceWorker.ready.then(() => {
    const look = () => navigator.serviceWorker.controller ? done(true) : setTimeout(look, 20);
    look();
});"""

# What an address shows once its document has come (not the one marked
# before the visit, and parsed: a failed visit's document in Firefox goes
# no further): the page's screen, whether its program runs, and its words.
MARK = "window.zembrisk_visited = true;"
SHOWN = """
if (window.zembrisk_visited || document.readyState === 'loading') return null;
const screen = document.querySelector('.zembrisk');
return { screen: screen !== null, running: screen?.dataset.state === 'running',
         text: document.body ? document.body.textContent : '' };"""


NOTE = """
const list = document.getElementById('downloads');
const note = list.querySelector('.downloads-offline');
return !list.hidden && !note.hidden && list.querySelector('.downloads-list').hidden
    ? note.textContent : null;"""


def release_folder(work):
    """The site as a release folder: its downloads and their list beside
    it."""
    os.makedirs(os.path.join(work, os.path.dirname(IN_A_FOLDER)))
    listed = []
    for name in (DOWNLOAD, IN_A_FOLDER):
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"a download")
        listed.append({"platform": "A platform", "file": name, "size": 10, "sha256": "ab" * 32})
    with open(os.path.join(work, "SHA256SUMS"), "w") as f:
        f.write("".join("%s  %s\n" % (e["sha256"], e["file"]) for e in listed))
    with open(os.path.join(work, "downloads.json"), "w") as f:
        json.dump(listed, f)


def visit(driver, url, until=lambda got: True):
    """What the visit to `url` shows once `until` holds for it, or None
    where no document can be asked (an error page may not be). The visit
    itself is not waited for: in Firefox one after a failed visit may
    never end."""
    try:
        driver.execute_script(MARK)
    except RuntimeError:
        pass
    driver.request("get", url=url, wait="none")

    def now():
        try:
            got = driver.execute_script(SHOWN)
        except RuntimeError:
            return None
        return got if got is not None and until(got) else None
    return wait_until(now, 10)


def the_page(got):
    return got["screen"] and got["running"] and SIZE_PROMPT in got["text"]


def offline(site, engine):
    with browser.site_copy(site) as work, browser.browser(engine, 1000, 800) as driver:
        release_folder(work)
        with browser.serve(work) as server:
            # Nothing in the browser's own cache: offline, only the worker
            # can give a file.
            server.no_store = True
            check(open_page(driver, server.url + "index.html"), "no first prompt")
            check(driver.execute_async_script(SERVED), "the service worker never served the page")
            url = server.url
        if engine == "chromium":
            driver.request("cdp", method="Network.enable")
            driver.request("cdp", method="Network.emulateNetworkConditions",
                           params={"offline": True, "latency": 0, "downloadThroughput": -1,
                                   "uploadThroughput": -1})
        driver.request("console")
        for page in PAGES:
            check(visit(driver, url + page, the_page), "offline, %r shows no first prompt" % page)
            note = wait_until(lambda: driver.execute_script(NOTE))
            check(note and "online" in note,
                  "offline, %r: no note in place of the downloads" % page)
            logged = driver.request("console")
            check(logged == [], "offline, %r logged: %r" % (page, logged))
        for other in OTHERS:
            got = visit(driver, url + other)
            print("  offline, %s shows %r" % (other, got and " ".join(got["text"].split())[:60]))
            check(got is None or not (got["screen"] or SIZE_PROMPT in got["text"]),
                  "offline, %r gives the page" % other)


def main(argv):
    return run_checks(argv, {"offline": (offline, 2)}, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
