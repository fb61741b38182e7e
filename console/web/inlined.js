// The module itself, for a page that carries it: the build fills in its
// bytes, raw deflate in base64 (less than half the base64 of the bytes
// themselves, which is what the page has to parse), and puts this in the
// place of source.js. Inflated by the browser's own DecompressionStream,
// whose steps are all promise reactions: the run still starts before the
// page's first frame.
const inlined_module = "@ZEMBRISK_MODULE_DEFLATED@";

function from_base64(text) {
    if (typeof Uint8Array.fromBase64 === "function") {
        return Uint8Array.fromBase64(text);
    }
    const letters = atob(text);
    const bytes = new Uint8Array(letters.length);
    for (let i = 0; i < letters.length; ++i) {
        bytes[i] = letters.charCodeAt(i);
    }
    return bytes;
}

export async function module_bytes() {
    const inflate = new DecompressionStream("deflate-raw");
    const writer = inflate.writable.getWriter();
    // A fault in the bytes rejects these and the reads below alike: the
    // reads report it.
    writer.write(from_base64(inlined_module)).catch(() => {});
    writer.close().catch(() => {});
    // Read here rather than by new Response(...).arrayBuffer(), which in
    // Firefox waits for a task of its own and puts the first prompt about
    // 13 ms later.
    const reader = inflate.readable.getReader();
    const pieces = [];
    let length = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done) {
            break;
        }
        pieces.push(value);
        length += value.length;
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const piece of pieces) {
        bytes.set(piece, at);
        at += piece.length;
    }
    return bytes;
}
