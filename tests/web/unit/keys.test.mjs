import assert from "node:assert/strict";
import { test } from "node:test";

import { edits, input_edit, key_edit } from "../../../console/web/keys.js";
import { new_line, type } from "../../../console/web/line.js";
import { new_screen, row_text, write } from "../../../console/web/screen.js";

// A keydown: its key, then the modifiers held ("ctrl", "alt", "meta",
// "shift") and "composing" while an input method composes.
function keydown(key, ...held) {
    return {
        key,
        ctrlKey: held.includes("ctrl"),
        altKey: held.includes("alt"),
        metaKey: held.includes("meta"),
        shiftKey: held.includes("shift"),
        isComposing: held.includes("composing"),
        keyCode: held.includes("safari composing") ? 229 : 0,
    };
}

const nothing_selected = () => false;

test("each key the screen acts on, with the modifiers it allows", () => {
    const cases = [
        [keydown("Enter"), "line_end"],
        [keydown("Enter", "ctrl", "shift"), "line_end"],
        [keydown("Backspace", "alt"), "erase"],
        [keydown("Delete"), "erase_forward"],
        [keydown("Delete", "shift"), "erase_forward"],
        [keydown("Delete", "ctrl"), null],
        [keydown("ArrowLeft"), "left"],
        [keydown("ArrowRight"), "right"],
        [keydown("ArrowLeft", "meta"), null],
        [keydown("Home"), "home"],
        [keydown("End"), "end"],
        [keydown("End", "ctrl"), null],
        [keydown("Escape"), "kill"],
        [keydown("Escape", "alt"), null],
        [keydown("d", "ctrl"), "end_of_input"],
        [keydown("D", "ctrl", "shift"), "end_of_input"],
        [keydown("z", "ctrl"), "end_of_input"],
        [keydown("d", "ctrl", "alt"), null],
        [keydown("d"), null],
        [keydown("c", "ctrl"), "interrupt"],
        [keydown("C", "ctrl"), "interrupt"],
        [keydown("c", "ctrl", "meta"), null],
        [keydown("u", "ctrl"), "kill"],
        [keydown("w", "ctrl"), "erase_word"],
        [keydown("W", "ctrl", "shift"), "erase_word"],
        [keydown("j", "ctrl"), "line_end"],
        [keydown("m", "ctrl"), "line_end"],
        [keydown("u", "ctrl", "alt"), null],
        [keydown("a"), null],
        [keydown("ArrowUp"), null],
        // An input method's keys are its own while it composes.
        [keydown("Enter", "composing"), null],
        [keydown("Backspace", "safari composing"), null],
    ];
    for (const [event, edit] of cases) {
        const held = ["ctrl", "alt", "meta", "shift"].filter((m) => event[`${m}Key`]);
        assert.equal(key_edit(event, nothing_selected), edit, `${held.join("-")} ${event.key}`);
        assert.ok(edit === null || edit in edits, edit);
    }
});

test("Ctrl-C with text selected is left to the copy; the selection is asked for it alone", () => {
    let asked = 0;
    const selected = () => {
        asked += 1;
        return true;
    };
    assert.equal(key_edit(keydown("c", "ctrl"), selected), null);
    assert.equal(asked, 1);
    assert.equal(key_edit(keydown("Enter"), selected), "line_end");
    assert.equal(key_edit(keydown("d", "ctrl"), selected), "end_of_input");
    assert.equal(asked, 1);
});

test("the field's own line breaks and deletions are the reply's edits", () => {
    const cases = [
        ["insertLineBreak", "line_end"],
        ["insertParagraph", "line_end"],
        ["deleteContentBackward", "erase"],
        ["deleteContentForward", "erase_forward"],
        ["insertText", null],
        ["insertFromPaste", null],
        ["deleteWordBackward", null],
    ];
    for (const [input_type, edit] of cases) {
        assert.equal(input_edit(input_type), edit, input_type);
    }
});

// Keys pressed at a prompt, each a keydown or text typed: what the program
// read, and the prompt's row.
function pressed(keys) {
    const screen = new_screen();
    write(screen, "> ");
    const line = new_line();
    const read = [];
    const program = {
        line: (text) => read.push(text),
        end_of_input: () => read.push("end"),
        interrupt: () => read.push("break"),
    };
    for (const key of keys) {
        if (typeof key === "string") {
            type(line, screen, key, program);
        } else {
            edits[key_edit(key, nothing_selected)](line, screen, program);
        }
    }
    return [read, row_text(screen, 0)];
}

test("the keys' edits act on the reply as their names say", () => {
    const [left, right, home, end] = ["ArrowLeft", "ArrowRight", "Home", "End"].map((k) =>
        keydown(k),
    );
    const cases = [
        [["9000", left, left, "5", keydown("Enter")], ["90500\n"], "> 90500"],
        [["12345", home, keydown("Delete"), end, keydown("Backspace")], [], "> 234"],
        [["900", keydown("Escape"), "625", right, keydown("Enter")], ["625\n"], "> 625"],
        [["7", keydown("D", "ctrl"), keydown("d", "ctrl")], ["7", "end"], "> 7"],
        [["123", left, keydown("c", "ctrl")], ["break"], "> 123^C"],
        // As the same characters pasted do.
        [["12", keydown("u", "ctrl"), "9.5", keydown("w", "ctrl"), keydown("j", "ctrl")],
         ["9.\n"], "> 9."],
        [["7", keydown("m", "ctrl")], ["7\n"], "> 7"],
    ];
    for (const [keys, read, row] of cases) {
        assert.deepEqual(pressed(keys), [read, row], JSON.stringify(keys));
    }
});
