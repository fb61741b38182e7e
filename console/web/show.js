// What a live screen shows, from its record (view.js): the screen model
// drawn as text, the reply mirrored into its field, the program's words
// given to the live region, and the keys given to the screen.

import { screen_nodes } from "./draw.js";
import { field_caret, field_text } from "./field.js";

// Changes are drawn once a frame (redraw); a screen the program waits on is
// settled, and is drawn at once (the first prompt a frame sooner).
export function draw(view) {
    view.dirty = false;
    view.text.replaceChildren(...screen_nodes(view.document, view.screen));
    view.frame.dataset.row = view.screen.row;
    view.frame.dataset.column = view.screen.column;
}

export function redraw(view) {
    view.dirty = true;
    if (!view.drawing) {
        view.drawing = true;
        requestAnimationFrame(() => {
            view.drawing = false;
            if (view.dirty) {
                draw(view);
            }
        });
    }
}

// What the program wrote since it was last said, as one announcement.
export function say(view) {
    const words = view.unsaid.replace(/\s+/g, " ").trim();
    view.unsaid = "";
    if (words !== "") {
        view.said.textContent = words;
    }
}

// The field holds the reply as it is (field.js), its caret where the
// screen's cursor is.
export function show_reply(view) {
    const text = field_text(view.line);
    if (view.keys.value !== text) {
        view.keys.value = text;
    }
    const at = field_caret(view.line);
    view.keys.setSelectionRange(at, at);
    redraw(view);
}

// The keys go to the screen while a run goes on, to Run again once it has
// ended.
export function give_keys(view) {
    (view.queue === null ? view.again : view.keys).focus({ preventScroll: true });
}

// The last line of what the program wrote: when it waits, the question the
// reply answers, which the field describes itself with.
export function last_line(text) {
    return text.slice(text.lastIndexOf("\n") + 1);
}
