// The keys a screen acts on itself, with no DOM: a table of a keydown's key,
// the modifiers it needs and the edit it makes to the reply (line.js), and
// one of the edits the field is asked for (beforeinput) that are made to
// the reply instead. Every other key is left to the field, where what it
// types arrives as text; so is every key while an input method composes.

import { end_of_input, erase, erase_forward, interrupt, kill, move, type } from "./line.js";

// Each edit takes the reply, the screen and the run's input (the `program`
// of line.js).
export const edits = {
    line_end: (line, screen, program) => type(line, screen, "\n", program),
    erase: (line, screen) => erase(line, screen),
    erase_forward: (line, screen) => erase_forward(line, screen),
    left: (line, screen) => move(line, screen, "left"),
    right: (line, screen) => move(line, screen, "right"),
    home: (line, screen) => move(line, screen, "home"),
    end: (line, screen) => move(line, screen, "end"),
    kill: (line, screen) => kill(line, screen),
    erase_word: (line, screen, program) => type(line, screen, "\x17", program),
    end_of_input: (line, screen, program) => end_of_input(line, screen, program),
    interrupt: (line, screen, program) => {
        interrupt(line, screen);
        program.interrupt();
    },
};

// The key (a letter in lower case, so that Caps Lock or Shift changes
// nothing), the modifiers: "any", "none" (no Ctrl, Alt or Meta; Shift is
// free) or "ctrl" (Ctrl without Alt or Meta), and the edit.
const key_table = [
    ["Enter", "any", "line_end"],
    ["Backspace", "any", "erase"],
    ["Delete", "none", "erase_forward"],
    ["ArrowLeft", "none", "left"],
    ["ArrowRight", "none", "right"],
    ["Home", "none", "home"],
    ["End", "none", "end"],
    ["Escape", "none", "kill"],
    ["d", "ctrl", "end_of_input"],
    ["z", "ctrl", "end_of_input"],
    // A terminal's line discipline's keys, for which a browser types no
    // character: they act as the characters they send do, typed or pasted.
    // (Most browsers keep Ctrl-W, which closes the tab, from a page.)
    ["u", "ctrl", "kill"],
    ["w", "ctrl", "erase_word"],
    ["j", "ctrl", "line_end"],
    ["m", "ctrl", "line_end"],
    // With text selected, Ctrl-C copies it; without, it breaks the run.
    ["c", "ctrl", "interrupt"],
];

// The name of the edit (a key of `edits`) that the keydown `event` makes,
// or null for a key left to the field. `selected()` says whether text is
// selected, asked only for Ctrl-C.
export function key_edit(event, selected) {
    // While an input method composes, Enter and Backspace are its own
    // (keyCode 229: Safari ends the composition before the Enter).
    if (event.isComposing || event.keyCode === 229) {
        return null;
    }
    const other = event.altKey || event.metaKey;
    const held = { any: true, none: !event.ctrlKey && !other, ctrl: event.ctrlKey && !other };
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const row = key_table.find(([name, modifiers]) => name === key && held[modifiers]);
    if (row === undefined || (row[2] === "interrupt" && selected())) {
        return null;
    }
    return row[2];
}

// The edit made for a field's input of the type `input_type` (an
// InputEvent's inputType), or null; text typed into the field is typed
// into the reply as it comes.
const input_table = {
    insertLineBreak: "line_end",
    insertParagraph: "line_end",
    deleteContentBackward: "erase",
    deleteContentForward: "erase_forward",
};

export function input_edit(input_type) {
    return input_table[input_type] ?? null;
}
