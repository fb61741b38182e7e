#!/usr/bin/env bash
# The dialogue on a real terminal emulator: the program runs in a tmux pane
# of 80 by 25 that is full of other text, the replies are typed with
# send-keys, and the screen is read back with capture-pane.
#
# Usage: terminal_test.sh PRINTER [WORDS...] -- PROGRAM [WORDS...]
#   PRINTER: the command that prints the expected dialogue (print_dialogue)
#   PROGRAM: the command that runs the program
set -u

printer=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    printer+=("$1")
    shift
done
if [ "$#" -eq 0 ]; then
    echo "usage: $0 PRINTER... -- PROGRAM..." >&2
    exit 2
fi
shift
dialogue() { "${printer[@]}" "$@"; }

skipped=77
if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit "$skipped"
fi

work=$(mktemp -d)
socket="zembrisk-terminal-$$"
cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

printf 'set -g status off\nset -g history-limit 0\n' >"$work/tmux.conf"
tmx() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }

# The pane's shell: fills the screen with text, runs the program with what
# follows, and keeps the pane open after it so that the screen can be read.
cat >"$work/pane.sh" <<'PANE'
status_file=$1
output=$2
shift 2
i=1
while [ "$i" -le 40 ]; do
    printf 'filler line %02d: this text must be gone once the dialogue begins\n' "$i"
    i=$((i + 1))
done
printf 'filler without a line end'
if [ "$output" = "-" ]; then
    "$@"
else
    "$@" >"$output"
fi
echo "$?" >"$status_file.tmp"
mv "$status_file.tmp" "$status_file"
exec sleep 600
PANE

failures=0
scenario_failed=no
fail() {
    echo "FAIL [$scenario]: $*"
    failures=$((failures + 1))
    scenario_failed=yes
}

screen() { tmx capture-pane -p -t "$scenario"; }
cursor() { tmx display-message -p -t "$scenario" '#{cursor_x},#{cursor_y}'; }

# Waits until the screen (and the cursor, if given) is as expected; gives up
# after about ten seconds so that a program that hangs fails the test.
wait_for() {
    local expected=$1 expected_cursor=${2:-}
    local tries=0
    # After one wrong screen the rest of the scenario cannot be right either.
    [ "$scenario_failed" = yes ] && return 1
    while [ "$tries" -lt 400 ]; do
        if [ "$(screen)" = "$expected" ] &&
            { [ -z "$expected_cursor" ] || [ "$(cursor)" = "$expected_cursor" ]; }; then
            return 0
        fi
        sleep 0.025
        tries=$((tries + 1))
    done
    fail "the screen did not become as expected (cursor $(cursor), expected ${expected_cursor:-any})"
    diff <(printf '%s\n' "$expected") <(screen) | sed 's/^/    /'
    return 1
}

wait_for_status() {
    local expected=$1 tries=0
    [ "$scenario_failed" = yes ] && return 1
    while [ ! -f "$work/$scenario.status" ] && [ "$tries" -lt 400 ]; do
        sleep 0.025
        tries=$((tries + 1))
    done
    if [ ! -f "$work/$scenario.status" ]; then
        fail "the program did not end"
    elif [ "$(cat "$work/$scenario.status")" != "$expected" ]; then
        fail "exit status $(cat "$work/$scenario.status"), expected $expected"
    fi
}

start() {
    scenario=$1
    scenario_failed=no
    local output=$2
    shift 2
    tmx new-session -d -s "$scenario" -x 80 -y 25 \
        sh "$work/pane.sh" "$work/$scenario.status" "$output" "$@" ||
        fail "tmux cannot start a session"
}

# The screen as 25 rows: the arguments are "row:text" for the rows that are
# not empty.
screen_with() {
    local rows=() row
    for row in $(seq 1 25); do rows[row]=""; done
    local entry
    for entry in "$@"; do
        rows[${entry%%:*}]=${entry#*:}
    done
    local lines=""
    for row in $(seq 1 25); do
        lines+="${rows[row]}"
        [ "$row" -lt 25 ] && lines+=$'\n'
    done
    printf '%s' "$lines"
}

blanks="                         "
title="2:${blanks}$(dialogue title)"
credit="4:${blanks}$(dialogue credit)"
distribution="6:${blanks}$(dialogue distribution)"
# A screen row ends at its last character that is not blank.
size_question=$(dialogue size_question)
size_question=${size_question% }
cps_question=$(dialogue cps_question)
cps_question=${cps_question% }

# --- The whole dialogue; Enter alone first keeps the question waiting.
start dialogue - "$@"
# Cleared, the banner on rows 2, 4 and 6, and the cursor after the first
# prompt's blank on row 10.
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question")" "26,9"
tmx send-keys -t "$scenario" Enter
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question")" "0,10"
tmx send-keys -t "$scenario" 900 Enter
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question" "11:900" \
    "13:$cps_question")" "23,12"
tmx send-keys -t "$scenario" 12 Enter
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question" "11:900" \
    "13:$cps_question 12" "15:$(dialogue result 1.250000 minutes)")" "0,15"
wait_for_status 0

# --- One line answers both questions.
start one_line - "$@"
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question")" "26,9"
tmx send-keys -t "$scenario" "625 1" Enter
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question 625 1" \
    "12:$cps_question" "13:$(dialogue result 10.416667 minutes)")" "0,13"
wait_for_status 0

# --- A reply that converts nothing leaves its text to the second question,
# which fails at once without waiting for another line.
start garbage - "$@"
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question")" "26,9"
tmx send-keys -t "$scenario" abc Enter
wait_for "$(screen_with "$title" "$credit" "$distribution" "10:$size_question abc" \
    "12:$cps_question" "13:$(dialogue fault Domain | sed -n 1p)" \
    "14:$(dialogue fault Domain | sed -n 2p)")" \
    "0,14"
wait_for_status 3

# --- Standard output redirected: the terminal is still cleared, and the
# file holds the dialogue without a single escape sequence.
start redirected "$work/redirected.out" "$@"
wait_for "$(screen_with)" "0,0"
tmx send-keys -t "$scenario" "900 12" Enter
wait_for_status 0
wait_for "$(screen_with "1:900 12")" "0,1"
expected_file="$work/redirected.expected"
dialogue transcript 1.250000 minutes >"$expected_file"
if ! cmp -s "$expected_file" "$work/redirected.out"; then
    fail "the redirected output differs from the dialogue"
    diff <(od -c "$expected_file") <(od -c "$work/redirected.out") | sed 's/^/    /'
fi
if grep -q $'\x1b' "$work/redirected.out"; then
    fail "an escape sequence in the redirected output"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all terminal checks passed"
