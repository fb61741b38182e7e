// The reply being typed, as a terminal's line discipline keeps it and
// echoes it, with no DOM: typed text is echoed as it comes, Backspace at the
// end of the reply takes back what the echo showed, Enter hands the reply
// to the program. Unlike a terminal's, the reply can also be edited in the
// middle (Left, Right, Home, End, Delete): the echo from the edited place
// on is drawn again. A control character shows as ^ and its letter, as a
// terminal echoes it, and reaches the program as it is.
//
// `text` is the reply, `at` the cursor in it (UTF-16 units, never inside a
// character), `start` where its echo began, `tabs` how far Backspace takes
// each tab of it back (the terminal's count: to the stop before, uncapped)
// and `stale` whether the program wrote over the echo since.

import {
    backspace,
    blank,
    cell_width,
    line_feed,
    move_to,
    place_of,
    put,
    tab,
    tab_stop,
} from "./screen.js";

export function new_line() {
    return { text: "", at: 0, start: null, tabs: [], stale: false };
}

function control(c) {
    return c < " " || c === "\x7f";
}

// ^ and the letter: "^H" for a backspace, "^?" for a delete.
function control_letter(c) {
    return String.fromCharCode(c.charCodeAt(0) ^ 0x40);
}

function echo(screen, text, tabs) {
    for (const c of text) {
        if (c === "\t") {
            tabs.push(8 - (screen.column % 8));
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

function after(a, b) {
    return a.row > b.row || (a.row === b.row && a.column > b.column);
}

// Draws the echo again from `from` on, where it is still on the screen,
// blanks what is left of the old one up to `old_end`, and puts the cursor
// back at `at`.
function redraw(line, screen, from, old_end) {
    let place = line.start;
    let offset = 0;
    line.tabs = [];
    for (const c of line.text) {
        if (offset >= from && place.row >= screen.scrolled) {
            break;
        }
        if (c === "\t") {
            line.tabs.push(8 - (place.column % 8));
        }
        place = advance(place, c, screen.width);
        offset += c.length;
    }
    move_to(screen, place);
    echo(screen, line.text.slice(offset), line.tabs);
    const end = place_of(screen);
    if (after(old_end, end)) {
        blank(screen, end, old_end);
    }
    move_to(screen, place_at(line, screen, line.at));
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
        line.start = place_of(screen);
    }
    if (line.at === line.text.length) {
        echo(screen, text, line.tabs);
        line.text += text;
        line.at = line.text.length;
        return;
    }
    const old_end = end_of(line, screen);
    const from = line.at;
    line.text = line.text.slice(0, from) + text + line.text.slice(from);
    line.at = from + text.length;
    redraw(line, screen, from, old_end);
}

function previous_length(line) {
    const code = line.text.codePointAt(line.at - 2);
    return line.at >= 2 && code > 0xffff ? 2 : 1;
}

function next_length(line) {
    return line.text.codePointAt(line.at) > 0xffff ? 2 : 1;
}

function rub_out(screen) {
    backspace(screen);
    put(screen, " ");
    backspace(screen);
}

// Backspace: one character goes, as the screen shows it (a character
// beyond the first 65,536 is two code units, and half of one would reach
// the program as a replacement character).
export function erase(line, screen) {
    if (line.at === 0) {
        return;
    }
    const length = previous_length(line);
    const c = line.text.slice(line.at - length, line.at);
    if (line.at === line.text.length && cell_width(c) !== 0) {
        if (c === "\t") {
            for (let back = line.tabs.pop(); back > 0; --back) {
                backspace(screen);
            }
        } else {
            const cells = control(c) ? 2 : cell_width(c);
            for (let cell = 0; cell < cells; ++cell) {
                rub_out(screen);
            }
        }
        line.text = line.text.slice(0, -length);
        line.at = line.text.length;
        return;
    }
    const old_end = end_of(line, screen);
    line.text = line.text.slice(0, line.at - length) + line.text.slice(line.at);
    line.at -= length;
    // A mark leaves the cell of the character before it: drawn again too.
    redraw(line, screen, cell_width(c) === 0 ? 0 : line.at, old_end);
}

// Delete: the character under the cursor goes.
export function erase_forward(line, screen) {
    if (line.at === line.text.length) {
        return;
    }
    const old_end = end_of(line, screen);
    const c = line.text.slice(line.at, line.at + next_length(line));
    line.text = line.text.slice(0, line.at) + line.text.slice(line.at + c.length);
    redraw(line, screen, cell_width(c) === 0 ? 0 : line.at, old_end);
}

// The cursor moves by a character; by "home" and "end" to either end.
export function move(line, screen, where) {
    if (where === "left" && line.at > 0) {
        line.at -= previous_length(line);
    } else if (where === "right" && line.at < line.text.length) {
        line.at += next_length(line);
    } else if (where === "home") {
        line.at = 0;
    } else if (where === "end") {
        line.at = line.text.length;
    } else {
        return;
    }
    move_to(screen, place_at(line, screen, line.at));
}

// The cursor to an offset of the reply, at the start of a character.
export function move_at(line, screen, offset) {
    if (line.text !== "") {
        line.at = offset;
        move_to(screen, place_at(line, screen, offset));
    }
}

function reset(line) {
    line.text = "";
    line.at = 0;
    line.start = null;
    line.tabs = [];
    line.stale = false;
}

// Escape: the whole reply goes, and its echo.
export function kill(line, screen) {
    if (line.text === "") {
        return;
    }
    const start = line.start;
    blank(screen, start, end_of(line, screen));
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
    line.start = place_of(screen);
    line.tabs = [];
    echo(screen, line.text, line.tabs);
    move_to(screen, place_at(line, screen, line.at));
}

function word_erase(line, screen) {
    const blank_before = () => line.at > 0 && " \t".includes(line.text[line.at - 1]);
    while (blank_before()) {
        erase(line, screen);
    }
    while (line.at > 0 && !blank_before()) {
        erase(line, screen);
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
