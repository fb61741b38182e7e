#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from the seed corpus and fails on
# any finding: a broken property, a crash, a sanitizer report, a leak, an
# input that takes too long or memory beyond the limits.
#
#   fuzz/run_fuzzers.sh [build folder]      (default build/fuzz)
#   FUZZ_SECONDS=600 fuzz/run_fuzzers.sh    (default 90 seconds a target)
#
# What a target found is kept in <build folder>/fuzz-findings/<target>/;
# replay it with <build folder>/fuzz/<target> <file>.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build/fuzz}" && pwd)"
seconds="${FUZZ_SECONDS:-90}"

# The sanitizer's quarantine of freed memory would otherwise dominate the
# resident size that the limit below watches.
export ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# One target: its findings and log in <build folder>/fuzz-findings/<target>/,
# its status 1 when it found something.
fuzz_target() {
    local target=$1
    local program="$build/fuzz/$target"
    local findings="$build/fuzz-findings/$target"
    local work
    work="$(mktemp -d)"
    rm -rf "$findings"
    mkdir -p "$findings"
    local found=0
    # The seeds are read, never written: new inputs go to the work folder.
    if ! "$program" \
        -max_total_time="$seconds" \
        -max_len=16384 \
        -timeout=10 \
        -rss_limit_mb=256 \
        -malloc_limit_mb=64 \
        -dict="$here/replies.dict" \
        -print_final_stats=1 \
        -artifact_prefix="$findings/" \
        "$work" "$here/corpus/$target" >"$findings/log" 2>&1; then
        found=1
    fi
    if compgen -G "$findings/*-*" >/dev/null; then
        found=1
    fi
    rm -rf "$work"
    return "$found"
}

# The targets run side by side, each for its own time (each is one process
# on one core), so the run takes one target's time rather than their sum;
# their reports follow in a fixed order once both have ended.
targets=(fuzz_reply fuzz_run)
pids=()
for target in "${targets[@]}"; do
    echo "-- $target: $seconds s"
    fuzz_target "$target" &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    findings="$build/fuzz-findings/$target"
    found=0
    wait "${pids[$i]}" || found=1
    echo "-- $target"
    grep -E '^(stat::|Done )' "$findings/log" || true
    if [ "$found" -ne 0 ]; then
        failed=1
        grep -E -m 5 -A 3 'property broken|ERROR:|SUMMARY:|==[0-9]+==' "$findings/log" || true
        echo "$target: finding kept in $findings" >&2
    fi
done
exit "$failed"
