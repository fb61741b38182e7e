"""The web page in headless browsers, for the tests: a plain static file
server that sends the module as application/octet-stream (with host pages
of others beside the site's files, and a copy of the site to change),
Chromium driven by Selenium, Chromium or Firefox driven through driver.mjs
(puppeteer-core, its folder named by ZEMBRISK_WEB_DRIVER), and runs of the
program through the page's script.

chromium() needs a python3 that has Selenium (Debian's python3-selenium).
Every browser starts in the environment that machine.py makes (the
monospace font a run asks for).

  browser.py cases SITE MODE CASES RESULTS [ENGINE]
      Runs the program once per line of CASES (the input in hex) through
      run(), MODE "whole" (the input there at once), "lines" (a line at a
      time, each after the program has read all before it) or "bytes" (a
      byte at a time, so that reads wait in the middle of a number), and writes
      one line per case to RESULTS: the status, then standard output and
      standard error in hex (a "-" for an empty text). ENGINE is
      "chromium" (the default) or "firefox".
"""

import contextlib
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import machine  # noqa: E402

CHROMIUM = "/usr/lib/chromium/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class _Handler(http.server.SimpleHTTPRequestHandler):
    # What a server that knows nothing of WebAssembly sends for it.
    extensions_map = {".wasm": "application/octet-stream", ".js": "text/javascript",
                      ".html": "text/html", ".txt": "text/plain", ".png": "image/png",
                      ".json": "application/json",
                      ".webmanifest": "application/manifest+json",
                      "": "application/octet-stream"}

    def end_headers(self):
        if self.server.no_store:
            self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def file_name(self):
        """The path asked for, without its query."""
        return self.path.split("?")[0]

    def do_GET(self):
        # A slow connection: each answer waits, then comes at a rate.
        if self.server.slow is not None:
            threading.Event().wait(self.server.slow[0])
        # A slow connection for the files whose names the test gave.
        for name, seconds in self.server.delays.items():
            if self.file_name().endswith(name):
                threading.Event().wait(seconds)
        page = self.server.pages.get(self.file_name().lstrip("/"))
        if page is None:
            super().do_GET()
            return
        body = page.encode("utf-8")
        self.send_response(200)
        kind = self.extensions_map.get(os.path.splitext(self.file_name())[1], "text/html")
        self.send_header("Content-Type", kind + "; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def copyfile(self, source, outputfile):
        # A file that stops on its way: what comes before the mark, then a
        # wait (seconds, or until a threading.Event is set), then the rest.
        data = source.read()
        for name, (mark, seconds) in self.server.stalls.items():
            if self.file_name().endswith(name):
                at = data.index(mark)
                self.send(outputfile, data[:at])
                (seconds if isinstance(seconds, threading.Event) else threading.Event()).wait(
                    None if isinstance(seconds, threading.Event) else seconds)
                data = data[at:]
        self.send(outputfile, data)

    def send(self, outputfile, data):
        """`data`, at the rate of a slow connection if there is one, a
        tenth of a second's worth at a time."""
        step = len(data) if self.server.slow is None else max(1, self.server.slow[1] // 10)
        try:
            for at in range(0, len(data), step):
                if at > 0:
                    threading.Event().wait(0.1)
                outputfile.write(data[at:at + step])
                outputfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            # The page went before its file had come (a test moved on).
            pass

    def log_message(self, *args):
        pass

    def log_request(self, *args):
        # Once per request (a refused one is also logged as an error). What
        # the service worker asks for, to keep, is listed apart.
        if self.headers.get("Referer", "").split("?")[0].endswith("/service-worker.js"):
            self.server.worker_requests.append(self.path)
        else:
            self.server.requests.append(self.path)


SCRIPT = "zembrisk.js"


def host_page(body, script=None, head=""):
    """A page of someone else's beside the site's files, for a server's
    `pages`: `head` (a policy, say), `body`, then, given a `script`, a
    module that has `mount` from zembrisk.js and runs it."""
    module = ('<script type="module">\nimport { mount } from "./%s";\n%s\n</script>\n'
              % (SCRIPT, script) if script is not None else "")
    return ('<!DOCTYPE html>\n<html lang="en">\n<meta charset="utf-8">\n%s<title>A host page'
            '</title>\n%s\n%s</html>\n' % (head, body, module))


# A page that embeds Zembrisk with no policy of its own, its screen given
# the keys at once. Zembrisk's own pages carry the module inside them; this
# is the page on which the module loads, and on which a test's script can
# import zembrisk.js (the own pages' policy allows no script but their own).
HOST = "embedder.html"
HOST_PAGE = host_page('<main id="screen"></main>',
                      'window.session = mount(document.getElementById("screen"), '
                      '{ focus: true });')


@contextlib.contextmanager
def serve(folder):
    """A static file server for `folder` on a free port of 127.0.0.1;
    yields the server, whose `url` is its address, whose `requests` lists
    the paths the pages asked for, `worker_requests` those of the service
    worker, whose `delays` (a file name's end: seconds) slows files,
    whose `stalls` (a file name's end: (bytes, seconds)) stops a file
    before those bytes for a while, whose `pages` (a name: text) are pages
    and their scripts, served beside the folder's files as their names'
    endings say (HOST, the page that embeds the screen, is there from the
    start), and whose `no_store` keeps every
    answer out of the browser's cache."""
    handler = functools.partial(_Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.requests = []
    server.worker_requests = []
    server.delays = {}
    server.stalls = {}
    server.slow = None
    server.pages = {HOST: HOST_PAGE}
    server.no_store = False
    server.url = "http://127.0.0.1:%d/" % server.server_address[1]
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield server
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def site_copy(site):
    """A copy of the site's files in a folder of its own, for a test that
    adds a file, or takes one away; removed afterwards."""
    work = tempfile.mkdtemp(prefix="zembrisk_site_")
    try:
        for name in os.listdir(site):
            shutil.copy(os.path.join(site, name), work)
        yield work
    finally:
        shutil.rmtree(work, ignore_errors=True)


@contextlib.contextmanager
def chromium(width=1000, height=800):
    """Headless Chromium with no display, its garbage collector callable
    from the page (gc()) and its heap sizes exact. (Selenium is needed for
    this browser only: the others go through driver.mjs.)"""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--js-flags=--expose-gc",
                     "--enable-precise-memory-info", "--window-size=%d,%d" % (width, height),
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update"]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    with machine.browser_environment() as environment:
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER, env=environment),
                                  options=options)
        driver.set_script_timeout(600)
        try:
            yield driver
        finally:
            driver.quit()


class node_driver:
    """A browser driven through driver.mjs, with the few calls of
    Selenium's that the tests use (get, execute_script,
    execute_async_script) and the rest by name."""

    def __init__(self, engine, width, height, environment, **launch):
        folder = os.environ["ZEMBRISK_WEB_DRIVER"]
        self.engine = engine
        self.process = subprocess.Popen(
            [os.environ.get("ZEMBRISK_NODE", "node"), os.path.join(folder, "driver.mjs")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=environment)
        self.version = self.request("launch", engine=engine, width=width, height=height,
                                    **launch)

    def request(self, op, **fields):
        fields["op"] = op
        self.process.stdin.write(json.dumps(fields) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline() or '{"error": "the driver ended"}')
        if "error" in answer:
            raise RuntimeError("%s: %s" % (op, answer["error"]))
        return answer["value"]

    def get(self, url):
        self.request("get", url=url)

    def execute_script(self, body, *args):
        return self.request("script", body=body, args=list(args))

    def execute_async_script(self, body, *args):
        return self.request("async_script", body=body, args=list(args))

    def quit(self):
        try:
            self.request("quit")
        finally:
            self.process.stdin.close()
            self.process.wait(timeout=60)


@contextlib.contextmanager
def browser(engine, width=1000, height=800, **launch):
    """Chromium or Firefox, headless, through driver.mjs; `launch` goes to
    its launch request (Firefox's `prefs`, say)."""
    with machine.browser_environment() as environment:
        driver = node_driver(engine, width, height, environment, **launch)
        try:
            yield driver
        finally:
            driver.quit()


# Runs every case in the page, one after another; each input is hex.
RUN_CASES = """
const [url, inputs, mode, done] = arguments;
const { run } = await import(url);
const bytes = (hex) => Uint8Array.from(hex.match(/../g) || [], (h) => parseInt(h, 16));
const hex = (text) => Array.from(new TextEncoder().encode(text),
    (b) => b.toString(16).padStart(2, "0")).join("");
const results = [];
try {
    for (const input of inputs) {
        const all = bytes(input);
        let source = all;
        if (mode === "bytes") {
            let at = 0;
            source = () => Promise.resolve(all.subarray(at, ++at));
        } else if (mode === "lines") {
            const lines = [];
            let start = 0;
            for (let i = 0; i < all.length; ++i) {
                if (all[i] === 10) {
                    lines.push(all.subarray(start, i + 1));
                    start = i + 1;
                }
            }
            if (start < all.length) {
                lines.push(all.subarray(start));
            }
            // A timer between lines: the program is surely waiting by then.
            source = () => new Promise((resolve) =>
                setTimeout(() => resolve(lines.shift() || new Uint8Array(0)), 0));
        }
        const r = await run(source);
        results.push([r.status, hex(r.stdout), hex(r.stderr)]);
    }
    done(results);
} catch (e) {
    done("" + e + "\\n" + e.stack);
}
"""


def run_cases(driver, site_url, inputs, mode):
    """[(status, stdout, stderr)] for each input (bytes) run in the page."""
    driver.get(site_url + HOST)
    url = site_url + SCRIPT
    results = []
    batch = 200
    for first in range(0, len(inputs), batch):
        hexes = [i.hex() for i in inputs[first:first + batch]]
        got = driver.execute_async_script("(async () => {" + RUN_CASES + "})();", url,
                                          hexes, mode)
        if isinstance(got, str):
            raise RuntimeError("the page failed: " + got)
        results += [(s, bytes.fromhex(o), bytes.fromhex(e)) for s, o, e in got]
    return results


def main(argv):
    if len(argv) not in (6, 7) or argv[1] != "cases" or argv[3] not in ("whole", "lines", "bytes") \
            or argv[6:] not in ([], ["chromium"], ["firefox"]):
        sys.stderr.write(__doc__)
        return 2
    site, mode, cases, out = argv[2], argv[3], argv[4], argv[5]
    with open(cases) as f:
        inputs = [bytes.fromhex(line.strip()) for line in f.read().splitlines()]
    engine = argv[6] if len(argv) == 7 else "chromium"
    with serve(site) as server, (browser(engine) if engine == "firefox" else chromium()) as driver:
        results = run_cases(driver, server.url, inputs, mode)
    with open(out, "w") as f:
        for status, output, error in results:
            f.write("%d %s %s\n" % (status, output.hex() or "-", error.hex() or "-"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
