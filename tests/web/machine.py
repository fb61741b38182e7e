"""The machine the web tests' browsers run on, made like another one: its
monospace font, and every CPU busy. A page that looks right only with the
font this machine happens to have, or a test that passes only when the
CPUs are idle, proves nothing about the machines the page is used on.

  ZEMBRISK_WEB_FONT=FAMILY   the browsers' monospace font is FAMILY ("Noto
                             Sans Mono", "Liberation Mono", "DejaVu Sans
                             Mono"), through a fontconfig file of its own
                             named by FONTCONFIG_FILE in their environment;
                             the machine's own settings are left as they are
  ZEMBRISK_WEB_FONT_DIR=DIR  a folder of fonts to add to the machine's (a
                             font package unpacked with dpkg-deb -x, say)
  ZEMBRISK_WEB_LOAD=SECONDS  the tests run with every CPU busy: the ctest
                             fixture of the web tests starts the load, a
                             process per CPU this process may run on, and
                             stops it; each ends by itself after SECONDS

  machine.py start STATE   starts the load asked for (none: nothing), its
                           processes listed in the file STATE
  machine.py stop STATE    ends the processes that STATE lists
"""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FONT = "ZEMBRISK_WEB_FONT"
FONT_DIR = "ZEMBRISK_WEB_FONT_DIR"
LOAD = "ZEMBRISK_WEB_LOAD"

FONTCONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
%s  <cachedir>%s</cachedir>
  <alias binding="strong">
    <family>monospace</family>
    <prefer><family>%s</family></prefer>
  </alias>
</fontconfig>
"""


def escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def monospace(environment):
    """The family fontconfig gives for monospace in `environment`."""
    done = subprocess.run(["fc-match", "-f", "%{family[0]}", "monospace"], env=environment,
                          capture_output=True, text=True, check=True)
    return done.stdout.strip()


@contextlib.contextmanager
def browser_environment():
    """The environment to start a browser in: this one, with the font that
    ZEMBRISK_WEB_FONT asks for made the monospace one by a fontconfig file
    of its own, removed afterwards. Raises RuntimeError when fontconfig
    cannot give that font, so that a run never passes with another font
    than it says."""
    environment = dict(os.environ)
    if environment.get(FONT, "") == "":
        yield environment
        return
    folder = tempfile.mkdtemp(prefix="zembrisk_fonts_")
    try:
        yield with_font(environment, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def with_font(environment, folder):
    family = environment[FONT]
    dirs = ""
    if environment.get(FONT_DIR, "") != "":
        # As the browsers' own settings name it too (driver.mjs).
        environment[FONT_DIR] = os.path.abspath(environment[FONT_DIR])
        dirs = "  <dir>%s</dir>\n" % escaped(environment[FONT_DIR])
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FONTCONFIG % (dirs, escaped(os.path.join(folder, "font-cache")),
                              escaped(family)))
    environment["FONTCONFIG_FILE"] = path
    got = monospace(environment)
    if got != family:
        raise RuntimeError("%s=%r, but fontconfig gives %r for monospace: is the font "
                           "installed (scripts/install-cross-deps web)?" % (FONT, family, got))
    return environment


def spin(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pass


def start(state):
    """One busy process per CPU this process may run on, each ending by
    itself after ZEMBRISK_WEB_LOAD seconds; their ids go to `state`. They
    hold none of this process's streams, so that ctest sees it end."""
    seconds = float(os.environ.get(LOAD, "0") or "0")
    ids = []
    if seconds > 0:
        for cpu in sorted(os.sched_getaffinity(0)):
            process = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), "spin", str(seconds), str(cpu)],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True)
            ids.append(process.pid)
        print("%d CPU(s) busy for at most %g s" % (len(ids), seconds))
    else:
        print("no load asked for (%s)" % LOAD)
    with open(state, "w", encoding="ascii") as f:
        f.write("".join("%d\n" % i for i in ids))
    return 0


def ours(process):
    """Whether the process of that id is still one of the load's (an id
    may be another's once its process has ended)."""
    try:
        with open("/proc/%d/cmdline" % process, "rb") as f:
            words = f.read().split(b"\0")
    except OSError:
        return False
    return os.path.abspath(__file__).encode() in words and b"spin" in words


def stop(state):
    if not os.path.exists(state):
        return 0
    with open(state, encoding="ascii") as f:
        ids = [int(line) for line in f if line.strip()]
    for process in ids:
        if ours(process):
            os.kill(process, signal.SIGTERM)
    os.remove(state)
    print("load stopped (%d process(es))" % len(ids))
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "spin":
        os.sched_setaffinity(0, {int(argv[3])})
        spin(float(argv[2]))
        return 0
    if len(argv) == 3 and argv[1] in ("start", "stop"):
        return (start if argv[1] == "start" else stop)(argv[2])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
