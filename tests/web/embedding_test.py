"""Zembrisk embedded in other pages (a ctest test):

  embedding_test.py embedding SITE README
      The README's embedding example, run as written, and a screen mounted
      in a shadow tree, styled there.

Run with a python3 that has Selenium (Debian's python3-selenium) and Pillow
(python3-pil), with ZEMBRISK_PRINT_DIALOGUE naming the program that prints
the dialogue's texts and ZEMBRISK_WEB_DRIVER the folder of driver.mjs.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import RESULT, SIZE_PROMPT  # noqa: E402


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
    checks = {"embedding": (embedding, 2)}
    return run_checks(argv, checks, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
