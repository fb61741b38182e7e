// The reply's text as the characters a person sees on the screen, with no
// DOM: a code point that takes cells (or that the echo shows in some, as a
// tab or a control character), with the code points of no cell that follow
// and join it (marks, formatting characters, those not shown at all). The
// cursor moves, and Backspace and Delete take, one such character at a
// time. Offsets count UTF-16 units of the text; a reply that begins with
// marks has them as a character of its own.

import { cell_width } from "./screen.js";

// A code point joins the character before it when it takes no cell; a
// control character never does, as the echo shows it as ^ and a letter.
function joins(c) {
    return c >= " " && c !== "\x7f" && cell_width(c) <= 0;
}

function code_point_at(text, offset) {
    return String.fromCodePoint(text.codePointAt(offset));
}

function code_point_before(text, offset) {
    const last = text.charCodeAt(offset - 1);
    const pair = offset >= 2 && last >= 0xdc00 && last <= 0xdfff &&
        text.charCodeAt(offset - 2) >= 0xd800 && text.charCodeAt(offset - 2) <= 0xdbff;
    return text.slice(offset - (pair ? 2 : 1), offset);
}

// Where the character that ends at `offset` begins.
export function previous_start(text, offset) {
    let start = offset;
    while (start > 0) {
        const c = code_point_before(text, start);
        start -= c.length;
        if (!joins(c)) {
            break;
        }
    }
    return start;
}

// Where the character that begins at `offset` ends.
export function next_end(text, offset) {
    let end = offset;
    do {
        end += code_point_at(text, end).length;
    } while (end < text.length && joins(code_point_at(text, end)));
    return end;
}

// The first place at or after `offset` where a character begins: past the
// marks that an edit left at the cursor (typed before them, they joined
// what was typed).
export function boundary_from(text, offset) {
    let at = offset;
    while (at > 0 && at < text.length && joins(code_point_at(text, at))) {
        at += code_point_at(text, at).length;
    }
    return at;
}

// How long the code points of no cell are that begin `text`.
export function marks_first(text) {
    let end = 0;
    while (end < text.length && joins(code_point_at(text, end))) {
        end += code_point_at(text, end).length;
    }
    return end;
}

// Where the character that holds the code point at `offset` begins.
export function start_of(text, offset) {
    let start = offset;
    while (start > 0 && start < text.length && joins(code_point_at(text, start))) {
        start -= code_point_before(text, start).length;
    }
    return start;
}
