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

// Copies the checksum whole, however little of it the table shows; where
// the clipboard is not open to the page, the checksum is selected instead,
// to be copied as any text is.
async function copy(section, code, file) {
    const said = section.querySelector(".downloads-said");
    try {
        await navigator.clipboard.writeText(code.textContent);
        said.textContent = `Copied the SHA-256 of ${file}.`;
    } catch {
        document.getSelection().selectAllChildren(code);
        said.textContent = `The SHA-256 of ${file} is selected, to copy.`;
    }
}

function checksum(section, row, d) {
    const c = cell(row, "td", "");
    c.className = "sha256";
    const code = Object.assign(document.createElement("code"), { textContent: d.sha256 });
    const button = Object.assign(document.createElement("button"), {
        type: "button",
        textContent: "Copy",
    });
    button.setAttribute("aria-label", `Copy the SHA-256 of ${d.file}`);
    button.addEventListener("click", () => copy(section, code, d.file));
    c.append(code, button);
}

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
