#include "tests/dos/segment_budget/parts.h"

// Across two objects: no compiler turns it into a loop.
int ping(int n) {
    return n > 0 ? pong(n - 1) + 1 : 0;
}

int main() {
    return ping(3);
}
