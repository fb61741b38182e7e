// A browser for the page's tests, driven from Python: headless Chromium
// (over its DevTools protocol) or Firefox ESR (over WebDriver BiDi), both
// through puppeteer-core. One request a line on standard input, one answer
// a line on standard output, both JSON:
//   {"op": "launch", "engine": "chromium"|"firefox", "width": W, "height": H,
//    "prefs": {...}}   prefs: Firefox's preferences, if any
//   {"op": "get", "url": U, "wait": "load"|"domcontentloaded"|"none"}
//   {"op": "script", "body": B, "args": [...]}   B as a function's body, its
//       arguments in `arguments`, resolving to what it returns
//   {"op": "async_script", ...}   the same, B calling the last argument
//   {"op": "keys", "keys": [...]}  text, a key's name ("Enter", "End") or "Ctrl-x"
//   {"op": "click", "x": X, "y": Y}
//   {"op": "drag", "from": [X, Y], "to": [X, Y]}   the left button held between
//   {"op": "viewport", "width": W, "height": H, "scale": S}   S: zoom
//   {"op": "media", "features": [{"name": N, "value": V}]}   Chromium only
//   {"op": "cdp", "method": M, "params": {...}}               Chromium only
//   {"op": "screenshot", "path": P}
//   {"op": "before_scripts", "source": S}   S runs in each new page first
//   {"op": "audit", "context": C}  axe-core's violations on the page
//   {"op": "console"}   the errors and warnings the pages logged, and their
//       uncaught errors, since the last such request
//   {"op": "quit"}
// An answer is {"value": ...} or {"error": "..."}.

import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { createInterface } from "node:readline";
import puppeteer from "puppeteer-core";

const engines = {
    chromium: {
        browser: "chrome",
        executablePath: "/usr/lib/chromium/chromium",
        args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
            "--disable-background-networking", "--disable-component-update"],
    },
    firefox: { browser: "firefox", executablePath: "/usr/bin/firefox-esr", args: [] },
};

const axe_source = await readFile(createRequire(import.meta.url).resolve("axe-core"), "utf8");

let browser = null;
let page = null;
let cdp = null;
let logged = [];

// Selenium's way of running a script, which the Python tests share: the
// body of a function, its arguments given as `arguments`.
function call(body, args, asynchronous) {
    const list = JSON.stringify(args);
    return asynchronous
        ? `new Promise((done) => (function () { ${body} }).apply(null, [...${list}, done]))`
        : `(async function () { ${body} }).apply(null, ${list})`;
}

async function press(key) {
    if (/^[A-Z][A-Za-z]+$/.test(key)) {
        await page.keyboard.press(key);
    } else if (key.startsWith("Ctrl-")) {
        await page.keyboard.down("Control");
        await page.keyboard.press(key.slice(5));
        await page.keyboard.up("Control");
    } else {
        await page.keyboard.type(key);
    }
}

const ops = {
    async launch({ engine, width = 1000, height = 800, prefs = {} }) {
        const e = engines[engine];
        browser = await puppeteer.launch({
            browser: e.browser,
            executablePath: e.executablePath,
            headless: true,
            args: [...e.args, `--window-size=${width},${height}`],
            defaultViewport: { width, height },
            protocolTimeout: 600000,
            // Firefox's pages may read fonts only where the machine keeps
            // them: a folder of fonts the tests add must be let in.
            extraPrefsFirefox: {
                ...(process.env.ZEMBRISK_WEB_FONT_DIR
                    ? { "security.sandbox.content.read_path_whitelist":
                        `${process.env.ZEMBRISK_WEB_FONT_DIR}/` }
                    : {}),
                ...prefs,
            },
        });
        page = (await browser.pages())[0] ?? (await browser.newPage());
        page.setDefaultTimeout(600000);
        page.on("console", (m) => {
            if (m.type() === "error" || m.type() === "warn") {
                logged.push(`${m.type()}: ${m.text()} (${m.location()?.url ?? ""})`);
            }
        });
        page.on("pageerror", (e) => logged.push(`uncaught: ${e.message ?? e}`));
        if (engine === "chromium") {
            cdp = await page.createCDPSession();
        }
        return browser.version();
    },
    // "none": back as soon as the navigation has begun, for a page that is
    // looked at while it is still coming.
    get: async ({ url, wait = "load" }) => {
        if (wait === "none") {
            page.goto(url).catch(() => {});
            return;
        }
        await page.goto(url, { waitUntil: wait });
    },
    script: ({ body, args = [] }) => page.evaluate(call(body, args, false)),
    async_script: ({ body, args = [] }) => page.evaluate(call(body, args, true)),
    async keys({ keys }) {
        for (const key of keys) {
            await press(key);
        }
    },
    click: ({ x, y }) => page.mouse.click(x, y),
    async drag({ from, to }) {
        await page.mouse.move(...from);
        await page.mouse.down();
        await page.mouse.move(...to, { steps: 5 });
        await page.mouse.up();
    },
    viewport: ({ width, height, scale = 1 }) =>
        page.setViewport({ width, height, deviceScaleFactor: scale }),
    // Through the protocol itself: puppeteer refuses forced-colors.
    media: ({ features }) => cdp.send("Emulation.setEmulatedMedia", { features }),
    cdp: ({ method, params = {} }) => cdp.send(method, params),
    before_scripts: ({ source }) => page.evaluateOnNewDocument(source),
    async screenshot({ path }) {
        await page.screenshot({ path });
    },
    async audit({ context = null }) {
        await page.evaluate(axe_source);
        const where = context === null ? "document" : JSON.stringify(context);
        const result = await page.evaluate(`axe.run(${where},
            { resultTypes: ["violations"] }).then((r) => r.violations.map((v) =>
                ({ id: v.id, impact: v.impact, help: v.help,
                   nodes: v.nodes.map((n) => n.target.join(" ")) })))`);
        return result;
    },
    console() {
        const messages = logged;
        logged = [];
        return messages;
    },
    async quit() {
        await browser?.close();
        browser = null;
    },
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
    const request = JSON.parse(line);
    let answer;
    try {
        answer = { value: (await ops[request.op](request)) ?? null };
    } catch (e) {
        answer = { error: String(e?.stack ?? e) };
    }
    process.stdout.write(`${JSON.stringify(answer)}\n`);
    if (request.op === "quit") {
        break;
    }
}
await browser?.close();
