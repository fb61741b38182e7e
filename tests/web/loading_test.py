"""The page's loading, check by check (each a ctest test):

  loading_test.py loading SITE ONE_FILE_PAGE
      The site from a server that sends the module as
      application/octet-stream, each file of the first prompt asked for
      once, those at most 24 KiB gzipped, the screen a named region, the
      one-file page from file://, a request to another address refused,
      nothing stored.
  loading_test.py retry SITE
      A module that could not be loaded is asked for again by Run again.

Run with a python3 that has Selenium (Debian's python3-selenium) and Pillow
(python3-pil), with ZEMBRISK_PRINT_DIALOGUE naming the program that prints
the dialogue's texts and ZEMBRISK_WEB_DRIVER the folder of driver.mjs.
"""

import collections
import gzip
import os
import sys

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import CPS_PROMPT, PROMPT_ROW, RESULT_VALUE, SIZE_PROMPT  # noqa: E402
from page import STATUS, open_page, page_press, page_rows  # noqa: E402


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
        # The status line may come a frame before the screen is drawn.
        check(wait_until(lambda: RESULT_VALUE in " ".join(page_rows(driver)[0]) and
                         RESULT_VALUE in driver.execute_script(said)),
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


def main(argv):
    checks = {"loading": (loading, 2), "retry": (retry, 1)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
