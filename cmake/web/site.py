"""Writes the web page's files from the optimised module and the page's
sources (console/web/):

  site.py ESBUILD MODULE SOURCES LICENSE SITE ONE_FILE VERSION DEPFILE FIRST_SCREEN

MODULE is the module, already in the site folder (zembrisk.wasm) beside
the icons; SITE gets index.html, zembrisk.js, LICENSE.txt, the manifest and
the service worker, whose list of the site's files is filled here; ONE_FILE
is the page that is one file; DEPFILE names, for the build, the script's
modules that went into them; FIRST_SCREEN is the program's first screen and
the screen's style sheet (first_screen.mjs), which both pages carry in
their HTML.

ESBUILD bundles and minifies the script: each entry with the modules it
imports, each module in its own scope. zembrisk.js, for pages that embed
Zembrisk, is the entry of that name (an ES module with its exports), which
fetches the module beside it, named by a query with the version and the
start of its own hash, so that a browser never mixes the files of two
builds. Zembrisk's own pages (index.html and the one-file page) carry
page.js, their start-up, and the module itself in one classic script of
their own: a page that asks for nothing more shows its first prompt in its
first frame, as a static page would.
"""

import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import zlib

ENTRY = "zembrisk.js"
START_UP = "page.js"
# The language the linter holds the sources to: the minifier writes nothing
# newer than they do.
TARGET = "es2022"


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def fill(text, values):
    for name, value in values.items():
        text = text.replace("@ZEMBRISK_%s@" % name, value)
    left = re.search(r"@ZEMBRISK_[A-Z_]+@", text)
    if left:
        sys.exit("site.py: %s left unfilled" % left.group(0))
    return text


def bundled(esbuild, sources, entry, form, inputs):
    """`entry` and the modules it imports as one minified script, an ES
    module ("esm") or a classic script ("iife"); adds the files it was made
    of to the set `inputs`. A warning stops the build, as an error does."""
    with tempfile.TemporaryDirectory(prefix="zembrisk_site_") as work:
        out, meta = os.path.join(work, "out.js"), os.path.join(work, "meta.json")
        done = subprocess.run(
            [esbuild, entry, "--bundle", "--format=" + form, "--minify", "--target=" + TARGET,
             "--legal-comments=none", "--log-level=warning", "--outfile=" + out,
             "--metafile=" + meta],
            cwd=sources, capture_output=True, text=True)
        if done.returncode != 0 or done.stderr:
            sys.exit("site.py: esbuild %s:\n%s" % (entry, done.stderr))
        with open(meta, encoding="utf-8") as f:
            inputs.update(os.path.join(sources, name) for name in json.load(f)["inputs"])
        return read(out)


def minified_style(esbuild, css):
    """A style sheet minified, as the scripts are: the pages carry it whole
    in their first bytes, and its comments are for its readers."""
    done = subprocess.run([esbuild, "--loader=css", "--minify", "--log-level=warning"],
                          input=css, capture_output=True, text=True)
    if done.returncode != 0 or done.stderr:
        sys.exit("site.py: esbuild (the style):\n%s" % done.stderr)
    return done.stdout.strip()


def token(version, data):
    return "%s-%s" % (version, hashlib.sha256(data).hexdigest()[:12])


def script_hash(script):
    digest = hashlib.sha256(script.encode("utf-8")).digest()
    return "'sha256-%s'" % base64.b64encode(digest).decode("ascii")


def policy(script, style, sources):
    """The page's Content-Security-Policy: its one script and its style by
    their hashes, no request but the page's own files, no cookies or
    storage reached by anything, no framing tricks through <base>. The site
    also has its list of downloads, its manifest, its icons and the worker
    that keeps its files."""
    words = ["default-src 'none'", "script-src %s 'wasm-unsafe-eval'" % script_hash(script),
             "style-src %s" % script_hash(style), "base-uri 'none'", "form-action 'none'"]
    if sources:
        words += ["img-src %s" % sources, "connect-src %s" % sources,
                  "manifest-src %s" % sources, "worker-src %s" % sources]
    else:
        words.append("img-src data:")
    return "; ".join(words)


def deflated(data):
    """`data` as raw deflate (no zlib header), as DecompressionStream's
    "deflate-raw" reads it."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def depfile(path, target, inputs):
    """A makefile rule: `target` is out of date when any of `inputs` is."""
    quoted = lambda name: name.replace("$", "$$").replace(" ", "\\ ")  # noqa: E731
    write(path, "%s: %s\n" % (quoted(target), " ".join(quoted(i) for i in sorted(inputs))))


def main(argv):
    if len(argv) != 10:
        sys.stderr.write(__doc__)
        return 2
    esbuild, module, sources, licence, site, one_file, version, deps, first_screen = argv[1:]
    with open(module, "rb") as f:
        module_bytes = f.read()
    licence_text = read(licence)
    # One line from the licence itself: its name and its copyright.
    lines = [line.strip() for line in licence_text.splitlines() if line.strip()]
    copyright_line = next(line for line in lines if line.startswith("Copyright"))
    notice = "Zembrisk %s. %s. %s: see LICENSE.txt." % (version, copyright_line, lines[0])

    inputs = set()
    module_file = "zembrisk.wasm?v=%s" % token(version, module_bytes)
    script = fill(bundled(esbuild, sources, ENTRY, "esm", inputs),
                  {"MODULE_FILE": module_file})
    write(os.path.join(site, ENTRY), "// %s\n%s" % (notice, script))

    # The pages' own script: a classic one, so that it runs as the parser
    # reaches it (the end of the body), and strict, as the modules it is
    # made of are.
    start_up = fill(bundled(esbuild, sources, START_UP, "iife", inputs), {
        "MODULE_DEFLATED": base64.b64encode(deflated(module_bytes)).decode("ascii")})
    page_script = '"use strict";%s' % start_up
    # Inside <script>, only "</script" or "<!--" would end it early.
    if re.search(r"</script|<!--", page_script, re.I):
        sys.exit("site.py: the page's script holds a text that would end its element")

    template = read(os.path.join(sources, "index.html.in"))
    with open(first_screen, encoding="utf-8") as f:
        written = json.load(f)
    # The screen's own rules first: the page's, which name the page's main
    # area, win over them.
    style = minified_style(esbuild, written["style"] + read(os.path.join(sources, "page.css")))

    # The site's page and the one-file page: the same but for the site's
    # links and the sources its policy allows.
    def page(links, own):
        return fill(template, {
            "NOTICE": notice, "POLICY": policy(page_script, style, own), "LINKS": links,
            "VERSION": version, "STYLE": style, "SCRIPT": page_script,
            "SCREEN": written["screen"]})

    site_page = page(read(os.path.join(sources, "site_links.html.in")), "'self'")
    write(os.path.join(site, "index.html"), site_page)
    write(one_file, page('<link rel="icon" href="data:,">\n', ""))
    write(os.path.join(site, "LICENSE.txt"), licence_text)
    write(os.path.join(site, "manifest.webmanifest"),
          read(os.path.join(sources, "manifest.webmanifest")))
    # The worker keeps the page under the name a visit starts from, and the
    # files it asks for; a new page is a new cache.
    site_token = token(version, site_page.encode("utf-8"))
    kept = ["./", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
    write(os.path.join(site, "service-worker.js"), fill(
        read(os.path.join(sources, "service-worker.js")),
        {"SITE_FILES": " ".join(kept), "SITE_TOKEN": site_token}))
    depfile(deps, os.path.join(site, "index.html"), inputs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
