#!/usr/bin/python3
"""Tries one download as its user would: unpacks it, runs the program it
holds once on the manual's first example where that program runs (qemu for
a foreign Linux architecture, wine, DOSBox, headless Chromium) and checks
the estimate it writes.

  try_download.py DOWNLOAD WORK

Run with Debian's /usr/bin/python3, which has python3-selenium for the web
page.
"""

import os
import shutil
import subprocess
import sys
import tarfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
REPLIES = b"900\n12\n"
ESTIMATE = "Transfer will take approximately 1.250000 minutes."


def fail(message):
    sys.exit("try %s: %s" % (os.path.basename(sys.argv[1]), message))


def architectures():
    """{Debian name: (triple, emulator)} of the architectures the table
    lists beside the build machine's own."""
    table = {}
    with open(os.path.join(TOP, "cmake", "linux", "architectures.tsv")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, triple, emulator = line.split("\t")[:3]
                table[name] = (triple, emulator)
    return table


def run(command, cwd, stdin=REPLIES, env=None, timeout=120):
    done = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, env=env,
                          timeout=timeout, check=False)
    return done.returncode, done.stdout.decode("latin-1"), done.stderr.decode("latin-1")


def expect_estimate(status, output, errors, how):
    if status != 0 or ESTIMATE not in output:
        fail("%s gave status %d and wrote %r (errors %r), not the estimate"
             % (how, status, output[-300:], errors[-300:]))
    print("%s: %s" % (how, ESTIMATE))


def linux_program(program, architecture, static=False):
    """Runs a Linux program of `architecture`, under its emulator unless
    it is the build machine's own; a static one with no libraries at all
    to find."""
    native = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                            check=True).stdout.strip()
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    if architecture == native:
        command = [program]
    elif static:
        command = [architectures()[architecture][1], "-L", "/nonexistent", program]
    else:
        triple, emulator = architectures()[architecture]
        # The cross compiler's libraries, searched before the loader's cache,
        # which may name the target's multiarch ones.
        command = [emulator, "-L", "/usr/" + triple, "-E", "LD_LIBRARY_PATH=/usr/%s/lib" % triple,
                   program]
    expect_estimate(*run(command, os.path.dirname(program), env=env),
                    "%s under %s" % (os.path.basename(program), " ".join(command[:-1]) or "Linux"))


def try_deb(download, work):
    architecture = subprocess.run(["dpkg-deb", "--field", download, "Architecture"],
                                  capture_output=True, text=True, check=True).stdout.strip()
    named = os.path.basename(download)[:-len(".deb")].rsplit("_", 1)[1]
    if architecture != named:
        fail("the package for %s says it is for %s" % (named, architecture))
    subprocess.run(["dpkg-deb", "-x", download, work], check=True)
    linux_program(os.path.join(work, "usr", "bin", "zembrisk"), architecture)


def try_tarball(download, work):
    with tarfile.open(download) as tar:
        # Only our own archive, just made; the data filter where Python has it.
        tar.extractall(work, **({"filter": "data"} if hasattr(tarfile, "data_filter") else {}))
    folder = os.path.join(work, os.path.basename(download)[:-len(".tar.gz")])
    architecture = folder.rsplit("-", 1)[1]
    linux_program(os.path.join(folder, "zembrisk"), architecture, static=True)


def try_windows(download, work, architecture):
    """`architecture` is win64 or win32: the program runs in a wine prefix
    of that kind, as on that Windows."""
    with zipfile.ZipFile(download) as z:
        z.extractall(work)
    folder = os.path.join(work, os.path.basename(download)[:-len(".zip")])
    prefix = os.path.join(os.path.dirname(work), "wine", architecture, "prefix")
    wine = os.path.join(TOP, "cmake", "toolchains", "run-under-wine.sh")
    env = dict(os.environ, WINEARCH=architecture)
    expect_estimate(*run(["sh", wine, prefix, os.path.join(folder, "zembrisk.exe")], folder,
                         env=env, timeout=300), "zembrisk.exe under %s wine" % architecture)


def try_freedos(download, work):
    with zipfile.ZipFile(download) as z:
        z.extractall(work)
    with open(os.path.join(work, "REPLIES.TXT"), "wb") as f:
        f.write(REPLIES.replace(b"\n", b"\r\n"))
    with open(os.path.join(TOP, "tests", "dos", "session.conf")) as f:
        conf = f.read()
    conf = conf.replace("@CYCLES@", "max").replace("@MOUNTS@", 'mount c "%s"' % work)
    conf = conf.replace("RUNCASES.COM PLAN", "BIN\\ZEMBRISK.COM <REPLIES.TXT >ESTIMATE.TXT")
    with open(os.path.join(work, "dosbox.conf"), "w") as f:
        f.write(conf)
    # DOSBox writes a configuration of its own into HOME on its first start.
    env = dict(os.environ, HOME=work, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    status, _, errors = run(["dosbox", "-conf", "dosbox.conf", "-exit"], work, stdin=b"",
                            env=env)
    path = os.path.join(work, "ESTIMATE.TXT")
    output = open(path, encoding="latin-1").read() if os.path.exists(path) else ""
    expect_estimate(status, output, errors, "BIN\\ZEMBRISK.COM under DOSBox")


def try_web(download, work):
    sys.path.insert(0, os.path.join(TOP, "tests", "web"))
    import browser
    from selenium.webdriver.common.keys import Keys
    with zipfile.ZipFile(download) as z:
        z.extractall(work)
    folder = os.path.join(work, os.path.basename(download)[:-len(".zip")])
    one_file = [n for n in os.listdir(folder) if n.endswith(".html") and n != "index.html"]
    with browser.serve(folder) as server, browser.chromium() as driver:
        [(status, output, errors)] = browser.run_cases(driver, server.url, [REPLIES], "whole")
        expect_estimate(status, output.decode("latin-1"), errors.decode("latin-1"),
                        "the site's index.html in headless Chromium")
        # The one-file page and the site's page, each opened from the disk
        # (as the zip's README says they work), answered at the keyboard.
        for page in [one_file[0], "index.html"]:
            driver.get("file://" + os.path.join(folder, page))
            shown = wait_for(driver, "Enter File Size in Bytes:")
            if "Enter File Size in Bytes:" not in shown:
                fail("%s opened from the disk shows %r, not the first question"
                     % (page, shown[:300]))
            # A click gives the screen the keys, as a person's would.
            driver.find_element("css selector", "body").click()
            for reply in REPLIES.decode().split():
                driver.switch_to.active_element.send_keys(reply + Keys.ENTER)
            shown = wait_for(driver, ESTIMATE)
            if ESTIMATE not in shown:
                fail("%s answered at the keyboard shows %r, not the estimate"
                     % (page, shown[-300:]))
            print("%s opened from the disk, typed at: %s" % (page, ESTIMATE))


def wait_for(driver, text, seconds=20):
    """The page's text once it holds `text`, or when `seconds` are over."""
    deadline = time.monotonic() + seconds
    while True:
        shown = driver.execute_script("return document.body.innerText")
        if text in shown or time.monotonic() > deadline:
            return shown
        time.sleep(0.05)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    download, work = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    name = os.path.basename(download)
    work = os.path.join(work, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if name.endswith(".deb"):
        try_deb(download, work)
    elif name.endswith(".tar.gz"):
        try_tarball(download, work)
    elif name.endswith(("-win64.zip", "-win32.zip")):
        try_windows(download, work, name[-len("win64.zip"):-len(".zip")])
    elif name == "ZEMBRISK.ZIP":
        try_freedos(download, work)
    elif name.endswith("-web.zip"):
        try_web(download, work)
    else:
        fail("no way known to try it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
