// Zembrisk's own page: one screen, which takes over the first screen the
// build wrote into the page and the keys typed there; a click anywhere on
// the page, outside the screen too, gives the keys back (unless it
// selected text to copy). On the site, the release's downloads and the
// service worker that keeps the page's files for a visit offline. The
// module is the one the page carries.
import { module_bytes } from "./inlined.js";
import { mount_screen } from "./view.js";

const main = document.getElementById("zembrisk");
const session = mount_screen(main, { focus: true }, module_bytes);
document.addEventListener("mouseup", () => document.getSelection().isCollapsed && session.focus());

// The style sheet sizes the screen from its width and height in em
// (page.css): measured here in the font the browser uses, with a reader's
// own spacing of letters and lines, each time the screen changes size. A
// size that rounds to the same type is not set again.
const measured = new Set();
const fit = () => {
    const screen = main.querySelector(".zembrisk-screen");
    if (!screen) {
        return;
    }
    if (!measured.has(screen)) {
        measured.add(screen);
        resized.observe(screen);
    }
    const size = parseFloat(getComputedStyle(screen).fontSize);
    const box = screen.getBoundingClientRect();
    for (const [name, em] of [["--wide", box.width / size], ["--tall", box.height / size]]) {
        if (Math.abs(Number(main.style.getPropertyValue(name)) - em) > 0.005) {
            main.style.setProperty(name, em.toFixed(4));
        }
    }
};
const resized = new ResizeObserver(fit);
resized.observe(main);

// Only the site has the files these need; the one-file page has neither.
const site = document.querySelector("link[rel=manifest]") !== null;

// The release folder holds downloads.json beside the page; the site
// alone has none, and then there is no list.
const file_name = /^[A-Za-z0-9][A-Za-z0-9._+~-]*$/;
// Made when there is a list to show: a number format takes longer to make
// than the rest of the start-up.
let number_format = null;
const grouped = (n) => (number_format ??= new Intl.NumberFormat("en")).format(n);

function size_text(bytes) {
    const units = [[2 ** 20, "MiB"], [2 ** 10, "KiB"]];
    for (const [unit, name] of units) {
        if (bytes >= unit) {
            return `${(bytes / unit).toFixed(1)} ${name}`;
        }
    }
    return `${grouped(bytes)} bytes`;
}

function cell(row, tag, text) {
    const c = document.createElement(tag);
    c.textContent = text;
    row.append(c);
    return c;
}

async function list_downloads() {
    let downloads;
    try {
        const response = await fetch("downloads.json", { cache: "no-cache" });
        if (!response.ok) {
            return;
        }
        downloads = await response.json();
    } catch {
        return;
    }
    if (!Array.isArray(downloads)) {
        return;
    }
    const body = document.querySelector("#downloads tbody");
    for (const d of downloads) {
        // Only a plain file name beside the page becomes a link.
        if (typeof d?.file !== "string" || !file_name.test(d.file)) {
            continue;
        }
        const row = document.createElement("tr");
        cell(row, "th", String(d.platform ?? "")).scope = "row";
        const link = document.createElement("a");
        link.href = `./${d.file}`;
        link.textContent = d.file;
        cell(row, "td", "").append(link);
        const size = cell(row, "td", size_text(Number(d.size)));
        size.title = `${grouped(Number(d.size))} bytes`;
        cell(row, "td", "").append(Object.assign(document.createElement("code"), {
            textContent: String(d.sha256 ?? ""),
        }));
        body.append(row);
    }
    if (body.rows.length > 0) {
        document.getElementById("downloads").hidden = false;
    }
}

// The first prompt needs neither: asked for once the page has loaded, the
// list and the worker keep their requests and their work out of its first
// frame.
if (site) {
    addEventListener(
        "load",
        () => {
            list_downloads();
            navigator.serviceWorker?.register("service-worker.js").catch(() => {});
        },
        { once: true },
    );
}
