import assert from "node:assert/strict";
import { test } from "node:test";

import { move, reshow, written } from "../../../console/web/line.js";
import { write } from "../../../console/web/screen.js";
import { size_prompt, typed } from "./typing.mjs";

// The page's two sizes: each rule holds at both.
const widths = [80, 40];

const what = (keys) => JSON.stringify(keys);

test("replies edited within, as the program reads them and the screen shows them", () => {
    for (const [keys, reply, shown, column] of [
        [["9000", "Left", "Left", "5"], "90500", "> 90500", 5],
        [["12345", "Home", "Delete", "End", "Backspace"], "234", "> 234", 5],
        [["12345", "Left", "Left", "Backspace", "Backspace"], "145", "> 145", 3],
        [["12", "Right", "Home", "Left", "0"], "012", "> 012", 3],
        [["900", "Escape", "12"], "12", "> 12", 4],
        [["9\u{1f600}", "Left", "Left", "8"], "89\u{1f600}", "> 89\u{1f600}", 3],
        [["abc", "Home", "Escape"], "", ">", 2],
    ]) {
        const got = typed(keys);
        assert.equal(got.line.text, reply, what(keys));
        assert.equal(got.rows[0], shown, what(keys));
        assert.deepEqual(got.cursor, [0, column], what(keys));
    }
});

test("the editing keys on an empty reply leave the cursor after the prompt", () => {
    for (const key of ["Home", "End", "Left", "Right", "Delete", "Backspace", "Escape"]) {
        const got = typed(["1", "Backspace", key]);
        assert.deepEqual([got.rows[0], got.cursor], [">", [0, 2]], key);
        assert.deepEqual(typed([key]).cursor, [0, 2], key);
    }
});

test("a character with its marks is one for Left, Right, Backspace and Delete", () => {
    for (const [keys, reply, column] of [
        [["a\u0301", "Left", "3"], "3a\u0301", 3],
        [["xa\u0301\u0302", "Left", "Delete"], "x", 3],
        [["a\u0301b", "Home", "Right", "Delete"], "a\u0301", 3],
        [["1a\u0301", "Left", "Backspace"], "a\u0301", 2],
        [["a\u0301\u0302", "Backspace"], "", 2],
        [["9\u{1f600}\u0301", "Left", "Left", "8"], "89\u{1f600}\u0301", 3],
        // Marks at the start of the reply, with nothing to join, are a
        // character of their own, of no cell.
        [["\u0301x", "Home", "Delete"], "x", 2],
        [["\u0301x", "Home", "Right", "Right", "y"], "\u0301xy", 4],
        // Typed at the cursor, a mark joins the character before it.
        [["ab", "Left", "\u0301"], "a\u0301b", 3],
        [["ab", "Left", "\u0301", "Left", "Delete"], "b", 2],
    ]) {
        const got = typed(keys);
        assert.equal(got.line.text, reply, what(keys));
        assert.equal(got.rows[0], `> ${reply}`.trimEnd(), what(keys));
        assert.deepEqual(got.cursor, [0, column], what(keys));
    }
});

// What an edit leaves on the screen is what the edited reply shows typed
// straight: nothing left over of the echo before the edit.
test("an edited reply is drawn as it would show typed straight", () => {
    for (const width of widths) {
        const fill = (n) => "1".repeat(width - 80 + n);
        for (const keys of [
            ["12345678", "Home", "\t"],
            ["12345678", "Left", "Left", "\t\t"],
            ["1234\t5", "Left", "Left", "Delete"],
            [fill(75) + "中", "Home", "x"],
            [fill(76) + "中文", "Home", "x"],
            [fill(77) + "中x", "Home", "Delete"],
            [fill(70) + "中".repeat(5), "Home", "中"],
            [fill(76) + "文字", "Home", "xy", "Delete", "Delete"],
            ["\u4e2d" + fill(77), "Home", "Delete"],
            ["1".repeat(width), "Home", "Delete", "Delete", "Delete", "x"],
            ["1".repeat(width - 1), "Home", "ab"],
            [fill(60) + "\x01\x02\x05", "Home", "xyz"],
        ]) {
            const got = typed(keys, "> ", width);
            const straight = typed([got.line.text], "> ", width);
            assert.deepEqual(got.rows, straight.rows, `${width} columns: ${what(keys)}`);
        }
    }
});

test("the cursor stands on the cell that Delete takes, past a full row too", () => {
    for (const width of widths) {
        const full = "1".repeat(width - size_prompt.length);
        for (const [keys, cursor, reply] of [
            // The row full to its last column, the cursor before the next
            // row's first character.
            [[full + "23", "Left", "Left"], [1, 0], full + "23"],
            [[full + "23", "Left", "Left", "Delete"], [1, 0], full + "3"],
            [[full.slice(1) + "中5", "Left", "Left"], [1, 0], full.slice(1) + "中5"],
            [[full + "23", "Left", "Left", "Left"], [0, width - 1], full + "23"],
            // At the end of the reply, past the row's end, as a terminal's.
            [[full], [0, width], full],
            [[full + "2", "Backspace"], [0, width], full],
        ]) {
            const got = typed(keys, size_prompt, width);
            assert.equal(got.line.text, reply, `${width} columns: ${what(keys)}`);
            assert.deepEqual(got.cursor, cursor, `${width} columns: ${what(keys)}`);
        }
    }
});

test("Backspace takes back a tab to where it began, at the last column too", () => {
    for (const width of widths) {
        const ones = "1".repeat(width - size_prompt.length - 4);
        // Two tabs reach the last column (the second one goes nowhere),
        // then Backspace takes back 9 and both tabs.
        const got = typed([ones, "\t\t9", "Backspace", "Backspace", "Backspace", "5"],
                          size_prompt, width);
        assert.equal(got.line.text, `${ones}5`);
        assert.equal(got.rows[0], `${size_prompt}${ones}5`);
        assert.deepEqual(got.cursor, [0, width - 3]);
        const back = typed(["1\t\t", "Backspace"], "> ", width);
        assert.deepEqual(back.cursor, [0, 8]);
    }
});

test("control characters are shown as a terminal echoes them, and read as they are", () => {
    for (const [pasted, read, shown] of [
        ["9\b00 12\n", ["9\b00 12\n"], "> 9^H00 12"],
        ["9\x7f00 12\n", ["00 12\n"], "> 00 12"],
        ["9\x1b[D\n", ["9\x1b[D\n"], "> 9^[[D"],
        ["12\x15900\r\n", ["900\n"], "> 900"],
        ["9\x13\x1100\n", ["900\n"], "> 900"],
        ["\x04", [null], ">"],
        ["12\x04", ["12"], "> 12"],
        ["9\x03 12\n", ["break"], "> 9^C"],
        ["9\r12\r", ["9\n", "12\n"], "> 9"],
    ]) {
        const got = typed([pasted]);
        assert.deepEqual(got.read, read, what(pasted));
        assert.equal(got.rows[0], shown, what(pasted));
    }
});

test("Ctrl-W takes a word as Linux's line discipline does: letters, digits and _", () => {
    for (const [pasted, read] of [
        ["9.5\x17", "9."],
        ["1 23\x17\x17\x174", "4"],
        ["ab_c-d\x17", "ab_c-"],
        ["ab_c-\x17", ""],
        ["12  \x17", ""],
        ["a\tb\x17", "a\t"],
        ["é中\x17", ""],
        // The first byte of U+05C0..U+05FF in UTF-8 is Latin-1's "×", no
        // letter there.
        ["x\u05d0y\x17", "x\u05d0"],
        ["x\u05d0\x17", ""],
        // A mark is a letter to the line discipline: a character that is
        // not keeps itself when its mark goes.
        ["1 .\u0301\x17", "1 ."],
    ]) {
        const got = typed([pasted + "\n"]);
        assert.deepEqual(got.read, [`${read}\n`], what(pasted));
        assert.equal(got.rows[0], `> ${read}`.trimEnd(), what(pasted));
    }
});

test("Backspace takes back the cells that the echo took", () => {
    for (const [keys, shown, column] of [
        [["9\b", "Backspace"], "> 9", 3],
        [["中文", "Backspace"], "> 中", 4],
        [["e\u0301", "Backspace"], ">", 2],
        [["1\t", "Backspace"], "> 1", 3],
        [["1".repeat(77) + "中", "Backspace", "x"], `> ${"1".repeat(77)}x`, 80],
    ]) {
        const got = typed(keys);
        assert.equal(got.rows[0], shown, what(keys));
        assert.equal(got.rows[1], "", what(keys));
        assert.deepEqual(got.cursor, [0, column], what(keys));
    }
});

test("a reply typed ahead of the program's output is shown again after it", () => {
    for (const width of widths) {
        const got = typed(["900"], "> ", width);
        write(got.screen, "\nEnter CPS: ");
        written(got.line);
        reshow(got.line, got.screen);
        const rows = got.screen.lines.map((line) => line.cells.join("").trimEnd());
        assert.deepEqual(rows.slice(0, 2), ["> 900", "Enter CPS: 900"]);
        assert.deepEqual([got.screen.row, got.screen.column], [1, 14]);
        move(got.line, got.screen, "home");
        assert.deepEqual([got.screen.row, got.screen.column], [1, 11]);
    }
});
