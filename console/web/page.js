// Zembrisk's own page: one screen, which takes the keys at load; a click
// anywhere on the page, outside the screen too, gives them back (unless it
// selected text to copy).
import { mount } from "./zembrisk.js";

const session = mount(document.getElementById("zembrisk"), { focus: true });
document.addEventListener("mouseup", () => document.getSelection().isCollapsed && session.focus());
