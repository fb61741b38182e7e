// The elements of a live screen, made once when it is mounted: the
// screen's text, the field that takes the keys, the live region that
// announces what the program says, and the status line with its Run again
// button; and the screen's style sheet, adopted once per document or
// shadow root.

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

// The screen's elements, put on `host`: the frame (class "zembrisk") with
// the screen's text, the keys' field and the live region in it, and the
// status line after it, hidden until a run ends.
export function screen_elements(host) {
    const document = host.ownerDocument;
    add_style(host);
    const frame = element(document, "div", "zembrisk", host);
    const text = element(document, "pre", "zembrisk-screen", frame);
    // A named region: a screen reader reads the screen as text, and finds it
    // among the page's landmarks; the prompts and results are announced by
    // the live region below.
    text.setAttribute("role", "region");
    text.setAttribute("aria-label", "Zembrisk screen");
    // The reply being typed stays in its field, where a screen reader
    // reads it back.
    const keys = element(document, "textarea", "zembrisk-keys", frame);
    keys.setAttribute("aria-label", "Reply to Zembrisk");
    for (const [name, value] of [
        ["autocomplete", "off"],
        ["autocorrect", "off"],
        ["autocapitalize", "off"],
        ["spellcheck", "false"],
        ["inputmode", "text"],
        ["enterkeyhint", "enter"],
    ]) {
        keys.setAttribute(name, value);
    }
    const said = element(document, "div", "zembrisk-said", frame);
    said.setAttribute("aria-live", "polite");
    const status_line = element(document, "p", "zembrisk-status", host);
    const status_text = element(document, "span", "", status_line);
    const again = element(document, "button", "", status_line);
    again.type = "button";
    again.textContent = "Run again";
    status_line.hidden = true;
    return { document, frame, text, keys, said, status_line, status_text, again };
}
