// Writes the program's first screen, for Zembrisk's own pages to carry in
// their HTML (site.py puts it in): the module run under node with the
// page's own runner, screen and drawing, up to its first read, once for
// each column count the page may choose, and the screen's elements around
// them as the page's script makes them, the reply's field focused from the
// first byte; with the screen's style sheet, which the pages carry too.
// The script takes them over when it runs.
//
//   node first_screen.mjs SCRIPT MODULE OUT
//
// SCRIPT is the folder of the page's modules (with the character widths
// the build writes beside them), MODULE the optimised module
// (site/zembrisk.wasm); OUT gets a JSON object: "screen", the HTML, and
// "style", the screen's style sheet.

import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

// The page's modules, from the folder the site is made from.
const [script, module_path, out] = process.argv.slice(2);
const from = (name) => import(pathToFileURL(join(script, name)).href);
const { column_counts } = await from("columns.js");
const { screen_nodes } = await from("draw.js");
const { made_elements, screen_text } = await from("elements.js");
const { execute, input_queue, text_stream } = await from("runner.js");
const { clear_screen, new_screen, write } = await from("screen.js");
const { last_line } = await from("show.js");
const { style } = await from("style.js");

// As much of a document as the elements and the drawing ask for, written
// out as HTML.
function node(tag) {
    const attributes = new Map();
    const e = {
        tag,
        attributes,
        children: [],
        dataset: {},
        setAttribute: (name, value) => attributes.set(name, String(value)),
        append: (...children) => e.children.push(...children),
        prepend: (...children) => e.children.unshift(...children),
        set className(value) {
            attributes.set("class", value);
        },
        set id(value) {
            attributes.set("id", value);
        },
        set type(value) {
            attributes.set("type", value);
        },
        set hidden(value) {
            if (value) {
                attributes.set("hidden", "");
            }
        },
        set textContent(value) {
            e.children = [value];
        },
    };
    return e;
}

const document = { createElement: node };

const escaped = (text, quote) =>
    text.replace(quote ? /[&"\u00a0]/gu : /[&<>\u00a0]/gu, (c) =>
        ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "\u00a0": "&nbsp;" })[c],
    );

function html(n) {
    if (typeof n === "string") {
        return escaped(n, false);
    }
    const data = Object.entries(n.dataset).map(([name, value]) => [`data-${name}`, value]);
    const words = [...n.attributes, ...data].map(([name, value]) =>
        value === "" ? ` ${name}` : ` ${name}="${escaped(value, true)}"`,
    );
    const inside = n.children.map(html).join("");
    // The parser drops a line end just after <pre>: a screen whose first row
    // is blank starts with one more.
    const kept = n.tag === "pre" && inside.startsWith("\n") ? "\n" : "";
    return `<${n.tag}${words.join("")}>${kept}${inside}</${n.tag}>`;
}

// The screen at the program's first read, `columns` wide, and the last
// line it wrote: the question.
async function first_screen(module, columns) {
    const screen = new_screen(columns);
    const decode = text_stream();
    let output = "";
    const queue = input_queue();
    await execute({
        ...queue,
        module_bytes: async () => module,
        clear: () => clear_screen(screen),
        started: () => {},
        write: (_, bytes) => {
            const text = decode(bytes);
            write(screen, text);
            output = last_line(output + text);
        },
        wait: () => {
            queue.halt({ status: 0 });
            return queue.wait();
        },
    });
    return { screen, question: last_line(output).trim() };
}

const module = await readFile(module_path);
const host = node("main");
const made = made_elements(document, host, "zembrisk-question");
made.frame.dataset.state = "written";
made.keys.setAttribute("autofocus", "");
const screens = [];
for (const columns of column_counts) {
    const { screen, question } = await first_screen(module, columns);
    const text = screen_text(document, made.frame, columns);
    text.dataset.row = String(screen.row);
    text.dataset.column = String(screen.column);
    text.append(...screen_nodes(document, screen));
    screens.push(text);
    made.question.textContent = question;
}
// The field first, so that it is there with the first of the screen's
// bytes to come; then the screens, then the rest.
const rest = made.frame.children.filter((c) => c !== made.keys && !screens.includes(c));
made.frame.children = [made.keys, ...screens, ...rest];
const screen = `${host.children.map(html).join("\n")}\n`;
await writeFile(out, `${JSON.stringify({ screen, style }, null, 1)}\n`);
