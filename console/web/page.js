// Zembrisk's own page: one screen, which takes the keys at load; a click
// anywhere on the page, outside the screen too, gives them back (unless it
// selected text to copy). On the site, the release's downloads and the
// service worker that keeps the page's files for a visit offline. The
// module is the one the page carries.
import { module_bytes } from "./inlined.js";
import { mount_screen } from "./view.js";

const main = document.getElementById("zembrisk");
const loading = document.getElementById("loading");
const session = mount_screen(main, { focus: true }, module_bytes);
document.addEventListener("mouseup", () => document.getSelection().isCollapsed && session.focus());

// The note goes once the screen shows something: the program's first
// words, or the status line of a run that could not start.
const shown = () =>
    main.querySelector(".zembrisk-screen")?.textContent.trim() ||
    main.querySelector(".zembrisk-status:not([hidden])");
const ready = () => {
    loading.textContent = "";
    main.removeAttribute("aria-busy");
};
if (shown()) {
    ready();
} else {
    const watch = new MutationObserver(() => {
        if (shown()) {
            watch.disconnect();
            ready();
        }
    });
    watch.observe(main, { subtree: true, childList: true, characterData: true, attributes: true });
}

// The style sheet sizes the screen for the usual monospace letters and
// lines; a reader's own style (as for text spacing: wider letters, taller
// lines) may make it larger than its room, and then it shrinks to fit.
const watched = new Set();
const fit = () => {
    const screen = main.querySelector(".zembrisk-screen");
    if (!screen) {
        return;
    }
    if (!watched.has(screen)) {
        watched.add(screen);
        resized.observe(screen);
    }
    main.style.removeProperty("--fit");
    const box = screen.getBoundingClientRect();
    const below = parseFloat(getComputedStyle(main).getPropertyValue("--below")) *
        parseFloat(getComputedStyle(document.documentElement).fontSize);
    const width = main.clientWidth / box.width;
    const height = (innerHeight - below - (box.top + scrollY)) / box.height;
    const scale = Math.min(width, height);
    if (scale < 1) {
        main.style.setProperty("--fit", scale.toFixed(4));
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
