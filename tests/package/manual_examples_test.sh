#!/usr/bin/env bash
# Runs every example of the manual page and compares what it writes with
# what the page says it writes. An example is a line "$ COMMAND" inside
# .EX/.EE in the EXAMPLES section, followed by the lines it writes
# (standard output and standard error together).
#
# Usage: manual_examples_test.sh PAGE PROGRAM [WORDS...]
#   (the command that runs the program, possibly behind an emulator)
set -u
page=$1
shift

# The page's roff escapes, as a reader sees them.
unescape() { sed -e 's/\\(aq/'"'"'/g' -e 's/\\(dq/"/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'; }

# The lines of the examples: commands and expected lines, in order.
examples=$(awk '/^\.SH /{in_section = ($2 == "EXAMPLES")} in_section && /^\.EX/{shown = 1; next}
    in_section && /^\.EE/{shown = 0; next} in_section && shown' "$page" | unescape)

# `zembrisk` in an example is the program under test; nothing is cleared.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
{
    printf '#!/bin/sh\nexec'
    printf ' %q' "$@"
    printf ' "$@"\n'
} >"$bin/zembrisk"
chmod +x "$bin/zembrisk"
export PATH="$bin:$PATH"
unset TERM

failures=0
count=0
run_example() {
    [ -z "$command" ] && return
    count=$((count + 1))
    local got
    got=$(bash -c "$command" 2>&1)
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

command=""
expected=""
while IFS= read -r line; do
    if [ "${line#\$ }" != "$line" ]; then
        run_example
        command=${line#\$ }
        expected=""
    else
        expected+="${expected:+$'\n'}$line"
    fi
done <<<"$examples"
run_example

if [ "$count" -eq 0 ]; then
    echo "no examples found in $page"
    exit 1
fi
if [ "$failures" -ne 0 ]; then
    echo "$failures of $count examples differ"
    exit 1
fi
echo "all $count examples of the manual agree with the program"
