"""The dialogue's texts as the program's own tests know them (the program
that prints them is named by ZEMBRISK_PRINT_DIALOGUE), and the rows of the
screen they stand on when each reply is typed."""

import os
import subprocess


def dialogue(piece, *words):
    """A piece of the dialogue, as the program's own tests know it."""
    return subprocess.run([os.environ["ZEMBRISK_PRINT_DIALOGUE"], piece] + list(words),
                          capture_output=True, text=True, check=True).stdout


SIZE_PROMPT = dialogue("size_question").rstrip()
CPS_PROMPT = dialogue("cps_question").rstrip()
# 900 bytes at 12 a second.
RESULT_WORDS = ("1.250000", "minutes")
RESULT = dialogue("result", *RESULT_WORDS).strip()
RESULT_VALUE = " ".join(RESULT_WORDS)


def screen_row(line, columns=80):
    """The row (from 0) of the transcript's line that starts with `line`
    on a screen `columns` wide where each reply was typed: its line end is
    a row more after each prompt, and a line longer than the screen wraps
    onto the rows after it."""
    lines = dialogue("transcript", *RESULT_WORDS).split("\n")
    at = next(i for i, text in enumerate(lines) if text.startswith(line))
    prompts = sum(1 for text in lines[:at] if text.startswith((SIZE_PROMPT, CPS_PROMPT)))
    return sum(max(1, -(-len(text) // columns)) for text in lines[:at]) + prompts


PROMPT_ROW = screen_row(SIZE_PROMPT)
CPS_ROW = screen_row(CPS_PROMPT)
RESULT_ROW = screen_row(RESULT)
