// How deep the module's stack goes, on the runs that go deepest.
//
//   node stack_depth.mjs MODULE STACK_SIZE RUNS_FOLDER REPLIES_FOLDER
//
// The module is linked with its stack first in memory, from STACK_SIZE down
// to 0, and a run that outgrew it would trap. Each run starts on a stack
// filled with one byte value, then on one filled with another: the lowest
// byte that differs from its filling in either run is the deepest the stack
// went. Every file of RUNS_FOLDER is a whole standard input, every file of
// REPLIES_FOLDER a first reply (answered by a rate of 1): the fuzz targets'
// seeds, which hold the longest exact conversion and every kind of fault.
// Fails when a run leaves less than a quarter of the stack unused, so that
// growth shows here before a run traps.

import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const [module_path, stack_argument, runs_folder, replies_folder] = process.argv.slice(2);
if (replies_folder === undefined) {
    console.error("usage: stack_depth.mjs MODULE STACK_SIZE RUNS_FOLDER REPLIES_FOLDER");
    process.exit(2);
}
const stack_size = Number(stack_argument);
const module = new WebAssembly.Module(readFileSync(module_path));

// Runs the program on `input` with the stack filled with `filling`, and
// gives how many bytes of the stack it wrote to, from its top.
function stack_used(input, filling) {
    let exports = null;
    let taken = 0;
    const exited = {};
    const instance = new WebAssembly.Instance(module, {
        zembrisk: {
            clear: () => {},
            read: (at, capacity) => {
                const bytes = input.subarray(taken, taken + capacity);
                new Uint8Array(exports.memory.buffer, at, bytes.length).set(bytes);
                taken += bytes.length;
                return bytes.length;
            },
            write: () => {},
            exit: () => {
                throw exited;
            },
        },
    });
    exports = instance.exports;
    const memory = new Uint8Array(exports.memory.buffer);
    memory.fill(filling, 0, stack_size);
    try {
        exports.start();
    } catch (error) {
        if (error !== exited) {
            throw error;
        }
    }
    let lowest = 0;
    while (lowest < stack_size && memory[lowest] === filling) {
        ++lowest;
    }
    return stack_size - lowest;
}

const cases = [];
for (const name of readdirSync(runs_folder).sort()) {
    cases.push({ name, input: readFileSync(join(runs_folder, name)) });
}
for (const name of readdirSync(replies_folder).sort()) {
    const reply = readFileSync(join(replies_folder, name));
    cases.push({ name: `${name} at 1 CPS`, input: Buffer.concat([reply, Buffer.from(" 1\n")]) });
}

let deepest = { name: "", used: 0 };
for (const run of cases) {
    const used = Math.max(stack_used(run.input, 0x00), stack_used(run.input, 0xff));
    if (used > deepest.used) {
        deepest = { name: run.name, used };
    }
}
console.log(
    `${cases.length} runs: the deepest, ${deepest.name}, uses ${deepest.used} of the ` +
        `${stack_size} bytes of the stack`,
);
if (deepest.used === 0) {
    console.error("no run wrote to the stack: it is not where the module keeps it");
    process.exit(1);
}
if (deepest.used > (stack_size * 3) / 4) {
    console.error("less than a quarter of the stack stays unused: make it larger");
    process.exit(1);
}
