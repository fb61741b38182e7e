// The runs of a live screen, from its record (view.js): a run starts on the
// screen (loading, then running), takes the reply's lines as its input and
// shows what the program writes; it ends with its exit status on the status
// line. The screen is closed once, when close() is called or the page takes
// it away, and a run then going on ends as at a break.

import { insert, new_line, reshow, take_line, written } from "./line.js";
import { execute, input_queue, text_stream } from "./runner.js";
import { clear_screen, write } from "./screen.js";
import { draw, last_line, redraw, say, show_reply } from "./show.js";

// The status of a run stopped by Ctrl-C, or by closing its screen: a shell's
// for a program ended by the interrupt signal.
export const break_status = 130;

// The input of the view's current run, as the reply hands it over (the
// `program` of line.js). A reply handed over before the program started
// was drawn on a screen that its start then cleared: it is drawn again
// when the program reads it, after the prompt that asks for it, as it
// would have been typed there.
export function run_input(view) {
    const encoder = new TextEncoder();
    return {
        line: (reply) => {
            const bytes = encoder.encode(reply);
            if (view.frame.dataset.state === "loading") {
                view.ahead.push({ reply, at: view.handed });
            }
            view.handed += bytes.length;
            view.queue.push(bytes);
        },
        end_of_input: () => view.queue.push_end(),
        interrupt: () => view.queue.halt({ status: break_status }),
    };
}

// The program reads the input up to `view.read`: the replies typed ahead
// of its start that it reaches are drawn now, where it reads them.
function drawn_as_read(view) {
    while (view.ahead.length > 0 && view.ahead[0].at < view.read) {
        const { reply } = view.ahead.shift();
        const echo = new_line();
        insert(echo, view.screen, reply.replace(/\n$/u, ""));
        if (reply.endsWith("\n")) {
            take_line(echo, view.screen);
        }
    }
}

function finish_run(view, words, status) {
    view.queue = null;
    // A prompt the build wrote into the page, or one typed ahead of, goes
    // with a run that could not start: nothing would answer it.
    if (view.frame.dataset.state === "loading") {
        clear_screen(view.screen);
        draw(view);
    }
    view.frame.dataset.state = "ended";
    view.status_text.textContent = `${words} `;
    view.status_line.hidden = false;
    view.unsaid += `\n${words}`;
    say(view);
    // The field is out of reach until the next run: nothing would read it.
    // Run again takes the keys only from the screen, not from the page,
    // and is scrolled into view with them (on a phone on its side, the
    // status line may be below the window).
    const had_keys = view.keys.getRootNode().activeElement === view.keys;
    view.question.textContent = "";
    view.keys.disabled = true;
    if (had_keys) {
        view.again.focus();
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
            view.question.textContent = last_line(view.output).trim();
            say(view);
            return queue.wait();
        },
        take: (capacity) => {
            const bytes = queue.take(capacity);
            if (bytes !== null && view.ahead.length > 0) {
                view.read += bytes.length;
                drawn_as_read(view);
                redraw(view);
            }
            return bytes;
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
            view.output = last_line(view.output + t);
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
    view.ahead = [];
    view.handed = 0;
    view.read = 0;
    view.output = "";
    view.keys.disabled = false;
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
