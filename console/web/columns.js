// How many columns a screen has: 80, or 40 (as DOS's own 40-column mode)
// where the page's style asks for them through the custom property
// --zembrisk-columns. Zembrisk's own page asks for 40 in a window too
// narrow for 80 at a legible size (page.css holds that rule); a page that
// embeds the screen may set it too. A run keeps the count it started
// with; the next run takes the one asked for then.

export const column_counts = [80, 40];

export function chosen_columns(element) {
    const style = element.ownerDocument.defaultView.getComputedStyle(element);
    const asked = Number(style.getPropertyValue("--zembrisk-columns"));
    return column_counts.includes(asked) ? asked : column_counts[0];
}
