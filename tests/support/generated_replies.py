"""Generated replies to the program's two questions, for comparing the
program's runs on two platforms: the edges of the single and extended
formats, of the estimate's units and of the reply syntax, then random
numbers of every shape. The same seed gives the same replies everywhere."""

import random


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
    """`count` lines, each answering both questions, ended by `line_end`:
    every edge case first (as far as `count` reaches), then random ones."""
    rng = random.Random(seed)
    replies = edge_replies()
    while len(replies) < count:
        replies.append("%s %s" % (random_number(rng), random_number(rng)))
    return [reply + line_end for reply in replies[:count]]
