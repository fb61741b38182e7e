// Zembrisk in a web page: run() runs the program on a given input, mount()
// puts a live screen on an element of the page.
//
//   import { run, mount } from "./zembrisk.js";
//   const { stdout, stderr, status } = await run("900 12\n");
//   mount(document.querySelector("#zembrisk"));

import { execute, input_queue, text_stream } from "./runner.js";
import { module_bytes } from "./source.js";
import { mount_screen } from "./view.js";

const standard_error = 2;

// What a wrong argument is, in a message.
function kind(value) {
    return value === null ? "null" : Array.isArray(value) ? "an array" : typeof value;
}

function options_of(name, options) {
    if (typeof options !== "object" || options === null) {
        throw new TypeError(`zembrisk: ${name}() takes its options as an object, not ${kind(options)}`);
    }
    return options;
}

function as_bytes(input) {
    if (typeof input === "string") {
        return new TextEncoder().encode(input);
    }
    if (input instanceof Uint8Array) {
        return input;
    }
    if (input instanceof ArrayBuffer) {
        return new Uint8Array(input);
    }
    throw new TypeError(
        "zembrisk: run() takes a string, a Uint8Array, an ArrayBuffer or a function that " +
            `gives a promise of one, not ${kind(input)}`,
    );
}

// Runs the program on `input` without a screen: a string (sent as UTF-8),
// a Uint8Array, or a function that is called whenever the program has read
// everything so far and gives a promise of the next piece (a string or a
// Uint8Array; an empty one ends the input). Resolves to what the program
// wrote and its exit status; `options.signal`, an AbortSignal, cancels the
// run, which then rejects with the signal's reason.
export async function run(input, options = {}) {
    const signal = options_of("run", options).signal;
    if (signal !== undefined && !(signal instanceof AbortSignal)) {
        throw new TypeError(`zembrisk: run() takes an AbortSignal as signal, not ${kind(signal)}`);
    }
    signal?.throwIfAborted();
    const queue =
        typeof input === "function"
            ? input_queue(async () => as_bytes(await input()))
            : input_queue();
    if (typeof input !== "function") {
        queue.push(as_bytes(input).slice());
        queue.finish();
    }
    const output = text_stream();
    const error = text_stream();
    let stdout = "";
    let stderr = "";
    const abort = () => queue.halt({ error: signal.reason });
    signal?.addEventListener("abort", abort);
    try {
        const status = await execute({
            ...queue,
            module_bytes,
            clear: () => {},
            started: () => {},
            write: (stream, bytes) => {
                if (stream === standard_error) {
                    stderr += error(bytes);
                } else {
                    stdout += output(bytes);
                }
            },
        });
        return { stdout: stdout + output(), stderr: stderr + error(), status };
    } finally {
        signal?.removeEventListener("abort", abort);
    }
}

// Puts a live screen on `host`, an element of the page (see view.js), its
// module fetched beside this script.
export function mount(host, options = {}) {
    return mount_screen(host, options_of("mount", options), module_bytes);
}
