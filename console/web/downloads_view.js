// The release's downloads on Zembrisk's own site: the table of
// index.html's #downloads section filled from downloads.js's reading of
// downloads.json, each checksum with a button that copies it whole, and a
// note in its place when the page is offline. A site with no list (the
// site alone, not a release folder) shows no section.

import { grouped, listed, name_pieces, size_text } from "./downloads.js";

function cell(row, tag, text) {
    const c = document.createElement(tag);
    c.textContent = text;
    row.append(c);
    return c;
}

// The name as a link, breaking across lines only between its words.
function file_link(file) {
    const link = document.createElement("a");
    link.href = `./${file}`;
    for (const piece of name_pieces(file)) {
        link.append(piece, document.createElement("wbr"));
    }
    link.lastChild.remove();
    return link;
}

// Copies the checksum whole, however little of it the table shows, and
// says so. (Where the page has no clipboard, a page not served securely,
// there is no button: SHA256SUMS has every checksum whole.)
function checksum(section, row, d) {
    const c = cell(row, "td", "");
    c.className = "sha256";
    c.append(Object.assign(document.createElement("code"), { textContent: d.sha256 }));
    if (!navigator.clipboard) {
        return;
    }
    const button = Object.assign(document.createElement("button"), {
        type: "button",
        textContent: "Copy",
    });
    button.setAttribute("aria-label", `Copy the SHA-256 of ${d.file}`);
    button.addEventListener("click", () =>
        navigator.clipboard.writeText(d.sha256).then(
            () => say(section, `Copied the SHA-256 of ${d.file}.`),
            () => say(section, "The browser refused the copy."),
        ),
    );
    c.append(button);
}

const say = (section, words) => {
    section.querySelector(".downloads-said").textContent = words;
};

function show(section, list) {
    const { rows, signed } = listed(list);
    const body = section.querySelector("tbody");
    for (const d of rows) {
        const row = document.createElement("tr");
        cell(row, "th", d.platform).scope = "row";
        cell(row, "td", "").append(file_link(d.file));
        cell(row, "td", size_text(d.size)).title = `${grouped(d.size)} bytes`;
        checksum(section, row, d);
        body.append(row);
    }
    for (const words of section.querySelectorAll(".downloads-signed")) {
        words.hidden = !signed;
    }
    section.hidden = rows.length === 0;
}

// Offline, the site's service worker answers the list with no content
// (204), where the browser would log a failed fetch as an error; a page the
// worker does not serve yet (a first visit) sees the fetch fail.
function offline(section) {
    section.querySelector(".downloads-offline").hidden = false;
    section.querySelector(".downloads-list").hidden = true;
    section.hidden = false;
}

export async function list_downloads() {
    const section = document.getElementById("downloads");
    let response;
    try {
        response = await fetch("downloads.json", { cache: "no-cache" });
    } catch {
        offline(section);
        return;
    }
    if (response.status === 204) {
        offline(section);
        return;
    }
    if (!response.ok) {
        return;
    }
    try {
        show(section, await response.json());
    } catch {
        // Not a list: the section stays hidden.
    }
}
