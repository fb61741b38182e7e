#!/usr/bin/env bash
# Whole-run costs of zembrisk against plain baselines:
#   (a) instructions of the example run (900 bytes at 12 CPS) against a
#       minimal C program holding the same dialogue through stdio;
#   (b) time to take a reply of 100 million digits, from the file and through
#       a pipe, against cat reading the same file the same way, and the peak
#       memory that takes beyond a short run's.
# Prints the figures; exits non-zero when a bound is broken.
#
#   bash bench/program_bench.sh
#
# ZEMBRISK_BENCH_BUILD picks the build folder (default build/program-bench,
# a folder of its own: another configuration in it would be thrown away), CC
# and CXX the compilers (default gcc and g++).
set -euo pipefail
export LC_ALL=C

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZEMBRISK_BENCH_BUILD:-$repo/build/program-bench}
cc=${CC:-gcc}
cxx=${CXX:-g++}
digit_count=100000000
repeats=11

for tool in cmake valgrind "$cc" "$cxx" /usr/bin/time; do
    if ! command -v "$tool" >/dev/null; then
        echo "program_bench: $tool is needed" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both programs at -O2 against the shared C library.
generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake -S "$repo" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZEMBRISK_TESTS=OFF -DZEMBRISK_BENCHMARKS=OFF >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; exit 2; }
cmake --build "$build" --target zembrisk >"$work/build.log" ||
    { cat "$work/build.log" >&2; exit 2; }
program=
for candidate in "$build/zembrisk" "$build/estimator/zembrisk"; do
    if [[ -x "$candidate" ]]; then
        program=$candidate
        break
    fi
done
if [[ -z "$program" ]]; then
    echo "program_bench: the build made no zembrisk" >&2
    exit 2
fi
reference=$work/minimal_reference
"$cc" -O2 -I"$build/generated" -o "$reference" "$repo/bench/minimal_reference.c"

# Without a controlling terminal the screen clear has nowhere to go, so the
# bench leaves the caller's screen alone; both programs run the same way.
detached=()
if command -v setsid >/dev/null; then
    detached=(setsid -w)
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# --- (a) instructions of one whole run -------------------------------------
printf '900\n12\n' >"$work/example"
expected_line="Transfer will take approximately 1.250000 minutes."

instructions() {
    local output=$1
    shift
    "${detached[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
        <"$work/example" >"$output" 2>"$output.valgrind" || true
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$output.valgrind"
}

program_instructions=$(instructions "$work/program.out" "$program")
reference_instructions=$(instructions "$work/reference.out" "$reference")
for output in program reference; do
    if [[ "$(tail -n 1 "$work/$output.out")" != "$expected_line" ]]; then
        fail "the $output did not end its example run with: $expected_line"
    fi
done
if [[ -z "$program_instructions" || -z "$reference_instructions" ]]; then
    echo "program_bench: callgrind gave no count" >&2
    exit 2
fi
echo "example run, instructions: zembrisk $program_instructions," \
    "minimal C reference $reference_instructions"
if ((program_instructions > reference_instructions)); then
    fail "zembrisk costs more instructions than the minimal C reference"
fi

# --- (b) a reply of 100 million digits -------------------------------------
long_reply=$work/long_reply
{
    printf '0.'
    # head ends the stream early; a substitution keeps that quiet.
    head -c "$digit_count" < <(yes 3141592653 | tr -d '\n')
    printf '\n12\n'
} >"$long_reply"

microseconds() {
    local now=${EPOCHREALTIME/./}
    echo "${now#0}"
}

# One whole run's time, in microseconds.
time_of() {
    local start
    start=$(microseconds)
    "$@" >/dev/null
    echo $(($(microseconds) - start))
}

median() {
    printf '%s\n' "$@" | sort -n | sed -n "$(((${#@} + 1) / 2))p"
}

# The median times of a baseline and a program run in pairs, one right after
# the other, so that both meet the same load of a shared machine: prints
# "baseline program", in microseconds.
paired_medians() {
    local first=$1 second=$2 i
    local first_times=() second_times=()
    for ((i = 0; i < repeats; ++i)); do
        first_times+=("$(time_of "$first")")
        second_times+=("$(time_of "$second")")
    done
    echo "$(median "${first_times[@]}") $(median "${second_times[@]}")"
}

# A pipe costs any reader several times what reading the file itself does,
# so each way in is held against cat taking the same way in.
# shellcheck disable=SC2002
run_cat_file() { cat "$long_reply"; }
run_program_file() { "${detached[@]}" "$program" <"$long_reply"; }
# shellcheck disable=SC2002
run_cat_piped() { cat "$long_reply" | cat; }
# shellcheck disable=SC2002
run_program_piped() { cat "$long_reply" | "${detached[@]}" "$program"; }

# Once first, checked, and to bring the file into the page cache.
"${detached[@]}" "$program" <"$long_reply" >"$work/long.out" 2>&1 ||
    fail "zembrisk failed on the long reply (status $?)"
if ! tail -n 1 "$work/long.out" | grep -q '^Transfer will take approximately .* seconds\.$'; then
    fail "zembrisk wrote no result line for the long reply"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

read -r cat_file program_file < <(paired_medians run_cat_file run_program_file)
read -r cat_piped program_piped < <(paired_medians run_cat_piped run_program_piped)
echo "100 million digits from the file: zembrisk ${program_file} us, cat ${cat_file} us" \
    "($(ratio "$program_file" "$cat_file") times)"
echo "100 million digits through a pipe: zembrisk ${program_piped} us, cat ${cat_piped} us" \
    "($(ratio "$program_piped" "$cat_piped") times; $(ratio "$program_piped" "$cat_file")" \
    "times cat reading the file)"
# At most 1.4 times cat's time: the reply is read in blocks as large as
# cat's, and the scan must cost less than the reading.
if ((program_file * 10 > cat_file * 14)); then
    fail "zembrisk takes more than 1.4 times as long as cat over the long reply from the file"
fi
if ((program_piped * 10 > cat_piped * 14)); then
    fail "zembrisk takes more than 1.4 times as long as cat over the long reply through a pipe"
fi

peak_kib() {
    /usr/bin/time -f '%M' -o "$work/rss" "${detached[@]}" "$program" <"$1" >/dev/null 2>&1 || true
    tail -n 1 "$work/rss"
}
short_peak=$(peak_kib "$work/example")
long_peak=$(peak_kib "$long_reply")
echo "peak memory: long reply ${long_peak} KiB, short run ${short_peak} KiB" \
    "(+$((long_peak - short_peak)) KiB)"
if ((long_peak - short_peak > 2048)); then
    fail "the long reply takes more than 2 MiB beyond a short run"
fi

if ((failures > 0)); then
    exit 1
fi
echo "all bounds held"
