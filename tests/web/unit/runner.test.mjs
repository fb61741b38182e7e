import assert from "node:assert/strict";
import { test } from "node:test";

import { input_queue, text_stream } from "../../../console/web/runner.js";

const bytes = (text) => new TextEncoder().encode(text);
const text = (array) => (array === null ? null : new TextDecoder().decode(array));

test("input is taken as it came, at most the capacity at a time, then its end", () => {
    const queue = input_queue();
    assert.equal(queue.take(4), null);
    queue.push(bytes("900\n12"));
    queue.push_end();
    queue.push(bytes("x"));
    assert.deepEqual([4, 4, 4, 4].map((n) => text(queue.take(n))), ["900\n", "12", "", "x"]);
    assert.equal(queue.take(4), null);
    queue.finish();
    assert.equal(text(queue.take(4)), "");
});

test("a halt wakes a wait, also one on input that never comes", async () => {
    const queue = input_queue(() => new Promise(() => {}));
    const waited = queue.wait();
    queue.halt({ status: 130 });
    queue.halt({ status: 1 });
    await waited;
    assert.deepEqual(queue.halted(), { status: 130 });
    await queue.wait();
});

test("a wait on given input takes its next piece, an empty one as the end", async () => {
    const pieces = [bytes("12"), new Uint8Array(0)];
    const queue = input_queue(async () => pieces.shift());
    await queue.wait();
    assert.equal(text(queue.take(8)), "12");
    assert.equal(queue.take(8), null);
    await queue.wait();
    assert.equal(text(queue.take(8)), "");
});

test("output is decoded as one stream: a character split between writes comes whole", () => {
    const decode = text_stream();
    const all = bytes("é中\u{1f600}");
    let got = "";
    for (let at = 0; at < all.length; ++at) {
        got += decode(all.subarray(at, at + 1));
    }
    assert.equal(got + decode(), "é中\u{1f600}");
    const cut = text_stream();
    assert.equal(cut(all.subarray(0, 1)) + cut(), "\ufffd");
});
