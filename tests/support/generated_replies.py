"""Generated replies to the program's two questions, for comparing the
program's runs on two platforms: the edges of the single and extended
formats, of the estimate's units and of the reply syntax, replies of
thousands of digits, then random numbers of every shape. Every second case
answers the two questions on two lines, as a user types them, the others
on one. The same seed gives the same replies everywhere."""

import os
import random

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "corpus",
                      "fuzz_reply")


def edge_replies():
    """Replies at the edges: of the single and extended formats, of the
    estimate's units, of the reply syntax."""
    numbers = [
        "0", "-0", "1", "-1", "60", "59", "3540", "3541", "3599.99", "3600", "59.9999", "60.0001",
        "1.4e-45", "1.401298464324817e-45", "7e-46", "7.006492321624085e-46", "1.17549435e-38",
        "1.1754942e-38", "3.4028235e38", "3.40282357e38", "3.4028236e38", "1.7014118e38",
        "1.70141173e38", "6.8056473e38", "1e4932", "1.18973149535723176e4932", "1.2e4932",
        "1e-4951", "3.6e-4951", "3.7e-4951", "1e-4952", "1e5000", "-1e5000", "1e-5000",
        "+INF", "-INF", "+NAN", "-NAN", "INF", "+inf", "abc", "1,000", "6e2", "6E2", "6e", "6e+",
        ".5", "5.", ".", "-", "+", "0.000000000000000000000000000000000000001", "123456789012",
        "999999999999", "1000000000000", "16777216", "16777217", "0.1", "0.2", "0.3", "1e30",
        "1e-30", "1e-20", "1e10", "100", "12", "900", "625",
    ]
    replies = []
    for size in numbers:
        for cps in ["1", "12", "60", "0", "-1", "1e-20", "1e10", "+INF", "0.5", "3.4e38"]:
            replies.append("%s %s" % (size, cps))
    return replies


def unit_edges():
    """Sizes and rates around the 59-hour edge of the units (212,400
    seconds) and the minute and hour edges, the estimate reached through
    rates of 1, 60 and one half."""
    replies = []
    for seconds in ["212399", "212399.99", "212400", "212400.01", "212401", "3539.99",
                    "3540.01", "59.99999", "60.00001"]:
        for cps, scale in [("1", 1), ("60", 60), ("0.5", 0.5)]:
            replies.append("%s %s" % (repr(float(seconds) * scale), cps))
    return replies


def long_replies(rng):
    """Replies of thousands of digits: the exact tie at the edge of the
    extended range that needs the most digits, next to it, long fractions
    and long runs of zeros."""
    with open(os.path.join(CORPUS, "longest_midpoint")) as f:
        tie = f.read().strip()
    replies = [tie + " 1", "1 " + tie, tie + "1 1", tie[:-1] + " 1"]
    for _ in range(40):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1000, 6000)))
        point = rng.randrange(len(digits))
        replies.append("%s.%s %s" % (digits[:point], digits[point:],
                                     rng.choice(["1", "12", "0.5", "3e-30"])))
    replies.append("1" + "0" * 5000 + "e-5000 60")
    replies.append("0." + "0" * 4000 + "1e4000 1")
    return replies


def random_number(rng):
    kind = rng.randrange(6)
    sign = rng.choice(["", "", "-", "+"])
    if kind == 0:
        return sign + str(rng.randrange(10 ** rng.randrange(1, 20)))
    if kind == 1:
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 30)))
        point = rng.randrange(len(digits) + 1)
        return sign + digits[:point] + "." + digits[point:]
    if kind == 2:
        mantissa = "%d.%d" % (rng.randrange(1, 10), rng.randrange(10 ** 9))
        return sign + mantissa + "e" + str(rng.randrange(-60, 60))
    if kind == 3:
        mantissa = "%d.%d" % (rng.randrange(1, 10), rng.randrange(10 ** 18))
        return sign + mantissa + "e" + str(rng.randrange(-4960, 4940))
    if kind == 4:
        # A single written out with all its digits.
        exponent = rng.randrange(-149, 128)
        return sign + repr(rng.randrange(1, 1 << 24) * 2.0 ** (exponent - 23))
    return sign + "".join(rng.choice("0123456789") for _ in range(rng.randrange(20, 400))) + \
        "e-" + str(rng.randrange(0, 500))


def generated_replies(count, seed, line_end):
    """`count` inputs (bytes), each answering both questions, each line
    ended by `line_end`: every edge case and long reply first (as far as
    `count` reaches), then random ones."""
    rng = random.Random(seed)
    replies = edge_replies() + unit_edges() + long_replies(rng)
    while len(replies) < count:
        replies.append("%s %s" % (random_number(rng), random_number(rng)))
    inputs = []
    for i, reply in enumerate(replies[:count]):
        if i % 2:
            reply = reply.replace(" ", line_end, 1)
        inputs.append((reply + line_end).encode("latin-1"))
    return inputs
