// The screen: cells as a terminal shows them (80 by 25, or as many columns
// as the page chooses), with no DOM. A character at the last column leaves
// the cursor past it, and only the next character wraps to a new row
// (scrolling at the last one); a backspace at the start of a row that the
// row above wrapped into goes back to that row's end. A wide character takes
// two cells (its second holds ""), a combining mark none: it joins the
// character before it. A character that a terminal does not show (one that
// Unicode has not assigned, say) leaves no trace. The widths are the
// terminal's, from the table that the build makes from Unicode's data
// (unicode_width.js). Rows are counted from the first one ever shown
// (`scrolled` of them have gone off the top), so that a place on the screen
// stays the same while it scrolls.

import { width_runs } from "./unicode_width.js";

// A screen's size when none is asked for.
export const columns = 80;
export const rows = 25;

// How many cells a printable character takes: 0 (it joins the character
// before it), 1 or 2; -1 for one a terminal does not show at all.
const width_of_run = { H: -1, Z: 0, N: 1, W: 2 };

// The table as the first code point of each run and the run's width.
function read_runs(text) {
    const firsts = [];
    const widths = [];
    let first = 0;
    for (const [, kind, length] of text.matchAll(/([HZNW])([0-9a-z]+)/gu)) {
        firsts.push(first);
        widths.push(width_of_run[kind]);
        first += parseInt(length, 36);
    }
    return { firsts, widths };
}

const width_table = read_runs(width_runs);

export function cell_width(c) {
    const code = c.codePointAt(0);
    if (code >= 0x20 && code < 0x7f) {
        return 1;
    }
    const { firsts, widths } = width_table;
    let low = 0;
    let high = firsts.length - 1;
    while (low < high) {
        const middle = (low + high + 1) >> 1;
        if (firsts[middle] <= code) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return widths[low];
}

function blank_row(screen) {
    return { cells: new Array(screen.width).fill(" "), wrapped: false };
}

function blank_rows(screen) {
    return Array.from({ length: screen.height }, () => blank_row(screen));
}

// `width` columns by `height` rows.
export function new_screen(width = columns, height = rows) {
    const screen = { width, height, lines: [], row: 0, column: 0, scrolled: 0 };
    screen.lines = blank_rows(screen);
    return screen;
}

export function clear_screen(screen) {
    screen.lines = blank_rows(screen);
    screen.row = 0;
    screen.column = 0;
}

export function line_feed(screen) {
    screen.column = 0;
    if (screen.row === screen.height - 1) {
        screen.lines.shift();
        screen.lines.push(blank_row(screen));
        screen.scrolled += 1;
    } else {
        screen.row += 1;
    }
}

export function backspace(screen) {
    if (screen.column > 0) {
        screen.column -= 1;
    } else if (screen.row > 0 && screen.lines[screen.row - 1].wrapped) {
        screen.row -= 1;
        screen.column = screen.width - 1;
    }
}

// Where a tab from `column` goes: the next stop of eight columns, never past
// the last column of a row `width` wide.
export function tab_stop(column, width) {
    return column < width - 1 ? Math.min((column | 7) + 1, width - 1) : column;
}

export function tab(screen) {
    screen.column = tab_stop(screen.column, screen.width);
}

// A cell that held half of a wide character loses the other half too.
function unpair(cells, column) {
    if (cells[column] === "" && column > 0) {
        cells[column - 1] = " ";
    } else if (column + 1 < cells.length && cells[column + 1] === "") {
        cells[column + 1] = " ";
    }
}

// One printable character at the cursor.
export function put(screen, c) {
    const width = cell_width(c);
    if (width < 0) {
        return;
    }
    if (width === 0) {
        let row = screen.row;
        let column = screen.column - 1;
        if (column < 0 && row > 0 && screen.lines[row - 1].wrapped) {
            row -= 1;
            column = screen.width - 1;
        }
        const cells = column >= 0 ? screen.lines[row].cells : null;
        if (cells !== null) {
            column -= cells[column] === "" && column > 0 ? 1 : 0;
            cells[column] += c;
        }
        return;
    }
    if (screen.column + width > screen.width) {
        screen.lines[screen.row].wrapped = true;
        line_feed(screen);
    }
    const cells = screen.lines[screen.row].cells;
    unpair(cells, screen.column);
    cells[screen.column] = c;
    if (width === 2) {
        unpair(cells, screen.column + 1);
        cells[screen.column + 1] = "";
    }
    screen.column += width;
}

// Text as the program writes it.
export function write(screen, text) {
    for (const c of text) {
        if (c === "\n") {
            line_feed(screen);
        } else if (c === "\r") {
            screen.column = 0;
        } else if (c === "\b") {
            backspace(screen);
        } else if (c === "\t") {
            tab(screen);
        } else if (c >= " " && c !== "\x7f") {
            put(screen, c);
        }
    }
}

// Where the cursor is, counted from the first row ever shown.
export function place_of(screen) {
    return { row: screen.scrolled + screen.row, column: screen.column };
}

// Puts the cursor at a place; one that has scrolled off goes to the top.
export function move_to(screen, place) {
    screen.row = Math.min(Math.max(place.row - screen.scrolled, 0), screen.height - 1);
    screen.column = place.row < screen.scrolled ? 0 : place.column;
}

// Blanks the cells from one place up to another (not included), where they
// are still on the screen.
export function blank(screen, from, to) {
    for (let row = Math.max(from.row, screen.scrolled); row <= to.row; ++row) {
        const line = screen.lines[row - screen.scrolled];
        if (line === undefined) {
            break;
        }
        const first = row === from.row ? from.column : 0;
        const end = row === to.row ? Math.min(to.column, screen.width) : screen.width;
        for (let column = first; column < end; ++column) {
            unpair(line.cells, column);
            line.cells[column] = " ";
        }
    }
}

// The rows as text, without the blanks that end them.
export function row_text(screen, row) {
    return screen.lines[row].cells.join("").replace(/ +$/u, "");
}
