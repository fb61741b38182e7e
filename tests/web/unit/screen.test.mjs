import assert from "node:assert/strict";
import { test } from "node:test";

import {
    blank,
    cell_width,
    move_to,
    new_screen,
    place_of,
    row_text,
    write,
} from "../../../console/web/screen.js";

const cursor = (screen) => [screen.row, screen.column];

// The page's two sizes: each rule holds at both.
const widths = [80, 40];

test("characters take the cells a terminal gives them", () => {
    for (const [c, width] of [
        ["a", 1], ["é", 1], ["\u0301", 0], ["\u200b", 0], ["中", 2], ["가", 2],
        ["\uff21", 2], ["\u{1f600}", 2], ["\u{20000}", 2], ["\u2500", 1], ["\u{1f000}", 1],
    ]) {
        assert.equal(cell_width(c), width, `U+${c.codePointAt(0).toString(16)}`);
    }
});

test("a character that a terminal does not show leaves no trace", () => {
    // A C1 control, the line separator, one that Unicode 15 added (after
    // the terminal's Unicode 14).
    for (const c of ["\u0085", "\u2028", "\u{1f6dc}"]) {
        const screen = new_screen();
        write(screen, `a${c}b${c}\u0301`);
        assert.equal(row_text(screen, 0), "ab\u0301", `U+${c.codePointAt(0).toString(16)}`);
        assert.deepEqual(cursor(screen), [0, 2]);
    }
});

test("a combining mark joins the character before it, at a row's end too", () => {
    for (const width of widths) {
        const screen = new_screen(width);
        write(screen, "e\u0301x");
        assert.equal(row_text(screen, 0), "e\u0301x");
        assert.deepEqual(cursor(screen), [0, 2]);
        write(screen, "\r" + "y".repeat(width) + "\u0301");
        assert.equal(screen.lines[0].cells[width - 1], "y\u0301");
        assert.deepEqual(cursor(screen), [0, width]);
    }
});

test("a wide character that does not fit in the row goes to the next", () => {
    for (const width of widths) {
        const screen = new_screen(width);
        write(screen, "1".repeat(width - 1) + "中文");
        assert.equal(row_text(screen, 0), "1".repeat(width - 1));
        assert.equal(row_text(screen, 1), "中文");
        assert.deepEqual(cursor(screen), [1, 4]);
        assert.equal(screen.lines[0].wrapped, true);
    }
});

test("the screen never widens: 65 wide characters fill 130 cells", () => {
    for (const width of widths) {
        const screen = new_screen(width);
        write(screen, "中".repeat(65));
        const full = width / 2;
        for (let row = 0; row < 4; ++row) {
            assert.equal(screen.lines[row].cells.length, width);
        }
        const shown = [0, 1, 2, 3].map((row) => row_text(screen, row)).join("");
        assert.equal(shown, "中".repeat(65));
        assert.equal(row_text(screen, 0), "中".repeat(full));
        assert.deepEqual(cursor(screen), [Math.floor(65 / full), (65 % full) * 2]);
    }
});

test("a tab goes to the next stop of eight, never past the last column", () => {
    for (const width of widths) {
        for (const [from, to] of [
            [0, 8], [7, 8], [8, 16], [width - 9, width - 8], [width - 8, width - 1],
            [width - 2, width - 1], [width - 1, width - 1], [width, width],
        ]) {
            const screen = new_screen(width);
            write(screen, "x".repeat(from) + "\t");
            assert.deepEqual(cursor(screen), [0, to], `${width} columns, from ${from}`);
        }
    }
});

test("writing over half of a wide character blanks the other half", () => {
    for (const [text, shown] of [["中\bx", " x"], ["中\b\bx", "x"], ["ab\r中", "中"]]) {
        const screen = new_screen();
        write(screen, text);
        assert.equal(row_text(screen, 0), shown, JSON.stringify(text));
    }
});

test("rows are read without the blanks that pad them", () => {
    const screen = new_screen();
    write(screen, "Enter:  \nnext");
    assert.equal(row_text(screen, 0), "Enter:");
    assert.equal(row_text(screen, 2), "");
});

test("places count the rows scrolled away, and blanking spares those gone", () => {
    for (const height of [25, 10]) {
        const screen = new_screen(40, height);
        write(screen, "top\n");
        const place = place_of(screen);
        write(screen, "x".repeat(10) + "\n".repeat(30));
        assert.equal(screen.scrolled, 32 - height);
        assert.deepEqual(place_of(screen), { row: 31, column: 0 });
        move_to(screen, place);
        assert.deepEqual(cursor(screen), [0, 0]);
        write(screen, "\r" + "y".repeat(5));
        blank(screen, { row: 1, column: 0 }, { row: 32 - height, column: 3 });
        assert.equal(row_text(screen, 0), "   yy");
    }
});
