import assert from "node:assert/strict";
import { test } from "node:test";

import {
    erase,
    erase_forward,
    kill,
    move,
    new_line,
    reshow,
    type,
    written,
} from "../../../console/web/line.js";
import { new_screen, row_text, write } from "../../../console/web/screen.js";

// The page's two sizes: each rule holds at both.
const widths = [80, 40];

// A reply typed after a prompt on a screen `width` columns wide; each key a
// string of text, or a name.
function typed(keys, prompt = "> ", width = 80) {
    const screen = new_screen(width);
    write(screen, prompt);
    const line = new_line();
    const read = [];
    const program = {
        line: (text) => read.push(text),
        end_of_input: () => read.push(null),
        interrupt: () => read.push("break"),
    };
    const named = {
        Left: (l, s) => move(l, s, "left"),
        Right: (l, s) => move(l, s, "right"),
        Home: (l, s) => move(l, s, "home"),
        End: (l, s) => move(l, s, "end"),
        Backspace: erase,
        Delete: erase_forward,
        Escape: kill,
    };
    for (const key of keys) {
        if (key in named) {
            named[key](line, screen);
        } else {
            type(line, screen, key, program);
        }
    }
    const rows = screen.lines.map((_, row) => row_text(screen, row));
    return { line, screen, read, rows, cursor: [screen.row, screen.column] };
}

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
        assert.equal(got.line.text, reply, keys.join(" "));
        assert.equal(got.rows[0], shown, keys.join(" "));
        assert.deepEqual(got.cursor, [0, column], keys.join(" "));
    }
});

test("an edit across a wrapped row draws the rest again and blanks what is left", () => {
    for (const width of widths) {
        const got = typed(["1".repeat(width), "Home", "Delete", "Delete", "Delete", "x"], "",
                          width);
        assert.equal(got.rows[0], "x" + "1".repeat(width - 3));
        assert.equal(got.rows[1], "");
        assert.deepEqual(got.cursor, [0, 1]);
        const longer = typed(["1".repeat(width - 1), "Home", "ab"], "", width);
        assert.equal(longer.rows[0], "ab" + "1".repeat(width - 2));
        assert.equal(longer.rows[1], "1");
        assert.deepEqual(longer.cursor, [0, 2]);
    }
});

test("control characters are shown as a terminal echoes them, and read as they are", () => {
    for (const [pasted, read, shown] of [
        ["9\b00 12\n", ["9\b00 12\n"], "> 9^H00 12"],
        ["9\x7f00 12\n", ["00 12\n"], "> 00 12"],
        ["9\x1b[D\n", ["9\x1b[D\n"], "> 9^[[D"],
        ["12\x15900\r\n", ["900\n"], "> 900"],
        ["1 23\x17\x17\x174\n", ["4\n"], "> 4"],
        ["9\x13\x1100\n", ["900\n"], "> 900"],
        ["\x04", [null], ">"],
        ["12\x04", ["12"], "> 12"],
        ["9\x03 12\n", ["break"], "> 9^C"],
    ]) {
        const got = typed([pasted]);
        assert.deepEqual(got.read, read, JSON.stringify(pasted));
        assert.equal(got.rows[0], shown, JSON.stringify(pasted));
    }
});

test("Backspace takes back the cells that the echo took", () => {
    for (const [keys, shown, column] of [
        [["9\b", "Backspace"], "> 9", 3],
        [["中文", "Backspace"], "> 中", 4],
        [["e\u0301", "Backspace"], "> e", 3],
        [["1\t", "Backspace"], "> 1", 3],
    ]) {
        const got = typed(keys);
        assert.equal(got.rows[0], shown, JSON.stringify(keys));
        assert.deepEqual(got.cursor, [0, column], JSON.stringify(keys));
    }
});

test("a reply typed ahead of the program's output is shown again after it", () => {
    const got = typed(["900"]);
    write(got.screen, "\nEnter CPS: ");
    written(got.line);
    reshow(got.line, got.screen);
    const rows = got.screen.lines.map((_, row) => row_text(got.screen, row));
    assert.deepEqual(rows.slice(0, 2), ["> 900", "Enter CPS: 900"]);
    assert.deepEqual([got.screen.row, got.screen.column], [1, 14]);
    move(got.line, got.screen, "home");
    assert.deepEqual([got.screen.row, got.screen.column], [1, 11]);
});
