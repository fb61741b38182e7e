"""The Linux program on an 80x25 tmux terminal (or 40x25, as the page's
screen in a narrow window), which the page's screen is compared with: keys
sent as a person types them, the rows and the cursor read once they have
settled, and the program's exit status."""

import os
import shutil
import subprocess
import tempfile

from checks import settled, wait_until
from dialogue import SIZE_PROMPT, screen_row

# The keys named in a test's steps, as tmux names them.
NAMED_KEYS = {"Enter": "Enter", "Backspace": "BSpace", "Ctrl-D": "C-d", "Ctrl-C": "C-c"}


class tmux_terminal:
    def __init__(self, program, columns=80):
        self.columns = columns
        self.work = tempfile.mkdtemp(prefix="zembrisk_tmux_")
        self.socket = "zembrisk-web-%d" % os.getpid()
        with open(os.path.join(self.work, "tmux.conf"), "w") as f:
            f.write("set -g status off\nset -g history-limit 0\n")
        self.program = os.path.abspath(program)

    def tmux(self, *words):
        return subprocess.run(["tmux", "-L", self.socket, "-f",
                               os.path.join(self.work, "tmux.conf")] + list(words),
                              capture_output=True, text=True, check=True).stdout

    def start(self, name, delay=0):
        """A new window running the program, after `delay` seconds; with no
        delay, once its first prompt shows. The shell running it outlives
        its break (a trap with a command is reset in the program, so it
        dies of the signal as it would alone) and keeps its status."""
        self.name = name
        self.status_file = os.path.join(self.work, name + ".status")
        self.tmux("new-session", "-d", "-s", name, "-x", str(self.columns), "-y", "25", "sh", "-c",
                  'trap : INT; sleep "$2"; "$0"; echo $? >"$1"; exec sleep 600',
                  self.program, self.status_file, str(delay))
        if delay:
            return True
        return wait_until(lambda: SIZE_PROMPT in
                          self.rows()[screen_row(SIZE_PROMPT, self.columns)])

    def rows(self):
        lines = self.tmux("capture-pane", "-p", "-t", self.name).split("\n")[:25]
        return [line.rstrip() for line in lines] + [""] * (25 - len(lines))

    def cursor(self):
        x, y = self.tmux("display-message", "-p", "-t", self.name,
                         "#{cursor_x},#{cursor_y}").strip().split(",")
        return int(y), int(x)

    def press(self, keys):
        """Each key: text, a name of NAMED_KEYS, or ("paste", text)."""
        for key in keys:
            if isinstance(key, tuple):
                self.tmux("send-keys", "-t", self.name, "-l", key[1])
            elif key in NAMED_KEYS:
                self.tmux("send-keys", "-t", self.name, NAMED_KEYS[key])
            else:
                self.tmux("send-keys", "-t", self.name, "-l", key)

    def screen(self):
        return settled(lambda: (self.rows(), self.cursor()), quiet=0.5)

    def status(self):
        """The program's exit status, once it has ended."""
        def read():
            try:
                with open(self.status_file) as f:
                    return f.read().strip()
            except FileNotFoundError:
                return ""
        return wait_until(read)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.work, ignore_errors=True)
