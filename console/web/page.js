// Zembrisk's own page: one screen, which takes over the first screen the
// build wrote into the page and the keys typed there; a click anywhere on
// the page, outside the screen too, gives the keys back (unless it
// selected text to copy). On the site, the release's downloads and the
// service worker that keeps the page's files for a visit offline. The
// module is the one the page carries.
import { list_downloads } from "./downloads_view.js";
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
