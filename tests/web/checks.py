"""What every check of the web tests shares: a failed condition noted and
the check run on, a check picked by name from the command line, and waits
for a state (never for a duration alone)."""

import sys
import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)
    return condition


def run_checks(argv, checks, usage):
    """Runs the check named by argv[1], given its arguments, from a table of
    name -> (function, number of arguments); the exit status of a test."""
    if len(argv) < 2 or argv[1] not in checks or len(argv) != 2 + checks[argv[1]][1]:
        sys.stderr.write(usage)
        return 2
    checks[argv[1]][0](*argv[2:])
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all %s checks passed" % argv[1])
    return 0


def wait_until(condition, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    return condition()


def settled(read, quiet=0.3, seconds=10.0):
    """What `read` gives once it has not changed for `quiet` seconds."""
    deadline = time.monotonic() + seconds
    last = read()
    since = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.03)
        now = read()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            break
    return last
