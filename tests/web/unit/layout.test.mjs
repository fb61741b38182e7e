import assert from "node:assert/strict";
import { test } from "node:test";

import { cursor_column, row_runs, screen_runs } from "../../../console/web/layout.js";
import { row_text } from "../../../console/web/screen.js";
import { size_prompt, typed } from "./typing.mjs";

const what = (keys) => JSON.stringify(keys);

// A row's runs put together again: its text, its columns and the column of
// the cursor's cell.
function drawn(runs) {
    let text = "";
    let columns = 0;
    let cursor = null;
    for (const run of runs) {
        if (run.text !== undefined) {
            text += run.text;
            columns += run.text.length;
        } else {
            cursor = run.cursor ? columns : cursor;
            text += run.cell;
            columns += run.columns;
        }
    }
    return { text, columns, cursor };
}

test("every row is drawn cell for cell, the cursor's up to the cursor", () => {
    for (const width of [80, 40]) {
        const ones = (n) => "1".repeat(width - 80 + n);
        for (const keys of [
            ["1", "e\u0301", ones(52), "Home"],
            ["1文5", "Home"],
            ["1文5", "Left", "Left"],
            [ones(53) + "中", "Home"],
            [ones(52) + "中", "Left"],
            ["\u05d012", "Left", "Left"],
            ["x\u202e12"],
            ["e\u0301\u0301x a\u0308", "Home", "Right"],
            [ones(54), "Left"],
            [ones(54)],
        ]) {
            const got = typed(keys, size_prompt, width);
            screen_runs(got.screen).forEach((runs, row) => {
                const shown = drawn(runs);
                const text = row_text(got.screen, row);
                const cursor = row === got.screen.row ? cursor_column(got.screen) : null;
                const where = `${width} columns, ${what(keys)}, row ${row}`;
                assert.equal(shown.text.trimEnd(), text, where);
                assert.equal(shown.cursor, cursor, where);
                assert.ok(shown.columns <= width, where);
                const cells = got.screen.lines[row].cells.slice(0, shown.columns).join("");
                assert.equal(shown.text, cells, where);
            });
        }
    }
});

test("the cursor is drawn on the cell that Delete takes", () => {
    const full = "1".repeat(80 - size_prompt.length);
    for (const [keys, row, column] of [
        // Past the last column: drawn on it, as a terminal draws it.
        [[full], 0, 79],
        // Before the next row's first character: there.
        [[full + "23", "Left", "Left"], 1, 0],
        // On the second half of a wide character: on its first.
        [["中", "Home", "Right"], 0, 28],
    ]) {
        const got = typed(keys, size_prompt);
        assert.equal(got.screen.row, row, what(keys));
        assert.equal(cursor_column(got.screen), column, what(keys));
    }
    const wide = typed(["中"], size_prompt);
    wide.screen.column -= 1;
    assert.equal(cursor_column(wide.screen), 26);
});

test("characters other than plain ASCII are cells of their own", () => {
    const cells = ["a", "\u05d0", "1", "2", "中", "", "e\u0301", "x\u202e", " ", " "];
    assert.deepEqual(row_runs(cells), [
        { text: "a" },
        { cell: "\u05d0", columns: 1, cursor: false, blank: false },
        { text: "12" },
        { cell: "中", columns: 2, cursor: false, blank: false },
        { cell: "e\u0301", columns: 1, cursor: false, blank: false },
        { cell: "x\u202e", columns: 1, cursor: false, blank: false },
    ]);
    assert.deepEqual(row_runs(cells, 9).slice(-2), [
        { text: " " },
        { cell: " ", columns: 1, cursor: true, blank: true },
    ]);
    assert.deepEqual(row_runs(cells, 2)[2], { cell: "1", columns: 1, cursor: true, blank: false });
});
