import assert from "node:assert/strict";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { deflateRawSync } from "node:zlib";

// inlined.js with `text` where the build puts the module.
async function with_module_text(text) {
    const source = await readFile(new URL("../../../console/web/inlined.js", import.meta.url),
        "utf8");
    assert.ok(source.includes("@ZEMBRISK_MODULE_DEFLATED@"));
    const folder = await mkdtemp(join(tmpdir(), "zembrisk_inlined_"));
    const path = join(folder, "inlined.mjs");
    await writeFile(path, source.replace("@ZEMBRISK_MODULE_DEFLATED@", text));
    try {
        return await import(path);
    } finally {
        await rm(folder, { recursive: true });
    }
}

const as_the_build_fills_it = (bytes) =>
    Buffer.from(deflateRawSync(bytes, { level: 9 })).toString("base64");

test("the module comes back byte for byte, over many of the stream's pieces", async () => {
    // Enough bytes, and varied enough, that the inflated stream comes in
    // more than one piece; every byte value among them.
    const bytes = new Uint8Array(300000);
    let state = 1;
    for (let i = 0; i < bytes.length; ++i) {
        state = (state * 1103515245 + 12345) >>> 0;
        bytes[i] = i < 256 ? i : state >>> 24;
    }
    const { module_bytes } = await with_module_text(as_the_build_fills_it(bytes));
    assert.deepEqual(await module_bytes(), bytes);
});

test("bytes that are not deflate are an error, not a module", async () => {
    const { module_bytes } = await with_module_text(btoa("not deflate at all"));
    await assert.rejects(module_bytes());
});
