// The elements of a live screen: the screen's text, the field that takes
// the keys, the question the field is asked, the live region that
// announces what the program says, and the status line with its Run again
// button; and the screen's style sheet, adopted once per document or
// shadow root. Made when the screen is mounted, or taken over from the
// page when the build wrote the program's first screen into it.

import { style } from "./style.js";

// Once per document or shadow root: a screen mounted in a shadow tree sees
// only the sheets adopted there.
function add_style(host) {
    const root = host.getRootNode();
    const target = "adoptedStyleSheets" in root ? root : host.ownerDocument;
    if (target.zembrisk_styled) {
        return;
    }
    target.zembrisk_styled = true;
    const sheet = new host.ownerDocument.defaultView.CSSStyleSheet();
    sheet.replaceSync(style);
    target.adoptedStyleSheets = [...target.adoptedStyleSheets, sheet];
}

function element(document, tag, class_name, parent) {
    const e = document.createElement(tag);
    e.className = class_name;
    parent.append(e);
    return e;
}

export function not_an_element(host) {
    const got =
        typeof host === "string"
            ? `the string ${JSON.stringify(host)} (to mount on the element it selects, ` +
              `pass document.querySelector(${JSON.stringify(host)}))`
            : host === null || host === undefined
              ? String(host)
              : `a ${Object.prototype.toString.call(host).slice(8, -1)}`;
    return new TypeError(`zembrisk: mount() takes an element of the page, not ${got}`);
}

// The screen's text for a screen `columns` wide: a named region, so that a
// screen reader reads the screen as text and finds it among the page's
// landmarks (the prompts and results are announced by the live region).
export function screen_text(document, frame, columns) {
    const text = element(document, "pre", "zembrisk-screen", frame);
    text.setAttribute("role", "region");
    text.setAttribute("aria-label", "Zembrisk screen");
    text.dataset.columns = String(columns);
    return text;
}

// The question's element is named by the field, so each needs a name of
// its own in its document.
let questions = 0;

// The elements but the screen's text, put on `host`: the frame (class
// "zembrisk") with the keys' field, the question and the live region in
// it, and the status line after it, hidden until a run ends. `document`
// need only make elements (the build writes these into the page).
export function made_elements(document, host, name = `zembrisk-question-${(questions += 1)}`) {
    const frame = element(document, "div", "zembrisk", host);
    // The reply being typed stays in its field, where a screen reader
    // reads it back; the field describes itself with the question.
    const keys = element(document, "textarea", "zembrisk-keys", frame);
    keys.setAttribute("aria-label", "Reply to Zembrisk");
    keys.setAttribute("aria-describedby", name);
    for (const [attribute, value] of [
        ["autocomplete", "off"],
        ["autocorrect", "off"],
        ["autocapitalize", "off"],
        ["spellcheck", "false"],
        ["inputmode", "text"],
        ["enterkeyhint", "enter"],
    ]) {
        keys.setAttribute(attribute, value);
    }
    const question = element(document, "span", "zembrisk-question", frame);
    question.id = name;
    question.hidden = true;
    const said = element(document, "div", "zembrisk-said", frame);
    said.setAttribute("aria-live", "polite");
    const status_line = element(document, "p", "zembrisk-status", host);
    const status_text = element(document, "span", "", status_line);
    const again = element(document, "button", "", status_line);
    again.type = "button";
    again.textContent = "Run again";
    status_line.hidden = true;
    return { frame, keys, question, said, status_line, status_text, again };
}

// The elements the build wrote into `host`, or null. Of its screens (one
// for each column count the page may choose) the one `columns` wide stays.
function written_elements(host, frame, columns) {
    const screens = [...frame.querySelectorAll(".zembrisk-screen")];
    const text = screens.find((screen) => screen.dataset.columns === String(columns));
    const status_line = host.querySelector(":scope > .zembrisk-status");
    if (text === undefined || status_line === null) {
        frame.remove();
        status_line?.remove();
        return null;
    }
    for (const screen of screens) {
        if (screen !== text) {
            screen.remove();
        }
    }
    const found = (name) => frame.querySelector(`.zembrisk-${name}`);
    return {
        frame,
        text,
        keys: found("keys"),
        question: found("question"),
        said: found("said"),
        status_line,
        status_text: status_line.querySelector("span"),
        again: status_line.querySelector("button"),
    };
}

// The screen's elements on `host`, for a screen as many columns wide as
// `columns(element)` says for the element it will be in: those the build
// wrote there (`written` true), or new ones.
export function screen_elements(host, columns) {
    const document = host.ownerDocument;
    const frame = host.querySelector(":scope > .zembrisk[data-state=written]");
    // A page with a written screen carries the style sheet too.
    if (frame === null) {
        add_style(host);
    } else {
        const count = columns(frame);
        const written = written_elements(host, frame, count);
        if (written !== null) {
            return { document, written: true, columns: count, ...written };
        }
    }
    const count = columns(host);
    const made = made_elements(document, host);
    const text = screen_text(document, made.frame, count);
    made.frame.prepend(text);
    return { document, written: false, columns: count, text, ...made };
}
