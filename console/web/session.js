// The runs of a live screen, from its record (view.js): a run starts on the
// screen (loading, then running), takes the reply's lines as its input and
// shows what the program writes; it ends with its exit status on the status
// line. The screen is closed once, when close() is called or the page takes
// it away, and a run then going on ends as at a break.

import { new_line, reshow, written } from "./line.js";
import { execute, input_queue, text_stream } from "./runner.js";
import { clear_screen, write } from "./screen.js";
import { draw, redraw, say, show_reply } from "./show.js";

// The status of a run stopped by Ctrl-C, or by closing its screen: a shell's
// for a program ended by the interrupt signal.
export const break_status = 130;

// The input of the view's current run, as the reply hands it over (the
// `program` of line.js).
export function run_input(view) {
    const encoder = new TextEncoder();
    return {
        line: (reply) => view.queue.push(encoder.encode(reply)),
        end_of_input: () => view.queue.push_end(),
        interrupt: () => view.queue.halt({ status: break_status }),
    };
}

function finish_run(view, words, status) {
    view.queue = null;
    view.frame.dataset.state = "ended";
    view.status_text.textContent = `${words} `;
    view.status_line.hidden = false;
    view.unsaid += `\n${words}`;
    say(view);
    // Run again takes the keys only from the screen, not from the page.
    if (view.keys.getRootNode().activeElement === view.keys) {
        view.again.focus({ preventScroll: true });
    }
    return status;
}

// The program's console services for one run of `queue`.
function run_io(view, queue) {
    const decode = text_stream();
    return {
        ...queue,
        module_bytes: view.module_bytes,
        // The program waits for a reply: the screen shows what it will read.
        wait: () => {
            reshow(view.line, view.screen);
            draw(view);
            say(view);
            return queue.wait();
        },
        clear: () => {
            clear_screen(view.screen);
            written(view.line);
            redraw(view);
        },
        started: (memory) => {
            view.frame.zembrisk_memory = memory;
            view.frame.dataset.state = "running";
        },
        write: (_, bytes) => {
            const t = decode(bytes);
            view.unsaid += t;
            write(view.screen, t);
            written(view.line);
            redraw(view);
        },
    };
}

export function start_run(view) {
    view.status_line.hidden = true;
    view.frame.dataset.state = "loading";
    view.said.textContent = "Zembrisk is loading.";
    view.line = new_line();
    show_reply(view);
    view.queue = input_queue();
    const io = run_io(view, view.queue);
    view.frame.zembrisk_memory = null;
    view.ended = execute(io).then(
        (status) => finish_run(view, `Zembrisk ended with exit status ${status}.`, status),
        (error) => finish_run(view, `Zembrisk could not run: ${error.message}`, -1),
    );
}

export function close_view(view) {
    if (view.closed) {
        return;
    }
    view.closed = true;
    view.watcher.disconnect();
    view.queue?.halt({ status: break_status });
    view.frame.remove();
    view.status_line.remove();
}
