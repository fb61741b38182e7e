// A reply typed on a screen after a prompt, for the tests of the line
// editor and the drawing: each key a string of text (typed or pasted,
// as the line discipline takes it) or the name of an editing key.

import {
    erase,
    erase_forward,
    kill,
    move,
    new_line,
    type,
} from "../../../console/web/line.js";
import { new_screen, row_text, write } from "../../../console/web/screen.js";

const named = {
    Left: (l, s) => move(l, s, "left"),
    Right: (l, s) => move(l, s, "right"),
    Home: (l, s) => move(l, s, "home"),
    End: (l, s) => move(l, s, "end"),
    Backspace: erase,
    Delete: erase_forward,
    Escape: kill,
};

// The first prompt, which ends at column 26.
export const size_prompt = "Enter File Size in Bytes: ";

// `read` lists what the program was handed: a line, null for the end of
// the input, "break" for Ctrl-C.
export function typed(keys, prompt = "> ", width = 80) {
    const screen = new_screen(width);
    write(screen, prompt);
    const line = new_line();
    const read = [];
    const program = {
        line: (text) => read.push(text),
        end_of_input: () => read.push(null),
        interrupt: () => read.push("break"),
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
