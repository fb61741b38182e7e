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

test("characters take the cells a terminal gives them", () => {
    for (const [c, width] of [
        ["a", 1], ["é", 1], ["\u0301", 0], ["\u200b", 0], ["中", 2], ["가", 2],
        ["\uff21", 2], ["\u{1f600}", 2], ["\u{20000}", 2], ["\u2500", 1], ["\u{1f000}", 1],
    ]) {
        assert.equal(cell_width(c), width, `U+${c.codePointAt(0).toString(16)}`);
    }
});

test("a combining mark joins the character before it, across a wrap too", () => {
    const screen = new_screen();
    write(screen, "e\u0301x");
    assert.equal(row_text(screen, 0), "e\u0301x");
    assert.deepEqual(cursor(screen), [0, 2]);
    write(screen, "\r" + "y".repeat(80) + "\u0301");
    assert.equal(screen.lines[0].cells[79], "y\u0301");
    assert.deepEqual(cursor(screen), [0, 80]);
});

test("a wide character that does not fit in the row goes to the next", () => {
    const screen = new_screen();
    write(screen, "1".repeat(79) + "中文");
    assert.equal(row_text(screen, 0), "1".repeat(79));
    assert.equal(row_text(screen, 1), "中文");
    assert.deepEqual(cursor(screen), [1, 4]);
    assert.equal(screen.lines[0].wrapped, true);
});

test("the screen never widens: 65 wide characters fill 130 cells", () => {
    const screen = new_screen();
    write(screen, "中".repeat(65));
    assert.equal(screen.lines[0].cells.length, 80);
    assert.equal(row_text(screen, 0), "中".repeat(40));
    assert.equal(row_text(screen, 1), "中".repeat(25));
    assert.deepEqual(cursor(screen), [1, 50]);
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
    const screen = new_screen();
    write(screen, "top\n");
    const place = place_of(screen);
    write(screen, "x".repeat(10) + "\n".repeat(30));
    assert.equal(screen.scrolled, 7);
    assert.deepEqual(place_of(screen), { row: 31, column: 0 });
    move_to(screen, place);
    assert.deepEqual(cursor(screen), [0, 0]);
    write(screen, "\r" + "y".repeat(5));
    blank(screen, { row: 1, column: 0 }, { row: 7, column: 3 });
    assert.equal(row_text(screen, 0), "   yy");
});
