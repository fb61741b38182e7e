// The screen model drawn as the nodes of its text (screen.js has no DOM).

import { row_text } from "./screen.js";

// The cells of a row from `from` up to `to` (not included), into `out`: a
// wide character as a span two cells wide, the rest as text.
function add_cells(document, out, cells, from, to) {
    let text = "";
    for (let column = from; column < to; ++column) {
        if (cells[column + 1] === "" && column + 1 < cells.length) {
            out.push(text);
            text = "";
            const wide = document.createElement("span");
            wide.className = "zembrisk-wide";
            wide.textContent = cells[column];
            out.push(wide);
            column += 1;
        } else {
            text += cells[column];
        }
    }
    out.push(text);
}

// The screen's rows as nodes: each row without the blanks that end it, the
// cursor's row up to the cursor, which is a span around its cell.
export function screen_nodes(document, screen) {
    const out = [];
    for (let row = 0; row < screen.lines.length; ++row) {
        const cells = screen.lines[row].cells;
        if (row > 0) {
            out.push("\n");
        }
        if (row !== screen.row) {
            out.push(row_text(screen, row));
            continue;
        }
        let column = Math.min(screen.column, screen.width - 1);
        column -= cells[column] === "" && column > 0 ? 1 : 0;
        const width = cells[column + 1] === "" ? 2 : 1;
        add_cells(document, out, cells, 0, column);
        const cursor = document.createElement("span");
        const rest = cells.slice(column + width).join("").replace(/ +$/u, "");
        const blank = cells[column] === " " && rest === "";
        cursor.className = `zembrisk-cursor${blank ? " zembrisk-blank" : ""}${
            width === 2 ? " zembrisk-wide" : ""
        }`;
        cursor.textContent = cells[column];
        out.push(cursor);
        if (rest !== "") {
            add_cells(document, out, cells, column + width, column + width + rest.length);
        }
    }
    return out.filter((node) => node !== "");
}
