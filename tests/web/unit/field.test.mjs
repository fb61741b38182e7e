import assert from "node:assert/strict";
import { test } from "node:test";

import {
    field_caret,
    field_change,
    field_text,
    whole_text,
} from "../../../console/web/field.js";

// What the field held (its caret marked by |), what it holds now, and the
// change read from the two: the part of the old text that gave way, and
// what stands there now.
const cases = [
    ["a letter typed at the end", "90|", "905", ["", "5"]],
    ["a letter typed inside", "90|00", "90500", ["", "5"]],
    ["a word corrected before the caret", "teh|", "the", ["eh", "he"]],
    ["a correction that keeps the text's end", "teh| 12", "the 12", ["eh", "he"]],
    ["a cut of the end", "900 12|", "900", [" 12", ""]],
    ["a cut inside, the caret after it", "900 1|2", "9002", [" 1", ""]],
    ["the same letter again, taken at the caret", "a|a", "aaa", ["", "a"]],
    ["one of two same letters gone, the one before the caret", "aa|", "a", ["a", ""]],
    ["a character beyond the first 65,536 taken back whole", "9\u{1f600}|", "9", ["\u{1f600}", ""]],
    ["an empty field given text", "|", "x y", ["", "x y"]],
    ["all of it replaced", "12|", "ab", ["12", "ab"]],
];

test("the field's change is read at the caret, and gives what the field holds", () => {
    for (const [what, marked, now, [gone, text]] of cases) {
        const caret = marked.indexOf("|");
        const was = marked.replace("|", "");
        const change = field_change(was, now, caret);
        assert.deepEqual([was.slice(change.same, change.end), change.text], [gone, text], what);
        assert.ok(change.same <= caret && change.end >= change.same, what);
        assert.equal(was.slice(0, change.same) + change.text + was.slice(change.end), now, what);
    }
});

test("a reply too long to be read back is left out of the field, its caret at 0", () => {
    const line = (text, at) => ({ text, at });
    assert.deepEqual([field_text(line("900", 2)), field_caret(line("900", 2))], ["900", 2]);
    const long = "9".repeat(10000);
    assert.deepEqual([field_text(line(long, 5)), field_caret(line(long, 5))], [long, 5]);
    const longer = `${long}9`;
    assert.deepEqual([field_text(line(longer, 5)), field_caret(line(longer, 5))], ["", 0]);
});

test("a character typed as its two halves is typed whole", () => {
    let held = "";
    const typed = [];
    for (const input of ["9", "\ud83d", "\ude00", "1\ud83d", "\ude00\u4e2d"]) {
        const whole = whole_text(held, input);
        typed.push(whole.text);
        held = whole.held;
    }
    assert.deepEqual(typed, ["9", "", "\u{1f600}", "1", "\u{1f600}\u4e2d"]);
    assert.equal(held, "");
});
