// One run of the program: a WebAssembly module that imports four console
// services from here (clear the screen, read standard input, write
// standard output or error, exit). A read that finds no byte waiting
// suspends the run (the module was built with binaryen's asyncify) until
// input comes, so the page never blocks. Where the module's bytes come
// from is the caller's: fetched beside zembrisk.js (source.js), carried in
// Zembrisk's own pages (inlined.js), or read from a file.

// asyncify_get_state(): 1 while the calls unwind, 2 while they rewind.
const rewinding = 2;

// The compiled module of each source of bytes.
const compiled = new Map();

// Compiled from the bytes, not the response: a plain file server may not
// send the module as application/wasm. Compiled (and below, instantiated)
// at once rather than in the background: the module is a few tens of
// kilobytes, which compile in a millisecond or two, while each background
// step waits for a turn of the event loop, and the first prompt then
// misses the page's first frame. A load that failed is forgotten, so
// that the next run asks for the module again.
function load(module_bytes) {
    if (!compiled.has(module_bytes)) {
        compiled.set(
            module_bytes,
            module_bytes()
                .then(compile)
                .catch((error) => {
                    compiled.delete(module_bytes);
                    throw error;
                }),
        );
    }
    return compiled.get(module_bytes);
}

// A module the engine finds valid that still does not compile was refused
// by the page's Content-Security-Policy: said so, naming the source it must
// allow, where one engine names another ('unsafe-eval') and the other none.
function compile(bytes) {
    try {
        return new WebAssembly.Module(bytes);
    } catch (error) {
        if (!WebAssembly.validate(bytes)) {
            throw error;
        }
        throw new Error(
            "the page's Content-Security-Policy refused to compile the module: its " +
                "script-src must allow 'wasm-unsafe-eval'",
        );
    }
}

// Input that arrives in pieces. `take(capacity)` gives the bytes that wait
// (an empty array at the end of the input, null when none wait yet),
// `wait()` a promise of more (from `more()`, when given: a function that
// gives a promise of the next piece, an empty one at the end), `push` and
// `push_end` bring them (the end of the input, after what came before it,
// as a terminal's end of file), `finish` says no more will come, `halt`
// ends the run at once ({ status } or { error }), and `halting` is a
// promise of that.
export function input_queue(more = null) {
    const waiting = { pieces: [], offset: 0, ended: false };
    let wake = null;
    let halted = null;
    let on_halt = null;
    const halting = new Promise((resolve) => {
        on_halt = resolve;
    });
    const woken = () =>
        new Promise((resolve) => {
            wake = () => {
                wake = null;
                resolve();
            };
        });
    const accept = (piece) => {
        if (piece.length === 0) {
            waiting.ended = true;
        } else {
            waiting.pieces.push(piece);
        }
    };
    return {
        take: (capacity) => take(waiting, capacity),
        push: (bytes) => {
            waiting.pieces.push(bytes);
            wake?.();
        },
        push_end: () => {
            waiting.pieces.push(null);
            wake?.();
        },
        finish: () => {
            waiting.ended = true;
        },
        halt: (how) => {
            halted ??= how;
            on_halt();
            wake?.();
        },
        halted: () => halted,
        halting,
        wait: () => {
            if (halted !== null) {
                return Promise.resolve();
            }
            return more === null ? woken() : Promise.race([more().then(accept), woken()]);
        },
    };
}

// The next bytes of the input that waits: its pieces (a null for the end
// of the input where it came), how far the first is taken, and whether
// no more will come.
function take(waiting, capacity) {
    const pieces = waiting.pieces;
    while (pieces.length > 0) {
        const piece = pieces[0];
        if (piece === null) {
            pieces.shift();
            return new Uint8Array(0);
        }
        if (waiting.offset < piece.length) {
            const end = Math.min(piece.length, waiting.offset + capacity);
            const bytes = piece.subarray(waiting.offset, end);
            waiting.offset = end;
            return bytes;
        }
        pieces.shift();
        waiting.offset = 0;
    }
    return waiting.ended ? new Uint8Array(0) : null;
}

// The services the module imports, for `run`: its exports, the resume
// area and the exit status. exit() throws the run's record, to end the
// run from within the module's calls.
function console_services(io, run) {
    return {
        clear: () => io.clear(),
        read: (at, capacity) => {
            if (run.exports.asyncify_get_state() === rewinding) {
                run.exports.asyncify_stop_rewind();
            }
            const bytes = io.take(capacity);
            if (bytes === null) {
                run.exports.asyncify_start_unwind(run.area);
                return 0;
            }
            new Uint8Array(run.exports.memory.buffer, at, bytes.length).set(bytes);
            return bytes.length;
        },
        write: (stream, at, length) =>
            io.write(stream, new Uint8Array(run.exports.memory.buffer, at, length)),
        exit: (code) => {
            run.status = code;
            throw run;
        },
    };
}

// Runs the program to its exit status. `io` is an input queue with the
// output's services beside it: `write(stream, bytes)`, `clear()` and
// `started(memory)`, called once the module's memory exists; and
// `module_bytes()`, a promise of the module's bytes, asked for once.
export async function execute(io) {
    // A run halted while the module loads ends then, not once it has come.
    const module = await Promise.race([load(io.module_bytes), io.halting]);
    const stopped = () => {
        const halted = io.halted();
        if (halted?.error !== undefined) {
            throw halted.error;
        }
        return halted?.status;
    };
    if (stopped() !== undefined) {
        return stopped();
    }
    const run = { exports: null, area: 0, status: 0 };
    const instance = new WebAssembly.Instance(module, { zembrisk: console_services(io, run) });
    const exports = instance.exports;
    run.exports = exports;
    run.area = exports.resume_area();
    io.started(exports.memory);
    for (;;) {
        try {
            exports.start();
        } catch (e) {
            if (e === run) {
                return run.status;
            }
            throw e;
        }
        // start() came back: a read has suspended the run.
        exports.asyncify_stop_unwind();
        await io.wait();
        if (stopped() !== undefined) {
            return stopped();
        }
        exports.asyncify_start_rewind(run.area);
    }
}

// A decoder of one stream of UTF-8 output, piece by piece: a character
// split between two writes comes out whole. Called with no bytes, it gives
// what is left at the end.
export function text_stream() {
    const decoder = new TextDecoder();
    return (bytes) =>
        bytes === undefined ? decoder.decode() : decoder.decode(bytes, { stream: true });
}
