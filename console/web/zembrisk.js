// Zembrisk in a web page. The program is a WebAssembly module that imports
// four console services from this script: clear the screen, read standard
// input, write standard output or error, exit. A read that finds no byte
// waiting suspends the run (the module was built with binaryen's asyncify)
// until the page has one, so the page never blocks.
//
//   import { run, mount } from "./zembrisk.js";
//   const { stdout, stderr, status } = await run("900 12\n");
//   mount(document.querySelector("#zembrisk"));

// The build puts the module's file name here, with a query that changes
// with its contents, and for the one-file page the module itself (base64).
const module_file = "@ZEMBRISK_MODULE_FILE@";
const inlined_module = "@ZEMBRISK_MODULE_BASE64@";

const columns = 80;
const rows = 25;
const standard_error = 2;
// asyncify_get_state(): 1 while the calls unwind, 2 while they rewind.
const rewinding = 2;

let compiled = null;

function load() {
    if (compiled === null) {
        const bytes = inlined_module.startsWith("@")
            ? fetch(new URL(module_file, import.meta.url)).then((response) => {
                  if (!response.ok) {
                      throw new Error(`${module_file}: ${response.status} ${response.statusText}`);
                  }
                  return response.arrayBuffer();
              })
            : Promise.resolve(Uint8Array.from(atob(inlined_module), (c) => c.charCodeAt(0)));
        // Compiled from the bytes, not the response: a plain file server may
        // not send the module as application/wasm. A load that failed is
        // forgotten, so that the next run asks for the module again.
        compiled = bytes
            .then((b) => WebAssembly.compile(b))
            .catch((error) => {
                compiled = null;
                throw error;
            });
    }
    return compiled;
}

// One run of the program, from its first instruction to its exit status.
// `io.take(capacity)` gives the bytes that wait (an empty array at the end
// of the input, null when none wait yet), `io.wait()` a promise of more,
// `io.write(stream, bytes)` and `io.clear()` the output.
async function execute(io) {
    const module = await load();
    let exports = null;
    let status = 0;
    const exited = {};
    const instance = await WebAssembly.instantiate(module, {
        zembrisk: {
            clear: () => io.clear(),
            read: (at, capacity) => {
                if (exports.asyncify_get_state() === rewinding) {
                    exports.asyncify_stop_rewind();
                }
                const bytes = io.take(capacity);
                if (bytes === null) {
                    exports.asyncify_start_unwind(area);
                    return 0;
                }
                new Uint8Array(exports.memory.buffer, at, bytes.length).set(bytes);
                return bytes.length;
            },
            write: (stream, at, length) =>
                io.write(stream, new Uint8Array(exports.memory.buffer, at, length)),
            exit: (code) => {
                status = code;
                throw exited;
            },
        },
    });
    exports = instance.exports;
    const area = exports.resume_area();
    io.started?.(exports.memory);
    for (;;) {
        try {
            exports.start();
        } catch (e) {
            if (e === exited) {
                return status;
            }
            throw e;
        }
        // start() came back: a read has suspended the run.
        exports.asyncify_stop_unwind();
        await io.wait();
        exports.asyncify_start_rewind(area);
    }
}

function as_bytes(input) {
    if (typeof input === "string") {
        return new TextEncoder().encode(input);
    }
    if (input instanceof Uint8Array) {
        return input;
    }
    if (input instanceof ArrayBuffer) {
        return new Uint8Array(input);
    }
    throw new TypeError("zembrisk: input is a string, a Uint8Array or an ArrayBuffer");
}

// Input that arrives in pieces: `pieces` holds what has come and not been
// read, `ended` the end of the input once it has come.
function input_queue() {
    const queue = { pieces: [], offset: 0, ended: false };
    queue.take = (capacity) => {
        while (queue.pieces.length > 0) {
            const piece = queue.pieces[0];
            if (piece === null) {
                queue.pieces.shift();
                return new Uint8Array(0);
            }
            if (queue.offset < piece.length) {
                const end = Math.min(piece.length, queue.offset + capacity);
                const bytes = piece.subarray(queue.offset, end);
                queue.offset = end;
                return bytes;
            }
            queue.pieces.shift();
            queue.offset = 0;
        }
        return queue.ended ? new Uint8Array(0) : null;
    };
    queue.push = (bytes) => {
        queue.pieces.push(bytes);
        queue.wake?.();
    };
    // The end of the input: null in the queue, after what came before it.
    queue.push_end = () => queue.push(null);
    queue.wait = () =>
        new Promise((resolve) => {
            queue.wake = () => {
                queue.wake = null;
                resolve();
            };
        });
    return queue;
}

function decoded(chunks) {
    const decoder = new TextDecoder();
    let text = "";
    for (const chunk of chunks) {
        text += decoder.decode(chunk, { stream: true });
    }
    return text + decoder.decode();
}

// Runs the program on `input` without a screen: a string (sent as UTF-8),
// a Uint8Array, or a function that is called whenever the program has read
// everything so far and gives a promise of the next piece (a string or a
// Uint8Array; an empty one ends the input). Resolves to what the program
// wrote and its exit status.
export async function run(input) {
    const queue = input_queue();
    if (typeof input === "function") {
        queue.wait = async () => {
            const piece = as_bytes(await input());
            if (piece.length === 0) {
                queue.ended = true;
            } else {
                queue.pieces.push(piece);
            }
        };
    } else {
        queue.pieces.push(as_bytes(input).slice());
        queue.ended = true;
    }
    const output = [];
    const error = [];
    queue.clear = () => {};
    queue.write = (stream, bytes) => (stream === standard_error ? error : output).push(bytes.slice());
    const status = await execute(queue);
    return { stdout: decoded(output), stderr: decoded(error), status };
}

// --- The screen: 80 by 25 cells as a terminal shows them. A character at
// the last column leaves the cursor past it, and only the next character
// wraps to a new row (scrolling at the last one); a backspace at the start
// of a row that the row above wrapped into goes back to that row's end.

function blank_row() {
    return { cells: new Array(columns).fill(" "), wrapped: false };
}

function new_screen() {
    return { lines: Array.from({ length: rows }, blank_row), row: 0, column: 0 };
}

function clear_screen(screen) {
    screen.lines = Array.from({ length: rows }, blank_row);
    screen.row = 0;
    screen.column = 0;
}

function line_feed(screen) {
    screen.column = 0;
    if (screen.row === rows - 1) {
        screen.lines.shift();
        screen.lines.push(blank_row());
    } else {
        screen.row += 1;
    }
}

// Typed text moves the cursor only by what it shows, and a tab in it to the
// next stop of eight columns (never past the last), as a terminal does; for
// Backspace, `tabs` (given for typed text only) keeps how far the line
// discipline will take each tab back: to the stop before, uncapped.
function show(screen, text, tabs = null) {
    for (const c of text) {
        if (tabs !== null && c === "\t") {
            tabs.push(8 - (screen.column % 8));
            if (screen.column < columns - 1) {
                screen.column = Math.min((screen.column | 7) + 1, columns - 1);
            }
            continue;
        }
        if (tabs !== null && (c < " " || c === "\x7f")) {
            continue;
        }
        if (c === "\n") {
            line_feed(screen);
        } else if (c === "\r") {
            screen.column = 0;
        } else if (c === "\b") {
            if (screen.column > 0) {
                screen.column -= 1;
            } else if (screen.row > 0 && screen.lines[screen.row - 1].wrapped) {
                screen.row -= 1;
                screen.column = columns - 1;
            }
        } else if (c >= " ") {
            if (screen.column === columns) {
                screen.lines[screen.row].wrapped = true;
                line_feed(screen);
            }
            screen.lines[screen.row].cells[screen.column] = c;
            screen.column += 1;
        }
    }
}

// The screen's type is the browser's monospace size (set on the frame: a
// size computed on the screen itself would lose it), smaller on a narrow
// window so that the 80 columns fit beside the page's margins: a column of
// a monospace font is about 0.6em wide, the screen with its padding under
// 50em. The keys' field has 16px type: a phone zooms into a field with
// less. A blinking cursor says the keys go to the screen, a hollow one that
// they go elsewhere.
const style = `
.zembrisk { position: relative; display: inline-block; font: 1em/1.25 monospace; }
.zembrisk-screen { margin: 0; padding: 0.5em; background: #000; color: #aaa;
  font-size: min(1em, calc((100vw - 1rem) / 50)); white-space: pre; position: relative; }
.zembrisk-cursor { position: absolute; width: 1ch; height: 1.25em; pointer-events: none;
  box-shadow: inset 0 -0.15em #aaa; animation: zembrisk-blink 1s step-end infinite; }
.zembrisk:not(:focus-within) .zembrisk-cursor { box-shadow: inset 0 0 0 1px #aaa;
  animation: none; }
@media (prefers-reduced-motion: reduce) { .zembrisk-cursor { animation: none; } }
@keyframes zembrisk-blink { 50% { visibility: hidden; } }
.zembrisk-keys { position: absolute; left: 0; top: 0; width: 1px; height: 1px;
  font-size: 16px; opacity: 0; border: 0; padding: 0; resize: none; overflow: hidden; }
.zembrisk-said { position: absolute; width: 1px; height: 1px; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; }
.zembrisk-status { margin: 0.5em 0; }
.zembrisk-status[hidden] { display: none; }
`;

// Once per document or shadow root: a screen mounted in a shadow tree sees
// only the sheets adopted there.
function add_style(host) {
    const root = host.getRootNode();
    const target = "adoptedStyleSheets" in root ? root : host.ownerDocument;
    if (target.zembrisk_styled) {
        return;
    }
    target.zembrisk_styled = true;
    const sheet = new host.ownerDocument.defaultView.CSSStyleSheet();
    sheet.replaceSync(style);
    target.adoptedStyleSheets = [...target.adoptedStyleSheets, sheet];
}

function element(document, tag, class_name, parent) {
    const e = document.createElement(tag);
    e.className = class_name;
    parent.append(e);
    return e;
}

// Puts a live screen on `host`, an element of the page, and runs the
// program on it; a finished run shows its exit status and a button that
// runs it again. Returns the session, whose `ended` resolves to the exit
// status of the current run and whose `focus()` gives the keys to the
// screen (to Run again once the run has ended); the screen takes them at
// mount only with the option `autofocus: true`. For tools and tests, the element
// made here (class "zembrisk") carries the current run's module memory as
// `zembrisk_memory`, and the cursor's row and column (from 0) as data-row
// and data-column.
export function mount(host, { autofocus = false } = {}) {
    const document = host.ownerDocument;
    add_style(host);
    const frame = element(document, "div", "zembrisk", host);
    const text = element(document, "pre", "zembrisk-screen", frame);
    // A named region: a screen reader reads the screen as text, and finds it
    // among the page's landmarks; the prompts and results are announced by
    // the live region below.
    text.setAttribute("role", "region");
    text.setAttribute("aria-label", "Zembrisk screen");
    const cells = document.createTextNode("");
    text.append(cells);
    const cursor = element(document, "span", "zembrisk-cursor", text);
    const keys = element(document, "textarea", "zembrisk-keys", frame);
    keys.setAttribute("aria-label", "Replies to Zembrisk");
    for (const [name, value] of [
        ["autocomplete", "off"],
        ["autocorrect", "off"],
        ["autocapitalize", "off"],
        ["spellcheck", "false"],
        ["inputmode", "text"],
        ["enterkeyhint", "enter"],
    ]) {
        keys.setAttribute(name, value);
    }
    const said = element(document, "div", "zembrisk-said", frame);
    said.setAttribute("aria-live", "polite");
    const status_line = element(document, "p", "zembrisk-status", host);
    const status_text = element(document, "span", "", status_line);
    const again = element(document, "button", "", status_line);
    again.type = "button";
    again.textContent = "Run again";
    status_line.hidden = true;

    const session = { ended: null };
    let screen = new_screen();
    let queue = null;
    let line = "";
    let tabs = [];
    let unsaid = "";
    let drawing = false;

    const draw = () => {
        drawing = false;
        cells.data = screen.lines.map((l) => l.cells.join("")).join("\n");
        const column = Math.min(screen.column, columns - 1);
        cursor.style.left = `calc(0.5em + ${column}ch)`;
        cursor.style.top = `calc(0.5em + ${screen.row * 1.25}em)`;
        frame.dataset.row = screen.row;
        frame.dataset.column = screen.column;
    };
    const redraw = () => {
        if (!drawing) {
            drawing = true;
            requestAnimationFrame(draw);
        }
    };
    const say = () => {
        const words = unsaid.replace(/\s+/g, " ").trim();
        unsaid = "";
        if (words !== "") {
            said.textContent = words;
        }
    };
    const echo = (t) => {
        show(screen, t);
        redraw();
    };
    // A line as a terminal's line discipline takes it: echoed as typed,
    // edited with Backspace, handed to the program at Enter. (No regular
    // expression looks at typed text: the engine would keep the last one
    // it matched, a pasted megabyte with it.)
    const type = (t) => {
        let from = 0;
        while (from <= t.length) {
            let to = from;
            while (to < t.length && t[to] !== "\n" && t[to] !== "\r") {
                to += 1;
            }
            const part = t.slice(from, to);
            line += part;
            show(screen, part, tabs);
            redraw();
            if (to === t.length) {
                break;
            }
            enter();
            from = t.startsWith("\r\n", to) ? to + 2 : to + 1;
        }
    };
    const enter = () => {
        queue?.push(new TextEncoder().encode(line + "\n"));
        line = "";
        tabs = [];
        echo("\n");
    };
    // One character goes, as the screen shows it: a character beyond the
    // first 65,536 is two code units, and half of one would reach the
    // program as a replacement character.
    const erase = () => {
        if (line.endsWith("\t")) {
            line = line.slice(0, -1);
            echo("\b".repeat(tabs.pop()));
        } else if (line !== "") {
            const last = line.codePointAt(line.length - 2);
            line = line.slice(0, last > 0xffff ? -2 : -1);
            echo("\b \b");
        }
    };
    // Ctrl-D (or Ctrl-Z) hands over the line without a line end; on an
    // empty line that is the end of the input.
    const end_line = () => {
        if (line === "") {
            queue?.push_end();
        } else {
            queue?.push(new TextEncoder().encode(line));
            line = "";
            tabs = [];
        }
    };

    keys.addEventListener("keydown", (e) => {
        // While an input method composes, Enter and Backspace are its own
        // (keyCode 229: Safari ends the composition before the Enter).
        if (e.isComposing || e.keyCode === 229) {
            return;
        }
        const control = e.ctrlKey && !e.altKey && !e.metaKey;
        const letter = e.key.toLowerCase(); // "D" with Caps Lock or Shift
        if (e.key === "Enter") {
            enter();
        } else if (e.key === "Backspace") {
            erase();
        } else if (control && (letter === "d" || letter === "z")) {
            end_line();
        } else {
            return;
        }
        e.preventDefault();
    });
    keys.addEventListener("beforeinput", (e) => {
        if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") {
            e.preventDefault();
            enter();
        } else if (e.inputType === "deleteContentBackward") {
            e.preventDefault();
            erase();
        }
    });
    keys.addEventListener("input", (e) => {
        if (!e.isComposing) {
            type(keys.value);
            keys.value = "";
        }
    });
    keys.addEventListener("compositionend", () => {
        type(keys.value);
        keys.value = "";
    });
    keys.addEventListener("paste", (e) => {
        e.preventDefault();
        type(e.clipboardData.getData("text"));
    });
    // A click on the screen or its frame gives it the keys, unless it
    // selected text to copy.
    session.focus = () => (queue === null ? again : keys).focus({ preventScroll: true });
    frame.addEventListener("mouseup", () => {
        if (document.getSelection().isCollapsed) {
            session.focus();
        }
    });

    const start = () => {
        status_line.hidden = true;
        line = "";
        tabs = [];
        queue = input_queue();
        const wait = queue.wait;
        queue.wait = () => {
            say();
            return wait();
        };
        queue.clear = () => {
            clear_screen(screen);
            redraw();
        };
        queue.started = (memory) => {
            frame.zembrisk_memory = memory;
        };
        queue.write = (_, bytes) => {
            const t = String.fromCharCode(...bytes);
            unsaid += t;
            echo(t);
        };
        session.ended = execute(queue).then(
            (status) => finish(`Zembrisk ended with exit status ${status}.`, status),
            (error) => finish(`Zembrisk could not run: ${error.message}`, -1),
        );
        frame.zembrisk_memory = null;
    };
    const finish = (words, status) => {
        queue = null;
        status_text.textContent = `${words} `;
        status_line.hidden = false;
        unsaid += `\n${words}`;
        say();
        // Run again takes the keys only from the screen, not from the page.
        if (keys.getRootNode().activeElement === keys) {
            again.focus({ preventScroll: true });
        }
        return status;
    };
    again.addEventListener("click", () => {
        screen = new_screen();
        redraw();
        start();
        session.focus();
    });
    draw();
    start();
    // The keys at mount only when asked (Zembrisk's own page): a screen in
    // a host page waits until the person picks it.
    if (autofocus) {
        session.focus();
    }
    return session;
}
