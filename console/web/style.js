// The screen's style sheet, adopted once per document or shadow root (and
// carried by Zembrisk's own pages in their HTML, for the screen the build
// wrote there).
//
// The screen's type is the browser's monospace size (set on the frame: a
// size computed on the screen itself would lose it), smaller on a narrow
// window so that the 80 columns fit beside the page's margins: a column of
// a monospace font is about 0.6em wide, the screen with its padding under
// 50em. The keys' field has 16px type: a phone zooms into a field with
// less. A blinking cursor says the keys go to the screen, a hollow one that
// they go elsewhere. The cursor is a box exactly its cell (one column wide,
// one line high, the character in it), whatever the font's own height, the
// line height or the letter spacing: what is drawn on it never widens the
// row or reaches the rows beside it. A character other than plain ASCII is
// held to its cells (two for a wide one), whatever its font, and kept apart
// from the text around it, so that a right-to-left letter or a direction
// mark cannot reorder the row: a terminal shows it as it was typed. Rows
// carry no blanks past their end: a hidden row as wide as the screen keeps
// its width, and the screen is 25 rows high, its last row empty or not.
// Forced colours take away backgrounds and shadows: the screen keeps an
// edge (a transparent border is drawn in the system's text colour), and
// the cursor keeps its shadow in the system's colours by opting out of
// the forcing (a border inside its cell would be painted over by the
// backdrop forced colours put behind text, in a font taller than a row).
export const style = `
.zembrisk { position: relative; display: inline-block; font: 1em/1.25 monospace; }
.zembrisk-screen { margin: 0; padding: 0.5em; background: #000; color: #aaa;
  font-size: min(1em, calc((100vw - 1rem) / 50)); white-space: pre; position: relative;
  min-height: 25lh; }
.zembrisk-screen::before { display: block; height: 0; visibility: hidden;
  content: "${" ".repeat(80)}"; }
.zembrisk-screen[data-columns="40"]::before { content: "${" ".repeat(40)}"; }
.zembrisk-cursor { display: inline-block; vertical-align: top; height: 1lh; box-sizing: border-box;
  box-shadow: inset 0 -0.15em #aaa; animation: zembrisk-blink 1s step-end infinite; }
.zembrisk:not(:focus-within) .zembrisk-cursor { box-shadow: inset 0 0 0 1px #aaa;
  animation: none; }
@media (prefers-reduced-motion: reduce) { .zembrisk-cursor { animation: none; } }
@keyframes zembrisk-blink { 50% { box-shadow: none; } }
.zembrisk-blank { user-select: none; }
.zembrisk-cell { display: inline-block; width: 1ch; height: 1lh; vertical-align: top;
  unicode-bidi: isolate; }
.zembrisk-wide { width: 2ch; }
.zembrisk-keys { position: absolute; left: 0; top: 0; width: 1px; height: 1px;
  font-size: 16px; opacity: 0; border: 0; padding: 0; resize: none; overflow: hidden; }
.zembrisk-said { position: absolute; width: 1px; height: 1px; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; }
.zembrisk-status { margin: 0.5em 0; }
.zembrisk-status[hidden] { display: none; }
@media (forced-colors: active) {
  .zembrisk-screen { border: 1px solid transparent; }
  .zembrisk-cursor { forced-color-adjust: none; color: CanvasText; background: Canvas;
    box-shadow: inset 0 -0.15em CanvasText; }
  .zembrisk:not(:focus-within) .zembrisk-cursor { box-shadow: inset 0 0 0 1px CanvasText; }
}
`;
