// The screen laid out as the view draws it (draw.js), with no DOM: each
// row as runs, up to its last character that is not a blank (or the
// cursor): plain text for cells of printable ASCII, and a cell of its own
// for any other character, one or two columns wide, so that the view can
// hold every character to its cells whatever the font draws (a fallback
// font's glyph is seldom one column wide) and shows it in the order it was
// typed (a cell of its own keeps a right-to-left letter or a direction mark
// to itself). The cursor is a cell of its own: the one Delete takes, or the
// one past the reply's end; past a row's last column, on that column, as a
// terminal draws it.

const plain = /^[ -~]$/u;

function last_shown(cells) {
    let last = cells.length - 1;
    while (last >= 0 && cells[last] === " ") {
        last -= 1;
    }
    return last;
}

// One row: a list of { text } and { cell, columns, cursor, blank }, where
// `blank` says that the cursor is on a blank past the row's characters.
export function row_runs(cells, cursor = null) {
    const last = last_shown(cells);
    const end = Math.max(last + 1, cursor === null ? 0 : cursor + 1);
    const runs = [];
    let text = "";
    for (let column = 0; column < end; ++column) {
        const c = cells[column];
        if (column !== cursor && plain.test(c)) {
            text += c;
            continue;
        }
        if (text !== "") {
            runs.push({ text });
            text = "";
        }
        const columns = cells[column + 1] === "" ? 2 : 1;
        runs.push({ cell: c, columns, cursor: column === cursor, blank: column > last });
        column += columns - 1;
    }
    if (text !== "") {
        runs.push({ text });
    }
    return runs;
}

// The column of the cursor's cell on its row: the last one for a cursor
// past it, the first of a wide character for one on its second half.
export function cursor_column(screen) {
    const cells = screen.lines[screen.row].cells;
    const column = Math.min(screen.column, screen.width - 1);
    return cells[column] === "" && column > 0 ? column - 1 : column;
}

// Every row of the screen, the cursor on its own.
export function screen_runs(screen) {
    const cursor = cursor_column(screen);
    return screen.lines.map((line, row) =>
        row_runs(line.cells, row === screen.row ? cursor : null));
}
