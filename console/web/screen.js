// The screen: cells as a terminal shows them (80 by 25, or as many columns
// as the page chooses), with no DOM. A character at the last column leaves the cursor past it, and only the next
// character wraps to a new row (scrolling at the last one); a backspace at
// the start of a row that the row above wrapped into goes back to that
// row's end. A wide character takes two cells (its second holds ""), a
// combining mark none: it joins the character before it. Rows are counted
// from the first one ever shown (`scrolled` of them have gone off the top),
// so that a place on the screen stays the same while it scrolls.

// A screen's size when none is asked for.
export const columns = 80;
export const rows = 25;

// East Asian wide and fullwidth blocks, and the emoji a terminal draws two
// cells wide: first and last code point of each.
const wide_ranges = [
    [0x1100, 0x115f], [0x231a, 0x231b], [0x2329, 0x232a], [0x23e9, 0x23ec], [0x23f0, 0x23f0],
    [0x23f3, 0x23f3], [0x25fd, 0x25fe], [0x2614, 0x2615], [0x2648, 0x2653], [0x267f, 0x267f],
    [0x2693, 0x2693], [0x26a1, 0x26a1], [0x26aa, 0x26ab], [0x26bd, 0x26be], [0x26c4, 0x26c5],
    [0x26ce, 0x26ce], [0x26d4, 0x26d4], [0x26ea, 0x26ea], [0x26f2, 0x26f3], [0x26f5, 0x26f5],
    [0x26fa, 0x26fa], [0x26fd, 0x26fd], [0x2705, 0x2705], [0x270a, 0x270b], [0x2728, 0x2728],
    [0x274c, 0x274c], [0x274e, 0x274e], [0x2753, 0x2755], [0x2757, 0x2757], [0x2795, 0x2797],
    [0x27b0, 0x27b0], [0x27bf, 0x27bf], [0x2b1b, 0x2b1c], [0x2b50, 0x2b50], [0x2b55, 0x2b55],
    [0x2e80, 0x303e], [0x3041, 0x33ff], [0x3400, 0x4dbf], [0x4e00, 0x9fff], [0xa000, 0xa4cf],
    [0xa960, 0xa97f], [0xac00, 0xd7a3], [0xf900, 0xfaff], [0xfe10, 0xfe19], [0xfe30, 0xfe6f],
    [0xff00, 0xff60], [0xffe0, 0xffe6], [0x16fe0, 0x16fe4], [0x17000, 0x18cff],
    [0x1b000, 0x1b2ff], [0x1f004, 0x1f004], [0x1f0cf, 0x1f0cf], [0x1f18e, 0x1f18e],
    [0x1f191, 0x1f19a], [0x1f200, 0x1f251], [0x1f300, 0x1f320], [0x1f32d, 0x1f335],
    [0x1f337, 0x1f37c], [0x1f37e, 0x1f393], [0x1f3a0, 0x1f3ca], [0x1f3cf, 0x1f3d3],
    [0x1f3e0, 0x1f3f0], [0x1f3f4, 0x1f3f4], [0x1f3f8, 0x1f43e], [0x1f440, 0x1f440],
    [0x1f442, 0x1f4fc], [0x1f4ff, 0x1f53d], [0x1f54b, 0x1f54e], [0x1f550, 0x1f567],
    [0x1f57a, 0x1f57a], [0x1f595, 0x1f596], [0x1f5a4, 0x1f5a4], [0x1f5fb, 0x1f64f],
    [0x1f680, 0x1f6c5], [0x1f6cc, 0x1f6cc], [0x1f6d0, 0x1f6d2], [0x1f6d5, 0x1f6d7],
    [0x1f6eb, 0x1f6ec], [0x1f6f4, 0x1f6fc], [0x1f7e0, 0x1f7eb], [0x1f90c, 0x1f93a],
    [0x1f93c, 0x1f945], [0x1f947, 0x1f9ff], [0x1fa70, 0x1faff], [0x20000, 0x3fffd],
];

// Marks drawn on the character before them, and the invisible formatting
// characters: no cell of their own.
const zero_width = /^[\p{Mn}\p{Me}\p{Cf}]$/u;

// How many cells a printable character takes: 0, 1 or 2.
export function cell_width(c) {
    const code = c.codePointAt(0);
    if (code < 0x300) {
        return 1;
    }
    if (zero_width.test(c)) {
        return 0;
    }
    let low = 0;
    let high = wide_ranges.length - 1;
    while (low <= high) {
        const middle = (low + high) >> 1;
        const [first, last] = wide_ranges[middle];
        if (code < first) {
            high = middle - 1;
        } else if (code > last) {
            low = middle + 1;
        } else {
            return 2;
        }
    }
    return 1;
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
