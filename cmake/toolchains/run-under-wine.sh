#!/bin/sh
# Runs a Windows program under wine in a wine prefix of the build's own, so
# the tests never touch the user's ~/.wine and need no display.
#
# Usage: run-under-wine.sh PREFIX PROGRAM [ARGUMENT...]
#   WINEARCH=win32 in the environment makes (and needs) a 32-bit prefix, as
#   on a 32-bit Windows; the prefix is 64-bit otherwise.
#
# The tests, and the test discovery at build time, start many short programs
# at once. So the slow first start (wineboot creating the prefix) happens
# once, under a lock, while the others wait; and a wine server is kept alive
# between programs, which saves each of them half a second.
#
# The program's standard input is passed on; its standard output and error
# come out after it has ended, each whole, with its exit status.
#
# Now and then (about one start in a thousand here) wine fails to start a
# process at all: the page every Windows process shares at a fixed address
# cannot be mapped there, wine says "wine: failed to map the shared user
# data" on its virtual memory channel and ends with status 1 before any of
# the program has run or read its input (writing nothing, or its own
# "Application could not be started" to standard output). That failure
# alone, recognised by wine's own messages, is logged in PREFIX.restarts and
# the program started again; every other failure is the program's.
set -eu

prefix=$1
shift

export WINEPREFIX="$prefix"
export WINEARCH="${WINEARCH:-win64}"
# Quiet, but for errors of the virtual memory channel, which names the
# start failure above.
export WINEDEBUG=-all,err+virtual
# No mono or gecko installer at boot: console programs need neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -e "$prefix/.booted" ]; then
        wineboot --init </dev/null >/dev/null 2>&1 9>&-
        wineserver --wait 9>&-
        touch "$prefix/.booted"
    fi
    # A new server starts wine's background services with the first program
    # it runs, and they inherit that program's streams: a caller reading
    # them to the end (ctest, the test discovery) would wait as long as the
    # server lives. So they are started here, on streams of their own. With
    # a server already running this does nothing; an idle one leaves by
    # itself 15 seconds after its last program.
    if wineserver --persistent=15 </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
) 9>"$prefix.lock"

# Whatever the wine side leaves running must not hold the caller's streams
# either, so the program writes to files of its own, passed on once it has
# ended.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
# In the background so that a time limit stopping this script stops the
# program too; its standard input stays this script's, if it has one.
if true 2>/dev/null 3<&0; then
    exec 3<&0
else
    exec 3</dev/null
fi
# Exported, so that a test starting programs itself under this wine knows
# the failure too.
start_failure='wine: failed to map the shared user data'
start_refusal='Application could not be started'
export ZEMBRISK_WINE_START_FAILURE="$start_failure"
attempts=5
attempt=1
while :; do
    wine "$@" <&3 >"$output" 2>"$errors" 3<&- &
    program=$!
    trap 'kill "$program" 2>/dev/null; exit 129' HUP INT TERM
    status=0
    wait "$program" || status=$?
    if [ "$status" -ne 1 ] || [ "$attempt" -ge "$attempts" ] ||
        ! grep -q -F "$start_failure" "$errors"; then
        break
    fi
    if [ -s "$output" ] && ! head -c "${#start_refusal}" "$output" | grep -q -x -F "$start_refusal"; then
        break
    fi
    {
        printf '%s: attempt %d of %s did not start: ' "$(date -u +%FT%TZ)" "$attempt" "$1"
        grep -F "$start_failure" "$errors"
    } >>"$prefix.restarts"
    attempt=$((attempt + 1))
done
cat "$output"
cat "$errors" >&2
exit "$status"
