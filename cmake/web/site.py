"""Writes the web page's files from the optimised module and the page's
sources (console/web/):

  site.py MODULE SOURCES LICENSE SITE ONE_FILE VERSION

MODULE is the module, already in the site folder (zembrisk.wasm) beside
the icons; SITE gets index.html, zembrisk.js, LICENSE.txt, the manifest and
the service worker, whose list of the site's files is filled here; ONE_FILE
is the page that is one file.

The script's modules are joined into one file, in the order of their
imports, each import dropped (the names they share are one scope then: a
name declared twice stops the build). zembrisk.js, for pages that embed
Zembrisk, keeps the entry's exports and fetches the module beside it, named
by a query with the version and the start of its own hash, so that a
browser never mixes the files of two builds. Zembrisk's own pages (index.html
and the one-file page) carry the same modules, the module itself and their
start-up in one script of their own: a page that asks for nothing more
shows its first prompt in its first frame, as a static page would.
"""

import base64
import hashlib
import os
import re
import sys
import zlib

ENTRY = "zembrisk.js"
START_UP = "page.js"
IMPORT = re.compile(r'^import \{([^}]*)\} from "\./([a-z_]+\.js)";\n', re.M)
DECLARATION = re.compile(r"^(?:export )?(?:async )?(?:function|const|let|class) (\w+)", re.M)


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


def bundle(sources, entry, replaced, exports=True):
    """The modules that `entry` imports, and it, as one script; `replaced`
    maps a module's name to the text that stands in its place. Only the
    entry's exports are kept, and those only when `exports` says so."""
    order, seen = [], set()

    def visit(name):
        if name in seen:
            return
        seen.add(name)
        text = replaced.get(name) or read(os.path.join(sources, name))
        for found in IMPORT.finditer(text):
            visit(found.group(2))
        order.append((name, text))

    visit(entry)
    parts, declared = [], {}
    for name, text in order:
        text = IMPORT.sub("", text)
        if name != entry or not exports:
            text = re.sub(r"^export \{[^}]*\};\n", "", text, flags=re.M)
            text = re.sub(r"^export ", "", text, flags=re.M)
        for found in DECLARATION.finditer(text):
            if found.group(1) in declared:
                sys.exit("site.py: %s declares %s, as %s does"
                         % (name, found.group(1), declared[found.group(1)]))
            declared[found.group(1)] = name
        parts.append(text)
    return compact("\n".join(parts))


def compact(script):
    """`script` without its indentation, blank lines and comment lines."""
    kept = [line.strip() for line in script.split("\n")]
    return "\n".join(line for line in kept if line and not line.startswith("//")) + "\n"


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


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__)
        return 2
    module, sources, licence, site, one_file, version = argv[1:]
    with open(module, "rb") as f:
        module_bytes = f.read()
    licence_text = read(licence)
    # One line from the licence itself: its name and its copyright.
    lines = [line.strip() for line in licence_text.splitlines() if line.strip()]
    copyright_line = next(line for line in lines if line.startswith("Copyright"))
    notice = "Zembrisk %s. %s. %s: see LICENSE.txt." % (version, copyright_line, lines[0])

    module_file = "zembrisk.wasm?v=%s" % token(version, module_bytes)
    source = fill(read(os.path.join(sources, "source.js")), {"MODULE_FILE": module_file})
    script = "// %s\n%s" % (notice, bundle(sources, ENTRY, {"source.js": source}))
    write(os.path.join(site, ENTRY), script)

    # The pages' own script: a classic one, so that it runs as the parser
    # reaches it (the end of the body), strict in a function of its own;
    # the start-up in a block of its own, so that its names cannot meet
    # the modules'.
    inlined = fill(read(os.path.join(sources, "inlined.js")), {
        "MODULE_DEFLATED": base64.b64encode(deflated(module_bytes)).decode("ascii")})
    modules = bundle(sources, ENTRY, {"source.js": inlined}, exports=False)
    start_up = compact(IMPORT.sub("", read(os.path.join(sources, START_UP))))
    page_script = '\n(() => {\n"use strict";\n%s{\n%s}\n})();\n' % (modules, start_up)

    template = read(os.path.join(sources, "index.html.in"))
    style = read(os.path.join(sources, "page.css"))

    # The site's page and the one-file page: the same but for the site's
    # links and the sources its policy allows.
    def page(links, own):
        return fill(template, {
            "NOTICE": notice, "POLICY": policy(page_script, style, own), "LINKS": links,
            "VERSION": version, "STYLE": style, "SCRIPT": page_script})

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
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
