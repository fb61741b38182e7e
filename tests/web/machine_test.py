"""The machine the web tests run on (machine.py), as a ctest test:

  machine_test.py font SITE ENGINE
      The engine's monospace font is the one fontconfig gives in the
      tests' environment (ZEMBRISK_WEB_FONT's when set): its letters
      measure as that family's, which is there to be measured (it measures
      unlike a family that no machine has).

Run as the other checks are (ZEMBRISK_WEB_DRIVER).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import machine  # noqa: E402
from checks import check, run_checks  # noqa: E402

# A font's measure: the advance and the ink above and below the baseline of
# a few letters whose shapes differ from font to font, at 100px.
MEASURE = """
const context = document.createElement('canvas').getContext('2d');
return arguments[0].map((family) => {
    context.font = '100px ' + family;
    const m = context.measureText('gQ@ilW');
    return [m.width, m.actualBoundingBoxAscent, m.actualBoundingBoxDescent]
        .map((v) => v.toFixed(2)).join(' ');
});"""


def font(site, engine):
    with machine.browser_environment() as environment:
        family = machine.monospace(environment)
    with browser.serve(site) as server, browser.browser(engine) as driver:
        driver.get(server.url + browser.HOST)
        mono, named, missing = driver.execute_script(
            MEASURE, ["monospace", '"%s"' % family, '"Zembrisk No Such Font"'])
    print("%s: monospace is %s (fontconfig's): %s" % (engine, family, mono))
    check(named != missing, "%s: %s measures as a missing font (%s): the browser cannot "
          "read it" % (engine, family, named))
    check(mono == named, "%s: monospace measures %s, not as %s (%s)"
          % (engine, mono, family, named))


def main(argv):
    return run_checks(argv, {"font": (font, 2)}, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
