// The screen model drawn as the nodes of its text, from its runs (layout.js,
// which has no DOM).

import { screen_runs } from "./layout.js";

// A run as a node: text, or a span for a cell of its own (its columns'
// width, the characters held to it and kept apart from the text around
// them for the order of their direction) or for the cursor.
function run_node(document, run) {
    if (run.text !== undefined) {
        return run.text;
    }
    // (The cursor on a character of plain text stays in the text's line.)
    const own = !run.cursor || run.columns === 2 || !/^[ -~]$/u.test(run.cell);
    const span = document.createElement("span");
    span.className = [
        run.cursor ? "zembrisk-cursor" : "",
        run.cursor && run.blank ? "zembrisk-blank" : "",
        own ? "zembrisk-cell" : "",
        run.columns === 2 ? "zembrisk-wide" : "",
    ].filter((name) => name !== "").join(" ");
    span.textContent = run.cell;
    return span;
}

// The screen's rows as nodes: each row without the blanks that end it, the
// cursor's row at least up to the cursor.
export function screen_nodes(document, screen) {
    const out = [];
    screen_runs(screen).forEach((runs, row) => {
        if (row > 0) {
            out.push("\n");
        }
        for (const run of runs) {
            out.push(run_node(document, run));
        }
    });
    return out;
}
