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

failed=0
for target in fuzz_reply fuzz_run; do
    program="$build/fuzz/$target"
    findings="$build/fuzz-findings/$target"
    work="$(mktemp -d)"
    rm -rf "$findings"
    mkdir -p "$findings"
    found=0
    echo "-- $target: $seconds s"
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
    grep -E '^(stat::|Done )' "$findings/log" || true
    if [ "$found" -ne 0 ]; then
        failed=1
        grep -E -m 5 -A 3 'property broken|ERROR:|SUMMARY:|==[0-9]+==' "$findings/log" || true
        echo "$target: finding kept in $findings" >&2
    fi
    rm -rf "$work"
done
exit "$failed"
