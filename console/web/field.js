// The reply's field, with no DOM. The field holds the reply as it is, its
// caret where the screen's cursor is, so that a screen reader reads back
// what is typed; a reply too long to be read back (a pasted megabyte) is
// left out of it, as laying it out in the field would take seconds. When
// the field changes by itself (an input method, a correction, a cut), what
// it holds then is the reply: field_change() says how the reply changed.

const longest_mirrored = 10000;

// What the field holds for `line` (line.js), and where its caret is.
export function field_text(line) {
    return line.text.length <= longest_mirrored ? line.text : "";
}

export function field_caret(line) {
    return field_text(line) === "" ? 0 : line.at;
}

// The change from `was`, the field's text with its caret at `caret`, to
// `now`: `was` from `same` up to `end` gave way to `text`. What the two
// share at the start is sought no further than the caret, so a change the
// texts alone leave open ("aa" to "aaa") is taken as made at the caret.
export function field_change(was, now, caret) {
    let same = 0;
    const most = Math.min(now.length, was.length, caret);
    while (same < most && now[same] === was[same]) {
        same += 1;
    }
    let tail = 0;
    while (
        tail < Math.min(now.length, was.length) - same &&
        now[now.length - 1 - tail] === was[was.length - 1 - tail]
    ) {
        tail += 1;
    }
    return { same, end: was.length - tail, text: now.slice(same, now.length - tail) };
}

// Text typed into the field, with `held`, the first half of a character
// beyond the first 65,536 that came before it: what of it is whole, and
// the half that waits for the rest. (Firefox types such a character by
// a key as two inputs, one for each half.)
export function whole_text(held, text) {
    const all = held + text;
    const last = all.charCodeAt(all.length - 1);
    const half = last >= 0xd800 && last <= 0xdbff ? 1 : 0;
    return { text: all.slice(0, all.length - half), held: all.slice(all.length - half) };
}
