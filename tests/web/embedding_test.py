"""Zembrisk embedded in other pages, in Chromium or Firefox driven through
driver.mjs (a ctest test):

  embedding_test.py embedding SITE README ENGINE
      The README's embedding example, run as written (its page, with its
      policy, and its script beside zembrisk.js): the answer shown, the
      screen's first prompt, nothing in the console. The same page with a
      policy that does not allow 'wasm-unsafe-eval': the status line and
      run() name it. A screen mounted in a shadow tree, styled there.

Run as the other checks are (ZEMBRISK_PRINT_DIALOGUE, ZEMBRISK_WEB_DRIVER).
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from checks import check, run_checks, wait_until  # noqa: E402
from dialogue import RESULT, SIZE_PROMPT  # noqa: E402


def example(readme):
    """The README's embedding example: its page, and its scripts by the
    names their first lines give them ("// answer.js")."""
    with open(readme) as f:
        text = f.read()
    section = re.search(r"^#+ The web page\n(.*?)^#+ ", text, re.S | re.M)
    blocks = re.findall(r"```(html|js)\n(.*?)```", section.group(1) if section else "", re.S)
    page = [body for kind, body in blocks if kind == "html"]
    scripts = {re.match(r"// (\S+)", body).group(1): body for kind, body in blocks
               if kind == "js" and re.match(r"// \S+", body)}
    return (page[0] if page else None), scripts


ANSWER = "return document.querySelector('pre')?.textContent ?? '';"
SCREEN = "return document.querySelector('.zembrisk-screen')?.textContent ?? '';"
# The status line once a run has ended, before it (or its screen) is there.
STATUS = "return document.querySelector('.zembrisk-status:not([hidden])')?.textContent ?? '';"

MOUNT = 'import { mount } from "./zembrisk.js";\nmount(document.getElementById("screen"));\n'

REFUSED = """
const done = arguments[arguments.length - 1];
import('./zembrisk.js').then(({ run }) => run('900 12\\n'))
    .then(() => done('ran'), (e) => done(e.message));
"""

SHADOW = browser.host_page(
    '<div id="host"></div>',
    'const root = document.getElementById("host").attachShadow({ mode: "open" });\n'
    'mount(root.appendChild(document.createElement("div")));')

SHADOW_STYLE = """
const screen = document.getElementById('host').shadowRoot?.querySelector('.zembrisk-screen');
if (!screen?.textContent.includes(arguments[0])) return null;
const s = getComputedStyle(screen);
return [s.color, s.backgroundColor];"""


def embedding(site, readme, engine):
    page, scripts = example(readme)
    if not check(page and scripts, "the README's web page section has no page and script"):
        return
    with browser.serve(site) as server, browser.browser(engine) as driver:
        server.pages.update(scripts)
        server.pages["host.html"] = browser.host_page(page)
        # The example's policy without 'wasm-unsafe-eval', on a page that
        # mounts a screen from a file.
        policy = re.search(r"<meta http-equiv=.*?>\n", page, re.S)
        server.pages["mount.js"] = MOUNT
        server.pages["no-wasm.html"] = browser.host_page(
            '<div id="screen"></div>\n<script type="module" src="mount.js"></script>',
            head=(policy.group(0) if policy else "").replace(" 'wasm-unsafe-eval'", ""))
        server.pages["shadow.html"] = SHADOW
        driver.get(server.url + "host.html")
        shown = wait_until(lambda: RESULT in driver.execute_script(ANSWER) and
                           SIZE_PROMPT in driver.execute_script(SCREEN))
        check(policy and "'wasm-unsafe-eval'" in policy.group(0),
              "the README's example has no policy that allows its module")
        check(shown, "the README's example shows %r and a screen of %r"
              % (driver.execute_script(ANSWER), driver.execute_script(SCREEN)))
        # (Firefox asks for a page's favicon.ico by itself: the example's
        # policy refuses it, as it should.)
        logged = [m for m in driver.request("console") if "/favicon.ico" not in m]
        check(logged == [], "the README's example logged: %r" % logged)

        driver.get(server.url + "no-wasm.html")
        status = wait_until(lambda: driver.execute_script(STATUS))
        check("'wasm-unsafe-eval'" in status,
              "without 'wasm-unsafe-eval', the status line says %r" % status)
        message = driver.execute_async_script(REFUSED)
        check("'wasm-unsafe-eval'" in message,
              "without 'wasm-unsafe-eval', run() says %r" % message)

        driver.get(server.url + "shadow.html")
        styled = wait_until(lambda: driver.execute_script(SHADOW_STYLE, SIZE_PROMPT))
        check(styled == ["rgb(170, 170, 170)", "rgb(0, 0, 0)"],
              "a screen in a shadow tree is not light grey on black: %r" % styled)


def main(argv):
    return run_checks(argv, {"embedding": (embedding, 3)}, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
