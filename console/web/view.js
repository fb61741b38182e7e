// The live screen on an element of a page. The screen and the reply being
// typed are kept without a DOM (screen.js, line.js), and so are the keys'
// meanings (keys.js) and the field's changes (field.js); the elements are
// made in elements.js, shown by show.js, and the runs are session.js's.
// This makes the screen's record and wires the page's events to them.

import { chosen_columns } from "./columns.js";
import { not_an_element, screen_elements } from "./elements.js";
import { field_caret, field_change, field_text, whole_text } from "./field.js";
import { edits, input_edit, key_edit } from "./keys.js";
import { new_line, take_back, type } from "./line.js";
import { move_to, new_screen, write } from "./screen.js";
import { close_view, run_input, start_run } from "./session.js";
import { draw, give_keys, redraw, show_reply } from "./show.js";

// An edit of the reply (keys.js), made while a run reads the keys, and
// then shown.
function edit(view, change) {
    if (view.queue !== null) {
        change(view.line, view.screen, view.program);
    }
    show_reply(view);
}

function typed(view, text) {
    const whole = whole_text(view.held, text);
    view.held = whole.held;
    edit(view, (l, s, p) => type(l, s, whole.text, p));
}

// The field changed by itself (an input method, a correction, a cut):
// what it holds now is the reply.
function take_field(view) {
    const was = field_text(view.line);
    const change = field_change(was, view.keys.value, field_caret(view.line));
    if (was !== "") {
        edit(view, (l, s) => take_back(l, s, change.same, change.end));
    }
    typed(view, change.text);
}

// The keys the field takes: the screen's own (keys.js) as edits of the
// reply, text as it is typed. A paste is read from its input event, as
// typed text is, and the field is spared inserting it (the reply it holds
// is drawn again from the screen's reply anyway): a field left to insert
// a long paste lays it out first, which took about 3 s in each engine for
// ten million digits, where a paste cancelled here took a tenth of a
// second.
function listen_to_keys(view, on_key) {
    const keys = view.keys;
    keys.addEventListener("keydown", on_key);
    keys.addEventListener("beforeinput", (e) => {
        const name = input_edit(e.inputType);
        const text = e.inputType === "insertText" || e.inputType === "insertFromPaste";
        if (text && e.data !== null) {
            e.preventDefault();
            typed(view, e.data);
        } else if (name !== null) {
            e.preventDefault();
            edit(view, edits[name]);
        }
    });
    keys.addEventListener("input", (e) => {
        if (!e.isComposing) {
            take_field(view);
        }
    });
    // What an input method composed goes in at the caret.
    keys.addEventListener("compositionend", (e) => typed(view, e.data ?? ""));
}

// A key's edit of the reply (keys.js), made for a keydown meant for the
// field.
function key_handler(view) {
    const keys = view.keys;
    const selected = () =>
        String(view.document.getSelection()) !== "" || keys.selectionStart !== keys.selectionEnd;
    return (e) => {
        const name = key_edit(e, selected);
        if (name !== null) {
            edit(view, edits[name]);
            e.preventDefault();
        }
    };
}

// A terminal's selection does not take the keyboard. Selecting the
// screen's text takes the focus from the field; while that selection
// stands, a key the field takes (a character, or a key of the screen's
// own, without Ctrl, Alt or Meta: those are the browser's shortcuts) gives
// the field the focus back and is the field's, and Ctrl-C gives it back
// once its copy has taken the selection.
function keys_beside_a_selection(view, on_key) {
    // The page's listener goes with the screen, at the first key after.
    const listening = new AbortController();
    const selecting = () => {
        const selection = view.document.getSelection();
        const active = view.document.activeElement;
        return (
            view.queue !== null &&
            !selection.isCollapsed &&
            view.frame.contains(selection.anchorNode) &&
            view.frame.contains(selection.focusNode) &&
            (active === null || active === view.document.body)
        );
    };
    const key = (e) => {
        if (view.closed) {
            listening.abort();
            return;
        }
        if (e.altKey || e.metaKey || !selecting()) {
            return;
        }
        if (e.ctrlKey) {
            if (e.key.toLowerCase() === "c") {
                setTimeout(() => give_keys(view));
            }
        } else if (e.key.length === 1 || key_edit(e, () => false) !== null) {
            give_keys(view);
            on_key(e);
        }
    };
    view.document.addEventListener("keydown", key, { capture: true, signal: listening.signal });
}

function listen_to_the_page(view, host) {
    // A click on the screen or its frame gives it the keys, unless it
    // selected text to copy.
    view.frame.addEventListener("mouseup", () => {
        if (view.document.getSelection().isCollapsed) {
            give_keys(view);
        }
    });
    view.again.addEventListener("click", () => {
        const columns = chosen_columns(view.frame);
        view.screen = new_screen(columns);
        view.text.dataset.columns = String(columns);
        redraw(view);
        start_run(view);
        give_keys(view);
    });
    // Off the page, the screen is closed: nothing would show its run.
    view.watcher = new MutationObserver(() => {
        if (!view.frame.isConnected) {
            close_view(view);
        }
    });
    for (const root of new Set([host.getRootNode(), view.document])) {
        view.watcher.observe(root, { childList: true, subtree: true });
    }
}

// The screen as the build wrote it into the page, for the run to take over
// as a terminal is taken over: its rows, and the cursor where the program
// left it, after the first prompt.
function written_screen(text, columns) {
    const screen = new_screen(columns);
    write(screen, text.textContent);
    move_to(screen, { row: Number(text.dataset.row), column: Number(text.dataset.column) });
    return screen;
}

// Puts a live screen on `host`, an element of the page, and runs the
// program on it; a finished run shows its exit status and a button that
// runs it again. Returns the session: `ended` resolves to the exit status
// of the current run, `focus()` gives the keys to the screen (to Run again
// once the run has ended), `close()` ends the run (with the status of a
// break) and takes the screen off the page, as removing it does. The
// screen takes the keys at mount only when `options.focus` says so. A
// screen the build wrote into `host` (data-state "written") is taken over.
// For tools and tests, the element made or taken here (class "zembrisk")
// carries the current run's module memory as `zembrisk_memory`, the
// cursor's row and column (from 0) as data-row and data-column, and
// "loading", "running" or "ended" as data-state. `module_bytes` gives the
// module (runner.js).
export function mount_screen(host, options, module_bytes) {
    if (host?.nodeType !== 1) {
        throw not_an_element(host);
    }
    const elements = screen_elements(host, chosen_columns);
    // Keys typed into the written field before this script ran: the
    // program's type-ahead, typed once the run has its input.
    const ahead = elements.written ? elements.keys.value : "";
    // The screen's record: its elements, the screen model, the reply (and
    // the half of a character typed before its other half), the current
    // run's input queue (null between runs) and the state of its drawing
    // and of its live region.
    const view = {
        ...elements,
        module_bytes,
        screen: elements.written
            ? written_screen(elements.text, elements.columns)
            : new_screen(elements.columns),
        line: new_line(),
        held: "",
        queue: null,
        program: null,
        ended: null,
        closed: false,
        unsaid: "",
        drawing: false,
        dirty: false,
        watcher: null,
    };
    view.program = run_input(view);
    const on_key = key_handler(view);
    listen_to_keys(view, on_key);
    keys_beside_a_selection(view, on_key);
    listen_to_the_page(view, host);
    draw(view);
    start_run(view);
    if (ahead !== "") {
        typed(view, ahead);
    }
    // Given the keys in the next frame, not at once: focusing lays the page
    // out, as that frame does anyway; done now, it is done twice, and the
    // first frame (with the first prompt in it) waits for it.
    if (options.focus) {
        requestAnimationFrame(() => {
            if (!view.closed) {
                give_keys(view);
            }
        });
    }
    return {
        get ended() {
            return view.ended;
        },
        focus: () => give_keys(view),
        close: () => close_view(view),
    };
}
