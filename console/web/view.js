// The live screen on an element of a page: the DOM, the keys and the
// session. The screen and the reply being typed are kept without a DOM
// (screen.js, line.js); this draws them and takes the keys.

import { execute, input_queue, text_stream } from "./runner.js";
import { screen_nodes } from "./draw.js";
import { clear_screen, new_screen, write } from "./screen.js";
import {
    end_of_input,
    erase,
    erase_forward,
    interrupt,
    kill,
    move,
    move_at,
    new_line,
    reshow,
    type,
    written,
} from "./line.js";
import { style } from "./style.js";

// The status of a run stopped by Ctrl-C, or by closing its screen: a shell's
// for a program ended by the interrupt signal.
export const break_status = 130;

const longest_mirrored = 10000;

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

function not_an_element(host) {
    const got =
        typeof host === "string"
            ? `the string ${JSON.stringify(host)} (to mount on the element it selects, ` +
              `pass document.querySelector(${JSON.stringify(host)}))`
            : host === null || host === undefined
              ? String(host)
              : `a ${Object.prototype.toString.call(host).slice(8, -1)}`;
    return new TypeError(`zembrisk: mount() takes an element of the page, not ${got}`);
}

// Puts a live screen on `host`, an element of the page, and runs the
// program on it; a finished run shows its exit status and a button that
// runs it again. Returns the session: `ended` resolves to the exit status
// of the current run, `focus()` gives the keys to the screen (to Run again
// once the run has ended), `close()` ends the run (with the status of a
// break) and takes the screen off the page, as removing it does. The
// screen takes the keys at mount only when `options.focus` says so. For
// tools and tests, the element made here (class "zembrisk") carries the
// current run's module memory as `zembrisk_memory`, the cursor's row and
// column (from 0) as data-row and data-column, and "loading", "running" or
// "ended" as data-state. `module_bytes` gives the module (runner.js).
export function mount_screen(host, options, module_bytes) {
    if (host?.nodeType !== 1) {
        throw not_an_element(host);
    }
    const document = host.ownerDocument;
    add_style(host);
    const frame = element(document, "div", "zembrisk", host);
    const text = element(document, "pre", "zembrisk-screen", frame);
    // A named region: a screen reader reads the screen as text, and finds it
    // among the page's landmarks; the prompts and results are announced by
    // the live region below.
    text.setAttribute("role", "region");
    text.setAttribute("aria-label", "Zembrisk screen");
    // The reply being typed stays in its field, where a screen reader
    // reads it back.
    const keys = element(document, "textarea", "zembrisk-keys", frame);
    keys.setAttribute("aria-label", "Reply to Zembrisk");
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

    let screen = new_screen();
    let line = new_line();
    let queue = null;
    let closed = false;
    let unsaid = "";
    let drawing = false;
    let dirty = false;

    // Changes are drawn once a frame; a screen the program waits on is
    // settled, and is drawn at once (the first prompt a frame sooner).
    const draw = () => {
        dirty = false;
        text.replaceChildren(...screen_nodes(document, screen));
        frame.dataset.row = screen.row;
        frame.dataset.column = screen.column;
    };
    const drawn = () => {
        drawing = false;
        if (dirty) {
            draw();
        }
    };
    const redraw = () => {
        dirty = true;
        if (!drawing) {
            drawing = true;
            requestAnimationFrame(drawn);
        }
    };
    const say = () => {
        const words = unsaid.replace(/\s+/g, " ").trim();
        unsaid = "";
        if (words !== "") {
            said.textContent = words;
        }
    };
    // The field holds the reply as it is, its caret where the screen's is;
    // a reply too long to be read back (a pasted megabyte) is left out of
    // it, as laying it out in the field would take seconds.
    const mirrored = () => (line.text.length <= longest_mirrored ? line.text : "");
    const show_reply = () => {
        const text = mirrored();
        if (keys.value !== text) {
            keys.value = text;
        }
        const at = text === "" ? 0 : line.at;
        keys.setSelectionRange(at, at);
        redraw();
    };
    const encoder = new TextEncoder();
    const program = {
        line: (reply) => queue.push(encoder.encode(reply)),
        end_of_input: () => queue.push_end(),
        interrupt: () => queue.halt({ status: break_status }),
    };
    const typed = (t) => {
        if (queue !== null) {
            type(line, screen, t, program);
        }
        show_reply();
    };
    const edit = (change) => {
        if (queue !== null) {
            change(line, screen, program);
        }
        show_reply();
    };

    // The field changed by itself (an input method, a correction, a cut):
    // what it holds now is the reply.
    const take_field = () => {
        const now = keys.value;
        const was = mirrored();
        const caret = was === "" ? 0 : line.at;
        let same = 0;
        const most = Math.min(now.length, was.length, caret);
        while (same < most && now[same] === was[same]) {
            same += 1;
        }
        let tail = 0;
        while (
            tail < Math.min(now.length, was.length) - same &&
            now[now.length - 1 - tail] === was[was.length - 1 - tail]
        ) {
            tail += 1;
        }
        if (was !== "") {
            edit((l, s) => {
                move_at(l, s, was.length - tail);
                while (l.at > same) {
                    erase(l, s);
                }
            });
        }
        typed(now.slice(same, now.length - tail));
    };

    keys.addEventListener("keydown", (e) => {
        // While an input method composes, Enter and Backspace are its own
        // (keyCode 229: Safari ends the composition before the Enter).
        if (e.isComposing || e.keyCode === 229) {
            return;
        }
        const control = e.ctrlKey && !e.altKey && !e.metaKey;
        const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
        const letter = e.key.toLowerCase(); // "D" with Caps Lock or Shift
        const moves = { ArrowLeft: "left", ArrowRight: "right", Home: "home", End: "end" };
        if (e.key === "Enter") {
            typed("\n");
        } else if (e.key === "Backspace") {
            edit(erase);
        } else if (e.key === "Delete" && plain) {
            edit(erase_forward);
        } else if (e.key in moves && plain) {
            edit((l, s) => move(l, s, moves[e.key]));
        } else if (e.key === "Escape" && plain) {
            edit(kill);
        } else if (control && (letter === "d" || letter === "z")) {
            edit(end_of_input);
        } else if (control && letter === "c" && String(document.getSelection()) === "" &&
                   keys.selectionStart === keys.selectionEnd) {
            // With text selected, Ctrl-C copies it; without, it breaks the run.
            edit((l, s, p) => {
                interrupt(l, s);
                p.interrupt();
            });
        } else {
            return;
        }
        e.preventDefault();
    });
    keys.addEventListener("beforeinput", (e) => {
        const type_of = e.inputType;
        if (type_of === "insertText" && e.data !== null) {
            e.preventDefault();
            typed(e.data);
        } else if (type_of === "insertLineBreak" || type_of === "insertParagraph") {
            e.preventDefault();
            typed("\n");
        } else if (type_of === "deleteContentBackward") {
            e.preventDefault();
            edit(erase);
        } else if (type_of === "deleteContentForward") {
            e.preventDefault();
            edit(erase_forward);
        }
    });
    keys.addEventListener("input", (e) => {
        if (!e.isComposing) {
            take_field();
        }
    });
    // What an input method composed goes in at the caret.
    keys.addEventListener("compositionend", (e) => typed(e.data ?? ""));
    keys.addEventListener("paste", (e) => {
        e.preventDefault();
        typed(e.clipboardData.getData("text"));
    });

    let ended = null;
    const focus = () => (queue === null ? again : keys).focus({ preventScroll: true });
    // A click on the screen or its frame gives it the keys, unless it
    // selected text to copy.
    frame.addEventListener("mouseup", () => {
        if (document.getSelection().isCollapsed) {
            focus();
        }
    });

    const finish = (words, status) => {
        queue = null;
        frame.dataset.state = "ended";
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
    const start = () => {
        status_line.hidden = true;
        frame.dataset.state = "loading";
        said.textContent = "Zembrisk is loading.";
        line = new_line();
        show_reply();
        queue = input_queue();
        const decode = text_stream();
        const run_queue = queue;
        const io = {
            ...queue,
            module_bytes,
            // The program waits for a reply: the screen shows what it will read.
            wait: () => {
                reshow(line, screen);
                draw();
                say();
                return run_queue.wait();
            },
            clear: () => {
                clear_screen(screen);
                written(line);
                redraw();
            },
            started: (memory) => {
                frame.zembrisk_memory = memory;
                frame.dataset.state = "running";
            },
            write: (_, bytes) => {
                const t = decode(bytes);
                unsaid += t;
                write(screen, t);
                written(line);
                redraw();
            },
        };
        frame.zembrisk_memory = null;
        ended = execute(io).then(
            (status) => finish(`Zembrisk ended with exit status ${status}.`, status),
            (error) => finish(`Zembrisk could not run: ${error.message}`, -1),
        );
    };
    again.addEventListener("click", () => {
        screen = new_screen();
        redraw();
        start();
        focus();
    });

    // Off the page, the screen is closed: nothing would show its run.
    const watcher = new MutationObserver(() => {
        if (!frame.isConnected) {
            close();
        }
    });
    for (const root of new Set([host.getRootNode(), document])) {
        watcher.observe(root, { childList: true, subtree: true });
    }
    const close = () => {
        if (closed) {
            return;
        }
        closed = true;
        watcher.disconnect();
        queue?.halt({ status: break_status });
        frame.remove();
        status_line.remove();
    };

    draw();
    start();
    // Given the keys in the next frame, not at once: focusing lays the page
    // out, as that frame does anyway; done now, it is done twice, and the
    // first frame (with the first prompt in it) waits for it.
    if (options.focus) {
        requestAnimationFrame(() => {
            if (!closed) {
                focus();
            }
        });
    }
    return {
        get ended() {
            return ended;
        },
        focus,
        close,
    };
}
