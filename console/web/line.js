// The reply being typed, as a terminal's line discipline keeps it and
// echoes it, with no DOM: typed text is echoed as it comes, Backspace at the
// end of the reply takes back what the echo showed, Enter hands the reply
// to the program. Unlike a terminal's, the reply can also be edited in the
// middle (Left, Right, Home, End, Delete): the echo from the edited place
// on is drawn again, as a terminal would show the edited reply typed
// straight. A control character shows as ^ and its letter, as a terminal
// echoes it, and reaches the program as it is. The keys take a character
// as the screen shows it (characters.js): one with its marks.
//
// Where a terminal's own echo would show something other than what its
// program reads, the screen shows what the program reads: Backspace takes a
// wide character's two cells and a character's marks with it (a terminal's
// line discipline backs up one cell for each code point), and a tab back
// to where it began (the line discipline counts columns past the last, so
// a tab that stopped there took fewer than it counts).
//
// `text` is the reply, `at` the cursor in it (UTF-16 units, at the start of
// a character but while the field's own change is taken: take_back()),
// `start` where its echo began, `lead` the cell before that (its place and
// what it held) and `stale` whether the program wrote over the echo since.

import {
    blank,
    cell_width,
    line_feed,
    move_to,
    place_of,
    put,
    tab,
    tab_stop,
} from "./screen.js";
import { boundary_from, marks_first, next_end, previous_start, start_of } from "./characters.js";

export function new_line() {
    return { text: "", at: 0, start: null, lead: null, stale: false };
}

function control(c) {
    return c < " " || c === "\x7f";
}

// ^ and the letter: "^H" for a backspace, "^?" for a delete.
function control_letter(c) {
    return String.fromCharCode(c.charCodeAt(0) ^ 0x40);
}

function echo(screen, text) {
    for (const c of text) {
        if (c === "\t") {
            tab(screen);
        } else if (control(c)) {
            put(screen, "^");
            put(screen, control_letter(c));
        } else {
            put(screen, c);
        }
    }
}

// Where the echo of one character leaves the cursor on rows `width` wide,
// drawing nothing: the same moves as echo() and put().
function advance(place, c, width) {
    let { row, column } = place;
    if (c === "\t") {
        return { row, column: tab_stop(column, width) };
    }
    // A control character echoes as two characters of one cell each.
    const step = control(c) ? 1 : cell_width(c);
    for (let times = control(c) ? 2 : 1; times > 0 && step > 0; --times) {
        if (column + step > width) {
            row += 1;
            column = 0;
        }
        column += step;
    }
    return { row, column };
}

// Where the echo of the reply up to `offset` leaves the cursor.
function place_at(line, screen, offset) {
    let place = line.start;
    let at = 0;
    for (const c of line.text) {
        if (at >= offset) {
            break;
        }
        place = advance(place, c, screen.width);
        at += c.length;
    }
    return place;
}

// Where the cursor stands before the character at `offset`: on the cell
// that Delete takes, the first of the next row when the character does not
// fit in the rest of this one. (Past the reply's end, where its echo left
// the cursor, as a terminal leaves it past a row's last cell.)
function cursor_place(line, screen, offset) {
    const place = place_at(line, screen, offset);
    if (offset >= line.text.length) {
        return place;
    }
    const c = String.fromCodePoint(line.text.codePointAt(offset));
    const cells = c === "\t" ? 0 : control(c) ? 1 : cell_width(c);
    return cells > 0 && place.column + cells > screen.width
        ? { row: place.row + 1, column: 0 }
        : place;
}

function show_cursor(line, screen) {
    if (line.start !== null) {
        move_to(screen, cursor_place(line, screen, line.at));
    }
}

// The echo begins at the cursor. Marks at the start of the reply join the
// cell before it, as on a terminal: what that cell held is kept, to draw
// it again when they change.
function begin_echo(line, screen) {
    line.start = place_of(screen);
    const cells = screen.lines[screen.row].cells;
    let column = screen.column - 1;
    column -= cells[column] === "" ? 1 : 0;
    line.lead = column >= 0 ? { row: line.start.row, column, text: cells[column] } : null;
}

// The cell before the reply as it was, with the marks that begin the reply.
function draw_lead(line, screen) {
    const lead = line.lead;
    const row = lead === null ? -1 : lead.row - screen.scrolled;
    if (row >= 0) {
        const marks = line.text.slice(0, marks_first(line.text));
        screen.lines[row].cells[lead.column] = lead.text + marks;
    }
}

// Blanks what the echo drew from the character at `from` on, up to
// `old_end`, where it is still on the screen, draws the echo of the reply
// again from there, and puts the cursor back at `at`.
function redraw(line, screen, from, old_end) {
    let place = line.start;
    let offset = 0;
    for (const c of line.text) {
        if (offset >= from && place.row >= screen.scrolled) {
            break;
        }
        place = advance(place, c, screen.width);
        offset += c.length;
    }
    blank(screen, place, old_end);
    if (offset === 0) {
        draw_lead(line, screen);
    }
    move_to(screen, place);
    echo(screen, line.text.slice(offset));
    show_cursor(line, screen);
}

function end_of(line, screen) {
    return place_at(line, screen, line.text.length);
}

// Typed or pasted text without line ends or editing characters, at the
// cursor.
export function insert(line, screen, text) {
    if (text === "") {
        return;
    }
    if (line.text === "") {
        begin_echo(line, screen);
    }
    if (line.at === line.text.length) {
        echo(screen, text);
        line.text += text;
        line.at = line.text.length;
        return;
    }
    const old_end = end_of(line, screen);
    const from = line.at;
    line.text = line.text.slice(0, from) + text + line.text.slice(from);
    line.at = boundary_from(line.text, from + text.length);
    // A mark typed at the cursor joins the character before it.
    redraw(line, screen, start_of(line.text, from), old_end);
}

// The text from `from` to `to` goes from the reply, and the cursor is put
// where it was.
function cut(line, screen, from, to) {
    const old_end = end_of(line, screen);
    line.text = line.text.slice(0, from) + line.text.slice(to);
    line.at = from;
    if (from === line.text.length) {
        const end = end_of(line, screen);
        blank(screen, end, old_end);
        if (from === 0) {
            draw_lead(line, screen);
        }
        move_to(screen, end);
        return;
    }
    redraw(line, screen, start_of(line.text, from), old_end);
}

// Backspace: the character before the cursor goes.
export function erase(line, screen) {
    if (line.at > 0) {
        cut(line, screen, previous_start(line.text, line.at), line.at);
    }
}

// Delete: the character under the cursor goes.
export function erase_forward(line, screen) {
    if (line.at < line.text.length) {
        cut(line, screen, line.at, next_end(line.text, line.at));
    }
}

// The cursor moves by a character; by "home" and "end" to either end.
export function move(line, screen, where) {
    if (where === "left" && line.at > 0) {
        line.at = previous_start(line.text, line.at);
    } else if (where === "right" && line.at < line.text.length) {
        line.at = next_end(line.text, line.at);
    } else if (where === "home") {
        line.at = 0;
    } else if (where === "end") {
        line.at = line.text.length;
    } else {
        return;
    }
    show_cursor(line, screen);
}

// What the reply's field no longer holds, from `from` to `to` (an input
// method's or a correction's change, which may take part of a character):
// gone, the cursor there.
export function take_back(line, screen, from, to) {
    if (from < to) {
        cut(line, screen, from, to);
    } else if (line.text !== "") {
        line.at = from;
        show_cursor(line, screen);
    }
}

function reset(line) {
    line.text = "";
    line.at = 0;
    line.start = null;
    line.lead = null;
    line.stale = false;
}

// Escape: the whole reply goes, and its echo.
export function kill(line, screen) {
    if (line.text === "") {
        return;
    }
    const start = line.start;
    blank(screen, start, end_of(line, screen));
    line.text = "";
    draw_lead(line, screen);
    move_to(screen, start);
    reset(line);
}

function to_end(line, screen) {
    if (line.text !== "" && line.at !== line.text.length) {
        move_to(screen, end_of(line, screen));
    }
}

// Enter: the reply and its line end, for the program.
export function take_line(line, screen) {
    to_end(line, screen);
    const text = `${line.text}\n`;
    reset(line);
    line_feed(screen);
    return text;
}

// The end of the input's key (Ctrl-D): the reply as it is, without a line
// end; nothing at all on an empty line, which ends the input.
export function take_rest(line, screen) {
    to_end(line, screen);
    const text = line.text;
    reset(line);
    return text;
}

// A break (Ctrl-C): echoed at the end of the reply, which is dropped.
export function interrupt(line, screen) {
    to_end(line, screen);
    reset(line);
    put(screen, "^");
    put(screen, "C");
}

// The program wrote: an echo already on the screen is behind its output.
export function written(line) {
    line.stale = line.text !== "";
}

// The program waits for its reply: a reply typed ahead of what it wrote is
// shown again after it, so that the screen shows what the program will read.
export function reshow(line, screen) {
    if (!line.stale) {
        return;
    }
    line.stale = false;
    begin_echo(line, screen);
    echo(screen, line.text);
    show_cursor(line, screen);
}

// A word for Ctrl-W, as Linux's line discipline takes one: letters, digits
// and "_". It judges a character by the first byte of its UTF-8, as a
// Latin-1 character: every other character is a letter then, but for those
// whose first byte is Latin-1's "×" (U+05C0..U+05FF).
function word_character(c) {
    const code = c.codePointAt(0);
    return code < 0x80 ? /[0-9A-Za-z_]/u.test(c) : code < 0x5c0 || code > 0x5ff;
}

// Ctrl-W: what is not of a word before the cursor goes, then the word
// before that, code point by code point as the line discipline takes them.
function word_erase(line, screen) {
    const before = Array.from(line.text.slice(0, line.at));
    let from = line.at;
    let seen_word = false;
    for (let i = before.length - 1; i >= 0; --i) {
        if (word_character(before[i])) {
            seen_word = true;
        } else if (seen_word) {
            break;
        }
        from -= before[i].length;
    }
    // A character whose marks were words and it not keeps itself.
    const start = start_of(line.text, from);
    if (start < line.at) {
        const kept = line.text.slice(start, from);
        cut(line, screen, start, line.at);
        insert(line, screen, kept);
    }
}

// Typed or pasted text as a terminal's line discipline takes it: a line end
// (CR, LF or both) hands the reply over, DEL erases a character, Ctrl-U the
// reply, Ctrl-W a word, Ctrl-D (and Ctrl-Z, as at a DOS prompt) ends the
// input, Ctrl-C breaks the run, the flow control keys Ctrl-S and Ctrl-Q are
// dropped; every other control character is echoed as ^ and its letter and
// reaches the program. `program` gets what is handed over: line(text),
// end_of_input() and interrupt(), after which the rest of the text is
// dropped, as a terminal flushes it.
const acting = "\r\n\x7f\x03\x04\x1a\x15\x17\x11\x13";

export function type(line, screen, text, program) {
    let from = 0;
    for (let at = 0; at < text.length; ++at) {
        const c = text[at];
        if ((c >= " " && c !== "\x7f") || !acting.includes(c)) {
            continue;
        }
        insert(line, screen, text.slice(from, at));
        from = at + 1;
        if (c === "\r" || c === "\n") {
            program.line(take_line(line, screen));
            if (c === "\r" && text[at + 1] === "\n") {
                at += 1;
                from = at + 1;
            }
        } else if (c === "\x7f") {
            erase(line, screen);
        } else if (c === "\x15") {
            kill(line, screen);
        } else if (c === "\x17") {
            word_erase(line, screen);
        } else if (c === "\x04" || c === "\x1a") {
            end_of_input(line, screen, program);
        } else if (c === "\x03") {
            interrupt(line, screen);
            program.interrupt();
            return;
        }
    }
    insert(line, screen, text.slice(from));
}

// Ctrl-D: the reply so far goes to the program without a line end; on an
// empty reply, that is the end of the input.
export function end_of_input(line, screen, program) {
    const rest = take_rest(line, screen);
    if (rest === "") {
        program.end_of_input();
    } else {
        program.line(rest);
    }
}
